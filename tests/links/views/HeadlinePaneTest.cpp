// The headline pane of a real feed node in a real folder view: its columns
// and rows, the message rows, an update merged in with the selection kept,
// the column settings kept in the registry, and the headline commands.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/StubShellBrowser.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "desktop/controls/DlgSendLinks.h"
#include "desktop/controls/MailSender.h"
#include "desktop/requests/DesktopRequests.h"
#include "desktop/web/view/VelunorHTMLView.h"
#include "links/core/ILinkFeedChoices.h"
#include "links/core/LinkPaths.h"
#include "links/feeds/HeadlineRows.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/ui/HeadlineListCtrl.h"
#include "links/feeds/ui/Wnd_HtmlView.h"
#include "links/views/LinkViewCommands.h"
#include "links/views/SV_Folder.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/wizards/LinkWizards.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "platform/web/WebView.h"
#include "tests/support/FakeMailProgram.h"
#include "tests/support/RefusedPort.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>

#include <QTimer>

#include <algorithm>

using namespace linktest;

namespace {

std::unique_ptr<CRSS_Item> headline(const QString &title, pf::u32 flags)
{
    auto item = std::make_unique<CRSS_Item>();
    item->title() = title;
    // QString::replace changes the string it is called on, so it works on a copy of the title,
    // which is const here.
    item->link() = QStringLiteral("http://example.org/") + QString(title).replace(u' ', u'-');
    item->flags = flags;
    item->received = CRSS_Date(46000.5);
    return item;
}

// A browser whose status bar keeps what it was told.
class StatusBrowser final : public vrtest::StubShellBrowser, public pf::shell::IBrowserStatusBar
{
public:
    StatusBrowser()
        : StubShellBrowser(QSize(800, 500))
    {
    }
    // Returning this object lets a test read in texts what the view wrote to its status bar.
    pf::shell::IBrowserStatusBar *statusBar() override { return this; }
    // Only the last text of each part is kept, so a test waits for the text it expects instead of
    // counting changes.
    void setText(int part, const QString &text) override { texts[part] = text; }
    void setParts(const QList<int> &) override { }
    void setSimple(bool) override { }
    // Keyed by the part number. value(0) gives an empty string while part 0 has not been written,
    // so a test may poll it from the start.
    QHash<int, QString> texts;
};

// Gives each test its own registry, desktop file and links tree in a temporary folder. A test
// usually makes a node with feed() or makeChild(), opens it with openView() and works on the list
// of the folder it gets back; TearDown() closes a view left open.
class HeadlinePane : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The program's registry is swapped for one in the temporary folder before any view opens,
        // so column settings saved by a test stay out of the user's own. The former registry is
        // kept here for TearDown() to put back.
        oldRegistry = pf::Registry::replaceProgram(
            std::make_unique<pf::Registry>(dir.filePath(QStringLiteral("reg"))));
        library.handIn(views);
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), 0), pf::S_OK);
        library.root()->Initialize(LinksRootIdList().data());
    }
    void TearDown() override
    {
        // The order matters. The view goes first, while the root still has its host; the root then
        // lets go of the host before the host is destroyed, as AttachHost() was given a plain
        // pointer to it. The former registry comes back last, so that closing the view still works
        // on the test's one.
        closeView();
        library.root()->AttachHost(nullptr, 0);
        host.reset();
        pf::Registry::replaceProgram(std::move(oldRegistry));
    }
    // A feed whose headline file holds the given headlines.
    CSF_Node *feed(const QString &name, std::vector<std::unique_ptr<CRSS_Item>> items)
    {
        // The 1 makes a feed; elsewhere the tests pass 2 for a container of headlines and 0 for a
        // plain link folder.
        CSF_Node *node = makeChild(library.root(), 1, name, QStringLiteral("http://127.0.0.1:1/feed"));
        CRSS_Feed store;
        store.m_channel.texts[CRSS_Channel::Title] = name;
        for (auto &item : items)
            store.m_items.push_back(std::move(item));
        store.m_loaded = true;
        // An EXPECT and not an ASSERT, since the fatal macros of GoogleTest return without a value
        // and cannot stand in a function that returns one.
        EXPECT_EQ(store.SaveToFile(node->GetFeedFilePath(nullptr)), 0);
        node->m_bFeedFileValid = 1;
        node->RecountUnread();
        // The tests that make their nodes with makeChild() do the same before they open a view, so
        // the root does not go on using a list made before the new child.
        library.root()->ClearItemList();
        return node;
    }
    // One headline for each case the tests need: new and unread, new but read, and old, important
    // and unread. That makes 2 new, 2 unread, 1 old and 1 important, the numbers the status bar,
    // the unread count and the bold rows are checked against. The row order of these titles is
    // also relied on, with "Second news" in row 1.
    std::vector<std::unique_ptr<CRSS_Item>> three()
    {
        std::vector<std::unique_ptr<CRSS_Item>> items;
        items.push_back(headline(QStringLiteral("First news"), kHeadlineNew));
        items.push_back(headline(QStringLiteral("Second news"), kHeadlineNew | kHeadlineRead));
        items.push_back(headline(QStringLiteral("Third news"), kHeadlineOld | kHeadlineImportant));
        return items;
    }
    // Creates the folder's view, opens its window in the stub browser and returns it as the
    // concrete class. The result is null when no view came or it is of another class, so callers
    // assert it before use. The fixture remembers one view at a time: call closeView() before
    // opening another, or the reference to the first is lost.
    CSV_Folder *openView(CSF_Node *folder)
    {
        void *p = nullptr;
        EXPECT_EQ(folder->CreateViewObject(nullptr, pf::shell::IID_IShellView, &p), pf::S_OK);
        // CreateViewObject hands back an untyped pointer to the interface that was asked for, so
        // it must be cast to that interface first; only then can the dynamic_cast below find the
        // concrete class.
        view = static_cast<pf::shell::IShellView *>(p);
        if (!view)
            return nullptr;
        QWidget *window = nullptr;
        // Bit 31 of the folder flags asks for the web mode, in which the pane has a page beside
        // its list. The first test checks that webMode() reports it.
        const pf::u32 webMode = 1u << 31;
        EXPECT_EQ(view->CreateViewWindow(nullptr, { 4, webMode }, &browser, QRect(0, 0, 800, 500), &window),
            pf::S_OK);
        browser.window.show();
        return dynamic_cast<CSV_Folder *>(view);
    }
    // May be called again at no cost, as the pointer is cleared: tests close a view to open the
    // next one, and TearDown() closes whatever is left. The window is destroyed before the
    // reference is released, because the release may end the view itself.
    void closeView()
    {
        if (!view)
            return;
        view->DestroyViewWindow();
        view->Release();
        view = nullptr;
    }
    // The titles in the order of the rows. Message rows are included, since their text stands in
    // the title column too.
    QStringList titles(CHeadlineListCtrl *list) const
    {
        QStringList out;
        for (int row = 0; row < list->rowCount(); ++row)
            out << list->textAt(row, ColumnTitle);
        return out;
    }

    // Declared before the library it is handed to. Members are destroyed in reverse order, so
    // these views outlast the library that refers to them.
    CLinkViews views;
    Library library;
    QTemporaryDir dir;
    std::unique_ptr<pf::Registry> oldRegistry;
    // The host is built on a plain pointer to this storage, so the storage stands before the host
    // and is let go after it.
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    StatusBrowser browser;
    pf::shell::IShellView *view = nullptr;
};

} // namespace

