/*
 * Holds the import/export wizard's decisions apart from its windows: which pages a run has, where
 * Next and Back lead, which buttons are enabled, the texts shown, and the remembered paths. Page
 * functions work on a state passed in by the caller; a result of "none" is resolved by the
 * sheet-step function from the page order. The last action and last directory are shared for the
 * whole process through references. The end of the file runs the service feed import, a loop of
 * XML-RPC calls that reports through a host's callbacks and is paced when there are many sources.
 */
#include "links/wizards/core/ImpExpFlow.h"

#include "links/core/LinkRegistry.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksExchange.h"
#include "links/core/NodeData.h"
#include "links/core/NodeTypes.h"
#include "links/feeds/XmlRpc.h"
#include "links/feeds/XmlRpcValue.h"
#include "platform/registry/Registry.h"

#include <QDir>

#include <array>

namespace {

using P = ImpExpPage;

// One action's wording. Rows are found by their action number, not by their place in the array,
// and actions 5 and 6 have no cancelled text.
struct ActionRow
{
    int action;
    const char *title;
    const char *succeeded;
    const char *cancelled;
    const char *description;
};

// Titles and finish texts of each action.
constexpr std::array<ActionRow, 8> kActions { {
    { 0, "Import Favorites",
        "You have successfully imported Favorites into Velunor Bookmark.\n\n\nClick Close to exit this "
        "wizard.",
        "You have canceled import of Favorites into Velunor Bookmark.\n\n\nClick Close to exit this wizard.",
        "You have successfully completed the Import/Export Wizard.\nWhen you click Finish we will:\n\nImport "
        "Favorites into Velunor Bookmark." },
    { 1, "Import From File",
        "You have successfully import folders into Velunor Bookmark.\n\n\nClick Close to exit this wizard.",
        "You have canceled import folder(s) into Velunor Bookmark.\n\n\nClick Close to exit this wizard.",
        "You have successfully completed the Import/Export Wizard.\nWhen you click Finish we will:\n\nImport "
        "folder(s) from a file into Velunor Bookmark." },
    { 2, "Import RSS Feeds",
        "You have successfully import folders into Velunor Bookmark.\n\n\nClick Close to exit this wizard.",
        "You have canceled import folder(s) into Velunor Bookmark.\n\n\nClick Close to exit this wizard.",
        "You have successfully completed the Import/Export Wizard.\nWhen you click Finish we will:\n\nImport "
        "RSS "
        "Feed(s) from Quillora into Velunor Bookmark." },
    { 3, "Export To File",
        "You have successfully export Velunor Bookmark folder(s) to a file.\n\n\nClick Close to exit this "
        "wizard.",
        "You have canceled export of Velunor Bookmark folder(s) to a file.\n\n\nClick Close to exit this "
        "wizard.",
        "You have successfully completed the Import/Export Wizard.\nWhen you click Finish we will:\n\nExport "
        "selected Velunor Bookmark folder to the specified file." },
    { 4, "Export To OPML File",
        "You have successfully export Velunor Bookmark folder(s) to a file.\n\n\nClick Close to exit this "
        "wizard.",
        "You have canceled export of Velunor Bookmark folder(s) to a file.\n\n\nClick Close to exit this "
        "wizard.",
        "You have successfully completed the Import/Export Wizard.\nWhen you click Finish we will:\n\nExport "
        "selected Velunor Bookmark folder to the specified file." },
    { 5, "Export Links To RSS Feed File",
        "You have successfully export links to a RSS Feed XML file.\n\n\nClick Close to exit this wizard.",
        "",
        "Click the Finish button to export the selected link(s) to the specified file.\n\nClick the Back "
        "button "
        "if you want to make any changes." },
    { 6, "Export RSS Container",
        "You have successfully export RSS container to a RSS Feed XML file.\n\n\nClick Close to exit this "
        "wizard.",
        "",
        "You have successfully completed the Import/Export Wizard.\nWhen you click Finish we will:\n\nExport "
        "contents of RSS Container to RSS Feed XML file." },
    { kImpExpQuickFavorites, "Import Favorites",
        "You have successfully imported Favorites into Velunor Bookmark.\n\n\nClick Close to exit this "
        "wizard.",
        "You have canceled import of Favorites into Velunor Bookmark.\n\n\nClick Close to exit this wizard.",
        "" },
} };

// The result points into the constant table, so it stays valid; null stands for an action that has
// no row.
const ActionRow *rowOf(int action)
{
    for (const ActionRow &row : kActions)
        if (row.action == action)
            return &row;
    return nullptr;
}

// The member pointer picks the column, which lets one lookup serve all the finish texts; an
// unknown action gives an empty string.
QString textOf(int action, const char *ActionRow::*field)
{
    const ActionRow *row = rowOf(action);
    return row ? QString::fromUtf8(row->*field) : QString();
}

// Desktop shortcuts count as well, and an item that is not "own" never does, whatever its type.
bool isVirtualFolder(const ImpExpItem &item)
{
    return item.own && (item.type == links::nodeVirtualFolder || item.type == links::nodeDesktopShortcut);
}

// Ten entries fit the one-digit value names "0" to "9".
constexpr int kHistoryEntries = 10;
constexpr int kNodeNameLimit = 64;
constexpr int kHistoryTextLimit = 260;

} // namespace

