// The folder panel view over a temporary tree, offscreen: the list follows
// the tree, Enter on a folder of the list opens it in both panes (also one
// made outside the program), Backspace goes up, the view mode cycles, and a
// folder deleted while shown moves the view off it; the panel's trees
// become pages of the current view's tree pane and outlive it; drops on the
// list and on the section tree.

#include "tests/desktop/browser/EngineFixture.h"
#include "tests/desktop/browser/FakeLinksFolder.h"
#include "tests/desktop/content/LooseContent.h"
#include "tests/support/ByteStream.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/StubShellBrowser.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "desktop/browser/LinksPageHost.h"
#include "desktop/browser/ShellItemData.h"
#include "desktop/browser/ShellMenuHost.h"
#include "desktop/browser/ui/BrowserStatusBar.h"
#include "desktop/browser/ui/BrowserTreeWnd.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/DesktopVerbs.h"
#include "desktop/browser/ui/FolderPanelDragDrop.h"
#include "desktop/browser/ui/FolderPanelPreviewers.h"
#include "desktop/browser/ui/FolderPanelTrees.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/FolderViewDrops.h"
#include "desktop/browser/ui/PanelTrees.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/browser/ui/Wnd_FrameWithMenu.h"
#include "desktop/browser/ui/Wnd_PageCtrl.h"
#include "desktop/browser/ui/ZR_TreeView.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ui/CtrlPageBar.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ui/CtrlFilterBar.h"
#include "desktop/text/Guid.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/dnd/ui/ClipboardAccess.h"
#include "platform/dnd/ui/ClipboardVerbs.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Browser.h"
#include "tests/support/PreviewerLibrary.h"
#include "tests/support/ShowingPreviewer.h"
#include "tests/support/TestDesktopServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QtEndian>

#include <dlfcn.h>

#include <map>

using namespace enginetest;
using namespace pf;
using namespace pf::shell;

namespace {

// A key pressed in the widget, as the user would.
void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(widget, &e);
}

using vrtest::waitUntil;

// A panel owner that keeps the panel's streams in memory and notes each
// open as "r key" or "w key".
class StreamOwner final : public IPanelOwner
{
public:
    CZRO_Cabinet *panelCabinet(const CGuid &, bool) const override { return nullptr; }
    int panelNumber(const CZR_Panel *) const override { return 1; }
    void panelActivated(CZR_Panel *, bool) override { }
    bool isActivePanel(const CZR_Panel *) const override { return true; }
    void panelStatus(CZR_Panel *, int code, const QString &text) override
    {
        statuses.emplace_back(code, text);
    }
    void panelCaptionsChanged(CZR_Panel *) override { }
    ContentServices &panelContent() const override { return looseContent.services; }
    mutable contenttest::LooseContent looseContent;
    int maxOpenViews() const override { return 0; }
    HResult openPanelStream(CZR_Panel *, const QString &key, u32 mode, pf::IStream **out) override
    {
        opens << (mode ? QStringLiteral("w ") : QStringLiteral("r ")) + key;
        *out = nullptr;
        if (!mode && !streams.count(key))
            return STG_E_FILENOTFOUND;
        *out = new vrtest::ByteStream(&streams[key]);
        return S_OK;
    }
    IPanelCommandHost *commandHost() const override { return host; }
    std::map<QString, QByteArray> streams;
    QStringList opens;
    std::vector<std::pair<int, QString>> statuses;
    IPanelCommandHost *host = nullptr;
};

// Notes the commands posted to the main window.
struct PostRecorder final : IPanelCommandHost
{
    pf::IUserPrompts &prompts() override { return recorder; }
    RecordingPrompts recorder;
    void postCommand(unsigned id, qintptr) override { posted.push_back(id); }
    std::vector<unsigned> posted;
};

class FolderPanel : public EngineTest
{
protected:
    void open(CZR_Panel *panel = nullptr, bool desktop = false)
    {
        makeEngine();
        InstallFolderPanelViews();
        section = std::make_unique<CZRO_Section>();
        content.adopt(section.get());
        section->SetName(QStringLiteral("Tree"), true);
        const IdList list = desktop ? IdList::empty() : listOf(root);
        ASSERT_TRUE(section->SetLinkFromPidl(list.data(), false));
        ASSERT_TRUE(CFolderPanelView::ShowsFolder(section.get()));
        view = new CFolderPanelView(panel, engine.get());
        ASSERT_TRUE(view->AttachSection(section.get()));
        ASSERT_TRUE(view->CreateViewWindows(1));
        auto *layout = new QHBoxLayout(&host);
        layout->addWidget(view->treeWindow(), 1);
        layout->addWidget(view->listWindow(), 2);
        host.resize(800, 500);
        host.show();
        if (!desktop) {
            ASSERT_TRUE(waitUntil([&] { return shown() == root && !folderView()->model()->isLoading(); }));
        }
    }
    void TearDown() override
    {
        // The panel's trees go back before the view goes.
        if (trees)
            trees->TakeBackTrees();
        if (view) {
            view->Close();
            view->Release();
        }
        trees.reset();
        section.reset();
        EngineTest::TearDown();
    }
    // The shell's clipboard, paste and properties verbs, noted as
    // "cut name", "paste folder", "properties path".
    void recordVerbs()
    {
        verbHandler.onPutOnClipboard = [this](const QString &, const QList<QByteArray> &names, bool cut) {
            for (const QByteArray &n : names)
                verbs << (cut ? QStringLiteral("cut ") : QStringLiteral("copy ")) + QString::fromUtf8(n);
            return true;
        };
        verbHandler.onPaste = [this](QWidget *, const QString &folder) {
            verbs << QStringLiteral("paste ") + folder;
            return S_OK;
        };
        verbHandler.onProperties = [this](QWidget *, const QStringList &paths) {
            verbs << QStringLiteral("properties ") + paths.join(QLatin1Char(','));
        };
    }
    QStringList verbs;
    FolderView *folderView() const { return static_cast<FolderView *>(view->shellView()); }
    QString shown() const { return view->shellView() ? view->folderPath() : QString(); }
    QString treeSelection() const
    {
        return pathOf(engine->GetItemPidl(view->sectionTree()->GetItemData(view->sectionTree()->GetCaret())));
    }
    QStringList names() const
    {
        QStringList n;
        if (FolderView *v = view->shellView() ? folderView() : nullptr)
            for (int r = 0; r < v->model()->rowCount(); ++r)
                n << v->model()->row(r).name;
        return n;
    }
    bool loaded(const QString &path)
    {
        return waitUntil([&] { return shown() == path && !folderView()->model()->isLoading(); });
    }
    void select(const QString &name)
    {
        FolderView *v = folderView();
        const int r = names().indexOf(name);
        ASSERT_GE(r, 0) << name.toStdString();
        v->SelectItem(v->model()->row(r).item.data(), svsi::SELECT | svsi::DESELECTOTHERS | svsi::FOCUSED);
    }
    void key(QWidget *w, int k)
    {
        w->setFocus();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QKeyEvent shortcut(QEvent::ShortcutOverride, k, Qt::NoModifier);
        if (!QApplication::sendEvent(w, &shortcut) || !shortcut.isAccepted())
            QApplication::sendEvent(w, &press);
    }

    // The panel's trees of `bits` (the desktop tree among them) lent to the
    // view, the desktop tree in front.
    void lendDesktopTree(u32 bits = CPanelTrees::DesktopTree)
    {
        trees = std::make_unique<CPanelTreesSet>(nullptr, engine.get(), nullptr);
        trees->UpdateTrees(bits | CPanelTrees::DesktopTree);
        desktopTree = trees->trees().tree(CPanelTrees::DesktopTree);
        ASSERT_TRUE(desktopTree && desktopTree->GetRootItem());
        trees->LendTrees(view, 0);
        view->treePane()->SelectPageOfWindow(desktopTree);
        ASSERT_EQ(view->currentTreeKind(), int(browsertree::Desktop));
    }
    // The desktop tree's node of a folder, made along its path.
    quintptr desktopNode(const QString &path) const
    {
        const IdList list = listOf(path);
        const qintptr node = engine->views().FindBrowserNode(desktopTree, list.data(), true, tvi::ROOT);
        return node > 0 ? quintptr(node) : 0;
    }
    QString desktopSelection() const
    {
        const quintptr n = desktopTree ? desktopTree->GetCaret() : 0;
        return n ? pathOf(engine->GetItemPidl(desktopTree->GetItemData(n))) : QString();
    }
    // The folder of the tree pane's item (a running menu's node, else the selection).
    QString paneItem() const
    {
        IdList item;
        pf::dnd::IDataObject *raw = nullptr;
        const bool found = view->GetPaneItem(CFolderPanelView::TreePaneId, &item, &raw);
        if (raw)
            raw->Release();
        return found ? pathOf(item.data()) : QString();
    }
    // Any tree that holds the folder, the one holding it brought to the front.
    HResult selectPath(const QString &path)
    {
        const IdList list = listOf(path);
        return view->SelectPathInTree(list.data(), CFolderPanelView::InAnyTree, view->listKind(), true);
    }

    contenttest::LooseContent content;
    std::unique_ptr<CZRO_Section> section;
    CFolderPanelView *view = nullptr;
    QWidget host;
    std::unique_ptr<CPanelTreesSet> trees;
    CCtrlBrowserTree *desktopTree = nullptr;
};

TEST_F(FolderPanel, ListFollowsTheTreeAndEnterOpensAFolderInBothPanes)
{
    mkdir(QStringLiteral("docs/inner"));
    write(QStringLiteral("docs/a.txt"));
    write(QStringLiteral("top.txt"));
    open();
    EXPECT_EQ(view->treePane()->objectName(), QStringLiteral("36864"));
    EXPECT_EQ(view->listFrame()->objectName(), QStringLiteral("40960"));
    EXPECT_EQ(treeSelection(), root);
    EXPECT_EQ(names(), QStringList({ "docs", "top.txt" }));

    select(QStringLiteral("docs"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(folderView()->listWidget(), &enter);
    ASSERT_TRUE(loaded(root + QStringLiteral("/docs")));
    EXPECT_EQ(treeSelection(), root + QStringLiteral("/docs"));
    EXPECT_EQ(names(), QStringList({ "inner", "a.txt" }));
    EXPECT_EQ(view->GetLocationText(), root + QStringLiteral("/docs"));

    // Backspace in the list goes up, and the folder left is the selection.
    key(folderView()->listWidget(), Qt::Key_Backspace);
    ASSERT_TRUE(loaded(root));
    EXPECT_EQ(treeSelection(), root);
    ASSERT_EQ(folderView()->selectedRows().size(), 1);
    EXPECT_EQ(folderView()->model()->row(folderView()->selectedRows().first()).name, QStringLiteral("docs"));
    // At the tree's root there is nowhere to go.
    EXPECT_FALSE(view->GoUp());
}

TEST_F(FolderPanel, AFolderMadeOutsideOpensAfterItsParentIsReadAgain)
{
    mkdir(QStringLiteral("old"));
    open();
    ASSERT_TRUE(view->sectionTree()->Expand(view->sectionTree()->GetRootItem(), tve::EXPAND));
    // Made behind the tree's back, then asked for by the list.
    mkdir(QStringLiteral("fresh/deeper"));
    const IdList fresh = listOf(root + QStringLiteral("/fresh"));
    EXPECT_EQ(view->BrowseObject(fresh.data(), sbsp::SAMEBROWSER), S_OK);
    ASSERT_TRUE(loaded(root + QStringLiteral("/fresh")));
    EXPECT_EQ(treeSelection(), root + QStringLiteral("/fresh"));
    EXPECT_EQ(names(), QStringList({ "deeper" }));
    // Outside the section's folder the tree holds no path.
    const IdList outside = listOf(tmp.path());
    EXPECT_EQ(view->BrowseObject(outside.data(), sbsp::SAMEBROWSER), E_FAIL);
    EXPECT_EQ(shown(), root + QStringLiteral("/fresh"));
    // The parent request changes nothing while the folder is there.
    EXPECT_EQ(view->BrowseObject(nullptr, sbsp::PARENT), E_NOTIMPL);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), root + QStringLiteral("/fresh"));
}

TEST_F(FolderPanel, TheViewModeCyclesFromDetailsThroughAllFour)
{
    write(QStringLiteral("a.txt"));
    open();
    auto mode = [&] {
        FolderSettings fs;
        view->shellView()->GetCurrentInfo(&fs);
        return fs.viewMode;
    };
    ASSERT_EQ(mode(), 4u);
    for (u32 next : { 1u, 2u, 3u, 4u }) {
        view->NextViewMode();
        EXPECT_EQ(mode(), next);
    }
    // Thumbnails go to large icons too.
    ASSERT_TRUE(view->SetViewMode(5, 0));
    EXPECT_EQ(mode(), 5u);
    view->NextViewMode();
    EXPECT_EQ(mode(), 1u);
}

TEST_F(FolderPanel, AFolderDeletedWhileShownMovesTheViewOff)
{
    mkdir(QStringLiteral("a"));
    mkdir(QStringLiteral("b"));
    open();
    const IdList b = listOf(root + QStringLiteral("/b"));
    ASSERT_EQ(view->BrowseObject(b.data(), sbsp::SAMEBROWSER), S_OK);
    ASSERT_TRUE(loaded(root + QStringLiteral("/b")));
    ASSERT_TRUE(QDir(root + QStringLiteral("/b")).removeRecursively());
    // The view hears it from its folder (or the engine) and moves on.
    ASSERT_TRUE(waitUntil([&] { return shown() != root + QStringLiteral("/b") && !shown().isEmpty(); }));
    EXPECT_TRUE(shown() == root || shown() == root + QStringLiteral("/a")) << shown().toStdString();
    EXPECT_EQ(treeSelection(), shown());
}

// Folders made, renamed and removed outside reach the section's tree
// through the engine's watch; the list lets go of a folder that goes or
// moves and shows the one the tree moves to.
TEST_F(FolderPanel, TheTreeFollowsFoldersChangedOutside)
{
    mkdir(QStringLiteral("a"));
    mkdir(QStringLiteral("b/inner"));
    mkdir(QStringLiteral("c"));
    open();
    CCtrlBrowserTree *tree = view->sectionTree();
    const quintptr rootNode = tree->GetRootItem();
    ASSERT_TRUE(tree->Expand(rootNode, tve::EXPAND));
    const auto childNames = [&](quintptr node) {
        QStringList n;
        for (quintptr c = tree->GetChildItem(node); c; c = tree->GetNextSiblingItem(c))
            n << QFileInfo(pathOf(engine->GetItemPidl(tree->GetItemData(c)))).fileName();
        return n;
    };
    const auto nodeNamed = [&](const QString &name) -> quintptr {
        for (quintptr c = tree->GetChildItem(rootNode); c; c = tree->GetNextSiblingItem(c))
            if (QFileInfo(pathOf(engine->GetItemPidl(tree->GetItemData(c)))).fileName() == name)
                return c;
        return 0;
    };
    ASSERT_EQ(childNames(rootNode), QStringList({ "a", "b", "c" }));
    engine->watch().StartWatching();
    const IdList c = listOf(root + QStringLiteral("/c"));
    ASSERT_EQ(view->BrowseObject(c.data(), sbsp::SAMEBROWSER), S_OK);
    ASSERT_TRUE(loaded(root + QStringLiteral("/c")));

    // Made outside: a new row in its sorted place; the list stays.
    mkdir(QStringLiteral("aa"));
    EXPECT_TRUE(waitUntil([&] {
        return childNames(rootNode) == QStringList({ "a", "aa", "b", "c" });
    })) << childNames(rootNode).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(shown(), root + QStringLiteral("/c"));

    // A sibling removed: its row goes, the list stays.
    ASSERT_TRUE(QDir(root + QStringLiteral("/a")).removeRecursively());
    EXPECT_TRUE(waitUntil([&] { return childNames(rootNode) == QStringList({ "aa", "b", "c" }); }));
    EXPECT_EQ(shown(), root + QStringLiteral("/c"));

    // Under a folder never opened, only its button shows.
    const quintptr cNode = nodeNamed(QStringLiteral("c"));
    ASSERT_TRUE(cNode);
    EXPECT_FALSE(tree->IsExpandedOnce(cNode));
    mkdir(QStringLiteral("c/sub"));
    EXPECT_TRUE(waitUntil([&] { return tree->ItemHasChildren(cNode); }));
    EXPECT_FALSE(tree->GetChildItem(cNode));

    // The folder shown is renamed: the list follows it to its new path.
    ASSERT_TRUE(QDir(root).rename(QStringLiteral("c"), QStringLiteral("d")));
    EXPECT_TRUE(waitUntil([&] { return shown() == root + QStringLiteral("/d"); })) << shown().toStdString();
    EXPECT_EQ(treeSelection(), shown());

    // The folder shown goes: the list moves to a folder that stays.
    ASSERT_TRUE(QDir(root + QStringLiteral("/d")).removeRecursively());
    EXPECT_TRUE(waitUntil([&] { return !shown().isEmpty() && shown() != root + QStringLiteral("/d"); }));
    EXPECT_TRUE(QFileInfo(shown()).isDir()) << shown().toStdString();
    EXPECT_EQ(treeSelection(), shown());
    EXPECT_TRUE(waitUntil([&] { return !childNames(rootNode).contains(QStringLiteral("d")); }));
    engine->watch().StopWatching(true);
}

// The section's own folder goes: its tree empties and the list says so.
TEST_F(FolderPanel, TheSectionsOwnFolderGoing)
{
    mkdir(QStringLiteral("a"));
    open();
    engine->watch().StartWatching();
    ASSERT_TRUE(QDir(root).removeRecursively());
    EXPECT_TRUE(waitUntil([&] { return !view->sectionTree()->GetRootItem(); }));
    EXPECT_FALSE(view->shellView());
    EXPECT_EQ(view->listFrame()->statusBar()->text(0), loadString(IDS_FOLDER_GONE));
    engine->watch().StopWatching(true);
}

// A section given another folder (its Link page's Apply) shows that folder;
// the same folder told again keeps the tree as it is.
TEST_F(FolderPanel, ASectionGivenAnotherFolderShowsIt)
{
    mkdir(QStringLiteral("a"));
    mkdir(QStringLiteral("b"));
    open();
    const QString other = root + QStringLiteral("/b");
    ASSERT_TRUE(section->SetLinkFromPidl(listOf(other).data(), false));
    view->OnLinkChanged(false);
    EXPECT_TRUE(loaded(other));
    const quintptr rootNode = view->sectionTree()->GetRootItem();
    view->OnLinkChanged(false);
    EXPECT_EQ(view->sectionTree()->GetRootItem(), rootNode);
}