TEST_F(HeadlinePane, AFeedShowsItsHeadlinesInEightColumns)
{
    CSV_Folder *folder = openView(feed(QStringLiteral("News"), three()));
    ASSERT_TRUE(folder && folder->headlineList() && folder->headlinePage());
    CHeadlineListCtrl *list = folder->headlineList();
    EXPECT_TRUE(folder->webMode());
    EXPECT_EQ(list->header()->count(), 8);
    // Columns 0 to 4 are shown at first and 5 to 7 exist but are hidden, so the header counts
    // eight sections either way.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(list->header()->isSectionHidden(c), c >= 5) << c;
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Headline"));
    EXPECT_EQ(titles(list),
        (QStringList {
            QStringLiteral("First news"), QStringLiteral("Second news"), QStringLiteral("Third news") }));
    // The title cell's font tells unread from read: row 0 has no read flag and is bold, row 1 has
    // it and is not.
    const auto bold = [&](int row) {
        return list->model()->data(list->model()->index(row, 1), Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_TRUE(bold(0));
    EXPECT_FALSE(bold(1));
    EXPECT_EQ(list->imageAt(2), 4) << "unread and important";
    // A newly opened view has its first row selected without any click. Tests that need another
    // selection therefore clear it first.
    EXPECT_EQ(list->selectedRowList(), QList<int> { 0 });
}

// The status bar counts the feed's headlines, or the selected ones.
TEST_F(HeadlinePane, TheStatusBarCountsTheHeadlines)
{
    CSV_Folder *folder = openView(feed(QStringLiteral("News"), three()));
    ASSERT_TRUE(folder && folder->headlineList());
    CHeadlineListCtrl *list = folder->headlineList();
    ASSERT_EQ(list->selectedRowList(), QList<int> { 0 });
    // The row selected on opening makes the status bar count the selection. The text may come
    // after openView() has returned, so the test polls for up to five seconds and prints the last
    // text if it fails.
    EXPECT_TRUE(vrtest::waitUntil(
        [&] { return browser.texts.value(0) == QLatin1String("1 headline(s) selected"); }, 5000))
        << browser.texts.value(0).toStdString();
    list->selectionModel()->clearSelection();
    EXPECT_TRUE(vrtest::waitUntil(
        [&] {
            // With nothing selected the whole feed is counted. The categories overlap: "First
            // news" is both new and unread, "Third news" is old, unread and important, so the
            // numbers add up to more than 3. The text is compared exactly, with the blank at its
            // end.
            return browser.texts.value(0)
                == QLatin1String("3 headlines(s) (2 new, 2 unread, 1 old, 1 important) ");
        },
        5000))
        << browser.texts.value(0).toStdString();
}

TEST_F(HeadlinePane, EmptyAndFailedFeedsShowMessageRows)
{
    CSV_Folder *folder = openView(feed(QStringLiteral("Empty"), {}));
    ASSERT_TRUE(folder && folder->headlineList());
    // A loaded store without headlines gives three rows of explanation in place of headlines,
    // marked by their own image. They are ordinary rows to rowCount() and textAt().
    EXPECT_EQ(titles(folder->headlineList()),
        (QStringList { QStringLiteral("RSS Feed is empty, or invalid."),
            QStringLiteral("Sometimes slow connection and heavy traffic also cause this message."),
            QStringLiteral("Try again in a few minutes if you are confident of your source.") }));
    EXPECT_EQ(folder->headlineList()->imageAt(0), kMessageRowImage);
    closeView();

    const RefusedPort refused;
    ASSERT_NE(refused.port(), 0);
    // Made directly and not through feed(), so no headline file is written for it and the view has
    // to turn to the address, where the connection is refused. That gives a different message, in
    // a single row.
    CSF_Node *dead = makeChild(
        library.root(), 1, QStringLiteral("Dead"), QStringLiteral("http://%1/f").arg(refused.hostAndPort()));
    library.root()->ClearItemList();
    folder = openView(dead);
    ASSERT_TRUE(folder && folder->headlineList());
    EXPECT_EQ(titles(folder->headlineList()),
        QStringList { QStringLiteral("Invalid RSS link or no Internet connection") });
}

TEST_F(HeadlinePane, AnUpdatePutsNewRowsOnTopAndKeepsTheSelection)
{
    CSF_Node *node = feed(QStringLiteral("Grows"), three());
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    CHeadlineListCtrl *list = folder->headlineList();
    list->selectionModel()->clearSelection();
    list->SetRowSelected(1, true);
    // The pointer is kept to show that the merge leaves the existing headline objects in place:
    // the same object must be found later in another row.
    const CRSS_Item *chosen = list->itemAt(1);
    {
        // The node's store is read and changed only while its lock is held. The inner block ends
        // before refreshHeadlineViews(), so the lock is no longer held here when the views are
        // refreshed.
        QMutexLocker lock(&node->m_cs);
        ASSERT_TRUE(node->m_pFeed);
        CRSS_Feed fresh;
        // The incoming feed carries copies of the three known headlines and two unknown ones, as a
        // real update would. MergeItems() must recognise the copies and report 2 added, not 5.
        for (const auto &item : node->m_pFeed->m_items)
            fresh.m_items.push_back(std::make_unique<CRSS_Item>(*item));
        fresh.m_items.push_back(headline(QStringLiteral("Fourth news"), 0));
        fresh.m_items.push_back(headline(QStringLiteral("Fifth news"), 0));
        ASSERT_EQ(node->m_pFeed->MergeItems(&fresh), 2);
    }
    node->refreshHeadlineViews();
    ASSERT_EQ(list->rowCount(), 5);
    // Both new headlines carry the same date, so the order between them is left open: the two
    // titles are sorted before they are compared.
    QStringList top { list->textAt(0, ColumnTitle), list->textAt(1, ColumnTitle) };
    top.sort();
    EXPECT_EQ(top, (QStringList { QStringLiteral("Fifth news"), QStringLiteral("Fourth news") }));
    // Two rows came in above, so the selected headline moves from row 1 to row 1 + 2 = 3. A
    // selection kept by row number would now stand on another headline.
    ASSERT_EQ(list->selectedRowList(), QList<int> { 3 });
    EXPECT_EQ(list->itemAt(3), chosen);
}

// The desktop selects a found headline in the feed's open view by its
// summary; another view or text selects nothing.
TEST_F(HeadlinePane, SelectHeadline_FindsTheRowsOfTheSummaryInTheNodesView)
{
    CSF_Node *node = feed(QStringLiteral("Picked"), three());
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    CHeadlineListCtrl *list = folder->headlineList();
    ASSERT_EQ(node->SelectHeadline(folder->ViewIdentity(), "Third news"), pf::S_OK);
    ASSERT_EQ(list->selectedRowList().size(), 1);
    EXPECT_EQ(list->textAt(list->selectedRowList().front(), ColumnTitle), QStringLiteral("Third news"));
    // A search that finds nothing also clears the selection left by the search before it, so the
    // user is not shown a wrong headline as the found one.
    EXPECT_EQ(node->SelectHeadline(folder->ViewIdentity(), "No such news"), pf::E_FAIL);
    EXPECT_TRUE(list->selectedRowList().isEmpty());
    EXPECT_EQ(node->SelectHeadline(nullptr, "Third news"), pf::E_FAIL) << "no view";
    EXPECT_EQ(node->SelectHeadline(folder->ViewIdentity(), nullptr), pf::E_FAIL);
}

TEST_F(HeadlinePane, DeletingAllHeadlinesEmptiesTheOpenList)
{
    CSF_Node *node = feed(QStringLiteral("Emptied"), three());
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    EXPECT_EQ(node->DeleteAllHeadlines(), 3);
    // The open list becomes truly empty here; the message rows that an empty feed shows on opening
    // are not put in. The list stays the pane's headline window.
    EXPECT_EQ(folder->headlineList()->rowCount(), 0);
    EXPECT_EQ(folder->HeadlineWindow(), folder->headlineList());
}

TEST_F(HeadlinePane, ColumnSettingsComeBackAndBadOnesChangeNothing)
{
    CSF_Node *node = feed(QStringLiteral("Columns"), three());
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    QHeaderView *header = folder->headlineList()->header();
    // One change of each kind is made, so that each stored value is checked: a width, a hidden
    // column, the column order and the sorting. The width of column 0 is changed too, to show that
    // it does not come back.
    header->resizeSection(0, 33);
    header->resizeSection(2, 111);
    header->setSectionHidden(4, true);
    // moveSection takes visual positions. Nothing was moved before, so position 3 still holds
    // column 3, and after the move logicalIndex(1) is 3.
    header->moveSection(3, 1);
    folder->headlineList()->SortByColumn(1, false);
    folder->SaveHeadlineColumns();
    closeView();
    folder = openView(node);
    // The header belongs to the list of the view just closed, so it has to be fetched again from
    // the new one.
    header = folder->headlineList()->header();
    EXPECT_EQ(header->sectionSize(2), 111);
    EXPECT_NE(header->sectionSize(0), 33) << "column 0 keeps its width";
    EXPECT_TRUE(header->isSectionHidden(4));
    EXPECT_EQ(header->logicalIndex(1), 3);
    EXPECT_EQ(folder->headlineList()->sortColumn(), 1);
    EXPECT_FALSE(folder->headlineList()->sortAscending());
    closeView();

    // Damaged values: the defaults, no crash.
    pf::RegistryKey key;
    ASSERT_EQ(pf::Registry::program().createKey(
                  pf::RegistryRoot::CurrentUser, CSV_Folder::headlineColumnsKey(), &key),
        0u);
    // The count claims 120 columns where the pane has eight. The data is far too short for it,
    // while visibility and order have 480 bytes, which fits 120 entries of four bytes; a check of
    // the length alone would accept them. The zero bytes would hide the title column, and the
    // order and the sort column point outside the header.
    key.setDword(QStringLiteral("Column Count"), 120);
    key.setBinary(QStringLiteral("Column Data"), QByteArray(3, '\x7f'));
    key.setBinary(QStringLiteral("Column Visibility"), QByteArray(480, '\0'));
    key.setBinary(QStringLiteral("Column Order"), QByteArray(480, '\x05'));
    key.setDword(QStringLiteral("Sort Column"), 99);
    folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    header = folder->headlineList()->header();
    EXPECT_FALSE(header->isSectionHidden(1)) << "the title column cannot be hidden";
    EXPECT_EQ(header->logicalIndex(0), 0);
    EXPECT_EQ(folder->headlineList()->rowCount(), 3);
}

TEST_F(HeadlinePane, CommandsMarkDeleteAndCopy)
{
    CSF_Node *node = feed(QStringLiteral("Commands"), three());
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    CHeadlineListCtrl *list = folder->headlineList();
    EXPECT_EQ(node->m_nUnread, 2u);
    // Mark three as read, one of which was: the count falls by two.
    list->SelectAllRows();
    // Marks all three selected headlines read. "Second news" was read already, so the count must
    // go from 2 to 0 and not to -1: only real changes may be subtracted.
    EXPECT_EQ(folder->RunHeadlineCommand(252), 1);
    EXPECT_EQ(node->m_nUnread, 0u);
    EXPECT_FALSE(list->model()->data(list->model()->index(0, 1), Qt::FontRole).value<QFont>().bold());

    // Copy one headline's link: text, the shortcut's text and its descriptor.
    list->selectionModel()->clearSelection();
    list->SetRowSelected(0, true);
    list->SetFocusRow(0);
    // A title with characters that a file name cannot hold. The link keeps its old value, so only
    // the name of the copied shortcut file is affected: the slash and the colon become blanks and
    // give "a b c.url".
    list->itemAt(0)->title() = QStringLiteral("a/b:c");
    EXPECT_EQ(folder->RunHeadlineCommand(261), 1);
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    const QString link = QStringLiteral("http://example.org/First-news");
    EXPECT_EQ(mime->text(), link);
    const QByteArray contents = "[DEFAULT]\r\nBASEURL=" + link.toUtf8()
        + "\r\n[InternetShortcut]\r\nURL=" + link.toUtf8() + "\r\n" + QByteArray(1, '\0');
    EXPECT_EQ(mime->data(pf::dnd::mimeTypeForName(QStringLiteral("FileContents"))), contents);
    const QByteArray descriptor = mime->data(pf::dnd::mimeTypeForName(QStringLiteral("FileGroupDescriptor")));
    // The Windows layout of a group descriptor with one file: 4 bytes for the count and 332 for
    // the entry. The file name starts 72 bytes into the entry, so at 4 + 72 = 76. Ten bytes are
    // compared, the nine of "a b c.url" and the zero that ends it.
    ASSERT_EQ(descriptor.size(), 336);
    EXPECT_EQ(descriptor.mid(76, 10), QByteArray("a b c.url\0", 10));

    // While rows go, every row left names a headline the store still holds
    // (the list reads its rows as they are removed); pointers are compared,
    // never followed.
    int strayRows = 0;
    const auto checkRows = [&] {
        const CRSS_Feed *store = node->m_pFeed.get();
        for (int row = 0; row < list->rowCount(); ++row) {
            const CRSS_Item *item = list->itemAt(row);
            const bool held = store
                && std::any_of(store->m_items.begin(), store->m_items.end(),
                    [item](const std::unique_ptr<CRSS_Item> &kept) { return kept.get() == item; });
            strayRows += held ? 0 : 1;
        }
    };
    // Both signals are needed. Before a removal the rows about to go are still in the list, so
    // their headlines must still be in the store at that moment; afterwards the rows that remain
    // are checked. A store that dropped its headline before the list dropped the row would be
    // counted in strayRows.
    QObject::connect(list->model(), &QAbstractItemModel::rowsAboutToBeRemoved, list, checkRows);
    QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, list, checkRows);

    // Delete asks first; the ticked box stops asking.
    host->prompts.clearAnswers().answer(35017, pf::ui::IDNO);
    EXPECT_EQ(folder->RunHeadlineCommand(257), 1);
    EXPECT_EQ(list->rowCount(), 3);
    host->prompts.clearAnswers().answer(35017, pf::ui::IDYES, true);
    EXPECT_EQ(folder->RunHeadlineCommand(257), 1);
    EXPECT_EQ(list->rowCount(), 2);
    // The number of questions so far. The next delete must remove a row without raising it.
    const int asked = int(host->prompts.asked.size());
    list->SetRowSelected(0, true);
    EXPECT_EQ(folder->RunHeadlineCommand(257), 1);
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(host->prompts.asked.size(), asked) << "no question after the box was ticked";
    EXPECT_EQ(strayRows, 0) << "a row held a deleted headline";
}

// "RSS P&roperties" opens the feed's own sheet, with all its pages.
TEST_F(HeadlinePane, PropertiesOpenTheFeedsSheet)
{
    CSF_Node *node = feed(QStringLiteral("Sheet"), three());
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder);
    struct Shown
    {
        CSF_Node *node = nullptr;
        // Starts as true, so the false expected below can only come from the call itself.
        bool feedOnly = true;
    } shown;
    library.sheets.onShowForNode = [&](CSF_Node *n, QWidget *, bool feedOnly) {
        shown = { n, feedOnly };
        return 1;
    };
    EXPECT_EQ(folder->RunHeadlineCommand(210), 1);
    EXPECT_EQ(shown.node, node);
    EXPECT_FALSE(shown.feedOnly);
}

