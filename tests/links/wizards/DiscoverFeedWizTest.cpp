// The discover-feed wizard driven as a user would, over the real links tree
// in a desktop file and against the feed server on 127.0.0.1: a page's links
// probed and the feeds listed with their case, ticking, sorting, the
// destination tree, the import with its unique names, Stop and Cancel in
// discovery and in the import, and the root's command that starts it.
// VR_SHOT_DIR=<dir> saves pictures of the pages.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/feeds/FeedServer.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/GTestQt.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/PS_ImpFeedWiz.h"

#include "links/core/LinkItemId.h"
#include "links/core/LinkModule.h"
#include "links/core/NodeTypes.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/feeds/FeedPrompts.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/AddSheet.h"
#include "links/wizards/LinkWizards.h"
#include "platform/ui/ModalResponder.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

using namespace linktest;

namespace {

using Wiz = CPS_ImpFeedWiz;
constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK, kNext = CWP_PropertySheetEx::PSWIZB_NEXT,
                   kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;

class DiscoverFeedWizard : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.running());
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), 0), pf::S_OK);
        library.root()->Initialize(LinksRootIdList().data());
        work = makeChild(library.root(), 0, QStringLiteral("Work"));
        // A sibling of the feeds' title: the imported ones get unique names.
        makeChild(work, links::nodeFeed, QStringLiteral("Served"), QStringLiteral("http://127.0.0.1/old"));
        makeChild(library.root(), links::nodeVirtualFolder, QStringLiteral("Shortcut"));
        library.root()->ClearItemList();
        work->ClearItemList();
        CPS_Folder_AF::lastAddLocation() = {};
    }
    void TearDown() override
    {
        CPS_Folder_AF::lastAddLocation() = {};
        library.root()->AttachHost(nullptr, 0);
        host.reset();
    }

    template <typename T> static T *control(QWidget &w, int id)
    {
        return w.findChild<T *>(QString::number(id));
    }
    static int at(Wiz &wiz) { return wiz.GetActivePage()->pageId(); }
    static void shot(Wiz &wiz, const char *name) { vrtest::saveScreenshot(wiz, QLatin1String(name)); }
    // Ten feeds (their links in mixed case), ten pages and ten missing
    // links, and the links never probed.
    QString pageLinks() const
    {
        QStringList links;
        for (int i = 0; i < 10; ++i) {
            links << server.url("/feed.xml") + QStringLiteral("?Case=%1").arg(QChar(u'A' + i));
            links << server.url("/page.html") + QStringLiteral("?n=%1").arg(i);
            links << server.url("/missing") + QStringLiteral("?n=%1").arg(i);
        }
        links << QStringLiteral("mailto:ann@example.org") << QStringLiteral("javascript:go()")
              << server.url("/favicon.ICO") << server.url("/site.css");
        return links.join(u'\n');
    }
    // From the start page through discovery to the feed list.
    static void discover(Wiz &wiz)
    {
        ASSERT_EQ(at(wiz), Wiz::StartPage);
        EXPECT_EQ(wiz.wizButtons(), kNext);
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        if (at(wiz) == Wiz::DiscoverPage) {
            EXPECT_EQ(
                control<QPushButton>(wiz, CWP_PropertySheetEx::ID_WIZNEXT)->text(), QStringLiteral("Stop"));
            shot(wiz, "discover-progress.png");
        }
        ASSERT_TRUE(vrtest::waitUntil([&] { return at(wiz) == Wiz::FeedListPage; }, 60000));
    }
    static QTreeWidget *feedList(Wiz &wiz) { return control<QTreeWidget>(wiz, 3235); }
    static QStringList column(Wiz &wiz, int c)
    {
        QStringList texts;
        for (int i = 0; i < feedList(wiz)->topLevelItemCount(); ++i)
            texts << feedList(wiz)->topLevelItem(i)->text(c);
        return texts;
    }
    static void command(Wiz &wiz, int id)
    {
        QAction *action = wiz.GetActivePage()->findChild<QAction *>(QString::number(id));
        ASSERT_TRUE(action) << id;
        action->trigger();
    }
    QTreeWidgetItem *treeRow(Wiz &wiz, const QString &name) const
    {
        auto *tree = control<CShellTreeCtrl>(wiz, 3057);
        QList<QTreeWidgetItem *> rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return rows.size() == 1 ? rows.front() : nullptr;
    }
    QList<NodeData *> childrenOf(CSF_Node *node) const
    {
        return QList<NodeData *>(node->children().begin(), node->children().end());
    }

    QTemporaryDir dir;
    FeedServer server;
    LinksNamespace names;
    Library library;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    CSF_Node *work = nullptr;
};

} // namespace

