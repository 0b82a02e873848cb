// The folder panel view over a temporary tree, offscreen: the list follows
// the tree, Enter on a folder of the list opens it in both panes (also one
// made outside the program), Backspace goes up, the view mode cycles, and a
// folder deleted while shown moves the view off it.

#include "tests/desktop/browser/EngineFixture.h"
#include "tests/support/ByteStream.h"

#include "desktop/browser/BrowserStatusBar.h"
#include "desktop/browser/CtrlBrowserTree.h"
#include "desktop/browser/FolderPanelView.h"
#include "desktop/browser/WndBrowserFrame.h"
#include "desktop/browser/WndPageCtrl.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/panels/PanelOwner.h"
#include "desktop/panels/ZR_Panel.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>

#include <map>

using namespace enginetest;
using namespace pf;
using namespace pf::shell;

namespace {

template <class Pred> bool waitUntil(Pred pred, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// A panel owner that keeps the panel's streams in memory and notes each
// open as "r key" or "w key".
class StreamOwner final : public IPanelOwner
{
public:
    CZRO_Cabinet *panelCabinet(const CGuid &, bool) const override { return nullptr; }
    int panelNumber(const CZR_Panel *) const override { return 1; }
    void panelActivated(CZR_Panel *, bool) override { }
    bool isActivePanel(const CZR_Panel *) const override { return true; }
    void panelStatus(CZR_Panel *, int, const QString &) override { }
    void panelCaptionsChanged(CZR_Panel *) override { }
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
    std::map<QString, QByteArray> streams;
    QStringList opens;
};

class FolderPanel : public EngineTest
{
protected:
    void open(CZR_Panel *panel = nullptr)
    {
        makeEngine();
        InstallFolderPanelViews();
        section = std::make_unique<CZRO_Section>();
        section->SetName(QStringLiteral("Tree"), true);
        const IdList list = listOf(root);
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
        ASSERT_TRUE(waitUntil([&] { return shown() == root && !folderView()->model()->isLoading(); }));
    }
    void TearDown() override
    {
        if (view) {
            view->Close();
            view->Release();
        }
        section.reset();
        EngineTest::TearDown();
    }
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

    std::unique_ptr<CZRO_Section> section;
    CFolderPanelView *view = nullptr;
    QWidget host;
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

    // Backspace in the list goes up.
    key(folderView()->listWidget(), Qt::Key_Backspace);
    ASSERT_TRUE(loaded(root));
    EXPECT_EQ(treeSelection(), root);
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
}

} // namespace

// Each folder keeps its own view state in the panel's streams, by its path:
// leaving a folder saves its sort, coming back reads it again.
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
    EXPECT_EQ(folderView()->model()->sortColumn(), int(FolderModel::NameColumn));

    const IdList top = listOf(root);
    ASSERT_EQ(view->BrowseObject(top.data(), sbsp::SAMEBROWSER), S_OK);
    ASSERT_TRUE(loaded(root));
    EXPECT_EQ(folderView()->model()->sortColumn(), int(FolderModel::SizeColumn));
    EXPECT_EQ(folderView()->model()->sortOrder(), Qt::DescendingOrder);
    view->Close();
    view->Release();
    view = nullptr;
}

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