// What the preview pane is given of the list's selection: the one file
// selected, a link's target file (or the link when it leads nowhere);
// nothing for a folder, a link to one, several items or none.
TEST_F(FolderPanel, TheSelectedFileIsWhatThePreviewShows)
{
    mkdir(QStringLiteral("docs"));
    write(QStringLiteral("a.txt"));
    write(QStringLiteral("b.txt"));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/a.txt"), root + QStringLiteral("/to-a")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/gone.txt"), root + QStringLiteral("/to-nothing")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/docs"), root + QStringLiteral("/to-docs")));
    open();
    EXPECT_EQ(view->GetSelectedItemPath(), QString()) << "nothing selected";
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        { "a.txt", root + QStringLiteral("/a.txt") },
        { "docs", QString() },
        { "to-a", root + QStringLiteral("/a.txt") },
        { "to-nothing", root + QStringLiteral("/to-nothing") },
        { "to-docs", QString() },
    };
    for (const auto &c : cases) {
        select(QString::fromLatin1(c.name));
        EXPECT_EQ(view->GetSelectedItemPath(), c.path) << c.name;
    }
    select(QStringLiteral("a.txt"));
    const int b = names().indexOf(QStringLiteral("b.txt"));
    ASSERT_GE(b, 0);
    folderView()->SelectItem(folderView()->model()->row(b).item.data(), svsi::SELECT);
    EXPECT_EQ(view->GetSelectedItemPath(), QString()) << "two files";
}

// The root row of the section's tree is named, the desktop's too (its
// list is empty: the row once showed only its icon).
TEST_F(FolderPanel, TheTreesRootRowShowsTheRootsName)
{
    makeEngine();
    InstallFolderPanelViews();
    struct Case
    {
        const char *what;
        IdList list;
        QString name;
    } cases[] = {
        { "the desktop", IdList::empty(), QStringLiteral("Desktop") },
        { "a folder", listOf(root), QFileInfo(root).fileName() },
    };
    for (const Case &c : cases) {
        CZRO_Section home;
        content.adopt(&home);
        home.SetName(QStringLiteral("Home"), true);
        ASSERT_TRUE(home.SetLinkFromPidl(c.list.data(), false)) << c.what;
        ASSERT_TRUE(CFolderPanelView::ShowsFolder(&home)) << c.what;
        auto *panel = new CFolderPanelView(nullptr, engine.get());
        ASSERT_TRUE(panel->AttachSection(&home));
        ASSERT_TRUE(panel->CreateViewWindows(1));
        // The windows go with this box, and with them what they still had to do.
        QWidget box;
        auto *layout = new QHBoxLayout(&box);
        layout->addWidget(panel->treeWindow());
        layout->addWidget(panel->listWindow());
        CCtrlBrowserTree *tree = panel->sectionTree();
        ASSERT_NE(tree->GetRootItem(), 0u) << c.what;
        EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), c.name) << c.what;
        panel->Close();
        panel->Release();
    }
}

// Two parts fitted to a wider mirror, and the part-1 notice without
// recursion.
TEST(BrowserStatusBar, FitsPartsToTheMirrorAndReportsPartOneOnce)
{
    struct Case
    {
        QList<int> edges;
        int width;
        QList<int> fitted;
    };
    for (const Case &c :
        { Case { { 100, 200 }, 500, { 400, -1 } }, Case { { 50, 50, 300 }, 400, { 50, 350, -1 } },
            Case { { 50, 80, 300 }, 400, { 50, 80, 300 } }, Case { { -1 }, 400, { -1 } } })
        EXPECT_EQ(CBrowserStatusBar::fitParts(c.edges, c.width), c.fitted);
    CBrowserStatusBar bar;
    int reports = 0;
    bar.setPartOneHandler([&] {
        ++reports;
        bar.setText(1, bar.text(1) + QStringLiteral(" (more)"));
    });
    bar.setParts({ 100, -1 });
    bar.setText(1, QStringLiteral("12 KB"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(bar.text(1), QStringLiteral("12 KB (more)"));

    // A reset takes the parts' icons off the mirror as well.
    struct IconMirror final : IBrowserStatusBar
    {
        void setText(int, const QString &) override { }
        void setParts(const QList<int> &) override { }
        void setSimple(bool) override { }
        void setIcon(int part, const QIcon &icon) override { icons[part] = !icon.isNull(); }
        QMap<int, bool> icons;
    } mirror;
    QPixmap dot(4, 4);
    dot.fill(Qt::red);
    bar.setMirror(&mirror, 400);
    bar.setIcon(0, QIcon(dot));
    bar.setIcon(1, QIcon(dot));
    ASSERT_EQ(mirror.icons, (QMap<int, bool> { { 0, true }, { 1, true } }));
    bar.reset();
    EXPECT_EQ(mirror.icons, (QMap<int, bool> { { 0, false }, { 1, false } }));
}

// The right-button drop menu: its items as last shown, and the given answer.
void answerDropMenus(QStringList &shown, const u32 &answer)
{
    ui::setPopupTracker([&shown, &answer](const ui::Menu &menu, u32, int, int, QWidget *) -> u32 {
        shown.clear();
        for (int i = 0; i < menu.count(); ++i)
            shown << menu.itemAt(i)->text;
        return answer;
    });
}

} // namespace

// Each folder keeps its own view state in the panel's streams, by its path:
// leaving a folder saves its sort, coming back reads it again.
TEST_F(FolderPanel, AChildTreeStartsAsACopyOfTheSectionTreeAndSelectsThroughIt)
{
    mkdir(QStringLiteral("docs/inner"));
    mkdir(QStringLiteral("other"));
    open();
    CCtrlBrowserTree *source = view->sectionTree();
    source->Expand(source->GetRootItem(), tve::EXPAND);
    QApplication::processEvents();
    QWidget parent;
    parent.resize(200, 300);
    auto *child = dynamic_cast<CZR_TreeView *>(view->CreateChildView(nullptr, &parent));
    ASSERT_TRUE(child);
    EXPECT_EQ(view->childView(), child);
    EXPECT_TRUE(child->treeFilled());
    CCtrlBrowserTree *copy = child->tree();
    const auto childrenOf = [](CCtrlBrowserTree *t) {
        QList<HTREEITEM> items;
        for (quintptr n = t->GetChildItem(t->GetRootItem()); n; n = t->GetNextSiblingItem(n))
            items << t->GetItemData(n);
        return items;
    };
    EXPECT_EQ(copy->GetItemData(copy->GetRootItem()), source->GetItemData(source->GetRootItem()));
    EXPECT_EQ(childrenOf(copy), childrenOf(source));
    EXPECT_EQ(childrenOf(copy).size(), 2);
    EXPECT_TRUE(copy->IsExpanded(copy->GetRootItem()));

    // A folder chosen in the copy is shown by the view.
    const HTREEITEM other
        = engine->FindTreeItem(listOf(root + QStringLiteral("/other")).data(), false, false, false);
    ASSERT_TRUE(other);
    copy->SelectItem(copy->FindItemByData(quintptr(other), 0));
    ASSERT_TRUE(loaded(root + QStringLiteral("/other")));
    EXPECT_EQ(treeSelection(), root + QStringLiteral("/other"));

    child->Detach();
    EXPECT_EQ(view->childView(), nullptr);
    child->Release();
}

// The list's parts are fitted to the main window's status bar, and again
// when the window (and the pane with it) changes its width.
TEST_F(FolderPanel, TheMirroredPartsFollowTheMainStatusBarsWidth)
{
    write(QStringLiteral("a.txt"));
    struct Mirror final : IBrowserStatusBar
    {
        void setText(int part, const QString &text) override { texts[part] = text; }
        void setParts(const QList<int> &edges) override { parts = edges; }
        void setSimple(bool) override { }
        QList<int> parts;
        QMap<int, QString> texts;
    };
    struct MirrorOwner final : IPanelOwner
    {
        CZRO_Cabinet *panelCabinet(const CGuid &, bool) const override { return nullptr; }
        int panelNumber(const CZR_Panel *) const override { return 1; }
        void panelActivated(CZR_Panel *, bool) override { }
        bool isActivePanel(const CZR_Panel *) const override { return true; }
        void panelStatus(CZR_Panel *, int, const QString &) override { }
        void panelCaptionsChanged(CZR_Panel *) override { }
        ContentServices &panelContent() const override { return looseContent.services; }
        mutable contenttest::LooseContent looseContent;
        int maxOpenViews() const override { return 0; }
        HResult openPanelStream(CZR_Panel *, const QString &, u32, pf::IStream **out) override
        {
            *out = nullptr;
            return STG_E_FILENOTFOUND;
        }
        IBrowserStatusBar *statusWindow(int *w) const override
        {
            *w = width;
            return mirror;
        }
        Mirror *mirror = nullptr;
        int width = 800;
    } owner;
    Mirror mirror;
    owner.mirror = &mirror;
    CZR_Panel panel(&owner);
    open(&panel);
    view->Activate(true, 0xA000);
    ASSERT_TRUE(waitUntil([&] { return mirror.parts.size() == 2; }));
    const QList<int> own = view->listFrame()->statusBar()->parts();
    EXPECT_EQ(mirror.parts, CBrowserStatusBar::fitParts(own, 800));
    owner.width = 1300;
    host.resize(1300, 500);
    ASSERT_TRUE(waitUntil([&] { return mirror.parts == CBrowserStatusBar::fitParts(own, 1300); }))
        << mirror.parts.value(0);

    // Browsed from outside the panes (the address bar has the focus): the
    // new folder's texts are there once the list is active again.
    mkdir(QStringLiteral("docs"));
    write(QStringLiteral("docs/one.txt"));
    write(QStringLiteral("docs/two.txt"));
    view->Activate(false, 0xA000);
    ASSERT_TRUE(view->BrowseToFolder(root + QStringLiteral("/docs"), 0));
    ASSERT_TRUE(loaded(root + QStringLiteral("/docs")));
    QCoreApplication::processEvents();
    view->Activate(true, 0xA000);
    EXPECT_EQ(mirror.texts.value(0), QStringLiteral("2 object(s)"));
    EXPECT_FALSE(mirror.texts.value(1).isEmpty());
    // And browsed while the list stays active.
    const IdList top = listOf(root);
    ASSERT_EQ(view->BrowseObject(top.data(), sbsp::SAMEBROWSER), S_OK);
    ASSERT_TRUE(loaded(root));
    ASSERT_TRUE(waitUntil([&] { return mirror.texts.value(0) == QStringLiteral("2 object(s)"); }))
        << mirror.texts.value(0).toStdString();
    view->Close();
    view->Release();
    view = nullptr;
}

// A page's previewer (the real library's) writes the list pane's status bar
// while its page is shown; the folder page's texts come back with it.
TEST_F(FolderPanel, APreviewPagesPreviewerWritesTheListPanesStatusBar)
{
    vrtest::loadPreviewerLibrary();
    write(QStringLiteral("a.txt"));
    vrtest::writeFileBytes(root + QStringLiteral("/notes.txt"), "one\ntwo\nthree\nfour\n");
    open();
    CBrowserStatusBar *bar = view->listFrame()->statusBar();
    ASSERT_TRUE(waitUntil([&] { return bar->text(0) == QStringLiteral("2 object(s)"); }));
    CPreviewerLink link;
    ASSERT_TRUE(link.Create());
    ASSERT_EQ(previewer_ops::SetDefaultViewers(link.previewer()), S_OK);
    ASSERT_EQ(view->AddPage(-1, link.previewer()), 1);
    ASSERT_EQ(previewer_ops::Open(link.previewer(), root + QStringLiteral("/notes.txt")), S_OK);
    struct Step
    {
        int page;
        QString first, second;
    };
    const Step steps[] = {
        { 1, QStringLiteral("notes.txt"), QStringLiteral("4 lines") },
        { 0, QStringLiteral("2 object(s)"), QString() },
        { 1, QStringLiteral("notes.txt"), QStringLiteral("4 lines") },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.page);
        view->SelectPage(step.page);
        ASSERT_EQ(view->currentPage(), step.page);
        EXPECT_EQ(view->AttachStatusWindow(), 1);
        EXPECT_EQ(bar->text(0), step.first);
        if (!step.second.isEmpty()) {
            EXPECT_EQ(bar->text(1), step.second);
        }
    }
    view->SelectPage(0);
    ASSERT_TRUE(view->ClosePage(1));
    link.reset();
}

// A folder keeps the sort it was given; one with no state of its own takes
// the sort of the folder shown before it (never reset to Name).
TEST_F(FolderPanel, EachFolderKeepsItsSortInThePanelsStreams)
{
    mkdir(QStringLiteral("docs"));
    write(QStringLiteral("a.txt"));
    StreamOwner owner;
    CZR_Panel panel(&owner);
    open(&panel);
    EXPECT_EQ(owner.opens, QStringList({ QStringLiteral("r ") + root }));
    folderView()->model()->sort(FolderModel::SizeColumn, Qt::DescendingOrder);

    const QString docs = root + QStringLiteral("/docs");
    const IdList inner = listOf(docs);
    ASSERT_EQ(view->BrowseObject(inner.data(), sbsp::SAMEBROWSER), S_OK);
    ASSERT_TRUE(loaded(docs));
    // The new view asked for its own folder's state, the old one saved its own.
    EXPECT_EQ(owner.opens.mid(1), QStringList({ QStringLiteral("r ") + docs, QStringLiteral("w ") + root }));
    EXPECT_EQ(folderView()->model()->sortColumn(), int(FolderModel::SizeColumn));
    EXPECT_EQ(folderView()->model()->sortOrder(), Qt::DescendingOrder);
    folderView()->model()->sort(FolderModel::TypeColumn, Qt::AscendingOrder);

    const IdList top = listOf(root);
    ASSERT_EQ(view->BrowseObject(top.data(), sbsp::SAMEBROWSER), S_OK);
    ASSERT_TRUE(loaded(root));
    EXPECT_EQ(folderView()->model()->sortColumn(), int(FolderModel::SizeColumn));
    EXPECT_EQ(folderView()->model()->sortOrder(), Qt::DescendingOrder);
    view->Close();
    view->Release();
    view = nullptr;
}

// The panel's navigation reaches the view: the folders of both panes, a
// browse to a folder of the section, up and home; relative paths and
// folders outside the section's tree are refused.
TEST_F(FolderPanel, ThePanelsNavigationMovesTreeAndList)
{
    mkdir(QStringLiteral("docs/inner"));
    open();
    EXPECT_TRUE(view->HasTreePane());
    EXPECT_EQ(view->CurrentFolder(CFolderPanelView::TreePaneId), root);
    EXPECT_EQ(view->CurrentFolder(CFolderPanelView::ListPaneId), root);

    const QString inner = root + QStringLiteral("/docs/inner");
    EXPECT_TRUE(view->BrowseToFolder(inner, 7));
    ASSERT_TRUE(loaded(inner));
    EXPECT_EQ(view->CurrentFolder(CFolderPanelView::TreePaneId), inner);
    EXPECT_FALSE(view->BrowseToFolder(QStringLiteral("docs"), 7));
    EXPECT_FALSE(view->BrowseToFolder(tmp.path(), 7));
    EXPECT_EQ(shown(), inner);

    EXPECT_TRUE(view->GoUpFolder());
    ASSERT_TRUE(loaded(root + QStringLiteral("/docs")));
    EXPECT_TRUE(view->GoSectionHome());
    ASSERT_TRUE(loaded(root));
    EXPECT_EQ(treeSelection(), root);
}

// The tree sorts a folder's children again when one of them changes (here
// renamed outside the program): the selection below stays where it was in
// the tree's window too, not on the sorted folder.
TEST_F(FolderPanel, ASortedFolderKeepsTheSelectionBelowItInTheWindow)
{
    mkdir(QStringLiteral("docs/inner/deep"));
    mkdir(QStringLiteral("docs/zz"));
    open();
    const QString deep = root + QStringLiteral("/docs/inner/deep");
    ASSERT_TRUE(view->BrowseToFolder(deep, 7));
    ASSERT_TRUE(loaded(deep));
    auto *window = view->sectionTree()->findChild<QTreeWidget *>();
    ASSERT_NE(window, nullptr);
    const auto current = [&] { return window->currentItem() ? window->currentItem()->text(0) : QString(); };
    ASSERT_EQ(current(), QStringLiteral("deep"));
    engine->watch().StartWatching();
    ASSERT_TRUE(QDir(root + QStringLiteral("/docs")).rename(QStringLiteral("zz"), QStringLiteral("aa")));
    EXPECT_TRUE(waitUntil([&] {
        const quintptr docs = view->sectionTree()->GetParentItem(
            view->sectionTree()->GetParentItem(view->sectionTree()->GetCaret()));
        const quintptr first = docs ? view->sectionTree()->GetChildItem(docs) : 0;
        return first
            && pathOf(engine->GetItemPidl(view->sectionTree()->GetItemData(first)))
            == root + QStringLiteral("/docs/aa");
    }));
    engine->watch().StopWatching(true);
    EXPECT_EQ(treeSelection(), deep);
    EXPECT_EQ(current(), QStringLiteral("deep"));
    EXPECT_EQ(shown(), deep);
}

// Verbs by pane: view modes by name and by the shell view's own ids; on the
// tree, cut marks the node, and the section's own folder (the tree's root)
// is neither deleted nor renamed; an unknown pane does nothing.
TEST_F(FolderPanel, VerbsGoToThePaneTheyNameAndSpareTheRoot)
{
    mkdir(QStringLiteral("docs"));
    recordVerbs();
    open();
    struct Mode
    {
        const char *verb;
        u32 mode;
    };
    for (const Mode &m : { Mode { "ViewList", 3 }, Mode { "ViewSmallIcons", 2 }, Mode { "28716", 4 },
             Mode { "viewlargeicons", 1 } }) {
        EXPECT_TRUE(view->InvokeVerb(CFolderPanelView::ListPaneId, QString::fromLatin1(m.verb))) << m.verb;
        FolderSettings fs;
        ASSERT_EQ(view->shellView()->GetCurrentInfo(&fs), S_OK);
        EXPECT_EQ(fs.viewMode, m.mode) << m.verb;
    }

    const int tree = CFolderPanelView::TreePaneId;
    ASSERT_EQ(treeSelection(), root);
    EXPECT_FALSE(view->InvokeVerb(tree, QStringLiteral("delete")));
    EXPECT_FALSE(view->InvokeVerb(tree, QStringLiteral("Rename")));
    EXPECT_TRUE(QFileInfo(root).isDir());

    ASSERT_TRUE(view->BrowseToFolder(root + QStringLiteral("/docs"), 7));
    ASSERT_TRUE(loaded(root + QStringLiteral("/docs")));
    const quintptr docs = view->sectionTree()->GetCaret();
    EXPECT_TRUE(view->InvokeVerb(tree, QStringLiteral("cut")));
    EXPECT_EQ(view->sectionTree()->cutNode(), docs);
    EXPECT_EQ(verbs, QStringList({ "cut docs" }));
    // Nothing selected in the list: the properties of the folder it shows.
    verbs.clear();
    EXPECT_TRUE(view->InvokeVerb(CFolderPanelView::ListPaneId, QStringLiteral("properties")));
    EXPECT_EQ(verbs, QStringList({ QStringLiteral("properties ") + root + QStringLiteral("/docs") }));
    EXPECT_FALSE(view->InvokeVerb(0, QStringLiteral("cut")));
    EXPECT_FALSE(view->InvokeVerb(tree, QString()));
}

