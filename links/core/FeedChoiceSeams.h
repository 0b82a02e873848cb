#pragma once
// The two scope questions of the tree's feed commands, put in place by the
// library's dialogs (links/wizards) once at start on the main thread.
// Without them (a process without windows) both answer Cancel.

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

struct FeedChoiceSeams
{
    // "Remove Old Headlines" (3042 with the scope buttons, 29522 without):
    // true on OK with *scope 3, 4 or 5 and *age -1 (all) or 1 to 7.
    std::function<bool(QWidget *owner, CSF_Node *node, int templateId, int *scope, int *age)>
        removeOldHeadlines;
    // "Update All Feeds": 3 the feed, 4 its subfolders, 5 both, 6 every
    // feed of the tree, 2 Cancel.
    std::function<int(QWidget *owner, CSF_Node *node)> updateAllFeeds;
    // "New Feed Item": true on OK with the headline's fields in *item.
    std::function<bool(QWidget *owner, CRSS_Item *item)> newHeadline;
    // The add-headline wizard with the headline's title and link preset; the
    // headline it makes goes into the container the user picks.
    std::function<void(const QString &title, const QString &link)> addHeadline;
    // "Feed Item Properties" over one headline of a view: `navigate` moves
    // the view's selection by a command (headlinenav; null at either end)
    // and answers the headline there, `applied` stores a change. True when a
    // headline changed.
    std::function<bool(QWidget *owner, CRSS_Item *item,
        const std::function<CRSS_Item *(int command)> &navigate, const std::function<void()> &applied)>
        editHeadline;
    // "Copy/Move To": the RSS container the source's headlines go to; true
    // on OK with the container's absolute list in *target.
    std::function<bool(QWidget *owner, CSF_Node *source, bool move, pf::shell::IdList *target)>
        chooseHeadlineTarget;
    // "Multiple Selection Feed Item Properties": true when any headline changed.
    std::function<bool(QWidget *owner, const std::vector<CRSS_Item *> &items)> editHeadlines;
    // The node's headlines through the mail dialogs (links/views): false
    // when cancelled or nothing was sent.
    std::function<bool(QWidget *owner, CSF_Node *node)> mailHeadlines;
    // The import/export wizard's container export (links/wizards) over a
    // copy of the container's headlines whose merge marks say which go out.
    std::function<bool(CSF_Node *node, const CRSS_Feed &marked)> exportContainer;
};

FeedChoiceSeams &feedChoiceSeams();
