#pragma once
// The questions and dialogs of the tree's feed commands, and the commands
// that move the headline properties' selection.
// Threading: the user-interface thread.

#include <QtGlobal>

#include <functional>
#include <vector>

class CRSS_Feed;
class CRSS_Item;
class CSF_Node;
namespace pf::shell {
class IdList;
}
QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

// The commands that move the headline properties' selection.
namespace headlinenav {
inline constexpr int first = 32833;
inline constexpr int previous = 32834;
inline constexpr int next = 32835;
inline constexpr int last = 32836;
} // namespace headlinenav

// The dialogs the tree's feed commands ask through (links/wizards, the mail
// dialogs of links/views), handed in with the library's other services
// (SetLinkServices); a test hands in a fake.
class ILinkFeedChoices
{
public:
    virtual ~ILinkFeedChoices() = default;
    // "Remove Old Headlines" (3042 with the scope buttons, 29522 without):
    // true on OK with *scope 3, 4 or 5 and *age -1 (all) or 1 to 7.
    virtual bool removeOldHeadlines(QWidget *owner, CSF_Node *node, int templateId, int *scope, int *age) = 0;
    // "Update All Feeds": 3 the feed, 4 its subfolders, 5 both, 6 every
    // feed of the tree, 2 Cancel.
    virtual int updateAllFeeds(QWidget *owner, CSF_Node *node) = 0;
    // "New Feed Item": true on OK with the headline's fields in *item.
    virtual bool newHeadline(QWidget *owner, CRSS_Item *item) = 0;
    // The add-headline wizard with the headline's title and link preset; the
    // headline it makes goes into the container the user picks.
    virtual void addHeadline(const QString &title, const QString &link) = 0;
    // "Feed Item Properties" over one headline of a view: `navigate` moves
    // the view's selection by a command (headlinenav; null at either end)
    // and answers the headline there, `applied` stores a change. True when a
    // headline changed.
    virtual bool editHeadline(QWidget *owner, CRSS_Item *item,
        const std::function<CRSS_Item *(int command)> &navigate, const std::function<void()> &applied)
        = 0;
    // "Copy/Move To": the RSS container the source's headlines go to; true
    // on OK with the container's absolute list in *target.
    virtual bool chooseHeadlineTarget(QWidget *owner, CSF_Node *source, bool move, pf::shell::IdList *target)
        = 0;
    // "Multiple Selection Feed Item Properties": true when any headline changed.
    virtual bool editHeadlines(QWidget *owner, const std::vector<CRSS_Item *> &items) = 0;
    // The node's headlines through the mail dialogs: false when cancelled or
    // nothing was sent.
    virtual bool mailHeadlines(QWidget *owner, CSF_Node *node) = 0;
    // The import/export wizard's container export over a copy of the
    // container's headlines whose merge marks say which go out.
    virtual bool exportContainer(CSF_Node *node, const CRSS_Feed &marked) = 0;
};