// Paste from Clipboard by verb, from either pane: the clipboard's items go
// into the folder the list shows (a folder below the section's own).
TEST_F(FolderPanel, PasteGoesIntoTheFolderTheListShows)
{
    mkdir(QStringLiteral("docs"));
    recordVerbs();
    open();
    ASSERT_TRUE(view->BrowseToFolder(root + QStringLiteral("/docs"), 7));
    ASSERT_TRUE(loaded(root + QStringLiteral("/docs")));
    for (int pane : { int(CFolderPanelView::ListPaneId), int(CFolderPanelView::TreePaneId) }) {
        SCOPED_TRACE(pane);
        verbs.clear();
        EXPECT_TRUE(view->InvokeVerb(pane, QStringLiteral("paste")));
        EXPECT_EQ(verbs, QStringList({ QStringLiteral("paste ") + root + QStringLiteral("/docs") }));
    }
}

// The tree pane's keys: Delete asks the desktop's Delete command, never on
// the tree's root; Ctrl+X cuts the selected folder; other keys pass.
TEST_F(FolderPanel, TreeKeysPostDeleteAndCutTheSelection)
{
    mkdir(QStringLiteral("docs"));
    StreamOwner owner;
    PostRecorder posts;
    owner.host = &posts;
    recordVerbs();
    CZR_Panel panel(&owner);
    open(&panel);
    QWidget *tree = view->sectionTree()->treeWindow();
    auto press = [&](int k, Qt::KeyboardModifiers mods) { pressKey(tree, k, mods); };
    press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(posts.posted.empty());

    ASSERT_TRUE(view->BrowseToFolder(root + QStringLiteral("/docs"), 7));
    ASSERT_TRUE(loaded(root + QStringLiteral("/docs")));
    press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(posts.posted, std::vector<unsigned>({ 34570u }));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/docs")).isDir()); // the command decides, not the key
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(view->sectionTree()->cutNode(), view->sectionTree()->GetCaret());
    EXPECT_FALSE(view->OnTreeKey(nullptr));
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    EXPECT_FALSE(view->OnTreeKey(&plain));
    view->Close();
    view->Release();
    view = nullptr;
}

// A shared tree in front takes the tree pane's keys for its own selection:
// Delete asks the desktop's Delete command (not on the tree's root), Ctrl+X
// cuts its folder; the section tree's selection is left alone.
TEST_F(FolderPanel, KeysInALentTreeActOnItsOwnSelection)
{
    mkdir(QStringLiteral("docs"));
    mkdir(QStringLiteral("other"));
    StreamOwner owner;
    PostRecorder posts;
    owner.host = &posts;
    recordVerbs();
    CZR_Panel panel(&owner);
    open(&panel);
    ASSERT_TRUE(view->BrowseToFolder(root + QStringLiteral("/docs"), 7));
    ASSERT_TRUE(loaded(root + QStringLiteral("/docs")));
    ASSERT_NO_FATAL_FAILURE(lendDesktopTree());
    auto press = [&](int k, Qt::KeyboardModifiers mods) { pressKey(desktopTree->treeWindow(), k, mods); };
    ASSERT_TRUE(desktopTree->SelectItem(desktopTree->GetRootItem()));
    press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(posts.posted.empty());

    const quintptr other = desktopNode(root + QStringLiteral("/other"));
    ASSERT_TRUE(other && desktopTree->SelectItem(other));
    press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(posts.posted, std::vector<unsigned>({ 34570u }));
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(desktopTree->cutNode(), other);
    EXPECT_EQ(view->sectionTree()->cutNode(), 0u);
    EXPECT_EQ(verbs, QStringList({ "cut other" }));
    EXPECT_EQ(treeSelection(), root + QStringLiteral("/docs"));
    // The view goes before its panel.
    trees->TakeBackTrees();
    view->Close();
    view->Release();
    view = nullptr;
}

// The panel's Edit menu from the shell's menu: the list pane offers no cut,
// copy or paste; the tree pane no paste, and greys delete and rename on its
// root.
TEST_F(FolderPanel, TheEditMenuDropsClipboardVerbsAndGreysTheRoot)
{
    write(QStringLiteral("a.txt"));
    recordVerbs();
    open();
    auto verbsOf = [&](int pane, QStringList *greyed) {
        ui::Menu menu;
        ComPtr<IContextMenu> cm;
        QStringList out;
        if (!view->BuildEditMenu(pane, &menu, 100, 200, &cm) || !cm)
            return QStringList({ QStringLiteral("(none)") });
        for (int i = 0; i < menu.count(); ++i) {
            const ui::Menu::Item *it = menu.itemAt(i);
            if (it->isSeparator() || it->id < 100 || it->id > 200)
                continue;
            const QString v = QString::fromLatin1(CEngineMenus::MenuCommandVerb(cm.get(), it->id - 100));
            out << v;
            if (greyed && (it->flags & ui::mf::GRAYED))
                *greyed << v;
        }
        return out;
    };
    QStringList greyed;
    const QStringList tree = verbsOf(CFolderPanelView::TreePaneId, &greyed);
    EXPECT_FALSE(tree.contains(QStringLiteral("paste"))) << tree.join(',').toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("copy"))) << tree.join(',').toStdString();
    greyed.sort();
    EXPECT_EQ(greyed, QStringList({ "delete", "rename" }));

    select(QStringLiteral("a.txt"));
    const QStringList list = verbsOf(CFolderPanelView::ListPaneId, nullptr);
    for (const char *gone : { "cut", "copy", "paste" })
        EXPECT_FALSE(list.contains(QString::fromLatin1(gone)))
            << gone << " in " << list.join(',').toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("delete"))) << list.join(',').toStdString();
}

// The list's status bar: the object count, then the size of the files (the
// selection's, or all of them) with the free space of the folder's volume;
// the list's size column and the bar write sizes alike.
TEST_F(FolderPanel, TheStatusBarShowsTheFilesSizeAndTheFreeSpace)
{
    mkdir(QStringLiteral("docs"));
    write(QStringLiteral("a.txt"), QByteArray(2048, 'a'));
    write(QStringLiteral("b.txt"), QByteArray(1500, 'b'));
    write(QStringLiteral("c.txt"), QByteArray(10, 'c'));
    open();
    CBrowserStatusBar *bar = view->listFrame()->statusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->text(0) == QStringLiteral("4 object(s)"); }));
    ASSERT_EQ(bar->parts().size(), 2);
    const QString free = QStringLiteral(" (Disk Free Space: ");
    EXPECT_TRUE(bar->text(1).startsWith(QStringLiteral("3.47kB") + free)) << bar->text(1).toStdString();
    const auto sizeColumn = [&](const QString &name) {
        FolderModel *m = folderView()->model();
        return m->data(m->index(int(names().indexOf(name)), FolderModel::SizeColumn), Qt::DisplayRole)
            .toString();
    };
    for (const char *name : { "b.txt", "c.txt" }) {
        select(QString::fromLatin1(name));
        ASSERT_TRUE(waitUntil([&] { return bar->text(0) == QStringLiteral("1 object(s) selected"); }));
        EXPECT_TRUE(bar->text(1).startsWith(sizeColumn(QString::fromLatin1(name)) + free))
            << name << ": " << bar->text(1).toStdString() << " against "
            << sizeColumn(QString::fromLatin1(name)).toStdString();
    }
    EXPECT_EQ(sizeColumn(QStringLiteral("c.txt")), QStringLiteral("10 bytes"));
    EXPECT_EQ(sizeColumn(QStringLiteral("b.txt")), QStringLiteral("1.46kB"));
    EXPECT_EQ(bar->text(1).count(QStringLiteral("Disk Free Space")), 1);
}