// A fixed argument names one action and gives a short list that skips the action page; a smaller
// one gives the general wizard with every page. The order of the list matters, because
// ImpExpSheetStep uses it to find a page's neighbours.
ImpExpSetup ImpExpPagesFor(int argument)
{
    ImpExpSetup setup;
    if (argument == kImpExpQuickFavorites) {
        setup.action = kImpExpQuickFavorites;
        setup.pages = { P::start, P::finish };
        return setup;
    }
    // With the keep value, the action that ImpExpSetup starts with is used.
    if (argument != kImpExpKeepAction)
        setup.action = argument;
    switch (setup.action) {
    case 101:
        setup.pages = { P::fromFile, P::targetTree, P::finish };
        break;
    case 102:
        setup.pages = { P::account, P::categories, P::channels, P::targetTree, P::finish };
        break;
    case 103:
    case 104:
        setup.pages = { P::sourceTree, P::toFile, P::finish };
        break;
    case 105:
        setup.pages = { P::sourceTree, P::links, P::rssInfo, P::toFile, P::finish };
        break;
    case 106:
        setup.pages = { P::headlines, P::rssInfo, P::toFile, P::finish };
        break;
    default:
        // Here the list is mostly a pool, as ImpExpNext names the following page for most of them.
        // The start page relies on its neighbour: from start, "none" becomes action.
        if (setup.action < kImpExpFixedBase)
            setup.pages = { P::start, P::action, P::favoritesDir, P::favorites, P::destination, P::sourceTree,
                P::targetTree, P::toFile, P::fromFile, P::finish, P::method, P::rssInfo, P::account,
                P::categories, P::channels, P::links, P::headlines };
        break;
    }
    // The base comes off only after the switch, whose cases match the raw numbers; from here on
    // the action compares with the ImpExpAction values.
    if (setup.action > kImpExpFixedBase)
        setup.action -= kImpExpFixedBase;
    return setup;
}

QList<ImpExpActionEntry> ImpExpActionList(bool opmlGranted, int nodeType)
{
    // Indexed by action number, so the order has to follow ImpExpAction and a new action needs its
    // text at the same place.
    static const char *const descriptions[] = {
        "Import Internet Explorer Favorites into existing Velunor Bookmark tree.",
        "Import Velunor Bookmark folders, OPML files and Netcaptor files into the Velunor Bookmark folder "
        "bar.",
        "Import RSS Feeds from Quillora into existing Velunor Bookmark tree.",
        "Export Velunor Bookmark folder(s) to a file.",
        "Export Velunor Bookmark folder(s) to a file in OPML format.",
        "Export Links to RSS Feed XML file",
        "Export content of RSS container folder to RSS Feed XML file.",
    };
    // A container is recognised with or without the feed-side bit in its type.
    const bool container
        = nodeType == links::nodeContainer || nodeType == (links::nodeContainer | links::nodeFeedSide);
    QList<ImpExpActionEntry> list;
    for (int action = actionImportFavorites; action <= actionExportContainer; ++action) {
        // Actions left out make gaps, so an entry's position is not its action number: without the
        // OPML right, the entry at position 4 is action 5.
        if ((action == actionExportOpml && !opmlGranted) || (action == actionExportContainer && !container))
            continue;
        list.append({ action, textOf(action, &ActionRow::title), QString::fromUtf8(descriptions[action]) });
    }
    return list;
}