// VR_SHOTS_DIR (with a display) names a folder for a picture of the pane.
TEST_F(HeadlinePane, Picture_APaneWithItsPage)
{
    const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
    if (shots.isEmpty() || !qEnvironmentVariableIsSet("DISPLAY"))
        GTEST_SKIP() << "VR_SHOTS_DIR or DISPLAY not set";
    CSF_Node *node = feed(QStringLiteral("Served Channel"), three());
    {
        QMutexLocker lock(&node->m_cs);
        // The text is put into the store in memory, under the node's lock and before the view
        // opens. The file written by feed() does not have it.
        if (CRSS_Feed *store = node->GetFeed(nullptr, true))
            store->m_items.front()->description()
                = QStringLiteral("<p>The <b>first</b> headline's text.</p>");
    }
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlinePage());
    folder->ShowSelectedHeadline(0);
    ASSERT_TRUE(vrtest::waitUntil([&] { return folder->headlinePage()->hasDocument(); }, 15000));
    bool shown = false;
    // Turns the flag after 1.5 seconds while the wait below keeps events running, so the page can
    // paint. A plain sleep would hold up the painting too. The wait lasts longer than the timer,
    // so the timer does not outlive the local flag it sets.
    QTimer::singleShot(1500, [&] { shown = true; }); // only for the picture: the page paints
    vrtest::waitUntil([&] { return shown; }, 5000);
    // ImageMagick's import takes a picture of the whole screen. Its result is not checked: the
    // test itself rests on the HTML read below.
    QProcess::execute(QStringLiteral("import"),
        { QStringLiteral("-window"), QStringLiteral("root"), shots + QStringLiteral("/headline-pane.png") });
    QString html;
    // toHtml() returns at once and passes the text to the callback later, so the test has to wait
    // until the string is filled.
    folder->headlinePage()->browser()->toHtml([&](const QString &h) { html = h; });
    ASSERT_TRUE(vrtest::waitUntil([&] { return !html.isEmpty(); }));
    EXPECT_TRUE(html.contains(QLatin1String("first</b> headline")))
        << html.left(300).toStdString() << " at "
        << folder->headlinePage()->browser()->location().toString().toStdString();
}