// A section of the desktop root (the home section of a new desktop): Enter
// on "My Documents" in the list opens that folder in both panes.
TEST_F(FolderPanel, FromTheDesktopRootIntoMyDocuments)
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(docs + QStringLiteral("/Letters")));
    vrtest::writeFileBytes(docs + QStringLiteral("/a.txt"), "x");
    open(nullptr, true);
    ASSERT_TRUE(waitUntil([&] { return view->shellView() && !folderView()->model()->isLoading(); }));
    ASSERT_TRUE(names().contains(QStringLiteral("Documents"))) << names().join(',').toStdString();
    // A folder outside the file system goes by its name.
    EXPECT_EQ(view->GetLocationText(), QStringLiteral("Desktop"));
    select(QStringLiteral("Documents"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(folderView()->listWidget(), &enter);
    ASSERT_TRUE(waitUntil([&] { return shown() == docs && !folderView()->model()->isLoading(); }))
        << shown().toStdString();
    EXPECT_EQ(treeSelection(), docs);
    EXPECT_TRUE(names().contains(QStringLiteral("a.txt"))) << names().join(',').toStdString();

    // Folders made and removed in the documents folder outside the program
    // reach the tree under My Documents.
    const quintptr docsNode = view->sectionTree()->GetCaret();
    ASSERT_TRUE(view->sectionTree()->Expand(docsNode, tve::EXPAND));
    engine->watch().StartWatching();
    const auto children = [&] {
        QStringList n;
        CCtrlBrowserTree *tree = view->sectionTree();
        for (quintptr c = tree->GetChildItem(docsNode); c; c = tree->GetNextSiblingItem(c))
            n << QFileInfo(pathOf(engine->GetItemPidl(tree->GetItemData(c)))).fileName();
        return n;
    };
    ASSERT_TRUE(QDir().mkdir(docs + QStringLiteral("/Made Outside")));
    ASSERT_TRUE(QDir(docs).rename(QStringLiteral("Letters"), QStringLiteral("Letters 2026")));
    EXPECT_TRUE(waitUntil([&] {
        return children() == QStringList({ "Letters 2026", "Made Outside" });
    })) << children().join(',').toStdString();
    engine->watch().StopWatching(true);
}
namespace {

TEST_F(FolderPanel, ThePanelsTreesArePagesOfTheCurrentViewAndOutliveIt)
{
    open();
    CPanelTreesSet set(nullptr, engine.get(), nullptr);
    set.UpdateTrees(CPanelTrees::DesktopTree | CPanelTrees::FavoritesTree | CPanelTrees::ObjectTree);
    EXPECT_EQ(set.contentView()->treeCount(), 2);
    CCtrlBrowserTree *desktop = set.trees().tree(CPanelTrees::DesktopTree);
    ASSERT_TRUE(desktop && desktop->GetRootItem());
    set.LendTrees(view, 0);
    EXPECT_EQ(set.treeHostView(), view);
    CWnd_PageCtrl *pages = view->treePane();
    ASSERT_EQ(pages->GetPageCount(), 4);
    EXPECT_EQ(pages->GetPageName(0), QStringLiteral("Section Tree"));
    EXPECT_EQ(pages->GetPageName(1), QStringLiteral("Desktop Tree"));
    EXPECT_EQ(pages->GetPageName(2), QStringLiteral("Favorites Tree"));
    EXPECT_EQ(pages->GetPageName(3), QStringLiteral("Cabinets Tree"));
    pages->SelectPage(1);
    EXPECT_EQ(view->currentTreeKind(), int(browsertree::Desktop));
    // The lent folder trees take drops while they are pages here; the cabinets tree does not.
    EXPECT_NE(dnd::registeredDropTarget(desktop), nullptr);
    EXPECT_EQ(dnd::registeredDropTarget(set.trees().tree(CPanelTrees::ObjectTree)), nullptr);
    // VR_PANEL_TREES_SHOT=<png> keeps a picture of the view with the desktop tree in front.
    if (const QString shot = qEnvironmentVariable("VR_PANEL_TREES_SHOT"); !shot.isEmpty()) {
        desktop->Expand(desktop->GetRootItem(), tve::EXPAND);
        QApplication::processEvents();
        host.grab().save(shot);
    }

    // Taken back and lent again with the value kept: the desktop tree is in front again.
    set.TakeBackTrees();
    EXPECT_EQ(pages->GetPageCount(), 1);
    EXPECT_EQ(dnd::registeredDropTarget(desktop), nullptr);
    EXPECT_EQ(view->currentTreeKind(), int(browsertree::Section));
    set.LendTrees(view, 1);
    EXPECT_EQ(view->currentTreeKind(), int(browsertree::Desktop));

    // A setting of 0 takes every tree away.
    set.UpdateTrees(0);
    EXPECT_EQ(pages->GetPageCount(), 1);
    EXPECT_EQ(set.GetTreeBits(), 0u);
    EXPECT_EQ(set.contentView()->treeCount(), 0);

    // The view's windows going leave the panel's trees alive.
    set.UpdateTrees(CPanelTrees::DesktopTree);
    set.LendTrees(view, 0);
    ASSERT_EQ(pages->GetPageCount(), 2);
    view->CloseContent();
    EXPECT_TRUE(set.trees().tree(CPanelTrees::DesktopTree));
    set.ViewGoing(view);
    EXPECT_EQ(set.treeHostView(), nullptr);
    EXPECT_TRUE(set.trees().tree(CPanelTrees::DesktopTree));
}

// Bringing the desktop tree to the front shows it the section tree's
// folder, unless the setting says no; the list keeps its folder, now as the
// desktop tree's node.
TEST_F(FolderPanel, TheDesktopTreeInFrontTakesTheSectionTreesFolder)
{
    mkdir(QStringLiteral("docs/inner"));
    mkdir(QStringLiteral("other"));
    open();
    ASSERT_NO_FATAL_FAILURE(lendDesktopTree());
    CWnd_PageCtrl *pages = view->treePane();
    ASSERT_EQ(pages->GetPageCount(), 2);
    pages->SelectPage(0);
    const QString inner = root + QStringLiteral("/docs/inner");
    const auto chooseInSectionTree = [&](const QString &path) {
        const IdList list = listOf(path);
        return view->SelectPathInTree(list.data(), CFolderPanelView::InSectionTree, 1, true);
    };
    ASSERT_EQ(chooseInSectionTree(inner), S_OK);
    ASSERT_TRUE(loaded(inner));
    ASSERT_EQ(view->listKind(), int(browsertree::Section));
    const pf::shell::IShellView *before = view->shellView();
    pages->SelectPage(1);
    EXPECT_EQ(view->currentTreeKind(), int(browsertree::Desktop));
    EXPECT_EQ(desktopSelection(), inner);
    EXPECT_EQ(shown(), inner);
    EXPECT_EQ(view->shellView(), before) << "the folder shown is not read again";
    EXPECT_EQ(view->listKind(), int(browsertree::Desktop));
    EXPECT_EQ(view->listNode(), desktopTree->GetCaret());

    // Back in the section tree another folder is chosen; with the setting
    // off the desktop tree keeps its own selection.
    pages->SelectPage(0);
    ASSERT_EQ(chooseInSectionTree(root + QStringLiteral("/other")), S_OK);
    ASSERT_TRUE(loaded(root + QStringLiteral("/other")));
    EXPECT_EQ(view->listKind(), int(browsertree::Section));
    CFolderPanelTrees::tabSettings().syncTreesOnTabSwitch = false;
    pages->SelectPage(1);
    CFolderPanelTrees::tabSettings().syncTreesOnTabSwitch = true;
    EXPECT_EQ(desktopSelection(), inner);
    EXPECT_EQ(shown(), root + QStringLiteral("/other"));
}

// The lent folder trees answer to the view (the cabinets tree does not), each
// with the selection it had when lent; taken back they answer to none.
TEST_F(FolderPanel, LentFolderTreesAnswerToTheViewWithTheirSelectionRemembered)
{
    open();
    CPanelTreesSet set(nullptr, engine.get(), nullptr);
    set.UpdateTrees(CPanelTrees::DesktopTree | CPanelTrees::FavoritesTree | CPanelTrees::ObjectTree);
    CCtrlBrowserTree *desktop = set.trees().tree(CPanelTrees::DesktopTree);
    CCtrlBrowserTree *favorites = set.trees().tree(CPanelTrees::FavoritesTree);
    CCtrlBrowserTree *objects = set.trees().tree(CPanelTrees::ObjectTree);
    ASSERT_TRUE(desktop && favorites && objects && desktop->GetRootItem());
    ASSERT_TRUE(desktop->SelectItem(desktop->GetRootItem()));
    const auto *objectOwner = objects->owner();
    EXPECT_EQ(desktop->owner(), nullptr);

    set.LendTrees(view, 0);
    EXPECT_EQ(desktop->owner(), static_cast<IBrowserTreeOwner *>(view));
    EXPECT_EQ(favorites->owner(), static_cast<IBrowserTreeOwner *>(view));
    EXPECT_EQ(objects->owner(), objectOwner);
    EXPECT_EQ(view->trees().rememberedNode(browsertree::Desktop), desktop->GetRootItem());
    EXPECT_EQ(view->trees().rememberedNode(browsertree::Favorites), favorites->GetCaret());

    set.TakeBackTrees();
    EXPECT_EQ(desktop->owner(), nullptr);
    EXPECT_EQ(favorites->owner(), nullptr);
    EXPECT_EQ(view->trees().rememberedNode(browsertree::Desktop), 0u);
}

// A folder chosen in the desktop tree shows in the list, also one the
// section tree does not reach; the list goes up in that tree, and the
// section tree's choice takes the list back.
TEST_F(FolderPanel, TheListShowsTheFolderOfTheTreeThatChoseIt)
{
    mkdir(QStringLiteral("docs"));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid() && QDir(elsewhere.path()).mkpath(QStringLiteral("far/away")));
    const QString far = QFileInfo(elsewhere.path() + QStringLiteral("/far")).canonicalFilePath();
    open();
    ASSERT_TRUE(loaded(root));
    ASSERT_NO_FATAL_FAILURE(lendDesktopTree());

    const quintptr away = desktopNode(far + QStringLiteral("/away"));
    ASSERT_TRUE(away && desktopTree->SelectItem(away));
    // What the tree tells its owner once a click's selection stands.
    desktopTree->owner()->RequestListUpdate(0, 0, CFolderPanelView::CurrentTree);
    ASSERT_TRUE(loaded(far + QStringLiteral("/away")));
    EXPECT_EQ(view->listKind(), int(browsertree::Desktop));
    EXPECT_EQ(view->listNode(), quintptr(away));
    EXPECT_EQ(view->trees().rememberedNode(browsertree::Desktop), quintptr(away));
    EXPECT_EQ(treeSelection(), root);

    ASSERT_TRUE(view->GoUp());
    EXPECT_TRUE(loaded(far));
    EXPECT_EQ(view->listKind(), int(browsertree::Desktop));
    EXPECT_EQ(desktopSelection(), far);

    // The section tree's own choice shows its folder again.
    view->treePane()->SelectPage(0);
    const IdList docsList = listOf(root + QStringLiteral("/docs"));
    ASSERT_EQ(view->SelectPathInTree(docsList.data(), CFolderPanelView::InSectionTree, 1, false), S_OK);
    EXPECT_TRUE(loaded(root + QStringLiteral("/docs")));
    EXPECT_EQ(view->listKind(), int(browsertree::Section));
}

// A folder of its own outside the section's folder (made canonical: the
// engine names folders by their real paths).
struct OutsideFolder
{
    explicit OutsideFolder(const QStringList &below)
    {
        for (const QString &b : below)
            EXPECT_TRUE(dir.isValid() && QDir(dir.path()).mkpath(QStringLiteral("far/") + b));
        path = QFileInfo(dir.path() + QStringLiteral("/far")).canonicalFilePath();
    }
    QTemporaryDir dir;
    QString path;
};

// The tree pane's verbs and folder come from the tree in front: with the
// desktop tree there, its selection is cut, copied and shown in properties
// and its root is neither deleted nor renamed; the section tree's selection
// is left alone. Behind the cabinets tree, which holds no folders, nothing runs.
TEST_F(FolderPanel, TreePaneVerbsActOnTheTreeInFront)
{
    mkdir(QStringLiteral("docs"));
    const OutsideFolder far({ QStringLiteral("in") });
    recordVerbs();
    open();
    ASSERT_TRUE(view->BrowseToFolder(root + QStringLiteral("/docs"), 7));
    ASSERT_TRUE(loaded(root + QStringLiteral("/docs")));
    ASSERT_NO_FATAL_FAILURE(lendDesktopTree(CPanelTrees::ObjectTree));
    const int tree = CFolderPanelView::TreePaneId;

    ASSERT_TRUE(desktopTree->SelectItem(desktopTree->GetRootItem()));
    EXPECT_FALSE(view->InvokeVerb(tree, QStringLiteral("delete")));
    EXPECT_FALSE(view->InvokeVerb(tree, QStringLiteral("Rename")));
    const quintptr farNode = desktopNode(far.path);
    ASSERT_TRUE(farNode && desktopTree->SelectItem(farNode));
    EXPECT_EQ(view->CurrentFolder(tree), far.path);
    struct Case
    {
        const char *verb;
        QString noted;
    };
    for (const Case &c :
        { Case { "cut", QStringLiteral("cut far") }, Case { "Copy", QStringLiteral("copy far") },
            Case { "properties", QStringLiteral("properties ") + far.path } }) {
        verbs.clear();
        EXPECT_TRUE(view->InvokeVerb(tree, QString::fromLatin1(c.verb))) << c.verb;
        EXPECT_EQ(verbs, QStringList({ c.noted })) << c.verb;
    }
    EXPECT_EQ(desktopTree->cutNode(), farNode);
    EXPECT_EQ(view->sectionTree()->cutNode(), 0u);
    // Select Root Folder goes to the root of the tree in front.
    ASSERT_TRUE(view->SelectRootFolder());
    EXPECT_EQ(desktopTree->GetCaret(), desktopTree->GetRootItem());
    EXPECT_EQ(view->listKind(), int(browsertree::Desktop));
    EXPECT_EQ(treeSelection(), root + QStringLiteral("/docs"));

    view->treePane()->SelectPageOfWindow(trees->trees().tree(CPanelTrees::ObjectTree));
    ASSERT_EQ(view->currentTreeKind(), int(browsertree::Cabinets));
    verbs.clear();
    EXPECT_FALSE(view->InvokeVerb(tree, QStringLiteral("copy")));
    EXPECT_TRUE(view->CurrentFolder(tree).isEmpty());
    ui::Menu menu;
    ComPtr<IContextMenu> cm;
    EXPECT_FALSE(view->BuildEditMenu(tree, &menu, 100, 200, &cm));
    EXPECT_TRUE(verbs.isEmpty()) << verbs.join(',').toStdString();
}

// The trees a path is selected in are tried in a fixed order: the tree of
// the kind asked for, then the bookmark, section and desktop trees. A node
// already chosen in the tree of the kind answers S_FALSE, no tree holding
// the path E_FAIL; with switchTab the tree holding it comes to the front,
// without it the list follows that tree from behind. One row after another.
TEST_F(FolderPanel, APathIsSelectedInTheFirstOfTheNamedTreesThatHoldsIt)
{
    mkdir(QStringLiteral("docs"));
    const OutsideFolder far({ QStringLiteral("in") });
    open();
    ASSERT_NO_FATAL_FAILURE(lendDesktopTree());
    view->treePane()->SelectPage(0);
    ASSERT_EQ(view->currentTreeKind(), int(browsertree::Section));
    const QString docs = root + QStringLiteral("/docs");
    using V = CFolderPanelView;
    struct Row
    {
        const char *what;
        QString path;
        int trees, kind;
        bool switchTab;
        HResult result;
        int front, listKind;
        QString shown;
    };
    const Row rows[] = {
        { "the section's folder while the list follows the desktop tree brought to the front", root,
            V::InKindTree, 1, false, S_OK, 1, 1, root },
        { "the section's folder, chosen already", root, V::InKindTree, 1, false, S_FALSE, 1, 1, root },
        { "the section tree's row never says unchanged", root, V::InSectionTree, 1, false, S_OK, 1, 1, root },
        { "a folder outside the section tree", far.path, V::InSectionTree, 1, false, E_FAIL, 1, 1, root },
        { "the desktop tree holds it: the list follows it from behind", far.path, V::InAnyTree, 1, false,
            S_OK, 1, 2, far.path },
        { "the list's kind first: the desktop tree before the section tree", docs, V::InAnyTree, 2, false,
            S_OK, 1, 2, docs },
        { "the tree that holds it comes to the front", far.path, V::InSectionTree | V::InDesktopTree, 1, true,
            S_OK, 2, 2, far.path },
        { "no bookmark tree lent", far.path, V::InBookmarkTree, 2, true, E_FAIL, 2, 2, far.path },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const IdList list = listOf(r.path);
        EXPECT_EQ(view->SelectPathInTree(list.data(), r.trees, r.kind, r.switchTab), r.result);
        EXPECT_EQ(view->currentTreeKind(), r.front);
        EXPECT_EQ(view->listKind(), r.listKind);
        EXPECT_TRUE(loaded(r.shown)) << shown().toStdString();
        EXPECT_EQ(treeSelection(), root);
    }
    EXPECT_EQ(desktopSelection(), far.path);
}

// An engine item is selected by its list in the trees named; one that none
// of them holds leaves everything as it was, or with the fallback selects
// the section tree's root, which the list then shows.
TEST_F(FolderPanel, AnItemNoTreeHoldsFallsBackToTheRootOnlyWhenAsked)
{
    mkdir(QStringLiteral("docs"));
    const OutsideFolder far({ QStringLiteral("in") });
    open();
    const QString docs = root + QStringLiteral("/docs");
    const HTREEITEM docsItem = engine->FindTreeItem(listOf(docs).data(), true, true, false);
    const HTREEITEM farItem = engine->FindTreeItem(listOf(far.path).data(), true, true, false);
    ASSERT_TRUE(docsItem && farItem);
    struct Row
    {
        const char *what;
        HTREEITEM item;
        bool fallback, selected;
        QString shown;
    };
    const Row rows[] = {
        { "held by the section tree", docsItem, false, true, docs },
        { "outside it, no fallback", farItem, false, false, docs },
        { "outside it, the root instead", farItem, true, false, root },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(view->SelectPathOrRoot(r.item, CFolderPanelView::InSectionTree, 1, false, r.fallback),
            r.selected);
        EXPECT_EQ(treeSelection(), r.shown);
        EXPECT_TRUE(loaded(r.shown)) << shown().toStdString();
    }
}

// A double click in the list on a folder made outside the program while the
// list shows a folder of the desktop tree: it opens in that tree, which the
// section tree does not reach.
TEST_F(FolderPanel, ADoubleClickedFolderOpensInTheTreeTheListFollows)
{
    const OutsideFolder far({ QStringLiteral("in") });
    open();
    ASSERT_NO_FATAL_FAILURE(lendDesktopTree());
    ASSERT_EQ(selectPath(far.path), S_OK);
    ASSERT_TRUE(loaded(far.path));
    ASSERT_EQ(view->listKind(), int(browsertree::Desktop));
    // Opened, the tree knows its folders as they were.
    ASSERT_TRUE(desktopTree->Expand(desktopTree->GetCaret(), tve::EXPAND));
    ASSERT_TRUE(QDir(far.path).mkdir(QStringLiteral("new")));
    const IdList child = IdList::copyOf(listOf(far.path + QStringLiteral("/new")).data()).last();
    EXPECT_EQ(view->BrowseObject(child.data(), sbsp::RELATIVE), S_OK);
    EXPECT_TRUE(loaded(far.path + QStringLiteral("/new")));
    EXPECT_EQ(view->listKind(), int(browsertree::Desktop));
    EXPECT_EQ(desktopSelection(), far.path + QStringLiteral("/new"));
    EXPECT_EQ(treeSelection(), root);
}

// The folder shown goes and its tree has no folder left to move to (it was
// that tree's root): the desktop tree comes to the front and the list starts
// again from the section tree, which shows its folder while it has one.
class FolderGone : public FolderPanel
{
protected:
    void removeTreeRoot(bool sectionRoot)
    {
        const OutsideFolder far({ QStringLiteral("in") });
        mkdir(QStringLiteral("docs"));
        open();
        ASSERT_NO_FATAL_FAILURE(lendDesktopTree());
        QString gone = root;
        if (sectionRoot) {
            // The desktop tree in front took the list's folder: the section tree takes it back.
            const IdList list = listOf(root);
            ASSERT_EQ(view->SelectPathInTree(list.data(), CFolderPanelView::InSectionTree, 1, true), S_OK);
            ASSERT_EQ(view->listKind(), int(browsertree::Section));
        } else {
            // The lent tree shows only the outside folder; the list shows it from there.
            desktopTree->DeleteAllItems();
            ASSERT_TRUE(engine->views().AddBrowserRoot(desktopTree, listOf(far.path).data()));
            ASSERT_TRUE(desktopTree->SelectItem(desktopTree->GetRootItem()));
            desktopTree->owner()->RequestListUpdate(0, 0, CFolderPanelView::CurrentTree);
            ASSERT_TRUE(loaded(far.path));
            ASSERT_EQ(view->listKind(), int(browsertree::Desktop));
            gone = far.path;
        }
        ASSERT_EQ(view->currentTreeKind(), sectionRoot ? 1 : 2);
        ASSERT_TRUE(QDir(gone).removeRecursively());
        // The list's folder view hears of it and the view moves off.
        EXPECT_TRUE(waitUntil([&] { return shown() != gone; })) << shown().toStdString();
        EXPECT_EQ(view->currentTreeKind(), int(browsertree::Desktop));
        EXPECT_EQ(view->listKind(), int(browsertree::Section));
    }
};

TEST_F(FolderGone, TheSectionsOwnFolderLeavesTheDesktopTreeInFrontAndTheListEmpty)
{
    ASSERT_NO_FATAL_FAILURE(removeTreeRoot(true));
    EXPECT_FALSE(view->sectionTree()->GetRootItem());
    EXPECT_FALSE(view->shellView());
    EXPECT_EQ(view->listFrame()->statusBar()->text(0), loadString(IDS_FOLDER_GONE));
}

TEST_F(FolderGone, ALentTreesRootTakesTheListBackToTheSectionsFolder)
{
    ASSERT_NO_FATAL_FAILURE(removeTreeRoot(false));
    EXPECT_TRUE(loaded(root)) << shown().toStdString();
    EXPECT_EQ(treeSelection(), root);
    EXPECT_FALSE(desktopTree->GetRootItem());
}

// A node of a shared tree gets the engine's item menu with the view's own
// entries, acting on that node of that tree, which a right click leaves
// unselected: the pane's item is the node's folder, Expand Node opens it.
TEST_F(FolderPanel, ASharedTreesItemMenuActsOnItsNode)
{
    const OutsideFolder far({ QStringLiteral("in") });
    open();
    ASSERT_NO_FATAL_FAILURE(lendDesktopTree());
    const quintptr farNode = desktopNode(far.path);
    ASSERT_TRUE(farNode);
    desktopTree->Expand(farNode, tve::COLLAPSE);
    ASSERT_TRUE(desktopTree->SelectItem(desktopTree->GetRootItem()));
    // VR_SHARED_TREE_MENU_SHOT=<png> keeps a picture of the real menu open over the view.
    if (const QString shot = qEnvironmentVariable("VR_SHARED_TREE_MENU_SHOT"); !shot.isEmpty()) {
        host.resize(900, 600);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *menu = QApplication::activePopupWidget(); menu && menu->isVisible()) {
                poll.stop();
                QApplication::primaryScreen()->grabWindow(0).save(shot);
                menu->close();
            }
        });
        poll.start(50);
        ui::installMenuTracker();
        const QPoint at = desktopTree->treeWindow()->viewport()->mapToGlobal(QPoint(80, 60));
        view->ShowTreeItemMenu(farNode, at.x(), at.y());
    }
    QStringList entries;
    QString during;
    ui::setPopupTracker([&](const ui::Menu &menu, u32, int, int, QWidget *) -> u32 {
        during = paneItem();
        u32 expand = 0;
        for (int i = 0; i < menu.count(); ++i) {
            const ui::Menu::Item *it = menu.itemAt(i);
            if (it->isSeparator())
                continue;
            entries << it->text;
            if (it->text == loadString(IDS_TREE_EXPAND))
                expand = it->id;
        }
        return expand;
    });
    view->ShowTreeItemMenu(farNode, 10, 10);
    ui::setPopupTracker({});
    EXPECT_TRUE(entries.contains(loadString(IDS_TREE_REFRESH))) << entries.join(',').toStdString();
    EXPECT_EQ(during, far.path);
    EXPECT_TRUE(desktopTree->IsExpanded(farNode));
    EXPECT_EQ(desktopTree->GetCaret(), desktopTree->GetRootItem());
    EXPECT_EQ(paneItem(), pathOf(engine->GetItemPidl(desktopTree->GetItemData(desktopTree->GetRootItem()))));
}

// A rename of the section's own folder leaves its row alone for a folder
// section; a feed's, feed container's or news query's row shows the name again.
TEST_F(FolderPanel, ARenamedRootShowsItsNameOnlyForALinksLibraryObject)
{
    open();
    CCtrlBrowserTree *tree = view->sectionTree();
    const quintptr top = tree->GetRootItem();
    QTreeWidgetItem *row = tree->windowItemOf(top);
    ASSERT_NE(row, nullptr);
    const QString name = row->text(0);
    struct Case
    {
        u32 kind;
        bool shownAgain;
    };
    for (const Case &c : { Case { LinkKind::Folder, false }, Case { LinkKind::RssFeed, true },
             Case { LinkKind::RssContainer, true }, Case { LinkKind::NewsQuery, true } }) {
        SCOPED_TRACE(c.kind);
        section->link()->SetKind(c.kind);
        row->setText(0, QStringLiteral("stale"));
        view->ItemRenamed(tree->GetItemData(top), nullptr, nullptr);
        EXPECT_EQ(row->text(0), c.shownAgain ? name : QStringLiteral("stale"));
    }
}

// The tree pane's pages carry their kinds' pictures (the screen has more
// than 16 bits a pixel here): in the page list and on the page button.
TEST_F(FolderPanel, TheTreePanesPagesShowTheirKindsPictures)
{
    open();
    ASSERT_GT(QGuiApplication::primaryScreen()->depth(), 16);
    ASSERT_NO_FATAL_FAILURE(lendDesktopTree(CPanelTrees::DesktopTree | CPanelTrees::HistoryTree));
    CWnd_PageCtrl *pane = view->treePane();
    ASSERT_EQ(pane->GetPageCount(), 3);
    QSet<QRgb> middles;
    for (int i = 0; i < pane->GetPageCount(); ++i) {
        const QImage picture
            = pane->GetPageIcon(i).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull()) << i;
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "clear around the picture";
        middles.insert(picture.pixel(8, 8));
    }
    EXPECT_EQ(middles.size(), 3) << "one picture per kind";
    QToolButton *button = nullptr;
    for (QToolButton *b : pane->toolbar()->findChildren<QToolButton *>())
        if (b->menu())
            button = b; // the page button lists the pages
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), loadString(IDS_DESKTOP_TREE));
    EXPECT_EQ(button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32).pixel(8, 8),
        pane->GetPageIcon(pane->GetCurrentPage())
            .pixmap(16, 16)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32)
            .pixel(8, 8));
}

// The tree's own items (Refresh, Expand or Collapse) are offered for a
// folder's node, but not in the tree of a feed, feed container or news query.
TEST_F(FolderPanel, TheTreesOwnMenuItemsStayOutOfALinksLibraryObjectsTree)
{
    mkdir(QStringLiteral("inner"));
    open();
    CCtrlBrowserTree *tree = view->sectionTree();
    const HTREEITEM rootItem = tree->GetItemData(tree->GetRootItem());
    struct Case
    {
        u32 kind;
        bool offered;
    };
    for (const Case &c : { Case { LinkKind::Folder, true }, Case { LinkKind::RssFeed, false },
             Case { LinkKind::RssContainer, false }, Case { LinkKind::NewsQuery, false } }) {
        SCOPED_TRACE(c.kind);
        section->link()->SetKind(c.kind);
        ui::Menu menu;
        view->AddOwnMenuItems(rootItem, &menu, 100, 200);
        QStringList texts;
        for (int i = 0; i < menu.count(); ++i)
            texts << menu.itemAt(i)->text;
        EXPECT_EQ(texts.contains(loadString(IDS_TREE_REFRESH)), c.offered) << texts.join(',').toStdString();
    }
}