int ImpExpSelectedAction(const QList<ImpExpActionEntry> &list, int lastAction, int current)
{
    if (list.isEmpty())
        return current;
    // The value -1 means that no action has been remembered yet.
    const int wanted = lastAction == -1 ? current : lastAction;
    for (const ImpExpActionEntry &entry : list)
        if (entry.action == wanted)
            return wanted;
    // A remembered action may be absent from this list, for example the container export when
    // another node type is selected; the first entry is taken then.
    return list.first().action;
}

// Returned by reference so that the caller can store the new choice; it lasts until the program
// ends and is not saved.
int &ImpExpLastAction()
{
    static int last = -1;
    return last;
}

// Returning the page passed in means "stay here", which is how a failed check holds the user.
// "None" leaves the choice to the page order in ImpExpSheetStep. Each route to the finish page
// first stores in returnPage where Back should lead.
ImpExpPage ImpExpNext(ImpExpState &s, ImpExpPage page, const ImpExpDestinationChecks &checks,
    const std::function<bool()> &targetDepthOk, QString *defaultName)
{
    s.goingBack = false;
    switch (page) {
    case P::action:
        switch (s.action) {
        case actionImportFavorites:
            return P::favoritesDir;
        case actionImportFile:
            return P::fromFile;
        case actionImportFeeds:
            return P::account;
        case actionExportFile:
        case actionExportOpml:
        case actionExportLinksRss:
            return P::sourceTree;
        case actionExportContainer:
            // When the wizard was opened on a container the source is already known, so the tree
            // page is skipped and the default name is taken from that node.
            if (s.start.present && s.start.type == links::nodeContainer) {
                if (defaultName)
                    *defaultName = s.start.name + QStringLiteral(".xml");
                return P::headlines;
            }
            return P::sourceTree;
        default:
            return P::action;
        }
    case P::destination: {
        // The name is cut before it is checked, so the checks and the later import see the same
        // text.
        s.newName = s.newName.left(kNodeNameLimit);
        if (checks.nameAccepted && !checks.nameAccepted(s.newName))
            return P::destination;
        // A missing depth check and a negative depth both keep the user on the page.
        const int depth = checks.depth ? checks.depth() : -1;
        if (depth < 0)
            return P::destination;
        // A destination exactly at the limit is refused too, since a new child would lie one level
        // below it.
        if (depth >= links::maxTreeDepth) {
            if (checks.tooDeep)
                checks.tooDeep(links::maxTreeDepth);
            return P::destination;
        }
        // The method page is shown only when the name is already taken; otherwise there is nothing
        // to replace or update.
        if (checks.hasChild && checks.hasChild(s.newName))
            return P::method;
        s.returnPage = P::destination;
        return P::finish;
    }
    case P::method:
        s.returnPage = P::method;
        return P::finish;
    case P::finish:
        return P::finish;
    case P::sourceTree:
        // For an item that is not "own" the product's name stands in. A folder "News" exported as
        // OPML gives "News.opml".
        if (s.source.present && defaultName) {
            const QString name = s.source.own ? s.source.name : QStringLiteral("Velunor Bookmark");
            *defaultName = name + ExportExtension(s.action);
        }
        if (s.action == actionExportLinksRss)
            return P::links;
        // Any other kind of node keeps the user on the tree until a container is picked.
        if (s.action == actionExportContainer)
            return s.source.own && s.source.type == links::nodeContainer ? P::headlines : P::sourceTree;
        s.returnPage = P::toFile;
        return P::toFile;
    case P::fromFile:
        return P::targetTree;
    case P::targetTree:
        if (targetDepthOk && !targetDepthOk())
            return P::targetTree;
        s.returnPage = P::targetTree;
        return P::finish;
    case P::toFile:
        s.returnPage = P::toFile;
        return P::finish;
    case P::rssInfo:
        return P::toFile;
    case P::headlines:
    case P::links:
        return P::rssInfo;
    case P::account:
        return P::categories;
    case P::categories:
        return P::channels;
    case P::channels:
        return P::targetTree;
    default:
        return P::none;
    }
}

