#pragma once
// The import/export wizard's rules without its widgets: which pages a start
// argument gives, where Next and Back lead from each page, the window title,
// the finish page's texts, the buttons of the folder-tree and file pages, the
// file pages' registry history and default names, and the pace of the news
// service's source import.
//
// The sheet keeps an ImpExpState and asks these functions; the pages fill in
// what the user chose (the selected items, the checks' answers).
// Threading: the wizard's thread; ImpExpPacer on the import worker.

#include "links/wizards/core/ExportFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

class NodeData;

#include <atomic>
#include <functional>
#include <optional>

// The seventeen pages, in the order the full wizard adds them.
enum class ImpExpPage {
    none = -1,
    start,
    action,
    favoritesDir,
    favorites,
    destination,
    sourceTree,
    targetTree,
    toFile,
    fromFile,
    finish,
    method,
    rssInfo,
    account,
    categories,
    channels,
    links,
    headlines,
};

// Start arguments besides the actions: -1 keeps action 0 with every page,
// 100 is the quick favourites import, 101 to 106 fix action 1 to 6.
constexpr int kImpExpKeepAction = -1;
constexpr int kImpExpQuickFavorites = 100;
constexpr int kImpExpFixedBase = 100;

// The items the pages chose, as the sheet's rules need them.
struct ImpExpItem
{
    bool present = false; // an item with an item ID list is selected
    bool own = false; // one of the links namespace's own items
    bool root = false; // the tree's root item
    int type = 0;
    QString name;
};

struct ImpExpState
{
    int action = 0;
    bool actionPagePresent = false; // the sheet holds the action page
    bool actionPageShown = false; // its window exists (the user passed it)
    bool goingBack = false;
    ImpExpPage returnPage = ImpExpPage::none;
    QString newName; // the destination page's name box
    ImpExpItem start; // the last item of the start list
    ImpExpItem source; // the source tree's selection
    ImpExpItem target; // the target tree's selection
};

struct ImpExpSetup
{
    int action = 0;
    QList<ImpExpPage> pages;
};
// The sheet's pages and action for the start argument.
ImpExpSetup ImpExpPagesFor(int argument);

// The action page's list: every action in order, OPML export only when the
// host grants it, the container export only for an RSS container node.
struct ImpExpActionEntry
{
    int action = 0;
    QString text;
    QString description;
};
QList<ImpExpActionEntry> ImpExpActionList(bool opmlGranted, int nodeType);
// The action the list selects: the last one chosen in this process, else
// the sheet's current one; the first entry when the list lacks it.
int ImpExpSelectedAction(const QList<ImpExpActionEntry> &list, int lastAction, int current);
// The last action chosen while the library is loaded; -1 before any.
int &ImpExpLastAction();

// What the destination page's Next decides (the sheet runs the checks).
struct ImpExpDestinationChecks
{
    std::function<bool(const QString &name)> nameAccepted; // tells the user itself (116)
    std::function<int()> depth; // of the selected folder's node; -1 none
    std::function<bool(const QString &name)> hasChild; // without regard to case
    std::function<void(int limit)> tooDeep; // tells the user (36105)
};

// The page Next leads to from `page`; `page` itself when it stays, none when
// the framework's own next page is meant. The to-file page's proposed name
// goes to *defaultName when Next makes one.
ImpExpPage ImpExpNext(ImpExpState &s, ImpExpPage page, const ImpExpDestinationChecks &checks,
    const std::function<bool()> &targetDepthOk, QString *defaultName);
// The page Back leads to; none for the framework's previous page.
// *resetName is set when the destination page's default name comes back.
ImpExpPage ImpExpBack(ImpExpState &s, ImpExpPage page, bool *resetName);

// The page a step reaches in the sheet: `to` itself, or for none the page
// after (forward) or before `from` in the sheet's own order; none at an end.
ImpExpPage ImpExpSheetStep(const QList<ImpExpPage> &pages, ImpExpPage from, ImpExpPage to, bool forward);