// The whole road: thirty links give the ten feeds, their case kept; ticks
// decide Next; the import follows the order shown and names the feeds
// uniquely beside the folder's own "Served"; the wizard then closes.
TEST_F(DiscoverFeedWizard, FeedsFoundOnAPageComeIntoTheChosenFolderInTheOrderShown)
{
    Wiz wiz(QString(), nullptr);
    wiz.m_sLinks = pageLinks();
    wiz.show();
    shot(wiz, "discover-start.png");
    discover(wiz);
    EXPECT_EQ(server.count("/feed.xml"), 10);
    EXPECT_EQ(server.count("/page.html"), 10);
    EXPECT_EQ(server.count("/favicon.ICO") + server.count("/site.css"), 0) << "never probed";
    QStringList addresses = column(wiz, 1);
    ASSERT_EQ(addresses.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(
            addresses.contains(server.url("/feed.xml") + QStringLiteral("?Case=%1").arg(QChar(u'A' + i))))
            << "case kept: " << i;
    EXPECT_EQ(column(wiz, 0), QStringList(10, QStringLiteral("Served")));
    EXPECT_EQ(wiz.wizButtons(), kNext) << "every row ticked, no way back";

    // Ticks: none disables Next, one enables it again; Invert and Select All.
    command(wiz, 32821);
    EXPECT_EQ(wiz.wizButtons(), 0u);
    feedList(wiz)->topLevelItem(3)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(wiz.wizButtons(), kNext);
    command(wiz, 32820);
    EXPECT_EQ(feedList(wiz)->topLevelItem(3)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(feedList(wiz)->topLevelItem(4)->checkState(0), Qt::Checked);
    command(wiz, 32819);
    // By the link, then the other way round.
    QStringList ascending = addresses;
    std::sort(ascending.begin(), ascending.end());
    emit feedList(wiz)->header()->sectionClicked(1);
    EXPECT_EQ(column(wiz, 1), ascending);
    emit feedList(wiz)->header()->sectionClicked(1);
    QStringList descending(ascending.rbegin(), ascending.rend());
    EXPECT_EQ(column(wiz, 1), descending);
    // The last one stays out.
    feedList(wiz)->topLevelItem(9)->setCheckState(0, Qt::Unchecked);
    shot(wiz, "discover-list.png");

    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    ASSERT_EQ(at(wiz), Wiz::DestinationPage);
    auto *tree = control<CShellTreeCtrl>(wiz, 3057);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Velunor Bookmark"));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)) << "the root without a last destination";
    EXPECT_EQ(wiz.wizButtons(), kBack | kNext);
    EXPECT_FALSE(treeRow(wiz, QStringLiteral("Shortcut"))) << "virtual folders are left out";
    // Back keeps the list as the user left it.
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZBACK);
    ASSERT_EQ(at(wiz), Wiz::FeedListPage);
    EXPECT_EQ(column(wiz, 1), descending);
    EXPECT_EQ(feedList(wiz)->topLevelItem(9)->checkState(0), Qt::Unchecked);
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    ASSERT_TRUE(treeRow(wiz, QStringLiteral("Work")));
    tree->setCurrentItem(treeRow(wiz, QStringLiteral("Work")));
    shot(wiz, "discover-destination.png");
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    ASSERT_EQ(at(wiz), Wiz::FinishPage);
    EXPECT_EQ(wiz.wizButtons(), kBack | kFinish);
    shot(wiz, "discover-finish.png");
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    EXPECT_TRUE(wiz.isVisible()) << "the import runs with the wizard open";
    EXPECT_EQ(wiz.wizButtons(), 0u);
    ASSERT_TRUE(vrtest::waitUntil(
        [&] {
            if (CProgressDlg *progress = wiz.findChild<CProgressDlg *>(); progress && progress->GetPos() == 3)
                shot(wiz, "discover-importing.png");
            return !wiz.isVisible();
        },
        30000));

    const QList<NodeData *> made = childrenOf(work);
    ASSERT_EQ(made.size(), 10);
    EXPECT_EQ(made[0]->m_strName, QStringLiteral("Served"));
    EXPECT_EQ(made[1]->m_strName, QStringLiteral("Copy of Served"));
    EXPECT_EQ(made[2]->m_strName, QStringLiteral("Copy (2) of Served"));
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(made[i]->m_strLocation, descending[i - 1]) << i;
        EXPECT_EQ(links::typeOf(made[i]->m_wType), links::nodeFeed) << i;
    }
    EXPECT_EQ(CPS_Folder_AF::lastAddLocation(), work->GetAbsoluteIdList()) << "remembered for next time";
}