// Undoes one step of ImpExpNext. From the finish page the way back depends on the route taken, so
// it is read from returnPage; the other pages work it out from the action.
ImpExpPage ImpExpBack(ImpExpState &s, ImpExpPage page, bool *resetName)
{
    s.goingBack = true;
    if (resetName)
        *resetName = false;
    switch (page) {
    case P::finish:
        // Only a return to the destination page asks for the name to be reset; every other step
        // back clears the flag.
        if (s.returnPage == P::destination && resetName)
            *resetName = true;
        return s.returnPage;
    case P::method:
        return P::destination;
    case P::sourceTree:
    case P::favoritesDir:
    case P::fromFile:
    case P::account:
        // Without an action page these are the first pages of their route, so there is nowhere to
        // go back to.
        return s.actionPagePresent && s.action != kImpExpQuickFavorites ? P::action : P::none;
    case P::toFile:
        return s.action == actionExportLinksRss || s.action == actionExportContainer ? P::rssInfo
                                                                                     : P::sourceTree;
    case P::targetTree:
        return s.action == actionImportFeeds ? P::channels : P::fromFile;
    case P::rssInfo:
        return s.action == actionExportContainer ? P::headlines : P::links;
    case P::links:
        return P::sourceTree;
    case P::headlines:
        return s.actionPagePresent && s.action == actionExportContainer ? P::action : P::none;
    default:
        return P::none;
    }
}

// An explicit target wins; otherwise the neighbour in the list is taken. For start, finish, Next
// from start gives finish, and Next from finish gives "none".
ImpExpPage ImpExpSheetStep(const QList<ImpExpPage> &pages, ImpExpPage from, ImpExpPage to, bool forward)
{
    if (to != P::none)
        return to;
    const qsizetype at = pages.indexOf(from) + (forward ? 1 : -1);
    // An unknown page has index -1, so a forward step would land on 0 and look valid; the last
    // test rules that out.
    return at >= 0 && at < pages.size() && pages.indexOf(from) >= 0 ? pages[at] : P::none;
}

QString ImpExpWindowTitle(int action, bool general)
{
    const QString bookmark = QStringLiteral("Velunor Bookmark");
    if (general)
        return bookmark + QStringLiteral(" - Import/Export Wizard");
    const ActionRow *row = rowOf(action);
    return row ? bookmark + QStringLiteral(" - ") + QString::fromUtf8(row->title) : bookmark;
}

bool ImpExpOpmlHasContent(const NodeData &folder, bool selectedFolder, bool rssFolders, bool bookmarks)
{
    const pf::u16 type = folder.type();
    // The folder itself is taken into account before its contents: a feed only when it was
    // selected, a news query in either case.
    int feeds = (selectedFolder && type == links::nodeFeed) || type == links::nodeNewsQuery ? 1 : 0;
    int addresses
        = selectedFolder && type == links::nodeLinkFolder && !folder.m_strLocation.isEmpty() ? 1 : 0;
    folder.CountItems(false, nullptr, nullptr, nullptr, &feeds, nullptr, nullptr, &addresses);
    // Content counts only if its kind is also being exported, so a folder holding nothing but
    // feeds has no content when rssFolders is off.
    return (feeds > 0 && rssFolders) || (addresses > 0 && bookmarks);
}

// The result is a set of button bits, and a cleared bit disables the button. Next needs a
// selection that suits the action; Back is withheld from the three tree exports when the action
// page was not shown.
int ImpExpTreeButtons(const ImpExpState &s, const ImpExpItem &selected)
{
    int next = kImpExpNext;
    if (s.action == actionImportFile && isVirtualFolder(selected))
        next = 0;
    if (s.action == actionExportContainer && !(selected.own && selected.type == links::nodeContainer))
        next = 0;
    int back = kImpExpBack;
    if ((s.action == actionExportFile || s.action == actionExportOpml || s.action == actionExportLinksRss)
        && !s.actionPageShown)
        back = 0;
    return back | next;
}