// A folder shown from the desktop tree behind the section tree that is
// renamed outside: the list follows it to its new name in that tree; once
// it goes, the list moves to a folder that stays in that tree.
TEST_F(FolderPanel, AFolderShownFromASharedTreeFollowsItsRenameAndGoing)
{
    const OutsideFolder far({ QStringLiteral("away"), QStringLiteral("stay") });
    open();
    ASSERT_NO_FATAL_FAILURE(lendDesktopTree());
    view->treePane()->SelectPage(0);
    engine->watch().StartWatching();
    const QString away = far.path + QStringLiteral("/away");
    const IdList awayList = listOf(away);
    ASSERT_EQ(view->SelectPathInTree(awayList.data(), CFolderPanelView::InDesktopTree, 1, false), S_OK);
    ASSERT_TRUE(loaded(away));
    ASSERT_EQ(view->listKind(), int(browsertree::Desktop));
    ASSERT_EQ(view->currentTreeKind(), int(browsertree::Section));

    QFile inside(away + QStringLiteral("/inside.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    ASSERT_TRUE(waitUntil([&] { return names() == QStringList({ "inside.txt" }); }));

    const QString moved = far.path + QStringLiteral("/moved");
    ASSERT_TRUE(QDir(far.path).rename(QStringLiteral("away"), QStringLiteral("moved")));
    // Read again under the new name, not only named anew.
    EXPECT_TRUE(
        waitUntil([&] { return view->shellView() && pathOf(folderView()->absolute().data()) == moved; }));
    EXPECT_TRUE(loaded(moved)) << shown().toStdString();
    EXPECT_EQ(names(), QStringList({ "inside.txt" }));
    EXPECT_EQ(view->listKind(), int(browsertree::Desktop));
    EXPECT_EQ(desktopSelection(), moved);

    ASSERT_TRUE(QDir(moved).removeRecursively());
    EXPECT_TRUE(waitUntil([&] { return !shown().isEmpty() && shown() != moved; })) << shown().toStdString();
    EXPECT_TRUE(shown() == far.path || shown() == far.path + QStringLiteral("/stay"))
        << shown().toStdString();
    EXPECT_EQ(desktopSelection(), shown());
    EXPECT_EQ(view->listKind(), int(browsertree::Desktop));
    EXPECT_EQ(treeSelection(), root);
    engine->watch().StopWatching(true);
}

} // namespace
namespace {

class FiltersHost : public IPanelCommandHost
{
public:
    pf::IUserPrompts &prompts() override { return recorder; }
    RecordingPrompts recorder;
    CZRO_FilterManager *filterManager() const override { return filters; }
    CZRO_FilterManager *filters = nullptr;
};

class FiltersOwner final : public IPanelOwner
{
public:
    CZRO_Cabinet *panelCabinet(const CGuid &, bool) const override { return nullptr; }
    int panelNumber(const CZR_Panel *) const override { return 1; }
    void panelActivated(CZR_Panel *, bool) override { }
    bool isActivePanel(const CZR_Panel *) const override { return true; }
    void panelStatus(CZR_Panel *, int, const QString &) override { }
    void panelCaptionsChanged(CZR_Panel *) override { }
    ContentServices &panelContent() const override { return looseContent.services; }
    mutable contenttest::LooseContent looseContent;
    int maxOpenViews() const override { return 0; }
    IPanelCommandHost *commandHost() const override { return host; }
    IPanelCommandHost *host = nullptr;
};

} // namespace

TEST_F(FolderPanel, TheListShowsWhatThePanelsFilterLetsThrough)
{
    mkdir(QStringLiteral("docs"));
    write(QStringLiteral("a.txt"));
    write(QStringLiteral("b.doc"));
    CZRO_FilterManager filters { vrtest::unpromptedServices() };
    filters.CreateDefaultFilter();
    CZRO_Filter *texts = filters.AddFilter(QStringLiteral("Texts"));
    texts->ParseMaskList(QStringLiteral("*.txt"), false, true);
    FiltersHost host;
    host.filters = &filters;
    FiltersOwner owner;
    owner.host = &host;
    {
        CZR_PanelApp panel(&owner, nullptr, vrtest::unpromptedServices());
        panel.filters().SelectFilter(filters.indexOfFilter(texts->objectGuid()), false);
        panel.settings().filtersEnabled = 1;
        open(&panel);
        EXPECT_EQ(names(), QStringList({ "docs", "a.txt" }));

        // The bar docks in the list frame and goes back home.
        QWidget home;
        auto *bar = new CCtrlFilterBar(&home);
        ASSERT_TRUE(view->AttachFilterBar(bar));
        EXPECT_EQ(view->listFrame()->bar(), bar);
        view->ReleaseFilterBar();
        EXPECT_EQ(view->listFrame()->bar(), nullptr);

        // Filters off: the list is read again with everything.
        view->SetFiltering(true);
        panel.settings().filtersEnabled = 0;
        view->ApplyFilter(true);
        ASSERT_TRUE(waitUntil([&] { return !folderView()->model()->isLoading() && names().size() == 3; }));
        EXPECT_EQ(names(), QStringList({ "docs", "a.txt", "b.doc" }));

        // A view that is not the current one reads its folder when it is
        // activated again, not before.
        panel.settings().filtersEnabled = 1;
        view->ApplyFilter(false);
        EXPECT_TRUE(view->filterPending());
        EXPECT_FALSE(folderView()->model()->isLoading());
        EXPECT_EQ(names().size(), 3);
        view->Activate(true, CZR_Panel::ListPane);
        EXPECT_FALSE(view->filterPending());
        ASSERT_TRUE(waitUntil([&] { return !folderView()->model()->isLoading() && names().size() == 2; }));
        EXPECT_EQ(names(), QStringList({ "docs", "a.txt" }));
        view->Close();
        view->Release();
        view = nullptr;
        panel.Shutdown();
    }
}

TEST_F(FolderPanel, TheEditCommandsReadTheShownFolderAndTheListsSelection)
{
    using namespace pf::shell::sfgao;
    write(QStringLiteral("a.txt"));
    open();
    CZR_PanelView::PaneFolderState folder;
    ASSERT_TRUE(view->GetPaneFolderState(CZR_Panel::ListPane, DROPTARGET | CANCOPY, &folder));
    EXPECT_TRUE(folder.attributes & DROPTARGET) << "a folder of the disk takes drops";
    EXPECT_FALSE(folder.attributes & ~(DROPTARGET | CANCOPY)) << "only what was asked";
    EXPECT_FALSE(folder.desktop);
    EXPECT_FALSE(folder.archive);
    ASSERT_TRUE(view->GetPaneFolderState(CZR_Panel::TreePane, DROPTARGET, &folder));

    u32 attributes = 0;
    EXPECT_FALSE(view->GetPaneSelectionAttributes(CZR_Panel::ListPane, CANCOPY, &attributes))
        << "nothing selected yet";
    select(QStringLiteral("a.txt"));
    ASSERT_TRUE(
        view->GetPaneSelectionAttributes(CZR_Panel::ListPane, CANCOPY | CANMOVE | CANDELETE, &attributes));
    EXPECT_EQ(attributes, CANCOPY | CANMOVE | CANDELETE);
}

// --- Drops on the list and on the section tree ---

namespace {

void installFileDrops()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    dnd::installShellDataObjects();
    // The drop targets keep the prompts for the whole run; these drops never replace a file.
    static RecordingPrompts verbPrompts;
    dnd::installFolderDropTargets(verbPrompts);
}

QMimeData *filesMime(const QStringList &files)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    mime->setUrls(urls);
    return mime;
}

QMimeData *archiveMime(const QString &archive, const QStringList &entries)
{
    QByteArray block = archive.toUtf8() + '\0';
    for (const QString &e : entries)
        block += e.toUtf8() + '\0';
    block += '\0';
    auto *mime = new QMimeData;
    mime->setData(dnd::mimeTypeForName(QStringLiteral("Velunor Archive HDROP Format")), block);
    return mime;
}

// One drag over a widget: enter, a move, then a drop or a leave, as the
// widget's own events. Answers the drop's accepted action.
struct Dragging
{
    QWidget *widget;
    QMimeData *mime;
    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    Qt::MouseButtons buttons = Qt::LeftButton;
    Qt::KeyboardModifiers mods = Qt::NoModifier;

    Qt::DropAction enter(QPoint at)
    {
        QDragEnterEvent e(at, actions, mime, buttons, mods);
        QApplication::sendEvent(widget, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction move(QPoint at)
    {
        QDragMoveEvent e(at, actions, mime, buttons, mods);
        QApplication::sendEvent(widget, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction drop(QPoint at)
    {
        QDropEvent e(QPointF(at), actions, mime, buttons, mods);
        QApplication::sendEvent(widget, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
    void leave()
    {
        QDragLeaveEvent e;
        QApplication::sendEvent(widget, &e);
    }
};

class FolderDrops : public FolderPanel
{
protected:
    void SetUp() override
    {
        FolderPanel::SetUp();
        installFileDrops();
        outside = tmp.path() + QStringLiteral("/outside");
        QDir().mkpath(outside);
    }
    void TearDown() override
    {
        ui::setPopupTracker({});
        FolderPanel::TearDown();
    }
    QString outsideFile(const QString &name)
    {
        const QString path = outside + QLatin1Char('/') + name;
        vrtest::writeFileBytes(path, "data");
        return path;
    }
    QWidget *list() const { return folderView()->listWidget(); }
    // The centre of a row of the list, in the list widget's coordinates.
    QPoint rowPoint(const QString &name)
    {
        auto *v = qobject_cast<QAbstractItemView *>(list());
        const int r = names().indexOf(name);
        const QRect rect = v->visualRect(v->model()->index(r, 0));
        return v->viewport()->mapTo(list(), rect.center());
    }
    QPoint background()
    {
        auto *v = qobject_cast<QAbstractItemView *>(list());
        return v->viewport()->mapTo(list(), QPoint(v->viewport()->width() / 2, v->viewport()->height() - 5));
    }
    bool markShown() const
    {
        auto *mark = list()->findChild<QWidget *>(QStringLiteral("dropMark"));
        return mark && mark->isVisible();
    }
    static QString lastExtract()
    {
        void *h = ::dlopen(
            QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/FakeVrArchive.so"))
                .constData(),
            RTLD_NOW | RTLD_NOLOAD);
        using Fn = const char *(*)();
        auto f = h ? reinterpret_cast<Fn>(::dlsym(h, "FakeArchive_LastExtract")) : nullptr;
        const QString r = f ? QString::fromUtf8(f()) : QString();
        if (h)
            ::dlclose(h);
        return r;
    }
    void useFakeArchives()
    {
        setArchiveLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/FakeVrArchive.so"));
    }

    QString outside;
};

TEST_F(FolderDrops, FilesDroppedOnTheListLandInItsFolderOrInTheSubfolderUnderThePointer)
{
    mkdir(QStringLiteral("sub"));
    write(QStringLiteral("top.txt"));
    open();
    ASSERT_TRUE(view->dragDrop().listDrops());
    EXPECT_EQ(dnd::registeredDropTarget(list()), view->dragDrop().listDrops()->target());

    // On the background: the folder's own target copies.
    std::unique_ptr<QMimeData> one(filesMime({ outsideFile(QStringLiteral("a.txt")) }));
    Dragging bg { list(), one.get() };
    EXPECT_EQ(bg.enter(background()), Qt::CopyAction);
    EXPECT_EQ(bg.drop(background()), Qt::CopyAction);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/a.txt")));

    // Resting on a subfolder: the subfolder takes it, marked as the target; Shift moves.
    std::unique_ptr<QMimeData> two(filesMime({ outsideFile(QStringLiteral("b.txt")) }));
    Dragging onSub { list(), two.get() };
    onSub.mods = Qt::ShiftModifier;
    onSub.enter(background());
    EXPECT_FALSE(markShown());
    EXPECT_EQ(onSub.move(rowPoint(QStringLiteral("sub"))), Qt::MoveAction);
    EXPECT_TRUE(markShown());
    // VR_LIST_DROP_SHOT=<png> keeps a picture of the list with the subfolder marked as the target.
    if (const QString shot = qEnvironmentVariable("VR_LIST_DROP_SHOT"); !shot.isEmpty()) {
        QApplication::processEvents();
        host.grab().save(shot);
    }
    EXPECT_EQ(onSub.drop(rowPoint(QStringLiteral("sub"))), Qt::MoveAction);
    EXPECT_FALSE(markShown());
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/sub/b.txt")));
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/b.txt")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/b.txt")));

    // The right button asks first, on a subfolder as on the background.
    QStringList shown;
    u32 answer = 51064;
    answerDropMenus(shown, answer);
    std::unique_ptr<QMimeData> four(filesMime({ outsideFile(QStringLiteral("d.txt")) }));
    Dragging right { list(), four.get() };
    right.buttons = Qt::RightButton;
    right.enter(background());
    right.move(rowPoint(QStringLiteral("sub")));
    right.drop(rowPoint(QStringLiteral("sub")));
    EXPECT_EQ(shown, QStringList({ "&Move Here", "C&opy Here", "", "&Cancel" }));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/sub/d.txt")));
    answer = 51063;
    right.enter(background());
    right.move(background());
    right.drop(background());
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/d.txt")));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/d.txt")));
    ui::setPopupTracker({});

    // A plain file under the pointer takes nothing: the folder does.
    std::unique_ptr<QMimeData> three(filesMime({ outsideFile(QStringLiteral("c.txt")) }));
    Dragging onFile { list(), three.get() };
    onFile.enter(rowPoint(QStringLiteral("top.txt")));
    EXPECT_FALSE(markShown());
    onFile.drop(rowPoint(QStringLiteral("top.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/c.txt")));
}

TEST_F(FolderDrops, AnArchiveFileInTheListIsMarkedForFilesButNotForADriveRoot)
{
    useFakeArchives();
    vrtest::writeFileBytes(root + QStringLiteral("/pack.zip"), "top.txt\n");
    open();
    ASSERT_TRUE(view->dragDrop().listDrops());
    CFileListDropTarget *wrapper = view->dragDrop().listDrops()->wrapper();
    std::unique_ptr<QMimeData> files(filesMime({ outsideFile(QStringLiteral("a.txt")) }));
    Dragging d { list(), files.get() };
    d.enter(background());
    d.move(rowPoint(QStringLiteral("pack.zip")));
    EXPECT_EQ(wrapper->targetItem(), names().indexOf(QStringLiteral("pack.zip")));
    EXPECT_FALSE(wrapper->targetIsFolder());
    EXPECT_TRUE(markShown());
    d.leave();
    EXPECT_EQ(wrapper->targetItem(), -1);
    EXPECT_FALSE(markShown());

    std::unique_ptr<QMimeData> drive(filesMime({ QStringLiteral("/") }));
    Dragging r { list(), drive.get() };
    r.enter(background());
    r.move(rowPoint(QStringLiteral("pack.zip")));
    EXPECT_EQ(wrapper->targetItem(), -1);
    EXPECT_FALSE(markShown());
    r.leave();
}

TEST_F(FolderDrops, ArchiveItemsDroppedWithTheRightButtonOnASubfolderAskFirst)
{
    useFakeArchives();
    mkdir(QStringLiteral("sub"));
    open();
    QStringList shown;
    u32 answer = 51064;
    ui::setPopupTracker([&](const ui::Menu &menu, u32, int, int, QWidget *) -> u32 {
        for (int i = 0; i < menu.count(); ++i)
            shown << menu.itemAt(i)->text;
        return answer;
    });
    const QString before = lastExtract();
    std::unique_ptr<QMimeData> items(
        archiveMime(QStringLiteral("/x/a.zip"), { QStringLiteral("docs/readme.txt") }));
    Dragging d { list(), items.get() };
    d.buttons = Qt::RightButton;
    d.enter(background());
    d.move(rowPoint(QStringLiteral("sub")));
    EXPECT_TRUE(view->dragDrop().listDrops()->wrapper()->targetIsFolder());
    d.drop(rowPoint(QStringLiteral("sub")));
    EXPECT_EQ(shown, QStringList({ "&Move Here", "C&opy Here", "", "&Cancel" }));
    EXPECT_EQ(lastExtract(), before);

    answer = 51063;
    d.enter(background());
    d.move(rowPoint(QStringLiteral("sub")));
    d.drop(rowPoint(QStringLiteral("sub")));
    EXPECT_EQ(lastExtract(), QStringLiteral("/x/a.zip|docs/readme.txt;|docs|%1/sub|0").arg(root));

    // Onto the background with the left button and Shift: moved into the listed folder.
    Dragging left { list(), items.get() };
    left.mods = Qt::ShiftModifier;
    left.enter(background());
    EXPECT_EQ(left.drop(background()), Qt::MoveAction);
    EXPECT_EQ(lastExtract(), QStringLiteral("/x/a.zip|docs/readme.txt;|docs|%1|1").arg(root));
}

// Ctrl+V and Shift+Insert in the list paste what Edit > Paste pastes:
// archive members copied in an archive view are extracted into the folder
// shown; files on the clipboard still go to the view's own paste.
TEST_F(FolderDrops, PasteKeysInTheListExtractArchiveMembersCopiedThere)
{
    useFakeArchives();
    recordVerbs();
    open();
    engine->environment().setClipboard(&dnd::systemClipboard());
    struct Row
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *entry;
    } rows[] = { { Qt::Key_V, Qt::ControlModifier, "docs/readme.txt" },
        { Qt::Key_Insert, Qt::ShiftModifier, "docs/other.txt" } };
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) { pressKey(list(), key, mods); };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.entry);
        QGuiApplication::clipboard()->setMimeData(
            archiveMime(QStringLiteral("/x/a.zip"), { QString::fromLatin1(r.entry) }));
        press(r.key, r.mods);
        EXPECT_EQ(lastExtract(), QStringLiteral("/x/a.zip|%1;|docs|%2|0").arg(QLatin1String(r.entry), root));
    }
    verbs.clear();
    const QString before = lastExtract();
    QGuiApplication::clipboard()->setMimeData(filesMime({ outsideFile(QStringLiteral("a.txt")) }));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(verbs, QStringList({ QStringLiteral("paste ") + root }));
    EXPECT_EQ(lastExtract(), before);
    engine->environment().setClipboard(nullptr);
}