TEST_F(HeadlinePane, MailSendsTheSelectedHeadlinesToTheMailProgram)
{
    vrtest::FakeMailProgram mailer(dir.path());
    CSV_Folder *folder = openView(feed(QStringLiteral("Mailed"), three()));
    ASSERT_TRUE(folder && folder->headlineList());
    folder->headlineList()->selectionModel()->clearSelection();
    // Rows 0 and 2 are selected with a gap between them, so a command that took a range of rows
    // would also offer "Second news".
    folder->headlineList()->SetRowSelected(0, true);
    folder->headlineList()->SetFocusRow(0);
    folder->headlineList()->SetRowSelected(2, true);
    // "Send Links by Mail" (800) offers both; the second is unticked there.
    QStringList offered;
    // Answers the modal dialog while the command below is still running. Dialogs and their
    // controls are known by object names that hold their numbers, and "1" is the button that
    // accepts. Other dialogs get 0.
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
        auto *d = qobject_cast<CDlgSendHeadlineLinks *>(request.dialog);
        if (!d || d->objectName() != QLatin1String("800"))
            return 0;
        QTreeWidget *list = d->findChild<QTreeWidget *>(QStringLiteral("2220"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            offered << list->topLevelItem(i)->text(0);
        if (list && list->topLevelItemCount() == 2)
            d->ToggleItem(list->topLevelItem(1));
        d->findChild<QPushButton *>(QStringLiteral("1"))->click();
        return d->result();
    });
    folder->RunHeadlineCommand(273);
    EXPECT_EQ(offered, QStringList({ "First news", "Third news" }));
    // The mail program is started by workers that may still run when the command returns, so its
    // arguments can be read only after they are done.
    WaitForMailWorkers();
    const QStringList parts = mailer.arguments();
    ASSERT_GE(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("--subject"));
    EXPECT_EQ(parts[1], QStringLiteral("RSS Headline Links"));
    EXPECT_EQ(parts[2], QStringLiteral("--body"));
    EXPECT_EQ(parts[3],
        QStringLiteral("Mailed\n\r\n\r\tFirst news\n\n\t\thttp://example.org/First-news\n\r\n\r\n\r"))
        << "only the ticked headline";
}