int ImpExpFileButtons(const ImpExpState &s, const QString &path, bool *backAllowed)
{
    // The caller's flag is only ever cleared here, never set, so once Back is withdrawn it stays
    // so for later calls with the same flag. A null pointer leaves Back enabled.
    if (s.action == actionImportFile && !s.actionPageShown && backAllowed)
        *backAllowed = false;
    const bool back = backAllowed ? *backAllowed : true;
    // Next follows the path text alone; whether the file or folder exists is not looked at here.
    return (path.isEmpty() ? 0 : kImpExpNext) | (back ? kImpExpBack : 0);
}

int ImpExpRunningButtons(int action)
{
    // The two favourites imports fall to the default and have no buttons from here while they run.
    switch (action) {
    case actionImportFile:
    case actionImportFeeds:
    case actionExportFile:
    case actionExportOpml:
    case actionExportLinksRss:
    case actionExportContainer:
        return kImpExpBack | kImpExpFinish;
    default:
        return 0;
    }
}

QString ImpExpFinishTitle(int action)
{
    if (action == actionExportLinksRss)
        return QStringLiteral("Create XML File");
    if (action == kImpExpQuickFavorites)
        return QStringLiteral("Completing the Favorites Import Wizard");
    return QStringLiteral("Completing the Import/Export Wizard");
}

QString ImpExpFinishDescription(int action)
{
    return textOf(action, &ActionRow::description);
}

QString ImpExpSucceededText(int action)
{
    return textOf(action, &ActionRow::succeeded);
}

QString ImpExpCancelledText(int action)
{
    return textOf(action, &ActionRow::cancelled);
}

// Import has a single history whatever the action, while exports are split by file type, so both
// XML exports share one list.
QString ImpExpHistoryKey(int action, bool importPage, bool portable)
{
    QString key = portable ? QStringLiteral("Software\\Corvana\\Velunor Link Roamix\\")
                           : QStringLiteral("Software\\Corvana\\Velunor Link\\");
    if (importPage)
        return key + QStringLiteral("Import Files History");
    switch (action) {
    case actionExportOpml:
        return key + QStringLiteral("Export Files History OPML");
    case actionExportLinksRss:
    case actionExportContainer:
        return key + QStringLiteral("Export Files History XML");
    default:
        return key + QStringLiteral("Export Files History");
    }
}

QStringList LoadImpExpHistory(const QString &key)
{
    QStringList paths;
    // One character names: "9" is followed by ":", as the names are counted.
    for (QChar name = u'0';; name = QChar(name.unicode() + 1)) {
        const QString valueName(name);
        QString text;
        // The first missing value ends the list, so entries after a gap would not be read;
        // SaveImpExpHistory numbers them without gaps for this reason.
        if (!ReadRegistryString(pf::RegistryRoot::CurrentUser, key, &valueName, &text))
            break;
        paths << text.left(kHistoryTextLimit);
    }
    return paths;
}

// Puts the current path first and the older ones after it. With "b" current and entries "a", "B",
// "c", the values become 0 = "b", 1 = "a", 2 = "c".
void SaveImpExpHistory(const QString &key, const QString &current, const QStringList &entries)
{
    const QString text = current.left(kHistoryTextLimit);
    // Nothing is written for an empty path, so the stored list stays as it was.
    if (text.isEmpty())
        return;
    WriteRegistryString(pf::RegistryRoot::CurrentUser, key, QStringLiteral("0"), text);
    int written = 1;
    for (const QString &entry : entries) {
        if (written >= kHistoryEntries)
            break;
        // The current path already stands at "0"; skipping it without moving the counter avoids
        // both a double and a gap.
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            continue;
        WriteRegistryString(pf::RegistryRoot::CurrentUser, key, QString::number(written), entry);
        ++written;
    }
}

QString &ImpExpLastDirectory()
{
    // The views' export to a file starts where the wizard's pages ended, and back.
    return LastExportFolder();
}