// "Velunor Bookmark - <title>"; the general flag gives "Import/Export Wizard".
QString ImpExpWindowTitle(int action, bool general);

// Whether an OPML export of the folder writes anything: a feed (types 1
// and 10; the folder itself when it is one and the selected-folder box is
// ticked, or a news query) with the RSS folders box, or a bookmark with a
// web address (the folder itself too with the selected-folder box) with the
// bookmarks box.
bool ImpExpOpmlHasContent(const NodeData &folder, bool selectedFolder, bool rssFolders, bool bookmarks);

// The wizard buttons (Back 1, Next 2, Finish 4).
enum : int { kImpExpBack = 1, kImpExpNext = 2, kImpExpFinish = 4 };
// The folder-tree page's buttons for its selected item.
int ImpExpTreeButtons(const ImpExpState &s, const ImpExpItem &selected);
// The file pages' buttons: Next with a path; Back unless a fixed file import
// stands first. *backAllowed stays cleared once cleared.
int ImpExpFileButtons(const ImpExpState &s, const QString &path, bool *backAllowed);
// The buttons while the operation runs.
int ImpExpRunningButtons(int action);

// The finish page's title and description before the run; the texts after
// it (the cancelled one is empty for the RSS exports).
QString ImpExpFinishTitle(int action);
QString ImpExpFinishDescription(int action);
QString ImpExpSucceededText(int action);
QString ImpExpCancelledText(int action);

// The path history of a file page: values "0" (newest) to "9".
QString ImpExpHistoryKey(int action, bool importPage, bool portable);
QStringList LoadImpExpHistory(const QString &key);
// Writes the current text as "0" and the other entries (compared without
// case) as "1" to "9"; nothing for an empty text.
void SaveImpExpHistory(const QString &key, const QString &current, const QStringList &entries);

// The directory the file pages and the namespace's export dialog share.
QString &ImpExpLastDirectory();
// The path a default name proposes: none once the user typed a path.
QString ImpExpDefaultPath(const QString &name, bool typed, const QString &currentPath);

// One request a second once 60 or more sources are imported.
class ImpExpPacer
{
public:
    using Clock = std::function<qint64()>; // milliseconds
    using Sleep = std::function<void(qint64 ms)>;
    ImpExpPacer(int sources, Clock clock, Sleep sleep);
    void BeforeRequest();
    // After a source that added a feed.
    void AfterAdded();

private:
    int m_sources;
    Clock m_clock;
    Sleep m_sleep;
    qint64 m_started = 0;
};
constexpr int kImpExpPacedSources = 60;

// A feed the channels page chose: the service's title, description and id.
struct ServiceFeedSource
{
    QString title;
    QString description;
    int id = 0;
};

// What the news-service import needs of the wizard around it.
struct ServiceImportHost
{
    QString serviceHost; // the host text of the XML-RPC client
    int timeoutMs = 30000;
    std::optional<QString> proxy;
    // Makes an RSS feed node under the destination; 0 when made.
    std::function<int(const QString &name, const QString &location)> addFeed;
    // Tells the user of a failed call (its code) or a service fault (its text).
    std::function<void(int code)> callFailed;
    std::function<void(const QString &fault)> faultReported;
    IExportProgress *progress = nullptr;
    // The progress window's third line ("2 feed(s) of 5 imported").
    std::function<void(const QString &text)> detail;
    const std::atomic<bool> *cancel = nullptr;
    ImpExpPacer::Clock clock;
    ImpExpPacer::Sleep sleep;
};

// Asks the service for each source's feed ("hpe.getSourceInfo" with the user
// id, the password digest and the source id) and adds the feeds it names,
// in order; 0, or 1 when a call fails or a feed cannot be added (the feeds
// added before stay). A fault for one source is told and the rest go on; a
// reply without "rssfile" adds nothing.
int ImportServiceFeeds(const QString &userId, const QString &passwordDigest,
    const QList<ServiceFeedSource> &sources, ServiceImportHost &host);
