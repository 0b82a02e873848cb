/*
 * Forwards every feed question to a std::function the test assigns, so a test decides the answer
 * without a window opening. The yes-or-no questions check the function before calling it, because
 * calling an empty std::function throws; the unset case then returns false and leaves the output
 * pointers untouched. An assigned function stays in use until the test assigns another or clears
 * it. One that captures a test's locals by reference must therefore be cleared before those locals
 * go.
 */
#pragma once
// The feed commands' dialogs for tests: each answers through the function
// the test sets; unset, it is a dialog the user cancels.

#include "links/core/ILinkFeedChoices.h"
#include "platform/shell/IdList.h"

#include <QString>

#include <functional>
#include <vector>

namespace vrtest {

class FakeFeedChoices final : public ILinkFeedChoices
{
public:
    // On a true answer the function itself has to fill scope and age; nothing here gives them a
    // default.
    std::function<bool(QWidget *owner, CSF_Node *node, int templateId, int *scope, int *age)>
        onRemoveOldHeadlines;
    std::function<int(QWidget *owner, CSF_Node *node)> onUpdateAllFeeds;
    std::function<bool(QWidget *owner, CRSS_Item *item)> onNewHeadline;
    std::function<void(const QString &title, const QString &link)> onAddHeadline;
    std::function<bool(QWidget *owner, CRSS_Item *item)> onEditHeadline;
    std::function<bool(QWidget *owner, CSF_Node *source, bool move, pf::shell::IdList *target)>
        onChooseHeadlineTarget;
    std::function<bool(QWidget *owner, const std::vector<CRSS_Item *> &items)> onEditHeadlines;
    std::function<bool(QWidget *owner, CSF_Node *node)> onMailHeadlines;
    std::function<bool(CSF_Node *node, const CRSS_Feed &marked)> onExportContainer;

    bool removeOldHeadlines(QWidget *owner, CSF_Node *node, int templateId, int *scope, int *age) override
    {
        return onRemoveOldHeadlines && onRemoveOldHeadlines(owner, node, templateId, scope, age);
    }
    int updateAllFeeds(QWidget *owner, CSF_Node *node) override
    {
        // The answer is a choice code, not a yes or no, so the unset case needs a code of its own
        // and cannot fall back to false.
        return onUpdateAllFeeds ? onUpdateAllFeeds(owner, node) : 2; // Cancel
    }
    bool newHeadline(QWidget *owner, CRSS_Item *item) override
    {
        return onNewHeadline && onNewHeadline(owner, item);
    }
    void addHeadline(const QString &title, const QString &link) override
    {
        if (onAddHeadline)
            onAddHeadline(title, link);
    }
    // The two callbacks are dropped here, so onEditHeadline sees just the owner and the item.
    bool editHeadline(QWidget *owner, CRSS_Item *item, const std::function<CRSS_Item *(int)> &,
        const std::function<void()> &) override
    {
        return onEditHeadline && onEditHeadline(owner, item);
    }
    bool chooseHeadlineTarget(QWidget *owner, CSF_Node *source, bool move, pf::shell::IdList *target) override
    {
        return onChooseHeadlineTarget && onChooseHeadlineTarget(owner, source, move, target);
    }
    bool editHeadlines(QWidget *owner, const std::vector<CRSS_Item *> &items) override
    {
        return onEditHeadlines && onEditHeadlines(owner, items);
    }
    bool mailHeadlines(QWidget *owner, CSF_Node *node) override
    {
        return onMailHeadlines && onMailHeadlines(owner, node);
    }
    bool exportContainer(CSF_Node *node, const CRSS_Feed &marked) override
    {
        return onExportContainer && onExportContainer(node, marked);
    }
};

} // namespace vrtest