QString ImpExpDefaultPath(const QString &name, bool typed, const QString &currentPath)
{
    // A path the user typed is never overwritten by a suggestion.
    if (typed)
        return currentPath;
    // This is a reference, so the folder filled in below is also remembered for later calls and
    // for the views' export.
    QString &directory = ImpExpLastDirectory();
    if (directory.isEmpty()) {
        directory = QDir::currentPath();
        // Trailing slashes go, but a lone "/" stays, as it is the root; the return line then adds
        // no second slash to it.
        while (directory.size() > 1 && directory.endsWith(u'/'))
            directory.chop(1);
    }
    return directory.endsWith(u'/') ? directory + name : directory + u'/' + name;
}

// Spaces out requests when there are at least kImpExpPacedSources sources, so that one round takes
// no less than a second. The clock and the sleep are passed in, so the waiting can be replaced by
// the caller; both have to be callable once pacing applies.
ImpExpPacer::ImpExpPacer(int sources, Clock clock, Sleep sleep)
    : m_sources(sources)
    , m_clock(std::move(clock))
    , m_sleep(std::move(sleep))
{
}

void ImpExpPacer::BeforeRequest()
{
    if (m_sources >= kImpExpPacedSources)
        m_started = m_clock();
}

void ImpExpPacer::AfterAdded()
{
    if (m_sources < kImpExpPacedSources)
        return;
    // Time the request itself took counts towards the second: after 300 ms the sleep is 700 ms,
    // and after 1000 ms or more there is none.
    const qint64 spent = m_clock() - m_started;
    if (spent < 1000)
        m_sleep(1000 - spent);
}

// Asks the service for each source's address and hands the result to the host as a feed. It gives
// 1 when a call fails or a feed cannot be added, and 0 otherwise, which includes a cancelled run;
// the caller must read the cancel flag to tell the two apart. Feeds added before a stop are not
// taken back.
int ImportServiceFeeds(const QString &userId, const QString &passwordDigest,
    const QList<ServiceFeedSource> &sources, ServiceImportHost &host)
{
    const auto cancelled = [&] { return host.cancel && host.cancel->load(); };
    const int count = int(sources.size());
    if (host.progress) {
        host.progress->SetRange(count);
        host.progress->SetOperation(QStringLiteral("Importing RSS Feeds"));
    }
    ImpExpPacer pacer(count, host.clock, host.sleep);
    XmlRpcOptions options;
    options.timeoutMs = host.timeoutMs;
    options.proxy = host.proxy;
    // The flag is read before each request, so a run cancelled at the outset makes no call.
    for (int i = 0; i < count && !cancelled(); ++i) {
        pacer.BeforeRequest();
        if (host.progress)
            host.progress->SetAction(QStringLiteral("Importing RSS Feed %1").arg(i + 1));
        QByteArray header, body;
        const int code
            = XmlRpcCall(QStringLiteral("/RPC"), host.serviceHost, QStringLiteral("hpe.getSourceInfo"),
                { CXmlRpcValue::fromString(userId), CXmlRpcValue::fromString(passwordDigest),
                    CXmlRpcValue::fromInteger(sources[i].id) },
                &header, &body, nullptr, options);
        // A failed call ends the whole import, unlike a fault reply below, which concerns one
        // source and lets the loop go on.
        if (code != 0) {
            if (host.callFailed)
                host.callFailed(code);
            return 1;
        }
        QString fault;
        int faultCode = 0;
        if (XmlRpcIsFault(body) && XmlRpcGetFault(body, &fault, &faultCode)) {
            if (host.faultReported)
                host.faultReported(fault);
            continue;
        }
        QString name, location;
        // A reply without an address cannot become a feed, so the source is passed over without a
        // message.
        if (!XmlRpcParseRssFile(body, &name, &location) || location.isEmpty())
            continue;
        // The request may have taken long; this second look keeps a feed from being added after
        // the user has cancelled.
        if (cancelled())
            break;
        // A reply that names its feed before its title gives no name: the
        // search's title then names the node, which a nameless one cannot.
        if (name.isEmpty())
            name = sources[i].title;
        MakeValidName(name);
        // A host without addFeed counts as a failure, as nothing could be stored.
        if (!host.addFeed || host.addFeed(name, location) != 0)
            return 1;
        if (host.progress)
            host.progress->SetPos(i + 1);
        if (host.detail)
            host.detail(QStringLiteral("%1 feed(s) of %2 imported").arg(i + 1).arg(count));
        pacer.AfterAdded();
    }
    return 0;
}