// The list's drops go with their view: a call queued for later ran after
// the engine they read was gone (ASan saw the use after free).
TEST_F(FolderDrops, TheListsDropsDoNotOutliveTheEngine)
{
    open();
    ASSERT_TRUE(view->dragDrop().listDrops());
    view->Close();
    view->Release();
    view = nullptr;
    engine.reset();
    // What the view left for the event loop runs after the engine.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The view may change while a drop runs (a menu or a long transfer runs
// events): the drop still ends on the folder it was made on, and the drops
// of the view left go once it has returned.
TEST_F(FolderDrops, AViewChangedWhileADropAsksEndsTheDropOnItsFolder)
{
    mkdir(QStringLiteral("sub"));
    mkdir(QStringLiteral("other"));
    open();
    const QString other = root + QStringLiteral("/other");
    ui::setPopupTracker([&](const ui::Menu &, u32, int, int, QWidget *) -> u32 {
        EXPECT_TRUE(view->BrowseToFolder(other, 7));
        EXPECT_TRUE(loaded(other));
        return 51063; // C&opy Here
    });
    for (const bool onSubfolder : { true, false }) {
        SCOPED_TRACE(onSubfolder ? "on a subfolder" : "on the background");
        ASSERT_TRUE(view->BrowseToFolder(root, 7));
        ASSERT_TRUE(loaded(root));
        const QString name = onSubfolder ? QStringLiteral("s.txt") : QStringLiteral("b.txt");
        std::unique_ptr<QMimeData> mime(filesMime({ outsideFile(name) }));
        Dragging d { list(), mime.get() };
        d.buttons = Qt::RightButton;
        const QPoint at = onSubfolder ? rowPoint(QStringLiteral("sub")) : background();
        d.enter(at);
        d.move(at);
        d.drop(at);
        EXPECT_TRUE(QFileInfo::exists(
            (onSubfolder ? root + QStringLiteral("/sub/") : root + QLatin1Char('/')) + name));
        EXPECT_FALSE(QFileInfo::exists(other + QLatin1Char('/') + name));
        EXPECT_EQ(shown(), other);
        ASSERT_TRUE(view->dragDrop().listDrops());
        EXPECT_EQ(dnd::registeredDropTarget(list()), view->dragDrop().listDrops()->target());
    }
}

class TreeDrops : public FolderDrops
{
protected:
    CBrowserTreeWnd *wnd() const { return view->sectionTree()->treeWindow(); }
    QTreeWidgetItem *treeItem(const QString &text) const
    {
        const auto found = wnd()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // A point on the item's label (well right of its icon) or on its icon,
    // in the tree widget's coordinates (where drops are registered).
    QPoint onLabel(QTreeWidgetItem *item) const
    {
        const QRect r = wnd()->visualItemRect(item);
        return wnd()->viewport()->mapTo(view->sectionTree(), QPoint(r.left() + 40, r.center().y()));
    }
    QPoint onIcon(QTreeWidgetItem *item) const
    {
        const QRect r = wnd()->visualItemRect(item);
        return wnd()->viewport()->mapTo(view->sectionTree(), QPoint(r.left() + 4, r.center().y()));
    }
    void useClock()
    {
        CFolderTreeDrops::Options o;
        o.hoverDelayMs = 500;
        o.clock = [this] { return clockMs; };
        view->dragDrop().treeDrops()->setOptions(o);
    }
    qint64 clockMs = 1000;
};

TEST_F(TreeDrops, AFolderThePointerRestsOnByItsIconOpensAfterTheDelay)
{
    mkdir(QStringLiteral("docs/inner"));
    mkdir(QStringLiteral("other/deep"));
    open();
    useClock();
    ASSERT_EQ(dnd::registeredDropTarget(view->sectionTree()) != nullptr, true);
    view->sectionTree()->Expand(view->sectionTree()->GetRootItem(), tve::EXPAND);
    QApplication::processEvents();
    QTreeWidgetItem *docs = treeItem(QStringLiteral("docs"));
    QTreeWidgetItem *other = treeItem(QStringLiteral("other"));
    ASSERT_TRUE(docs && other);
    ASSERT_FALSE(docs->isExpanded());
    std::unique_ptr<QMimeData> files(filesMime({ outsideFile(QStringLiteral("a.txt")) }));
    Dragging d { view->sectionTree(), files.get() };

    // On the label: never opened.
    d.enter(onLabel(docs));
    clockMs += 600;
    d.move(onLabel(docs));
    clockMs += 600;
    d.move(onLabel(docs));
    EXPECT_FALSE(docs->isExpanded());
    // On the icon: opened once the delay has passed.
    d.move(onIcon(docs));
    clockMs += 200;
    d.move(onIcon(docs));
    EXPECT_FALSE(docs->isExpanded());
    clockMs += 400;
    d.move(onIcon(docs));
    EXPECT_TRUE(docs->isExpanded());
    d.leave();
    EXPECT_EQ(view->dragDrop().treeDrops()->dropNode(), 0u);
}

// The expand flags say where a rest opens a folder: here the label only,
// with the delay the settings give as the drag comes in.
TEST_F(TreeDrops, TheSettingsSayWhereARestOpensAFolder)
{
    mkdir(QStringLiteral("docs/inner"));
    open();
    CFolderTreeDrops::Options o;
    o.clock = [this] { return clockMs; };
    o.settings = [](int &delay, int &flags) {
        delay = 100;
        flags = 0x04;
    };
    view->dragDrop().treeDrops()->setOptions(o);
    view->sectionTree()->Expand(view->sectionTree()->GetRootItem(), tve::EXPAND);
    QApplication::processEvents();
    QTreeWidgetItem *docs = treeItem(QStringLiteral("docs"));
    ASSERT_TRUE(docs);
    std::unique_ptr<QMimeData> files(filesMime({ outsideFile(QStringLiteral("a.txt")) }));
    Dragging d { view->sectionTree(), files.get() };
    d.enter(onIcon(docs));
    clockMs += 600;
    d.move(onIcon(docs));
    EXPECT_FALSE(docs->isExpanded()) << "the icon does not count";
    d.move(onLabel(docs));
    clockMs += 99;
    d.move(onLabel(docs));
    EXPECT_FALSE(docs->isExpanded());
    clockMs += 1;
    d.move(onLabel(docs));
    EXPECT_TRUE(docs->isExpanded());
    d.leave();
}

TEST_F(TreeDrops, FilesDroppedOnATreeFolderLandOnDiskAndShiftMovesThem)
{
    mkdir(QStringLiteral("docs"));
    open();
    view->sectionTree()->Expand(view->sectionTree()->GetRootItem(), tve::EXPAND);
    QApplication::processEvents();
    QTreeWidgetItem *docs = treeItem(QStringLiteral("docs"));
    ASSERT_TRUE(docs);

    std::unique_ptr<QMimeData> copied(filesMime({ outsideFile(QStringLiteral("a.txt")) }));
    Dragging c { view->sectionTree(), copied.get() };
    EXPECT_EQ(c.enter(onLabel(docs)), Qt::CopyAction);
    EXPECT_TRUE(view->sectionTree()->findChild<QWidget *>(QStringLiteral("dropMark"))->isVisible());
    EXPECT_EQ(c.drop(onLabel(docs)), Qt::CopyAction);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/docs/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/a.txt")));

    std::unique_ptr<QMimeData> moved(filesMime({ outsideFile(QStringLiteral("b.txt")) }));
    Dragging m { view->sectionTree(), moved.get() };
    m.mods = Qt::ShiftModifier;
    EXPECT_EQ(m.enter(onLabel(docs)), Qt::MoveAction);
    EXPECT_EQ(m.drop(onLabel(docs)), Qt::MoveAction);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/docs/b.txt")));
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/b.txt")));

    // The right button asks; Cancel drops nothing, "&Move Here" moves.
    QStringList shown;
    u32 answer = 51064;
    answerDropMenus(shown, answer);
    std::unique_ptr<QMimeData> asked(filesMime({ outsideFile(QStringLiteral("c.txt")) }));
    Dragging r { view->sectionTree(), asked.get() };
    r.buttons = Qt::RightButton;
    r.enter(onLabel(docs));
    r.drop(onLabel(docs));
    EXPECT_EQ(shown, QStringList({ "&Move Here", "C&opy Here", "", "&Cancel" }));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/docs/c.txt")));
    answer = 51061;
    r.enter(onLabel(docs));
    r.drop(onLabel(docs));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/docs/c.txt")));
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/c.txt")));
}

TEST_F(TreeDrops, ArchiveItemsDroppedOnATreeFolderAreExtractedWithinTheAllowedEffects)
{
    useFakeArchives();
    mkdir(QStringLiteral("docs"));
    open();
    view->sectionTree()->Expand(view->sectionTree()->GetRootItem(), tve::EXPAND);
    QApplication::processEvents();
    QTreeWidgetItem *docs = treeItem(QStringLiteral("docs"));
    ASSERT_TRUE(docs);
    std::unique_ptr<QMimeData> items(archiveMime(QStringLiteral("/x/a.zip"), { QStringLiteral("top.txt") }));

    // Shift asks for a move the source does not allow: copied.
    Dragging copyOnly { view->sectionTree(), items.get() };
    copyOnly.actions = Qt::CopyAction;
    copyOnly.mods = Qt::ShiftModifier;
    EXPECT_EQ(copyOnly.enter(onLabel(docs)), Qt::CopyAction);
    EXPECT_EQ(copyOnly.drop(onLabel(docs)), Qt::CopyAction);
    EXPECT_EQ(lastExtract(), QStringLiteral("/x/a.zip|top.txt;|<none>|%1/docs|0").arg(root));

    Dragging both { view->sectionTree(), items.get() };
    both.mods = Qt::ShiftModifier;
    EXPECT_EQ(both.enter(onLabel(docs)), Qt::MoveAction);
    EXPECT_EQ(both.drop(onLabel(docs)), Qt::MoveAction);
    EXPECT_EQ(lastExtract(), QStringLiteral("/x/a.zip|top.txt;|<none>|%1/docs|1").arg(root));

    // The right button asks, showing only what the source allows.
    QStringList shown;
    ui::setPopupTracker([&](const ui::Menu &menu, u32, int, int, QWidget *) -> u32 {
        for (int i = 0; i < menu.count(); ++i)
            shown << menu.itemAt(i)->text;
        return 51064;
    });
    const QString before = lastExtract();
    Dragging right { view->sectionTree(), items.get() };
    right.actions = Qt::CopyAction;
    right.buttons = Qt::RightButton;
    right.enter(onLabel(docs));
    right.drop(onLabel(docs));
    EXPECT_EQ(shown, QStringList({ "C&opy Here", "", "&Cancel" }));
    EXPECT_EQ(lastExtract(), before);
}

TEST_F(FolderDrops, SeveralIconsDroppedBackOnTheirListMoveByThePointersOffset)
{
    write(QStringLiteral("a.txt"));
    write(QStringLiteral("b.txt"));
    write(QStringLiteral("c.txt"));
    open();
    ASSERT_TRUE(view->SetViewMode(1, 0));
    ASSERT_TRUE(waitUntil([&] { return view->dragDrop().listDrops() && names().size() == 3; }));
    FolderView *fv = folderView();
    const int a = names().indexOf(QStringLiteral("a.txt"));
    const int b = names().indexOf(QStringLiteral("b.txt"));
    fv->SelectItem(fv->model()->row(a).item.data(), svsi::SELECT | svsi::DESELECTOTHERS | svsi::FOCUSED);
    fv->SelectItem(fv->model()->row(b).item.data(), svsi::SELECT);
    const QPoint aAt = fv->itemPosition(a);
    const QPoint bAt = fv->itemPosition(b);
    const QPoint c = fv->itemPosition(names().indexOf(QStringLiteral("c.txt")));

    // One icon carries no offsets; several carry the pointer and each icon from it.
    auto data = ComPtr<dnd::IDataObject>::adopt(
        dnd::makeFileSystemDataObject(QFile::encodeName(root), { "a.txt", "b.txt" }));
    const u32 offsets = dnd::registerFormat(QStringLiteral("Shell Object Offsets"));
    EXPECT_FALSE(view->dragDrop().addListDragOffsets(data.get(), { a }, aAt + QPoint(5, 5)));
    ASSERT_TRUE(view->dragDrop().addListDragOffsets(data.get(), { a, b }, aAt + QPoint(5, 5)));
    QByteArray block;
    ASSERT_TRUE(dnd::GetDataObjectData(data.get(), offsets, &block));
    ASSERT_EQ(block.size(), 24);
    const auto at = [&](int i) {
        return QPoint(qFromLittleEndian<qint32>(block.constData() + 8 * i),
            qFromLittleEndian<qint32>(block.constData() + 8 * i + 4));
    };
    EXPECT_EQ(at(0), aAt + QPoint(5, 5));
    EXPECT_EQ(at(1), QPoint(-5, -5));
    EXPECT_EQ(at(2), bAt - aAt - QPoint(5, 5));

    // Dropped back on the background: moved by the pointer's way, nothing copied.
    auto *v = qobject_cast<QAbstractItemView *>(list());
    const QPoint start = aAt + QPoint(5, 5);
    const QPoint end = QPoint(std::max(c.x(), std::max(aAt.x(), bAt.x())) + 150, aAt.y() + 5 + 20);
    view->dragDrop().listDrops()->beginOwnDrag({ a, b }, start, view->dragDrop().listDrops()->listOrigin());
    std::unique_ptr<QMimeData> files(
        filesMime({ root + QStringLiteral("/a.txt"), root + QStringLiteral("/b.txt") }));
    Dragging d { list(), files.get() };
    d.enter(v->viewport()->mapTo(list(), start));
    EXPECT_EQ(d.move(v->viewport()->mapTo(list(), end)), Qt::MoveAction);
    EXPECT_EQ(d.drop(v->viewport()->mapTo(list(), end)), Qt::IgnoreAction);
    view->dragDrop().listDrops()->endOwnDrag();
    EXPECT_EQ(fv->itemPosition(a), aAt + (end - start));
    EXPECT_EQ(fv->itemPosition(b), bAt + (end - start));
    EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), 3);
}

TEST_F(TreeDrops, RestingNearTheBottomEdgeScrollsTheTreeEveryThirdCall)
{
    for (int i = 0; i < 60; ++i)
        mkdir(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
    open();
    view->sectionTree()->Expand(view->sectionTree()->GetRootItem(), tve::EXPAND);
    QApplication::processEvents();
    QScrollBar *bar = wnd()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    const QPoint nearBottom
        = wnd()->viewport()->mapTo(view->sectionTree(), QPoint(60, wnd()->viewport()->height() - 3));
    std::unique_ptr<QMimeData> files(filesMime({ outsideFile(QStringLiteral("a.txt")) }));
    Dragging d { view->sectionTree(), files.get() };
    d.enter(nearBottom);
    d.move(nearBottom);
    d.move(nearBottom);
    EXPECT_EQ(bar->value(), 0);
    d.move(nearBottom);
    const int one = bar->value();
    EXPECT_GT(one, 0);
    d.move(nearBottom);
    d.move(nearBottom);
    EXPECT_EQ(bar->value(), one);
    d.move(nearBottom);
    EXPECT_GT(bar->value(), one);
    d.leave();
}
} // namespace
// The list's selection comes out as one data object that names the selected
// files; nothing selected gives none.
TEST_F(FolderPanel, TheListsSelectionIsOneDataObject)
{
    write(QStringLiteral("a.txt"));
    write(QStringLiteral("b.txt"));
    pf::dnd::installShellDataObjects();
    open();
    pf::dnd::IDataObject *data = reinterpret_cast<pf::dnd::IDataObject *>(1);
    folderView()->SelectItem(nullptr, svsi::DESELECTOTHERS);
    EXPECT_TRUE(failed(view->GetSelectionDataObject(&data)));
    EXPECT_EQ(data, nullptr);

    select(QStringLiteral("b.txt"));
    ASSERT_TRUE(succeeded(view->GetSelectionDataObject(&data)));
    ASSERT_NE(data, nullptr);
    QByteArray uris;
    EXPECT_TRUE(succeeded(data->GetData(pf::dnd::formatEtcFor(pf::dnd::cf::HDROP), &uris)));
    EXPECT_TRUE(uris.contains("b.txt"));
    EXPECT_FALSE(uris.contains("a.txt"));
    data->Release();
    EXPECT_EQ(view->GetSelectionDataObject(nullptr), E_INVALIDARG);
}

// The address bar's item: the list's folder by its address-bar name, a page
// of its own by its address, a file's page as a path even when its "file:"
// address is percent-encoded, a web page as an address.
TEST_F(FolderPanel, TheAddressBarItemIsThePagesAddressOrTheListsFolder)
{
    write(QStringLiteral("a b.txt"));
    mkdir(QStringLiteral("docs"));
    open();
    InstallBrowserIconSource(engine.get());
    QString text;
    QVariant icon;
    EXPECT_EQ(view->GetCurrentItemInfo(&text, &icon), 2);
    EXPECT_EQ(text, root);
    EXPECT_TRUE(icon.isValid());
    ASSERT_TRUE(view->BrowseToFolder(root + QStringLiteral("/docs"), 7));
    ASSERT_TRUE(loaded(root + QStringLiteral("/docs")));
    EXPECT_EQ(view->GetCurrentItemInfo(&text, &icon), 2);
    EXPECT_EQ(text, root + QStringLiteral("/docs"));

    struct Page
    {
        QString shown;
        bool file;
        int kind;
        QString text;
    };
    const QString file = root + QStringLiteral("/a b.txt");
    for (const Page &c : { Page { file, true, 2, file },
             Page {
                 QStringLiteral("https://example.org/x"), false, 3, QStringLiteral("https://example.org/x") },
             Page { root + QStringLiteral("/gone.txt"), true, 3, root + QStringLiteral("/gone.txt") } }) {
        auto *previewer = new vrtest::ShowingPreviewer;
        previewer->AddRef();
        previewer->ShowFile(c.shown.toUtf8().constData(), nullptr);
        const int index = view->AddPage(-1, previewer);
        previewer->Release();
        ASSERT_GT(index, 0);
        view->SelectPage(index);
        ASSERT_EQ(view->currentPage(), index);
        EXPECT_EQ(view->GetCurrentItemInfo(&text, &icon), c.kind) << c.shown.toStdString();
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(icon.isValid()) << c.shown.toStdString();
    }
    view->SelectPage(0);
    EXPECT_EQ(view->GetCurrentItemInfo(&text, &icon), 2);
    EXPECT_EQ(text, root + QStringLiteral("/docs"));
}