// 258 adds the first headline's link to the links tree through the add
// sheet, 259 hands it to the running desktop as a new section; a headline
// without a link says "No Link !" for both. 210 opens the feed's sheet.
TEST_F(HeadlinePane, HeadlineLinksGoToTheTreeAndToTheDesktop)
{
    CSF_Node *node = feed(QStringLiteral("Adding"), three());
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    CHeadlineListCtrl *list = folder->headlineList();
    QStringList sheets;
    // Stands in for the add sheet and writes down what it was given as
    // container|type|name|address, so the whole call can be compared as one string. Returning 1
    // lets the command go on as if the sheet had been accepted.
    library.sheets.onRunAddSheet = [&](CSF_Node *into, QWidget *owner, pf::u16 type, const QString &name,
                                       const QString &location, const QString &, const QString &) {
        EXPECT_EQ(owner, list) << "the sheet is owned by the list";
        sheets << QStringLiteral("%1|%2|%3|%4").arg(into->m_strName).arg(type).arg(name, location);
        return 1;
    };
    QList<CSF_Node *> sheetsShown;
    library.sheets.onShowForNode = [&](CSF_Node *shown, QWidget *, bool feedOnly) {
        EXPECT_FALSE(feedOnly);
        sheetsShown << shown;
        return 1;
    };
    // 210 "RSS P&roperties": the feed's own sheet.
    EXPECT_EQ(folder->RunHeadlineCommand(210), 1);
    EXPECT_EQ(sheetsShown, QList<CSF_Node *> { node });
    // The running desktop is played by an instance registered in this test. It must be registered
    // before command 259, which looks for a desktop to hand the link to.
    auto desktop = pf::ipc::makeDesktopInstanceManager();
    ASSERT_TRUE(desktop->registerInstance()) << desktop->errorString().toStdString();
    QStringList received;
    QObject::connect(desktop.get(), &pf::ipc::InstanceManager::messageReceived,
        [&](const QString &name, qint64 wParam, qint64 lParam) {
            // The message itself carries just a name and two numbers; the address and title travel
            // in the shared block. The text is taken out while the message is handled and joined
            // to the rest with blanks.
            received << QStringLiteral("%1 %2 %3 %4")
                            .arg(name)
                            .arg(wParam)
                            .arg(lParam)
                            .arg(desktop->block().takeText());
        });
    list->selectionModel()->clearSelection();
    list->SetRowSelected(0, true);
    list->SetFocusRow(0);
    EXPECT_EQ(folder->RunHeadlineCommand(258), 1);
    EXPECT_EQ(sheets, QStringList { QStringLiteral("Adding|0|First news|http://example.org/First-news") })
        << "the sheet starts at the feed; the user chooses where the link goes";
    EXPECT_EQ(folder->RunHeadlineCommand(259), 1);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received,
        QStringList {
            QStringLiteral("ZR_ADDURLTOVELUNORDESKTOP 0 0 http://example.org/First-news\bFirst news\b") });
    // The desktop's receiver reads the address and the title back.
    const pf::ipc::AddUrlRequest read
        = pf::ipc::AddUrlRequest::fromBlockText(received.first().section(u' ', 3));
    EXPECT_EQ(read.address, QStringLiteral("http://example.org/First-news"));
    EXPECT_EQ(read.title, QStringLiteral("First news"));

    // A headline without a title hands no title: the bookmark is named
    // after its link, not after its description's first words.
    list->itemAt(0)->title().clear();
    list->itemAt(0)->description() = QStringLiteral("Only a description of many more than five words");
    EXPECT_EQ(folder->RunHeadlineCommand(258), 1);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets.last(),
        QStringLiteral("Adding|0|http---example.org-First-news|http://example.org/First-news"));
    // Back to one recorded sheet, so the size checked at the end shows whether the headline
    // without a link opened another.
    sheets.removeLast();

    // Without a link neither goes anywhere.
    list->itemAt(0)->link().clear();
    host->prompts.asked.clear();
    EXPECT_EQ(folder->RunHeadlineCommand(258), 1);
    EXPECT_EQ(folder->RunHeadlineCommand(259), 1);
    EXPECT_EQ(host->prompts.textIds(), (QList<int> { 35021, 35021 }));
    EXPECT_EQ(sheets.size(), 1);
    // Gives a message sent by mistake the chance to arrive; without this the count could be right
    // only because events had not run yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 1);
}

