#pragma once
// The links library's wizards as the folder objects run them (the
// build-query wizard for query editing, the discover-feed wizard for a
// page's links, the import/export wizard); the module hands one to the
// library (SetLinkServices).

#include "links/core/ILinkFeedChoices.h"
#include "links/core/ILinkWizards.h"

class CLinkWizards final : public ILinkWizards
{
public:
    bool editNewsQuery(QWidget *owner, QString &link) override;
    void discoverFeeds(const QString &links) override;
    bool importExportWizard(CSF_Node *node, int argument, const CRSS_Feed *headlines) override;
};

// The feed commands' dialogs: the scope questions (Remove Old Headlines,
// Update All Feeds), the headline dialogs, the add-headline wizard, the mail
// dialogs and the import/export wizard's container export; the module hands
// one to the library (SetLinkServices).
class CFeedChoiceDialogs final : public ILinkFeedChoices
{
public:
    bool removeOldHeadlines(QWidget *owner, CSF_Node *node, int templateId, int *scope, int *age) override;
    int updateAllFeeds(QWidget *owner, CSF_Node *node) override;
    bool newHeadline(QWidget *owner, CRSS_Item *item) override;
    void addHeadline(const QString &title, const QString &link) override;
    bool editHeadline(QWidget *owner, CRSS_Item *item,
        const std::function<CRSS_Item *(int command)> &navigate,
        const std::function<void()> &applied) override;
    bool chooseHeadlineTarget(
        QWidget *owner, CSF_Node *source, bool move, pf::shell::IdList *target) override;
    bool editHeadlines(QWidget *owner, const std::vector<CRSS_Item *> &items) override;
    bool mailHeadlines(QWidget *owner, CSF_Node *node) override;
    bool exportContainer(CSF_Node *node, const CRSS_Feed &marked) override;
};