// The list's view mode: a change the user makes is the panel's and its name
// goes to the status display; the panel's mode is given to a list; new
// folders go into file-system folders.
TEST_F(FolderPanel, TheListsViewModeIsThePanelsAndShownByName)
{
    StreamOwner owner;
    CZR_Panel panel(&owner);
    open(&panel);
    view->Activate(true, CFolderPanelView::ListPaneId);
    EXPECT_TRUE(view->CanCreateFolderHere());
    u32 mode = 0;
    u32 flags = 0;
    ASSERT_TRUE(view->GetFolderSettings(&mode, &flags));
    panel.settings().viewMode = int(mode);

    for (const auto &[verb, number, name] :
        { std::tuple { "ViewList", 3, "List" }, std::tuple { "ViewSmallIcons", 2, "Small Icons" } }) {
        owner.statuses.clear();
        ASSERT_TRUE(view->InvokeVerb(CFolderPanelView::ListPaneId, QString::fromLatin1(verb)));
        const int wanted = number; // a structured binding is not captured by clang 14
        EXPECT_TRUE(waitUntil([&] { return panel.settings().viewMode == wanted; })) << verb;
        ASSERT_FALSE(owner.statuses.empty()) << verb;
        EXPECT_EQ(owner.statuses.back(), std::make_pair(0x80000, QString::fromLatin1(name)));
    }
    // The same mode again says nothing.
    owner.statuses.clear();
    ASSERT_TRUE(view->InvokeVerb(CFolderPanelView::ListPaneId, QStringLiteral("ViewSmallIcons")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.statuses.empty());

    ASSERT_TRUE(view->ApplyViewState(3, flags));
    ASSERT_TRUE(view->GetFolderSettings(&mode, nullptr));
    EXPECT_EQ(mode, 3u);
    EXPECT_EQ(panel.settings().viewMode, 3);
    view->Activate(false, CFolderPanelView::ListPaneId);
    view->Close();
    view->Release();
    view = nullptr;
}

// ---- links folder pages

namespace {

class LinksPages : public FolderPanel
{
protected:
    // A links folder whose views show a label with the count of links.
    linkstest::FakeLinksFolder *makeFolder(int links, bool windows = true)
    {
        std::function<QWidget *(QWidget *)> make;
        if (windows)
            make = [links](QWidget *parent) {
                auto *label = new QLabel(QStringLiteral("%1 links").arg(links), parent);
                label->setObjectName(QStringLiteral("links-view"));
                return label;
            };
        return new linkstest::FakeLinksFolder(&counts, make, links);
    }
    CWnd_FrameWithMenu *frameOf(int index) const
    {
        return dynamic_cast<CWnd_FrameWithMenu *>(view->pages()[std::size_t(index)]->pageWnd);
    }
    void TearDown() override
    {
        FolderPanel::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(counts.viewsAlive, 0);
        EXPECT_EQ(counts.foldersAlive, 0);
    }
    linkstest::Counts counts;
};

} // namespace

TEST_F(LinksPages, ALinksFolderGetsAPageWithItsOwnHostBesideTheFolderPage)
{
    write(QStringLiteral("a.txt"));
    open();
    auto *folder = makeFolder(3);
    const int index
        = view->AddLinksPage(-1, folder, nullptr, QString(), QStringLiteral("links://news"), {}, {});
    folder->Release();
    ASSERT_EQ(index, 1);
    const CPageRecord *page = view->pages()[1].get();
    EXPECT_EQ(page->pageType, 3);
    EXPECT_EQ(page->title, QStringLiteral("Blank"));
    EXPECT_EQ(page->address, QStringLiteral("links://news"));
    EXPECT_EQ(page->iconKind, 7);
    EXPECT_FALSE(page->iconsOwned);
    CWnd_FrameWithMenu *frame = frameOf(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), view->listFrame());
    CLinksPageHost *host = frame->linksHost();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(frame->adoptedWindow(), nullptr);
    EXPECT_EQ(frame->adoptedWindow()->objectName(), QStringLiteral("links-view"));
    EXPECT_EQ(view->FindPageByView(host->view()), 1);
    EXPECT_EQ(view->FindPageByView(view->shellView()), -1);
    // The view's window is the frame; it asks the host, not the folder view.
    auto *links = static_cast<linkstest::FakeLinksView *>(host->view());
    EXPECT_EQ(links->browser(), static_cast<IShellBrowser *>(host));
    QWidget *window = nullptr;
    EXPECT_EQ(host->GetWindow(&window), S_OK);
    EXPECT_EQ(window, frame);

    // Titles are cut to 260 characters; a page before the current one
    // moves the current one up.
    view->SelectPage(1);
    auto *second = makeFolder(5);
    EXPECT_EQ(view->AddLinksPage(1, second, nullptr, QString(300, QLatin1Char('t')), QString(), {}, {}), 1);
    second->Release();
    EXPECT_EQ(view->pages()[1]->title.size(), 260);
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(view->FindPageByView(host->view()), 2);

    // A folder whose view cannot make its window gets no page.
    auto *broken = makeFolder(1, false);
    EXPECT_EQ(view->AddLinksPage(-1, broken, nullptr, QStringLiteral("x"), QString(), {}, {}), -1);
    broken->Release();
    EXPECT_EQ(view->GetPageCount(), 3);
    EXPECT_EQ(view->AddLinksPage(-1, nullptr, nullptr, QStringLiteral("x"), QString(), {}, {}), -1);
}

// The folder page's shell view merges its menus only while it is the page
// shown: with a links page in front, activating the pane leaves it alone.
TEST_F(LinksPages, TheShellViewIsActivatedOnlyWhileTheFolderPageIsShown)
{
    write(QStringLiteral("a.txt"));
    open();
    auto *folder = makeFolder(3);
    ASSERT_EQ(view->AddLinksPage(-1, folder, nullptr, QStringLiteral("News"), QString(), {}, {}), 1);
    folder->Release();
    ShellMenuHost &host = ShellMenuHost::instance();
    const ShellMenuHost saved = host;
    QStringList calls;
    host.insertMenus = [&](pf::ui::Menu *, int *) {
        calls << QStringLiteral("insert");
        return pf::S_OK;
    };
    host.setMenu = [&](pf::ui::Menu *, QObject *, pf::shell::IViewCommands *) { return pf::S_OK; };
    host.removeMenus = [&](pf::ui::Menu *) {
        calls << QStringLiteral("remove");
        return pf::S_OK;
    };
    view->Activate(false, CFolderPanelView::ListPaneId);
    calls.clear();

    view->SelectPage(1);
    view->Activate(true, CFolderPanelView::ListPaneId);
    view->Activate(false, CFolderPanelView::ListPaneId);
    EXPECT_EQ(calls, QStringList()) << "a links page in front";

    view->SelectPage(0);
    view->Activate(true, CFolderPanelView::ListPaneId);
    view->Activate(false, CFolderPanelView::ListPaneId);
    EXPECT_EQ(calls, (QStringList { QStringLiteral("insert"), QStringLiteral("remove") }))
        << "the folder page";
    host = saved;
}

TEST_F(LinksPages, TheShownPageHasTheListPanesStatusBar)
{
    write(QStringLiteral("a.txt"));
    write(QStringLiteral("b.txt"));
    open();
    CBrowserStatusBar *bar = view->listFrame()->statusBar();
    ASSERT_TRUE(waitUntil([&] { return bar->text(0) == QStringLiteral("2 object(s)"); }));
    auto *folder = makeFolder(3);
    auto *other = makeFolder(8);
    ASSERT_EQ(view->AddLinksPage(-1, folder, nullptr, QStringLiteral("News"), QString(), {}, {}), 1);
    ASSERT_EQ(view->AddLinksPage(-1, other, nullptr, QStringLiteral("Music"), QString(), {}, {}), 2);
    folder->Release();
    other->Release();
    CLinksPageHost *news = frameOf(1)->linksHost();
    CLinksPageHost *music = frameOf(2)->linksHost();
    EXPECT_EQ(news->statusBar(), nullptr);

    struct Step
    {
        int page;
        CLinksPageHost *holder; // which host has the bar then (none: the folder page)
        QString text;
        int parts;
    };
    const Step steps[] = {
        { 1, news, QStringLiteral("3 link(s)"), 1 },
        { 2, music, QStringLiteral("8 link(s)"), 1 },
        { 0, nullptr, QStringLiteral("2 object(s)"), 2 },
        { 1, news, QStringLiteral("3 link(s)"), 1 },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.page);
        view->SelectPage(s.page);
        ASSERT_EQ(view->currentPage(), s.page);
        EXPECT_EQ(news->statusBar(), s.holder == news ? bar : nullptr);
        EXPECT_EQ(music->statusBar(), s.holder == music ? bar : nullptr);
        EXPECT_EQ(bar->text(0), s.text);
        EXPECT_EQ(bar->parts().size(), s.parts);
        EXPECT_FALSE(bar->isSimple());
        EXPECT_EQ(view->AttachStatusWindow(), s.holder ? 0 : 1);
        // Without a page bar the view shows the page's window, only that.
        for (int i = 0; i < view->GetPageCount(); ++i)
            EXPECT_EQ(view->pages()[std::size_t(i)]->pageWnd->isVisible(), i == s.page) << i;
    }
    // The page's frame shares the list's rectangle, also when the pane is
    // resized, and its view fills it.
    EXPECT_EQ(frameOf(1)->geometry(), view->listFrame()->GetContentRect());
    host.resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(frameOf(1)->geometry(), view->listFrame()->GetContentRect());
    EXPECT_EQ(frameOf(1)->adoptedWindow()->geometry(), frameOf(1)->rect());
    // VR_LINKS_PAGE_SHOT=<png> keeps a picture of the links page shown, with
    // the list pane's status text in a line under the panes.
    if (const QString shot = qEnvironmentVariable("VR_LINKS_PAGE_SHOT"); !shot.isEmpty()) {
        struct Line final : IBrowserStatusBar
        {
            QLabel *label = nullptr;
            void setText(int part, const QString &text) override
            {
                if (part == 0)
                    label->setText(text);
            }
            void setParts(const QList<int> &) override { }
            void setSimple(bool) override { }
        } line;
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        host.setParent(&window);
        column->addWidget(&host, 1);
        line.label = new QLabel(&window);
        line.label->setFrameShape(QFrame::StyledPanel);
        column->addWidget(line.label);
        window.resize(800, 530);
        window.show();
        bar->setMirror(&line, 800);
        view->SelectPage(0);
        view->SelectPage(2);
        QApplication::processEvents();
        window.grab().save(shot);
        bar->setMirror(nullptr, 0);
        host.setParent(nullptr);
    }
}

TEST_F(LinksPages, ClosingThePageClosesItsFrameAndLetsViewAndFolderGo)
{
    open();
    auto *folder = makeFolder(3);
    ASSERT_EQ(view->AddLinksPage(-1, folder, nullptr, QStringLiteral("News"), QString(), {}, {}), 1);
    folder->Release();
    QPointer<CWnd_FrameWithMenu> frame = frameOf(1);
    view->SelectPage(1);
    CBrowserStatusBar *bar = view->listFrame()->statusBar();
    EXPECT_EQ(bar->text(0), QStringLiteral("3 link(s)"));
    EXPECT_EQ(counts.viewsAlive, 1);

    ASSERT_TRUE(view->ClosePage(1));
    EXPECT_EQ(view->GetPageCount(), 1);
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_EQ(counts.windowsDestroyed, 1);
    // The host and with it view and folder are gone; the frame follows.
    EXPECT_EQ(counts.viewsAlive, 0);
    EXPECT_EQ(counts.foldersAlive, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    // The list pane keeps its status bar; the folder page writes again.
    EXPECT_EQ(view->listFrame()->statusBar(), bar);
    EXPECT_TRUE(waitUntil([&] { return bar->text(0) == QStringLiteral("0 object(s)"); }))
        << bar->text(0).toStdString();

    // Pages still open when the view goes close with it.
    auto *again = makeFolder(4);
    ASSERT_EQ(view->AddLinksPage(-1, again, nullptr, QStringLiteral("Again"), QString(), {}, {}), 1);
    again->Release();
    EXPECT_EQ(counts.viewsAlive, 1);
}

TEST_F(LinksPages, ALinksViewsNewWindowRequestReachesThePanel)
{
    open();
    auto *folder = makeFolder(3);
    ASSERT_EQ(view->AddLinksPage(-1, folder, nullptr, QStringLiteral("News"), QString(), {}, {}), 1);
    folder->Release();
    CLinksPageHost *host = frameOf(1)->linksHost();
    void *out = nullptr;
    ASSERT_EQ(host->QueryInterface(IID_IHostBrowser, &out), S_OK);
    auto *part = static_cast<IHostBrowser *>(out);
    // No panel here: the owning view refuses, and says so.
    IUnknown *page = nullptr;
    u32 flags = 0;
    EXPECT_EQ(part->ForwardToFirstPanel(i64(&page), i64(&flags)), E_FAIL);
    // The owning view answers the links views' host questions itself.
    EXPECT_EQ(view->hostBrowser()->QueryService(IID_IShellBrowser, &out), E_NOINTERFACE);
    part->Release();
}

// ---- drags out of the list and scrolling the tree

TEST_F(FolderDrops, ADragTheViewKeepsInsideMovesTheIconsWhateverKeysAreDown)
{
    write(QStringLiteral("a.txt"));
    write(QStringLiteral("b.txt"));
    open();
    ASSERT_TRUE(view->SetViewMode(1, 0));
    ASSERT_TRUE(waitUntil([&] { return view->dragDrop().listDrops() && names().size() == 2; }));
    FolderView *fv = folderView();
    const int a = names().indexOf(QStringLiteral("a.txt"));
    fv->SelectItem(fv->model()->row(a).item.data(), svsi::SELECT | svsi::DESELECTOTHERS | svsi::FOCUSED);
    auto *v = qobject_cast<QAbstractItemView *>(list());
    struct Row
    {
        const char *name;
        Qt::KeyboardModifiers mods;
        u32 mode;
        bool moves;
    };
    const Row rows[] = {
        { "no keys", Qt::NoModifier, 0, true },
        { "Shift", Qt::ShiftModifier, 0, false },
        { "Ctrl", Qt::ControlModifier, 0, false },
        { "Shift, kept inside the view", Qt::ShiftModifier, IViewCommands::kHostDragInside, true },
        { "Ctrl, kept inside the view", Qt::ControlModifier, IViewCommands::kHostDragInside, true },
        { "Shift, another answer", Qt::ShiftModifier, 1, false },
    };
    const QPoint home = fv->itemPosition(a);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Each drag starts from the icon's first place.
        fv->setItemPosition(a, home);
        const QPoint before = fv->itemPosition(a);
        ASSERT_EQ(before, home);
        const QPoint start = before + QPoint(5, 5);
        const QPoint end = start + QPoint(200, 30);
        view->dragDrop().listDrops()->beginOwnDrag(
            { a }, start, view->dragDrop().listDrops()->listOrigin(), r.mode);
        std::unique_ptr<QMimeData> files(filesMime({ root + QStringLiteral("/a.txt") }));
        Dragging d { list(), files.get() };
        d.mods = r.mods;
        d.enter(v->viewport()->mapTo(list(), start));
        d.move(v->viewport()->mapTo(list(), end));
        EXPECT_EQ(d.drop(v->viewport()->mapTo(list(), end)), Qt::IgnoreAction);
        view->dragDrop().listDrops()->endOwnDrag();
        EXPECT_EQ(fv->itemPosition(a), r.moves ? before + (end - start) : before);
        EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), 2);
    }
}

TEST_F(TreeDrops, AScrollDuringTheProgramsOwnDragSaysSoInItsEffect)
{
    for (int i = 0; i < 60; ++i)
        mkdir(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
    open();
    view->sectionTree()->Expand(view->sectionTree()->GetRootItem(), tve::EXPAND);
    QApplication::processEvents();
    QScrollBar *bar = wnd()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    dnd::IDropTarget *target = dnd::registeredDropTarget(view->sectionTree());
    ASSERT_NE(target, nullptr);
    auto data = ComPtr<dnd::IDataObject>::adopt(
        dnd::makeFileSystemDataObject(QFile::encodeName(outside), { "a.txt" }));
    const QPoint nearBottom = wnd()->viewport()->mapToGlobal(QPoint(60, wnd()->viewport()->height() - 3));
    for (const bool shown : { false, true }) {
        SCOPED_TRACE(shown ? "drag picture shown" : "no drag picture");
        CFolderTreeDrops::Options o;
        o.dragDisplayShown = [shown] { return shown; };
        view->dragDrop().treeDrops()->setOptions(o);
        bar->setValue(0);
        u32 effect = dnd::DROPEFFECT_COPY | dnd::DROPEFFECT_MOVE;
        target->DragEnter(data.get(), dnd::MK_LBUTTON, nearBottom, &effect);
        EXPECT_EQ(effect & dnd::DROPEFFECT_SCROLL, 0u);
        // The pointer rests: the third call scrolls one line, the calls
        // between do not.
        std::vector<bool> flagged;
        std::vector<bool> scrolled;
        for (int call = 0; call < 6; ++call) {
            const int before = bar->value();
            effect = dnd::DROPEFFECT_COPY | dnd::DROPEFFECT_MOVE;
            target->DragOver(dnd::MK_LBUTTON, nearBottom, &effect);
            flagged.push_back((effect & dnd::DROPEFFECT_SCROLL) != 0);
            scrolled.push_back(bar->value() != before);
            // The rest of the effect is the folder's answer.
            EXPECT_NE(effect & ~dnd::DROPEFFECT_SCROLL, 0u);
        }
        EXPECT_EQ(scrolled, std::vector<bool>({ false, false, true, false, false, true }));
        EXPECT_EQ(flagged, shown ? scrolled : std::vector<bool>(6, false));
        target->DragLeave();
    }
    // At the end nothing scrolls and nothing is flagged.
    CFolderTreeDrops::Options o;
    o.dragDisplayShown = [] { return true; };
    view->dragDrop().treeDrops()->setOptions(o);
    bar->setValue(bar->maximum());
    u32 effect = dnd::DROPEFFECT_COPY;
    target->DragEnter(data.get(), dnd::MK_LBUTTON, nearBottom, &effect);
    for (int call = 0; call < 4; ++call) {
        effect = dnd::DROPEFFECT_COPY;
        target->DragOver(dnd::MK_LBUTTON, nearBottom, &effect);
        EXPECT_EQ(effect & dnd::DROPEFFECT_SCROLL, 0u) << call;
    }
    target->DragLeave();
}

// ---- the icon store for the links library's items

TEST_F(FolderPanel, TheIconStoreGivesAnIconsIndexOrTheUsersChoice)
{
    makeEngine();
    InstallBrowserPrompts(engine.get());
    CZR_Images store;
    ASSERT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
    const auto imageId = [](int n) { return CGuid(pf::Guid::fromWords(pf::u32(n), 0x11, 0x22, 0x33)); };
    for (int i = 1; i <= 3; ++i) {
        QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
        small.fill(Qt::red);
        large.fill(Qt::blue);
        ASSERT_TRUE(store.AddIcon(imageId(i), small, large, nullptr, false));
    }
    CZRO_BaseObject::SetIconStoreAccessor([&store]() -> IObjectIconStore * { return &store; });
    QStringList asked;
    CGuid answer;
    bool picks = true;
    setIconChooser([&](QWidget *, const QString &title, CGuid *icon) {
        asked << title + QLatin1Char(' ') + QString::number(store.GetImageIndex(*icon));
        if (picks)
            *icon = answer;
        return picks;
    });
    struct Row
    {
        const char *name;
        int id; // 0 none given, -1 one the store does not hold
        bool choose;
        bool window;
        int chosen; // the user's pick, 0 cancels
        HResult result;
        int index; // -2: the index left as it was
        int idAfter; // the identifier given back (-2: left as it was)
    };
    const Row rows[] = {
        { "an icon of the store", 2, false, false, 0, S_OK, -1, 2 },
        { "an icon it does not hold", -1, false, false, 0, E_FAIL, -2, -2 },
        { "no icon and no choice", 0, false, false, 0, E_FAIL, -2, -2 },
        { "the user picks one", 1, true, true, 3, S_OK, -1, 3 },
        { "the user picks for no icon", 0, true, true, 2, S_OK, -1, -2 },
        { "the user cancels", 1, true, true, 0, HResult(1), -1, 1 },
        { "a choice needs a window", 1, true, false, 3, E_FAIL, -2, -2 },
    };
    QWidget window;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        asked.clear();
        picks = r.chosen != 0;
        answer = imageId(r.chosen);
        const CGuid given = r.id > 0 ? imageId(r.id) : imageId(99);
        pf::Guid id = given.toGuid();
        i32 index = 1234;
        void *large = nullptr;
        void *small = nullptr;
        EXPECT_EQ(engine->hostBrowser().GetStoreIcon(
                      r.window ? &window : nullptr, &large, &small, r.id ? &id : nullptr, &index, r.choose),
            r.result);
        const CGuid expectedId = r.idAfter == -2 ? given : imageId(r.idAfter);
        if (r.id) {
            EXPECT_EQ(CGuid(id), expectedId);
        }
        if (r.index == -2) {
            EXPECT_EQ(index, 1234);
            EXPECT_EQ(large, nullptr);
            continue;
        }
        const int expected
            = r.choose && r.chosen ? store.GetImageIndex(imageId(r.chosen)) : store.GetImageIndex(expectedId);
        EXPECT_EQ(index, expected);
        EXPECT_EQ(large, store.GetImageList(false));
        EXPECT_EQ(small, store.GetImageList(true));
        if (r.choose) {
            EXPECT_EQ(asked,
                QStringList { QStringLiteral("Select Image %1")
                                  .arg(r.id > 0 ? store.GetImageIndex(imageId(r.id)) : -1) });
        }
    }
    // Without a store there is nothing to give.
    CZRO_BaseObject::SetIconStoreAccessor({});
    pf::Guid id = imageId(1).toGuid();
    i32 index = 0;
    void *large = nullptr;
    void *small = nullptr;
    EXPECT_EQ(engine->hostBrowser().GetStoreIcon(nullptr, &large, &small, &id, &index, false), E_FAIL);
    setIconChooser({});
}