// 276 copies and 277 moves the selected headlines to the container chosen
// in "Copy/Move To", whose OK waits for a container other than the source.
TEST_F(HeadlinePane, CopyAndMoveToTheChosenContainer)
{
    LinksNamespace names; // the dialog's tree starts at the desktop's "Velunor Bookmark"
    CFeedChoiceDialogs dialogs;
    library.handIn(dialogs);
    CSF_Node *box = makeChild(library.root(), 2, QStringLiteral("Box"));
    CSF_Node *other = makeChild(library.root(), 2, QStringLiteral("Other"));
    makeChild(library.root(), 0, QStringLiteral("Plain"));
    for (const char *title : { "One", "Two", "Three" })
        ASSERT_EQ(
            box->AddHeadlineToContainer(headline(QString::fromLatin1(title), kHeadlineNew), true, nullptr),
            1);
    library.root()->ClearItemList();
    CSV_Folder *folder = openView(box);
    ASSERT_TRUE(folder && folder->headlineList());
    CHeadlineListCtrl *list = folder->headlineList();
    ASSERT_EQ(list->rowCount(), 3);
    QStringList captions;
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
        QDialog *d = request.dialog;
        if (d->objectName() != QLatin1String("29518"))
            return 0;
        captions << d->windowTitle();
        auto *tree = d->findChild<CShellTreeCtrl *>(QStringLiteral("3241"));
        auto *ok = d->findChild<QPushButton *>(QStringLiteral("1"));
        // Selects the row with this name anywhere in the tree and returns whether OK can be
        // pressed for it. The name must occur exactly once, or the check would concern a different
        // row.
        const auto pick = [&](const char *name) {
            const auto rows
                = tree->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
            EXPECT_EQ(rows.size(), 1) << name;
            if (!rows.isEmpty())
                tree->setCurrentItem(rows.front());
            return ok->isEnabled();
        };
        // The refused rows come first and "Other" last, because the row picked last is the current
        // one when OK is clicked, and so the target.
        EXPECT_FALSE(pick("Velunor Bookmark"));
        EXPECT_FALSE(pick("Plain")) << "a link folder is no container";
        EXPECT_FALSE(pick("Box")) << "the source itself";
        EXPECT_TRUE(pick("Other"));
        ok->click();
        return d->result();
    });
    // Reads the store of the node and not the list, so it also works for "Other", which has no
    // open view. The titles are sorted because the order in the store does not matter here.
    const auto titlesOf = [](CSF_Node *node) {
        QStringList out;
        if (CRSS_Feed *store = node->GetFeed(nullptr, false))
            for (const auto &item : store->m_items)
                out << item->title();
        out.sort();
        return out;
    };
    // The rows are chosen by title, since the test does not rely on the order in which the
    // container lists its headlines.
    list->selectionModel()->clearSelection();
    for (int row = 0; row < 3; ++row)
        if (list->itemAt(row)->title() != QLatin1String("Two"))
            list->SetRowSelected(row, true);
    EXPECT_EQ(folder->RunHeadlineCommand(276), 1);
    EXPECT_EQ(titlesOf(other), (QStringList { QStringLiteral("One"), QStringLiteral("Three") }));
    EXPECT_EQ(titlesOf(box).size(), 3) << "a copy keeps the source";
    list->selectionModel()->clearSelection();
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->itemAt(row)->title() == QLatin1String("Two"))
            list->SetRowSelected(row, true);
    EXPECT_EQ(folder->RunHeadlineCommand(277), 1);
    EXPECT_EQ(titlesOf(other),
        (QStringList { QStringLiteral("One"), QStringLiteral("Three"), QStringLiteral("Two") }));
    EXPECT_EQ(titlesOf(box), (QStringList { QStringLiteral("One"), QStringLiteral("Three") }))
        << "a move takes it away";
    // "One" and "Three" were only copied before, so the open list loses just the moved headline
    // and keeps two.
    EXPECT_EQ(titles(list).size(), 2) << "the source's list follows";
    EXPECT_EQ(captions, (QStringList { QStringLiteral("Copy Headlines"), QStringLiteral("Move Headlines") }));
}