// A page whose links are all of kinds never probed goes straight to the
// list, which says nothing was found and offers no way on.
TEST_F(DiscoverFeedWizard, APageWithoutCandidatesShowsThatNoFeedWasDiscovered)
{
    Wiz wiz(QString(), nullptr);
    wiz.m_sLinks
        = QStringLiteral("mailto:a@b\njavascript:x()\nhttp://127.0.0.1/a.ico\nhttp://127.0.0.1/s.css\n\n");
    wiz.show();
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    ASSERT_EQ(at(wiz), Wiz::FeedListPage);
    ASSERT_GE(feedList(wiz)->topLevelItemCount(), 1);
    EXPECT_EQ(feedList(wiz)->topLevelItem(0)->text(0), QStringLiteral("No feed discovered."));
    EXPECT_TRUE(feedList(wiz)->isHeaderHidden());
    EXPECT_EQ(wiz.wizButtons(), 0u);
    for (QAction *a : wiz.GetActivePage()->findChild<QToolBar *>()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    shot(wiz, "discover-none.png");
    wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
    EXPECT_FALSE(wiz.isVisible());
}

// Stop lists what was found so far; Cancel in discovery waits for the
// probes and then closes the wizard, leaving the tree as it was.
TEST_F(DiscoverFeedWizard, StopListsTheFeedsFoundAndCancelClosesOnceTheProbesEnd)
{
    const struct
    {
        const char *name;
        int press;
    } cases[] = { { "Stop", CWP_PropertySheetEx::ID_WIZNEXT }, { "Cancel", CWP_PropertySheetEx::IDCANCEL } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A server of its own: it counts the probes of this wizard alone.
        FeedServer slow;
        ASSERT_TRUE(slow.running());
        QStringList links;
        for (int i = 0; i < 3; ++i)
            links << slow.url("/feed.xml") + QStringLiteral("?n=%1").arg(i);
        for (int i = 0; i < 25; ++i)
            links << slow.url("/slow") + QStringLiteral("?n=%1").arg(i);
        Wiz wiz(QString(), nullptr);
        wiz.m_sLinks = links.join(u'\n');
        wiz.show();
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        ASSERT_EQ(at(wiz), Wiz::DiscoverPage);
        auto *count = control<QLabel>(wiz, 3237);
        ASSERT_TRUE(vrtest::waitUntil(
            [&] { return count->text() == QStringLiteral("3 feed(s) discovered"); }, 30000));
        // Every free place taken by a slow link before the press.
        ASSERT_TRUE(vrtest::waitUntil([&] { return slow.count("/slow peak") >= 20; }, 30000));
        wiz.PressButton(c.press);
        EXPECT_EQ(at(wiz), Wiz::DiscoverPage) << "the probes end first";
        EXPECT_FALSE(control<QPushButton>(wiz, CWP_PropertySheetEx::IDCANCEL)->isEnabled());
        EXPECT_EQ(count->text(), QStringLiteral("Wait for cancellation"));
        EXPECT_EQ(wiz.wizButtons(), 0u);
        if (c.press == CWP_PropertySheetEx::ID_WIZNEXT) {
            ASSERT_TRUE(vrtest::waitUntil([&] { return at(wiz) == Wiz::FeedListPage; }, 40000));
            EXPECT_EQ(column(wiz, 1).size(), 3);
            EXPECT_EQ(control<QPushButton>(wiz, CWP_PropertySheetEx::ID_WIZNEXT)->text(),
                QStringLiteral("&Next >"));
            EXPECT_TRUE(control<QPushButton>(wiz, CWP_PropertySheetEx::IDCANCEL)->isEnabled());
            wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
        }
        ASSERT_TRUE(vrtest::waitUntil([&] { return !wiz.isVisible(); }, 40000));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
        EXPECT_EQ(slow.count("/slow peak"), 20) << "never more than twenty at once";
    }
    EXPECT_EQ(childrenOf(work).size(), 1u);
}

// Cancel while the feeds go in stops before the next one: the feeds made
// stay, and the wizard closes.
TEST_F(DiscoverFeedWizard, CancelDuringTheImportKeepsTheFeedsAlreadyMade)
{
    Wiz wiz(QString(), nullptr);
    wiz.m_sLinks = pageLinks();
    wiz.show();
    discover(wiz);
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    control<CShellTreeCtrl>(wiz, 3057)->setCurrentItem(treeRow(wiz, QStringLiteral("Work")));
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    LinkModule::current()->g_bTreeDirty = false;
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    ASSERT_TRUE(vrtest::waitUntil([&] { return childrenOf(work).size() >= 3; }, 30000));
    wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
    const int made = int(childrenOf(work).size());
    EXPECT_LT(made, 11);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !wiz.isVisible(); }, 30000));
    EXPECT_EQ(int(childrenOf(work).size()), made) << "nothing after the Cancel";
    EXPECT_TRUE(LinkModule::current()->g_bTreeDirty) << "the feeds made are saved";
}

// The root's command 40 (what the web viewer's "Discover Feed..." sends)
// opens the wizard on the page's links.
TEST_F(DiscoverFeedWizard, TheRootsDiscoverCommandOpensTheWizardOnTheLinks)
{
    CLinkWizards wizards;
    library.handIn(wizards);
    const QByteArray text = server.url("/feed.xml").toUtf8() + "\nhttp://127.0.0.1/ä";
    QString handed;
    {
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            auto *wiz = dynamic_cast<Wiz *>(request.dialog);
            if (!wiz)
                return 0;
            handed = wiz->m_sLinks;
            EXPECT_EQ(wiz->windowTitle(), QStringLiteral("Discover Feed Wizard"));
            wiz->PressButton(CWP_PropertySheetEx::IDCANCEL);
            return wiz->result();
        });
        EXPECT_EQ(library.root()->DoCommand(
                      40, nullptr, pf::i64(reinterpret_cast<std::intptr_t>(text.constData()))),
            pf::S_OK);
    }
    EXPECT_EQ(handed, QString::fromUtf8(text));
    EXPECT_EQ(library.root()->DoCommand(40, nullptr, 0), pf::E_FAIL) << "no text";
}