// ---- icons of the engine's items

TEST_F(FolderPanel, ItemIconsComeByKindFromTheExtensionOrTheArchiveLibrarysIcons)
{
    write(QStringLiteral("notes.txt"), "\x89PNG\r\n\x1a\n");
    write(QStringLiteral("pack.zip"), "PK");
    FileIcons &icons = FileIcons::instance();
    const auto byName = [&](const QString &name) {
        FileInfo fi;
        EXPECT_TRUE(icons.fileInfo(
            name, false, shgfi::USEFILEATTRIBUTES | shgfi::SYSICONINDEX | shgfi::SMALLICON, &fi));
        return fi.iconIndex;
    };
    const IdList text = listOf(root + QStringLiteral("/notes.txt"));
    const IdList zip = listOf(root + QStringLiteral("/pack.zip"));
    const IdList folder = listOf(root);
    const IdList none = IdList::empty();
    FileInfo own, folderOwn;
    ASSERT_TRUE(icons.fileInfo(zip.data(), shgfi::SYSICONINDEX | shgfi::SMALLICON, &own));
    ASSERT_TRUE(icons.fileInfo(folder.data(), shgfi::SYSICONINDEX | shgfi::SMALLICON, &folderOwn));
    const QString archiveLibrary = QStringLiteral("VrArchive");
    // Before the archive library gave its icons: a folder's and the file's own.
    const bool registeredBefore = icons.cachedImageIndex(archiveLibrary, 4) >= 0;
    if (!registeredBefore) {
        EXPECT_EQ(browserIconIndex(zip.data(), false, KindArchiveSubfolder), icons.closedFolderIndex());
        EXPECT_EQ(browserIconIndex(zip.data(), true, KindArchiveSubfolder), icons.openFolderIndex());
        EXPECT_EQ(browserIconIndex(zip.data(), false, KindZip), own.iconIndex);
    }
    for (int i = 2; i <= 5; ++i)
        icons.registerModuleIcon(archiveLibrary, i, icons.icon(icons.documentIndex()));
    struct Row
    {
        const char *name;
        const u8 *list;
        bool open;
        int kind;
        int index;
    };
    const Row rows[] = {
        // The extension decides, not what the file holds.
        { "a text file holding a picture", text.data(), false, KindFile, byName(QStringLiteral("x.txt")) },
        { "a file without a path", none.data(), false, KindFile, byName(QStringLiteral("xxx.~~~")) },
        { "an archive folder", zip.data(), false, KindArchiveSubfolder,
            icons.cachedImageIndex(archiveLibrary, 4) },
        { "an open archive folder", zip.data(), true, KindArchiveSubfolder,
            icons.cachedImageIndex(archiveLibrary, 5) },
        { "a ZIP file", zip.data(), false, KindZip, icons.cachedImageIndex(archiveLibrary, 2) },
        { "an open ZIP file", zip.data(), true, KindZip, icons.cachedImageIndex(archiveLibrary, 3) },
        { "a folder: its own", folder.data(), false, KindFileSystemFolder, folderOwn.iconIndex },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_GE(r.index, 0);
        EXPECT_EQ(browserIconIndex(r.list, r.open, r.kind), r.index);
    }
    EXPECT_NE(byName(QStringLiteral("x.txt")), byName(QStringLiteral("x.png")));
}

TEST_F(LinksPages, ThePageBarShowsOnePageOfTheListPaneAtATime)
{
    write(QStringLiteral("a.txt"));
    open();
    CCtrlPageBar bar;
    bar.setPageCallback([this](int code, int index) {
        if (code == 3)
            view->OnPageSelected(index);
    });
    view->AttachPageBar(&bar);
    auto *folder = makeFolder(3);
    ASSERT_EQ(view->AddLinksPage(-1, folder, nullptr, QStringLiteral("News"), QString(), {}, {}), 1);
    folder->Release();
    auto *previewer = new vrtest::ShowingPreviewer;
    previewer->AddRef();
    previewer->ShowFile((root + QStringLiteral("/a.txt")).toUtf8().constData(), nullptr);
    ASSERT_EQ(view->AddPage(-1, previewer), 2);
    previewer->Release();
    ASSERT_EQ(bar.tabCount(), 3);
    CWndBrowserFrame *list = view->listFrame();
    for (const int page : { 1, 2, 0, 1 }) {
        SCOPED_TRACE(page);
        view->SelectPage(page);
        ASSERT_EQ(view->currentPage(), page);
        // The list pane itself stays; inside it only the chosen page shows.
        EXPECT_TRUE(list->isVisible());
        for (int i = 0; i < view->GetPageCount(); ++i) {
            QWidget *window = view->pages()[std::size_t(i)]->pageWnd;
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->isVisible(), i == page) << i;
            EXPECT_EQ(window->parentWidget(), list) << i;
        }
        EXPECT_EQ(frameOf(1)->linksHost()->statusBar() != nullptr, page == 1);
    }
    view->AttachPageBar(nullptr);
}

// The item a pane offers (a new section's, a tab's) is, while a tree node's
// menu is up, that node, which the right click left unselected; otherwise
// the tree's selection.
TEST_F(FolderPanel, ATreeNodesMenuOffersThatNodeAsThePanesItem)
{
    mkdir(QStringLiteral("docs"));
    mkdir(QStringLiteral("music"));
    open();
    CCtrlBrowserTree *tree = view->sectionTree();
    ASSERT_TRUE(tree->Expand(tree->GetRootItem(), tve::EXPAND));
    quintptr music = 0;
    for (quintptr c = tree->GetChildItem(tree->GetRootItem()); c; c = tree->GetNextSiblingItem(c))
        if (pathOf(engine->GetItemPidl(tree->GetItemData(c))).endsWith(QStringLiteral("/music")))
            music = c;
    ASSERT_NE(music, 0u);
    ASSERT_EQ(treeSelection(), root);
    QString during;
    ui::setPopupTracker([&](const ui::Menu &, u32, int, int, QWidget *) -> u32 {
        during = paneItem();
        return 0;
    });
    view->ShowTreeItemMenu(music, 10, 10);
    ui::setPopupTracker({});
    EXPECT_EQ(during, root + QStringLiteral("/music"));
    EXPECT_EQ(treeSelection(), root);
    EXPECT_EQ(paneItem(), root);
}

// A folder selected in the list gets the engine's menu: Explore without
// Open, the view's own entries, and a Delete that Ctrl+Z undoes; a file
// keeps the folder view's own menu.
TEST_F(FolderPanel, TheListsMenuOfAFolderIsTheEnginesAndItsDeleteCanBeUndone)
{
    mkdir(QStringLiteral("docs"));
    write(QStringLiteral("a.txt"));
    installFileDrops(); // the selection's data objects and the clipboard verbs
    open();
    ASSERT_TRUE(waitUntil([&] { return names().size() == 2; }));
    QStringList texts;
    QString pick;
    ui::setPopupTracker([&](const ui::Menu &m, u32, int, int, QWidget *) -> u32 {
        texts.clear();
        u32 chosen = 0;
        for (int i = 0; i < m.count(); ++i) {
            const ui::Menu::Item *it = m.itemAt(i);
            QString t = it->text;
            t.remove(QLatin1Char('&'));
            if (!it->isSeparator())
                texts << t;
            if (!it->isSeparator() && t == pick)
                chosen = it->id;
        }
        return chosen;
    });
    select(QStringLiteral("a.txt"));
    EXPECT_FALSE(view->ShowListMenu(-1, -1)) << "a file: the folder view's own menu";
    select(QStringLiteral("docs"));
    ASSERT_TRUE(view->ShowListMenu(-1, -1));
    EXPECT_FALSE(texts.contains(QStringLiteral("Open"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Explore")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Refresh")));
    // Its node entries act on the node of the folder the list shows.
    CCtrlBrowserTree *tree = view->sectionTree();
    ASSERT_TRUE(tree->IsExpanded(tree->GetRootItem()));
    pick = QStringLiteral("Collapse Node");
    ASSERT_TRUE(view->ShowListMenu(-1, -1));
    EXPECT_FALSE(tree->IsExpanded(tree->GetRootItem()));
    pick = QStringLiteral("Delete");
    ASSERT_TRUE(view->ShowListMenu(-1, -1));
    ui::setPopupTracker({});
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/docs")));
    ASSERT_TRUE(waitUntil([&] { return names() == QStringList({ "a.txt" }); }));
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(folderView()->listWidget(), &undo);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/docs")).isDir());
}

// Explore in the list's menu opens the folder below the one shown, in the
// tree too: under My Documents, not by its path from the computer's root.
TEST_F(FolderPanel, ExploreFromTheListsMenuStaysBelowMyDocuments)
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(docs + QStringLiteral("/Letters")));
    installFileDrops(); // the selection's data objects
    open(nullptr, true);
    ASSERT_TRUE(waitUntil([&] { return view->shellView() && !folderView()->model()->isLoading(); }));
    select(QStringLiteral("Documents"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(folderView()->listWidget(), &enter);
    ASSERT_TRUE(waitUntil([&] { return shown() == docs && !folderView()->model()->isLoading(); }));
    CCtrlBrowserTree *tree = view->sectionTree();
    const quintptr docsNode = tree->GetCaret();
    select(QStringLiteral("Letters"));
    ui::setPopupTracker([&](const ui::Menu &m, u32, int, int, QWidget *) -> u32 {
        for (int i = 0; i < m.count(); ++i)
            if (QString(m.itemAt(i)->text).remove(QLatin1Char('&')) == QLatin1String("Explore"))
                return m.itemAt(i)->id;
        return 0;
    });
    ASSERT_TRUE(view->ShowListMenu(-1, -1));
    ui::setPopupTracker({});
    ASSERT_TRUE(loaded(docs + QStringLiteral("/Letters")));
    EXPECT_EQ(treeSelection(), docs + QStringLiteral("/Letters"));
    EXPECT_EQ(tree->GetParentItem(tree->GetCaret()), docsNode) << "the node below My Documents";
}

// A file's view is the program's own shell view, made by the factory the web
// tools register with the file's path; without one the file shows none.
TEST_F(EngineTest, AFilesViewComesFromTheWebShellViewFactory)
{
    makeEngine();
    write(QStringLiteral("notes.txt"), "some notes");
    const HTREEITEM item = itemOf(root + QStringLiteral("/notes.txt"));
    ASSERT_NE(item, 0u);
    ASSERT_EQ(engine->GetItemKind(item), KindFile);

    // A view that records what it was made for.
    struct Made final : public pf::shell::IShellView, public pf::RefCounted
    {
        Made()
            : RefCounted(0)
        {
        }
        pf::HResult QueryInterface(const pf::Guid &, void **out) override
        {
            *out = nullptr;
            return pf::E_NOINTERFACE;
        }
        pf::u32 AddRef() override { return addRef(); }
        pf::u32 Release() override { return release(); }
        pf::HResult GetWindow(QWidget **w) override
        {
            *w = &window;
            return pf::S_OK;
        }
        pf::HResult TranslateAccelerator(QKeyEvent *) override { return pf::S_FALSE; }
        pf::HResult UIActivate(pf::u32) override { return pf::S_OK; }
        pf::HResult Refresh() override { return pf::S_OK; }
        pf::HResult CreateViewWindow(pf::shell::IShellView *, const pf::shell::FolderSettings &,
            pf::shell::IShellBrowser *, const QRect &r, QWidget **w) override
        {
            rect = r;
            *w = &window;
            return pf::S_OK;
        }
        pf::HResult DestroyViewWindow() override { return pf::S_OK; }
        pf::HResult GetCurrentInfo(pf::shell::FolderSettings *) override { return pf::S_OK; }
        pf::HResult SaveViewState() override { return pf::E_NOTIMPL; }
        pf::HResult SelectItem(const pf::u8 *, pf::u32) override { return pf::E_NOTIMPL; }
        pf::HResult GetItemObject(pf::u32, const pf::Guid &, void **) override { return pf::E_NOTIMPL; }
        QWidget window;
        QRect rect;
    };
    vrtest::StubShellBrowser browser;
    pf::shell::IShellView *view = nullptr;
    QWidget *window = nullptr;
    const QRect rect(1, 2, 300, 200);
    EXPECT_EQ(
        engine->views().CreateShellView(&browser, &browser.window, item, rect, {}, nullptr, &view, &window),
        pf::E_NOTIMPL);
    EXPECT_EQ(view, nullptr);

    QStringList paths;
    Made *made = nullptr;
    CEngineViews::setWebShellViewFactory([&](const QString &path) {
        paths << path;
        made = new Made;
        return made;
    });
    ASSERT_EQ(
        engine->views().CreateShellView(&browser, &browser.window, item, rect, {}, nullptr, &view, &window),
        pf::S_OK);
    CEngineViews::setWebShellViewFactory({});
    EXPECT_EQ(paths, QStringList { root + QStringLiteral("/notes.txt") });
    ASSERT_EQ(view, static_cast<pf::shell::IShellView *>(made));
    EXPECT_EQ(window, &made->window);
    EXPECT_EQ(made->rect, rect);
    EXPECT_EQ(view->Release(), 0u) << "the caller holds the one reference";
}

// A hosted previewer's reports set its page tab's state: navigating and 0 %
// idle, 1-99 % in five steps of 20, 100 % or more and complete the finished
// state; other reports none.
TEST(FolderPanelPreviewers, ReportsGiveThePageTabStates)
{
    struct Case
    {
        int type, percent, state;
    };
    const Case cases[] = { { 1, 0, 9 }, { 2, 0, 7 }, { 3, 0, 9 }, { 3, 1, 1 }, { 3, 19, 1 }, { 3, 20, 2 },
        { 3, 59, 3 }, { 3, 60, 4 }, { 3, 99, 5 }, { 3, 100, 7 }, { 3, 250, 7 }, { 3, -1, 9 }, { 4, 0, -1 },
        { 7, 50, -1 } };
    for (const Case &c : cases)
        EXPECT_EQ(CFolderPanelPreviewers::pageStateOfReport(c.type, c.percent), c.state)
            << c.type << " " << c.percent;
}

// An archive among siblings opens itself, whether its row is activated (a
// double click) or its path is asked for, and stays open once the view it
// replaced has gone: it is no folder on disk, yet it is there.
struct ArchiveSiblingRow
{
    const char *name;
    const char *archive;
    std::vector<const char *> folders;
    bool byPath; // its path, or its row's activation
};

void PrintTo(const ArchiveSiblingRow &row, std::ostream *os)
{
    *os << row.name;
}

class ArchiveAmongSiblings : public FolderPanel, public testing::WithParamInterface<ArchiveSiblingRow>
{
};

TEST_P(ArchiveAmongSiblings, OpensTheArchive)
{
    const ArchiveSiblingRow &row = GetParam();
    // The real archive library: the stand-in's folders are not what a user opens.
    setArchiveLibrary(vrtest::binDir() + QStringLiteral("/libVrArchive.so"));
    for (const char *f : row.folders)
        mkdir(QString::fromUtf8(f) + QStringLiteral("/inner"));
    const QString archive = root + QLatin1Char('/') + QString::fromUtf8(row.archive);
    mkdir(QStringLiteral(".src/docs"));
    write(QStringLiteral(".src/docs/readme.txt"));
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/bin/sh"),
                  { QStringLiteral("-c"),
                      QStringLiteral("cd '%1/.src' && zip -qr ../x.tmp docs && mv ../x.tmp '%2'")
                          .arg(root, archive) }),
        0);
    open();
    ASSERT_TRUE(view->sectionTree()->Expand(view->sectionTree()->GetRootItem(), tve::EXPAND));
    const QString &target = archive;
    if (row.byPath) {
        const IdList list = engine->archives().PidlFromArchivePath(target);
        ASSERT_FALSE(list.isNull());
        EXPECT_EQ(view->BrowseObject(list.data(), sbsp::SAMEBROWSER), S_OK);
    } else {
        const IdList item = IdList::copyOf(listOf(archive).data()).last();
        EXPECT_EQ(view->BrowseObject(item.data(), sbsp::RELATIVE), S_OK);
    }
    // An archive's list is the archive library's own view.
    ASSERT_TRUE(waitUntil([&] { return shown() == target; })) << shown().toStdString();
    EXPECT_EQ(treeSelection(), target);
    // The view that went before does not move the list off the archive.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), target);
    EXPECT_EQ(view->GetLocationText(), target);
}

const ArchiveSiblingRow kArchiveSiblingRows[] = {
    { "ActivationBesideANonAsciiFolder", "archive test.zip", { "Ünïcödé Ordner" }, false },
    { "PathBesideANonAsciiFolder", "archive test.zip", { "Ünïcödé Ordner" }, true },
    { "ActivationBesideAFolderThatSortsAfter", "test.zip", { "w3" }, false },
    { "PathBesideAFolderThatSortsAfter", "test.zip", { "w3" }, true },
    { "ActivationAmongSeveral", "archive test.zip", { "archive", "Ünïcödé Ordner", "w3" }, false },
};
INSTANTIATE_TEST_SUITE_P(
    Rows, ArchiveAmongSiblings, testing::ValuesIn(kArchiveSiblingRows), vrtest::RowName());