// 256 and a followed link of the page open in new pages of the desktop's
// browser (one per headline, last first); a feed's page never opens a local
// file, there or in itself.
TEST_F(HeadlinePane, LinksOpenInNewPagesOfTheDesktop)
{
    LocalHttpServer server([](const LocalHttpRequest &) {
        return QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 16\r\n\r\n"
                          "<p>a headline</p>");
    });
    std::vector<std::unique_ptr<CRSS_Item>> items;
    for (int i = 0; i < 2; ++i) {
        auto item = headline(QStringLiteral("Served %1").arg(i), kHeadlineNew);
        item->link() = QString::fromLatin1(server.url("/page")) + QStringLiteral("?n=%1").arg(i);
        items.push_back(std::move(item));
    }
    CSF_Node *node = feed(QStringLiteral("Opening"), std::move(items));
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    CHeadlineListCtrl *list = folder->headlineList();
    // Counts only requests for the test's pages, so anything else a web view asks the server for
    // does not disturb the numbers.
    const auto pagesAsked = [&] {
        int n = 0;
        for (const LocalHttpRequest &r : server.requests())
            n += r.path.startsWith("/page?") ? 1 : 0;
        return n;
    };
    // The desktop's pages: real web views in a window, as its browser
    // windows hold them.
    QWidget desktopWindow;
    std::vector<CVelunorHTMLView *> pages;
    QList<pf::u32> flagsSeen;
    // Plays the desktop's browser. Both arguments are addresses passed as numbers: one points to
    // the flags to read, the other to the place where the new page is returned. The reference
    // added below goes to the caller along with the page.
    host->firstPanelPage = [&](pf::i64 object, pf::i64 flags) {
        flagsSeen << *reinterpret_cast<pf::u32 *>(quintptr(flags));
        // The window owns the views as their parent, so the vector only remembers them and must
        // not delete them.
        pages.push_back(new CVelunorHTMLView(&desktopWindow));
        IWebView *view = pages.back();
        view->AddRef();
        *reinterpret_cast<pf::IUnknown **>(quintptr(object)) = view;
        return pf::S_OK;
    };
    list->SelectAllRows();
    EXPECT_EQ(folder->RunHeadlineCommand(256), 1);
    EXPECT_EQ(flagsSeen, (QList<pf::u32> { 256, 256 }));
    ASSERT_TRUE(vrtest::waitUntil([&] { return pagesAsked() == 2; }, 20000));

    // A link followed in the headline's page goes to a new page too, and
    // the pane's page stays on the headline.
    list->selectionModel()->clearSelection();
    list->SetRowSelected(0, true);
    ASSERT_TRUE(vrtest::waitUntil([&] { return folder->headlinePage()->hasDocument(); }, 20000));
    // Navigating the pane's own page is handled like a click on a link in it: the third request
    // comes from a third desktop page.
    folder->headlinePage()->browser()->navigate(
        QUrl(QString::fromLatin1(server.url("/page")) + QStringLiteral("?n=followed")));
    ASSERT_TRUE(vrtest::waitUntil([&] { return pagesAsked() == 3; }, 20000));
    EXPECT_EQ(pages.size(), 3u);
    // A local file from a feed opens nowhere.
    const QString secret = dir.filePath(QStringLiteral("secret.html"));
    vrtest::writeFileBytes(secret, "<p>local</p>");
    list->itemAt(0)->link() = secret;
    list->selectionModel()->clearSelection();
    list->SetRowSelected(0, true);
    EXPECT_EQ(folder->RunHeadlineCommand(256), 1);
    EXPECT_EQ(pages.size(), 3u) << "no page for a local file of a feed";
    // The callback refers to variables of this test, while the host lives until TearDown(), so it
    // is taken out before they end. The view is closed here for the same reason, before the window
    // that holds the pages goes.
    host->firstPanelPage = {};
    closeView();
}

TEST_F(HeadlinePane, NewAndModifiedHeadlinesGoThroughTheirDialogs)
{
    CFeedChoiceDialogs dialogs;
    library.handIn(dialogs);
    CSF_Node *box = makeChild(library.root(), 2, QStringLiteral("Box"));
    library.root()->ClearItemList();
    CSV_Folder *folder = openView(box);
    ASSERT_TRUE(folder && folder->headlineList());
    // The same dialog, 3063, serves for a new and for a changed headline, so the window title
    // decides which text is entered. The two titles differ to show that the second command changed
    // the row of the first.
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
        QDialog *d = request.dialog;
        if (d->objectName() != QLatin1String("3063"))
            return 0;
        d->findChild<QLineEdit *>(QStringLiteral("3209"))
            ->setText(d->windowTitle() == QLatin1String("New Feed Item") ? QStringLiteral("Added by hand")
                                                                         : QStringLiteral("Edited by hand"));
        d->findChild<QLineEdit *>(QStringLiteral("3210"))->setText(QStringLiteral("http://example.org/hand"));
        d->findChild<QPushButton *>(QStringLiteral("1"))->click();
        return d->result();
    });
    EXPECT_EQ(folder->RunHeadlineCommand(274), 1);
    ASSERT_EQ(folder->headlineList()->rowCount(), 1);
    EXPECT_EQ(folder->headlineList()->textAt(0, ColumnTitle), QStringLiteral("Added by hand"));
    folder->headlineList()->SetRowSelected(0, true);
    folder->headlineList()->SetFocusRow(0);
    EXPECT_EQ(folder->RunHeadlineCommand(275), 1);
    EXPECT_EQ(folder->headlineList()->textAt(0, ColumnTitle), QStringLiteral("Edited by hand"));
}

TEST_F(HeadlinePane, TheContextMenuFitsTheHeadlinesItIsFor)
{
    CSF_Node *node = feed(QStringLiteral("Menus"), three());
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    CHeadlineListCtrl *list = folder->headlineList();
    QList<pf::u32> shown, grayed;
    pf::u32 answer = 0;
    // Takes the place of the popup on the screen. It records the commands the menu holds and which
    // of them are grayed, then returns answer as the user's choice, with 0 for a menu closed
    // without one.
    pf::ui::setPopupTracker([&](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) {
        shown.clear();
        grayed.clear();
        // A lambda cannot call itself by name, so it gets itself as its second argument. The rows
        // of submenus are recorded in place of the entry that opens them, and separators are left
        // out.
        const auto walk = [&](const pf::ui::Menu &m, const auto &self) -> void {
            for (int i = 0; i < m.count(); ++i) {
                const pf::ui::Menu::Item *item = m.itemAt(i);
                if (item->subMenu)
                    self(*item->subMenu, self);
                else if (!item->isSeparator()) {
                    shown << item->id;
                    if (item->flags & pf::ui::mf::GRAYED)
                        grayed << item->id;
                }
            }
        };
        walk(menu, walk);
        return answer;
    });
    // One unread headline: no "Mark as Unread"; choosing "Mark as Read" marks it.
    list->selectionModel()->clearSelection();
    list->SetRowSelected(0, true);
    answer = 252;
    folder->HeadlineContextMenu(list->itemAt(0), QPoint(-1000, -1000), 0);
    EXPECT_TRUE(shown.contains(252));
    // The entry must be absent here, not merely grayed, so it is looked for in shown and not in
    // grayed.
    EXPECT_FALSE(shown.contains(253));
    EXPECT_TRUE(shown.contains(265)) << "a feed's menu selects old headlines";
    EXPECT_TRUE(list->itemAt(0)->flags & kHeadlineRead);
    // Two headlines: the one-headline entries are grayed.
    list->SetRowSelected(1, true);
    answer = 0;
    folder->HeadlineContextMenu(list->itemAt(0), QPoint(-1000, -1000), 0);
    for (pf::u32 id : { 261u, 258u, 259u })
        EXPECT_TRUE(grayed.contains(id)) << id;
    // The background of an emptied feed offers only what needs no headline.
    node->DeleteAllHeadlines();
    folder->HeadlineContextMenu(nullptr, QPoint(-1000, -1000), 0);
    // Checks both directions for each entry in the menu: 249 and 210 must be enabled, and the
    // others must be grayed.
    for (pf::u32 id : shown)
        EXPECT_EQ(grayed.contains(id), id != 249 && id != 210) << id;
    // The tracker refers to variables of this test and is set for the whole program, so it must be
    // removed before the test ends.
    pf::ui::setPopupTracker({});
}

TEST_F(HeadlinePane, TheLinksToolbarsViewCodesReachTheHeadlines)
{
    CSF_Node *node = feed(QStringLiteral("Toolbar"), three());
    CSV_Folder *folder = openView(node);
    ASSERT_TRUE(folder && folder->headlineList());
    CHeadlineListCtrl *list = folder->headlineList();
    list->selectionModel()->clearSelection();
    list->SetRowSelected(1, true); // "Second news", read
    const auto state = [&](pf::u32 code) {
        // Both start as false, so a code that is accepted but sets nothing counts as disabled.
        bool enabled = false, checked = false;
        EXPECT_EQ(node->QueryCommandState(code, view, &enabled, &checked), pf::S_OK);
        return enabled;
    };
    struct Row
    {
        pf::u32 code;
        bool enabled;
    };
    const Row rows[]
        = { { 4, true }, { 5, true }, { 6, false }, { 7, false }, { 8, true }, { 22, true }, { 11, true } };
    for (const Row &r : rows)
        EXPECT_EQ(state(r.code), r.enabled) << r.code;
    // Code 8 marks the selected headline unread; code 11 selects every headline.
    EXPECT_EQ(node->DoCommand(8, view, 0), pf::S_OK);
    EXPECT_FALSE(list->itemAt(1)->flags & kHeadlineRead);
    EXPECT_EQ(node->DoCommand(11, view, 0), pf::S_OK);
    EXPECT_EQ(list->selectedRowList().size(), 3);
    // A view the node does not know is refused.
    CSF_Node *other = feed(QStringLiteral("Other"), {});
    EXPECT_EQ(other->DoCommand(8, view, 0), pf::E_INVALIDARG);
}

// "Import/Export..." of a view opens the wizard at its first page: a
// plain folder alone, a container with its headlines, every one chosen.
TEST_F(HeadlinePane, ImportExportOpensTheWizardAtItsFirstPage)
{
    CSF_Node *box = makeChild(library.root(), 2, QStringLiteral("Box"));
    CSF_Node *plain = makeChild(library.root(), 0, QStringLiteral("Plain"));
    for (const char *title : { "One", "Two" })
        ASSERT_EQ(
            box->AddHeadlineToContainer(headline(QString::fromLatin1(title), kHeadlineNew), true, nullptr),
            1);
    library.root()->ClearItemList();
    // What one call of the wizard was given. The titles are copied out during the call, so the
    // test holds on to nothing of the headline store it was lent.
    struct Call
    {
        CSF_Node *node;
        int argument;
        QStringList chosen;
    };
    std::vector<Call> calls;
    // Only headlines with mergeMark set count as chosen, which is how the view tells the wizard
    // its selection. A plain folder passes no store at all or one without marks; either way chosen
    // stays empty.
    library.wizards.onImportExportWizard
        = [&calls](CSF_Node *node, int argument, const CRSS_Feed *headlines) {
              Call call { node, argument, {} };
              if (headlines)
                  for (const auto &item : headlines->m_items)
                      if (item && item->mergeMark)
                          call.chosen << item->title();
              calls.push_back(call);
              return true;
          };
    // One view after the other, each closed before the next opens, so calls[0] belongs to the
    // plain folder and calls[1] to the container.
    for (CSF_Node *node : { plain, box }) {
        CSV_Folder *folder = openView(node);
        ASSERT_TRUE(folder);
        folder->OnCommand(linkcmd::importExport);
        closeView();
    }
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].node, plain);
    EXPECT_EQ(calls[0].argument, -1);
    EXPECT_TRUE(calls[0].chosen.isEmpty());
    EXPECT_EQ(calls[1].node, box);
    EXPECT_EQ(calls[1].argument, -1);
    calls[1].chosen.sort();
    EXPECT_EQ(calls[1].chosen, QStringList({ QStringLiteral("One"), QStringLiteral("Two") }));
    // The callback writes to the local list of calls, and the library outlives it, so the callback
    // is removed here.
    library.wizards.onImportExportWizard = {};
}
