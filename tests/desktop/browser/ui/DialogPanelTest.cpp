// The folder picker of dialogs over a real engine and a temporary tree,
// offscreen: the choice ends once (Enter, Escape, a lost focus, Close), a
// modal dialog holds it, the last chosen folder stays readable, and the
// folder tree follows the engine's notices (a new folder under a closed
// node, the root going away, a refreshed open node). Also the trees of a
// panel's tree pane: the setting's bits choose them, and the object tree's
// menu.

#include "tests/desktop/browser/EngineFixture.h"

#include "desktop/browser/ShellItemTree.h"
#include "desktop/browser/ui/BrowserTreeWnd.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/DropDownFrame.h"
#include "desktop/browser/ui/PanelTrees.h"
#include "desktop/browser/ui/ZR_DialogPanel.h"
#include "desktop/browser/ui/ZR_PanelTreesView.h"
#include "desktop/browser/ui/ZR_TreeView.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/panels/IPanelOwner.h"
#include "platform/ui/menu/Menu.h"
#include "tests/desktop/content/LooseContent.h"
#include "tests/support/TestDesktopServices.h"

#include <QApplication>
#include <QKeyEvent>

#include <functional>

using namespace enginetest;

namespace {

// Nearly every answer is a neutral one: no cabinet, number 0, never the active panel. The
// exception is panelContent(), which hands out real services, so a panel given this owner has
// content to work with while nothing else reacts to it.
struct Owner : IPanelOwner
{
    CZRO_Cabinet *panelCabinet(const CGuid &, bool) const override { return nullptr; }
    int panelNumber(const CZR_Panel *) const override { return 0; }
    void panelActivated(CZR_Panel *, bool) override { }
    bool isActivePanel(const CZR_Panel *) const override { return false; }
    void panelStatus(CZR_Panel *, int, const QString &) override { }
    void panelCaptionsChanged(CZR_Panel *) override { }
    ContentServices &panelContent() const override { return looseContent.services; }
    // Mutable because panelContent() is const in the interface yet returns a reference through
    // which the services can be changed.
    mutable contenttest::LooseContent looseContent;
    int maxOpenViews() const override { return 0; }
    // The out pointer is nulled before the failure is returned, so a caller that looks at it
    // despite the error code finds null and not an indeterminate value.
    pf::HResult openPanelStream(CZR_Panel *, const QString &, pf::u32, pf::IStream **out) override
    {
        *out = nullptr;
        return pf::E_NOTIMPL;
    }
};

// A panel whose active view gives a mirroring tree.
struct SourcePanel : CZR_Panel
{
    // The view goes straight into m_activeView, without the steps a panel would take to create
    // one. A null view is allowed and stands for a panel that has nothing to mirror.
    explicit SourcePanel(CZR_PanelView *view)
        : CZR_Panel(nullptr)
    {
        m_activeView = view;
    }
    // The view is a local of the test and not this panel's to manage. This body runs before the
    // base destructor, which therefore finds no active view to deal with.
    ~SourcePanel() override { m_activeView = nullptr; }
};

// One object plays both parts: it is the source panel's active view, and CreateChildView() passes
// it to the new tree as its mirror parent. What is picked in the copy thus comes back here through
// MirrorSelect().
struct MirroredView : CZR_PanelView, ITreeMirrorParent
{
    MirroredView(CShellBrowserEngine *e, const IdList &root)
        : CZR_PanelView(nullptr)
        , engine(e)
        , folder(root)
    {
    }
    void MirrorSelect(HTREEITEM item) override { mirrored.push_back(item); }
    void MirrorGone(CZR_TreeView *) override { }
    // Every mirrored selection in order of arrival. A tree may report more than one while it is
    // being set up, so the drop-down test looks at the last entry and not at the count.
    std::vector<HTREEITEM> mirrored;
    CZR_PanelView *CreateChildView(CZR_Panel *owner, QWidget *parent) override
    {
        // The caller gets either a tree with folder and window, or null. A child that fails in
        // SetFolder() or Create() is detached and released here, so no half-made one gets out.
        auto *child = new CZR_TreeView(owner, engine, this, 0);
        if (!child->SetFolder(folder.data()) || !child->Create(parent, 1, true, true, false)) {
            child->Detach();
            child->Release();
            return nullptr;
        }
        return child;
    }
    // Borrowed from the fixture and handed on to each child tree, so the engine has to outlive
    // this view.
    CShellBrowserEngine *engine;
    IdList folder;
};

// Each test builds its panel with make() and shows it with open(). The panel's callback writes
// into results and contexts, which belong to the fixture and so outlive a panel held in a test's
// local variable.
class DialogPanel : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The folders are on disk before the engine is made and before anything lists the root, so
        // a, a/inner and b are ordinary existing folders to it and need no change notice.
        for (const char *d : { "a", "a/inner", "b" })
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
        makeEngine();
        host.resize(300, 400);
    }
    // Picker mode 0 is the tree used as a page, 1 the free-standing picker that ends when it loses
    // the focus. The address of results travels as the callback's context, which lets a test check
    // that the context comes back unchanged.
    std::unique_ptr<CZR_DialogPanel> make(int pickerMode, IPanelOwner *owner = nullptr)
    {
        auto panel = std::make_unique<CZR_DialogPanel>(
            [this](int result, void *context) {
                results.push_back(result);
                contexts.push_back(context);
            },
            &results, engine.get(), owner, 0, pickerMode);
        return panel;
    }
    // Returns void because the ASSERT macros need it. A failed assertion leaves only this helper,
    // and the calling test goes on.
    void open(CZR_DialogPanel *panel, const QString &select = QString())
    {
        const IdList start = listOf(root);
        // Without a folder to select the list stays empty and CreateView() gets null in its place,
        // which means no preselection, as opposed to a folder that could not be found.
        const IdList chosen = select.isEmpty() ? IdList() : listOf(select);
        ASSERT_EQ(panel->CreateView(&host, start.data(), chosen.isNull() ? nullptr : chosen.data()), 1);
        ASSERT_TRUE(panel->GetViewFrame());
        panel->GetViewFrame()->resize(300, 400);
        panel->GetViewFrame()->show();
        host.show();
        // Work posted while the windows were created and shown runs here, so a test starts from a
        // settled tree.
        QApplication::processEvents();
    }
    QString chosen(CZR_DialogPanel *panel) const { return pathOf(panel->GetChosenFolder()); }
    QWidget *treeWindow(CZR_DialogPanel *panel) const { return panel->folderView()->tree()->treeWindow(); }
    // sendEvent() delivers at once and straight to the widget, so the key arrives without the
    // window holding the focus, which an offscreen run could not promise. The event may live on
    // the stack for the same reason.
    void key(QWidget *w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    // A node's data is the engine's item, not a name, so each name is taken from that item's id
    // list. The order is the tree's own, which lets callers check sorting as well as content.
    QStringList childNames(CCtrlBrowserTree *tree, quintptr node) const
    {
        QStringList names;
        for (quintptr c = tree->GetChildItem(node); c; c = tree->GetNextSiblingItem(c))
            names << nameOf(engine->GetItemPidl(tree->GetItemData(c)));
        return names;
    }
    QWidget host;
    std::vector<int> results;
    std::vector<void *> contexts;
};

TEST_F(DialogPanel, CloseTwiceCallsBackOnceAndTheChoiceStaysReadable)
{
    auto panel = make(0);
    open(panel.get(), root + QStringLiteral("/b"));
    EXPECT_EQ(chosen(panel.get()), root + QStringLiteral("/b"));
    // The first Close() decides the result. The second, with another value, and the Shutdown()
    // after it must not reach the callback again, so results holds the single entry 1.
    panel->Close(1);
    panel->Close(0);
    panel->Shutdown();
    EXPECT_EQ(results, std::vector<int> { 1 });
    EXPECT_EQ(contexts.front(), &results);
    // The windows went with Close; the folder chosen last did not.
    EXPECT_FALSE(panel->GetViewFrame());
    EXPECT_EQ(chosen(panel.get()), root + QStringLiteral("/b"));
}

TEST_F(DialogPanel, CloseUnderAModalDialogWaits)
{
    // Declared before the panel, so it is destroyed after it; the panel keeps using its owner
    // until then.
    Owner owner;
    auto panel = make(1, &owner);
    bool modalOpen = true;
    // The check captures modalOpen by reference, so changing the variable below is enough to let
    // the next Close() through.
    panel->setModalFreeCheck([&] { return !modalOpen; });
    open(panel.get());
    // A held Close() has no effect at all: no callback, and the frame is still there. The choice
    // ends with the second call, and the single entry in results shows that the first did not
    // count as well.
    panel->Close(1);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(panel->GetViewFrame());
    modalOpen = false;
    panel->Close(1);
    EXPECT_EQ(results, std::vector<int> { 1 });
}

// Enter accepts with 1 and Escape gives 0 in either kind of picker tried here. A lost focus ends
// the free picker with 0 but leaves the page tree open, since a page may lose the focus without
// the user having chosen.
TEST_F(DialogPanel, KeysAndFocusEndTheChoice)
{
    struct Row
    {
        const char *name;
        int pickerMode;
        int key; // 0: the focus leaves instead
        // The whole list of callbacks expected. An empty one means the choice is still going on.
        std::vector<int> results;
    };
    const Row rows[] = {
        { "enter", 0, Qt::Key_Return, { 1 } },
        { "escape", 1, Qt::Key_Escape, { 0 } },
        { "free picker loses the focus", 1, 0, { 0 } },
        { "page tree loses the focus", 0, 0, {} },
    };
    for (const Row &row : rows) {
        // The rows share the fixture's vector, so the results of the row before have to go first.
        results.clear();
        auto panel = make(row.pickerMode);
        open(panel.get(), root + QStringLiteral("/a"));
        if (row.key) {
            key(treeWindow(panel.get()), row.key);
        } else {
            // The pane is activated first, so that the deactivation after it is a real loss of
            // focus and not a notice to a pane that never had it.
            panel->folderView()->OnPaneActivate(true, 0x9000);
            panel->folderView()->OnPaneActivate(false, 0x9000);
        }
        EXPECT_EQ(results, row.results) << row.name;
        // Comes after the check on purpose: the page tree of the last row is still open at this
        // point, and whatever ending it reports must not count as a result of the focus loss.
        panel->Shutdown();
    }
}

// The same mode and the same focus change as in the free picker row above, which gave 0. A picker
// made from a panel's view has already passed its selection on to that view, so leaving it counts
// as accepting and gives 1.
TEST_F(DialogPanel, AMirroringPickerReportsOneOnAFocusLoss)
{
    // The view stands before the source panel and the picker, so it is destroyed last, after both
    // users of its pointer are gone.
    MirroredView view(engine.get(), listOf(root));
    SourcePanel source(&view);
    auto panel = make(1);
    ASSERT_EQ(panel->CreateFromPanel(&host, &source), 1);
    ASSERT_TRUE(panel->GetViewFrame());
    panel->GetViewFrame()->show();
    panel->folderView()->OnPaneActivate(true, 0x9000);
    panel->folderView()->OnPaneActivate(false, 0x9000);
    EXPECT_EQ(results, std::vector<int> { 1 });
    // Without an active view there is nothing to mirror.
    SourcePanel empty(nullptr);
    auto other = make(1);
    EXPECT_EQ(other->CreateFromPanel(&host, &empty), 0);
}

TEST_F(DialogPanel, ADropDownCopyOfAPanelsTreeHandsItsPickToThatView)
{
    MirroredView view(engine.get(), listOf(root));
    SourcePanel source(&view);
    QWidget anchor;
    anchor.resize(300, 200);
    anchor.show();
    const HTREEITEM b = itemOf(root + QStringLiteral("/b"));
    ASSERT_TRUE(b);
    CDropDownPanelHost dropDown(engine.get(), 0);
    // One host serves both rounds, so this also covers showing a second drop-down after the first
    // has ended.
    for (const auto key : { Qt::Key_Return, Qt::Key_Escape }) {
        view.mirrored.clear();
        // ShowPanel() returns the outcome of the choice, so the key has to be sent while it is
        // still running. This callback is the place where the frame exists and the caller is still
        // waiting.
        dropDown.onShown = [&](CWnd_DropDownFrame *frame) {
            CCtrlBrowserTree *tree = nullptr;
            // The search covers all levels below the frame and keeps the first widget that is a
            // browser tree; the test need not know how the frame nests its windows.
            for (QWidget *w : frame->findChildren<QWidget *>())
                tree = tree ? tree : dynamic_cast<CCtrlBrowserTree *>(w);
            // A failure here leaves only the lambda, so no key would be sent.
            ASSERT_TRUE(tree);
            // The selection comes before the key: the key only ends the choice, and it is the
            // selection that is mirrored.
            tree->SelectItem(tree->FindItemByData(quintptr(b), 0));
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(frame->child(), &press);
        };
        const bool picked
            = dropDown.ShowPanel(&source, &anchor, QRect(anchor.mapToGlobal(QPoint()), anchor.size()));
        // Only Enter counts as a pick. The checks below hold for both keys, because the selection
        // was mirrored when it was made and Escape does not take it back.
        EXPECT_EQ(picked, key == Qt::Key_Return);
        ASSERT_FALSE(view.mirrored.empty());
        EXPECT_EQ(view.mirrored.back(), b) << "the view follows the copy's selection";
    }
    // A panel without a view gives no drop-down.
    SourcePanel empty(nullptr);
    EXPECT_FALSE(dropDown.ShowPanel(&empty, &anchor, QRect()));
}

// The notices are called on the view directly, with the arguments built here, so the result does
// not depend on when the system reports a change on disk.
TEST_F(DialogPanel, TreeFollowsTheNotices)
{
    auto panel = make(0);
    open(panel.get());
    CZR_TreeView *view = panel->folderView();
    CCtrlBrowserTree *tree = view->tree();
    const quintptr top = tree->GetRootItem();
    ASSERT_TRUE(tree->IsExpanded(top));
    const HTREEITEM a = itemOf(root + QStringLiteral("/a"), false, false);
    const HTREEITEM b = itemOf(root + QStringLiteral("/b"), false, false);
    ASSERT_TRUE(a && b);
    const quintptr nodeB = tree->FindItemByData(quintptr(b), 0);
    ASSERT_TRUE(nodeB);
    // The next step only means something if b was never opened; a node that was would take the new
    // child.
    ASSERT_FALSE(tree->IsExpandedOnce(nodeB));

    // A folder made in a node never opened only gives it its plus sign.
    QDir().mkpath(root + QStringLiteral("/b/new"));
    const AddedItem added { a, nullptr, 0 };
    view->ItemsAdded(b, 1, &added);
    EXPECT_FALSE(tree->GetChildItem(nodeB));
    EXPECT_FALSE(tree->IsExpandedOnce(nodeB));

    // A refreshed open node comes back open, with its children read again.
    QDir().mkpath(root + QStringLiteral("/c"));
    // Tree nodes and engine items are two kinds of handle. The notices speak of engine items, so
    // the node's data is fetched here.
    const HTREEITEM rootItem = tree->GetItemData(top);
    // As the engine leaves a folder it read again: children dropped, to be read on the next expansion.
    engine->tree()->DeleteChildren(rootItem);
    engine->refresh().ResetItemExpansion(rootItem, true);
    view->ItemRefilled(rootItem);
    // The refill closes the node at once and posts the expansion for later. That is why the node
    // is closed on this line and open after the events have run; without processEvents() the check
    // below would fail.
    EXPECT_FALSE(tree->IsExpanded(top));
    QApplication::processEvents();
    EXPECT_TRUE(tree->IsExpanded(top));
    EXPECT_TRUE(childNames(tree, top).contains(QStringLiteral("c")))
        << childNames(tree, top).join(u',').toStdString();

    // The picker's own folder going away loses the target.
    const IdList rootList = listOf(root);
    // The lists run parallel to the items, one id list for each. They are plain pointers into
    // rootList, which therefore stays in scope during the call.
    const pf::u8 *lists[] = { rootList.data() };
    const HTREEITEM items[] = { rootItem };
    // The parent is 0 because the removed item is the top of this tree. The tree is emptied and
    // counts as unfilled again, and the panel learns that its target is lost.
    view->ItemsRemoved(0, 1, items, lists);
    EXPECT_TRUE(panel->targetLost());
    EXPECT_FALSE(tree->GetRootItem());
    EXPECT_FALSE(view->treeFilled());
}

} // namespace

// ---- the trees of a panel's tree pane

namespace {

// Builds the smallest full chain, a cabinet "Work" with one drawer and one section in it, so that
// each level of the object tree has exactly one node to look for.
class PanelTrees : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        makeEngine();
        cabinet = new CZRO_Cabinet;
        cabinet->SetName(QStringLiteral("Work"), true);
        cabinets.AddChild(cabinet, INSERT_LAST);
        // Passing the parent to the constructor is enough to put a drawer in its cabinet or a
        // section in its drawer. The cabinet above is made without a parent and needs AddChild().
        drawer = new CZRO_Drawer(cabinet);
        drawer->SetName(QStringLiteral("Drawer"), true);
        auto *section = new CZRO_Section(drawer);
        section->SetName(QStringLiteral("Section"), true);
    }
    // Reads which trees exist from the host's direct child windows, whose object names are the
    // trees' ids. Unnamed children are skipped, and sorting makes the result independent of the
    // order of creation.
    QStringList treeIds() const
    {
        QStringList ids;
        for (auto *w : host.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->objectName().isEmpty())
                ids << w->objectName();
        ids.sort();
        return ids;
    }
    CZRO_CabinetManager cabinets { vrtest::unpromptedServices() };
    CZRO_Cabinet *cabinet = nullptr;
    CZRO_Drawer *drawer = nullptr;
    QWidget host;
};

TEST_F(PanelTrees, TheSettingChoosesTheTreesAndZeroRemovesAll)
{
    CPanelTrees trees(engine.get(), &host, &cabinets);
    trees.UpdateTrees(CPanelTrees::DesktopTree | CPanelTrees::ObjectTree);
    EXPECT_EQ(trees.GetTreeBits(), pf::u32(CPanelTrees::DesktopTree | CPanelTrees::ObjectTree));
    EXPECT_EQ(treeIds(), (QStringList { "1004", "1005" }));
    // The desktop tree has its root, the object tree the cabinets.
    EXPECT_TRUE(trees.tree(CPanelTrees::DesktopTree)->GetRootItem());
    CCtrlBrowserTree *objects = trees.tree(CPanelTrees::ObjectTree);
    ASSERT_TRUE(objects->GetRootItem());
    EXPECT_EQ(objects->GetItemText(objects->GetRootItem()), QStringLiteral("Work"));
    // The bits describe the complete set wanted, not an addition. Desktop is missing from them, so
    // 1004 goes; Favorites and History come as 1002 and 1003, and the object tree 1005 stays.
    trees.UpdateTrees(CPanelTrees::FavoritesTree | CPanelTrees::HistoryTree | CPanelTrees::ObjectTree);
    EXPECT_EQ(treeIds(), (QStringList { "1002", "1003", "1005" }));
    // History has no folder here: its tree stays empty.
    EXPECT_FALSE(trees.tree(CPanelTrees::HistoryTree)->GetRootItem());
    trees.UpdateTrees(0);
    EXPECT_EQ(trees.GetTreeBits(), 0u);
    EXPECT_TRUE(treeIds().isEmpty());
}

TEST_F(PanelTrees, ObjectTreeMenuOffersCollapseOnlyOnAnExpandedNode)
{
    // Gives the command ids in menu order, or the single entry -1 if the object gets no menu, so
    // that a refusal cannot be mistaken for an empty menu.
    auto ids = [](const CZRO_BaseObject *object, bool expanded) {
        pf::ui::Menu menu;
        QList<int> out;
        if (!CPanelTrees::ObjectTreeMenu(object, expanded, &menu))
            return QList<int> { -1 };
        for (int i = 0; i < menu.count(); ++i)
            out << int(menu.itemAt(i)->id);
        return out;
    };
    // The drawer's last entry depends on its state: 51328 (Collapse) when open, 51327 (Expand)
    // when closed. A section ends in 51326 instead, and the manager at the root lacks 51323.
    EXPECT_EQ(ids(drawer, true), (QList<int> { 51087, 51323, 51328 }));
    EXPECT_EQ(ids(drawer, false), (QList<int> { 51087, 51323, 51327 }));
    EXPECT_EQ(ids(drawer->sectionAt(0), false), (QList<int> { 51087, 51323, 51326 }));
    EXPECT_EQ(ids(&cabinets, true), (QList<int> { 51087, 51328 })) << "the root is customized too";
    // The kind grows with the depth: cabinet 1, drawer 2, section 3. Null gives -1, which is none
    // of them.
    EXPECT_EQ(CPanelTrees::GetObjectTreeKind(drawer), 2);
    EXPECT_EQ(CPanelTrees::GetObjectTreeKind(cabinet), 1);
    EXPECT_EQ(CPanelTrees::GetObjectTreeKind(drawer->sectionAt(0)), 3);
    EXPECT_EQ(CPanelTrees::GetObjectTreeKind(nullptr), -1);
}

// The object tree's menu on a node: the offered items follow the node's
// state, expand and collapse act on the tree, and without a panel the
// panel's commands do nothing (the tree stays as it was).
TEST_F(PanelTrees, TheObjectTreesMenuActsOnItsNode)
{
    CPanelTrees trees(engine.get(), &host, &cabinets);
    trees.UpdateTrees(CPanelTrees::ObjectTree);
    CCtrlBrowserTree *tree = trees.tree(CPanelTrees::ObjectTree);
    ASSERT_TRUE(tree);
    const quintptr node = tree->FindItemByData(quintptr(drawer), 0);
    ASSERT_TRUE(node);
    EXPECT_EQ(trees.objectOf(node), drawer);
    // Node 0 means no node and gives null, so callers can pass the result of a failed search.
    EXPECT_EQ(trees.objectOf(0), nullptr);
    QList<int> offered;
    pf::u32 answer = 0;
    // Takes the place of the real popup, which would wait for a user. It notes the ids offered and
    // returns answer as the chosen command, with 0 for a dismissed menu.
    pf::ui::setPopupTracker([&](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) -> pf::u32 {
        offered.clear();
        for (int i = 0; i < menu.count(); ++i)
            offered << int(menu.itemAt(i)->id);
        return answer;
    });
    struct Case
    {
        pf::u32 choice;
        QList<int> offered;
        bool expandedAfter;
    };
    // The rows run in order on one node and build on each other: the first opens it, so the next
    // three are offered 51328; the fourth closes it, so the last is offered 51327 again.
    // Reordering them changes what is expected.
    const Case cases[] = {
        { 51327, { 51087, 51323, 51327 }, true }, // Expand on a closed node
        { 51087, { 51087, 51323, 51328 }, true }, // Customize: no panel, nothing
        { 51323, { 51087, 51323, 51328 }, true }, // Switch To: no panel, nothing
        { 51328, { 51087, 51323, 51328 }, false }, // Collapse on an open node
        { 0, { 51087, 51323, 51327 }, false }, // Dismissed
    };
    for (const Case &c : cases) {
        answer = c.choice;
        trees.ShowObjectTreeMenu(node, 10, 10, nullptr);
        EXPECT_EQ(offered, c.offered) << c.choice;
        EXPECT_EQ(tree->IsExpanded(node), c.expandedAfter) << c.choice;
    }
    // A node that is not the tree's shows no menu.
    offered = { -1 };
    // The marker -1 set above would be cleared by the tracker, so finding it unchanged proves that
    // no menu was shown for a handle the tree does not know.
    trees.ShowObjectTreeMenu(node + 1000, 10, 10, nullptr);
    EXPECT_EQ(offered, (QList<int> { -1 }));
    // The tracker is global and refers to locals of this test, so it has to be taken out before
    // they go out of scope.
    pf::ui::setPopupTracker(nullptr);
}

// The object tree follows the desktop's change notices (with the arguments
// the cabinets and drawers send): names, insertions, moves and removals,
// an expanded and selected node staying so.
TEST_F(PanelTrees, TheObjectTreeFollowsTheDesktopsChanges)
{
    CPanelTrees trees(engine.get(), &host, &cabinets);
    trees.UpdateTrees(CPanelTrees::ObjectTree);
    CCtrlBrowserTree *tree = trees.tree(CPanelTrees::ObjectTree);
    ASSERT_TRUE(tree);
    // Writes a row of siblings as text with the children in brackets, such as
    // "Work(Drawer(Section))", so one comparison covers names, order and nesting. It is a
    // std::function because the lambda has to call itself.
    std::function<QString(quintptr)> shape = [&](quintptr first) {
        QStringList names;
        for (quintptr n = first; n; n = tree->GetNextSiblingItem(n)) {
            const quintptr child = tree->GetChildItem(n);
            names << tree->GetItemText(n) + (child ? QStringLiteral("(%1)").arg(shape(child)) : QString());
        }
        return names.join(QLatin1Char(','));
    };
    const auto all = [&] { return shape(tree->GetRootItem()); };
    ASSERT_EQ(all(), QStringLiteral("Work(Drawer(Section))"));
    CZRO_Section *section = drawer->sectionAt(0);
    // The constructor already puts the drawer in the cabinet, but the tree hears of it only
    // through the notice in the first step. The starting shape is checked before this line for
    // that reason.
    auto *second = new CZRO_Drawer(cabinet);
    second->SetName(QStringLiteral("D2"), true);
    CZRO_Section *s2 = nullptr;
    auto *home = new CZRO_Cabinet;
    home->SetName(QStringLiteral("Home"), true);
    struct Step
    {
        const char *name;
        std::function<void()> change;
        QString shape;
    };
    // Each step starts from the shape the one before left, so the order is fixed. The lambdas
    // capture by reference, which lets the removal step reach the s2 made in an earlier one.
    const Step steps[] = {
        { "drawer inserted", [&] { trees.OnObjectTreeChange(cabinet, 7, second, qintptr(drawer), 0); },
            QStringLiteral("Work(Drawer(Section),D2)") },
        { "section inserted",
            [&] {
                // Made only now: had it existed when D2 was inserted, the first step would have
                // shown D2 with a child.
                s2 = new CZRO_Section(second);
                s2->SetName(QStringLiteral("S2"), true);
                trees.OnObjectTreeChange(cabinet, 12, second, qintptr(s2), qintptr(INSERT_LAST));
            },
            QStringLiteral("Work(Drawer(Section),D2(S2))") },
        { "section renamed",
            [&] {
                section->SetName(QStringLiteral("Renamed"), true);
                trees.OnObjectTreeChange(cabinet, 13, drawer, qintptr(section), 0);
            },
            QStringLiteral("Work(Drawer(Renamed),D2(S2))") },
        { "drawer moved first",
            [&] {
                // The qualified call runs the base class's MoveChild() even if the cabinet
                // overrides it. Position -1 puts the drawer before the first child, as the
                // expected shape shows.
                cabinet->CZRO_BaseObject::MoveChild(second, -1);
                trees.OnObjectTreeChange(cabinet, 11, second, 0, 0);
            },
            QStringLiteral("Work(D2(S2),Drawer(Renamed))") },
        { "section removed",
            [&] {
                // RemoveChild() with false leaves the object alive. The notice still passes its
                // pointer, so deleting it has to come last.
                second->RemoveChild(s2, false);
                trees.OnObjectTreeChange(cabinet, 16, second, qintptr(s2), 0);
                CZRO_BaseObject::deleteOwned(s2);
            },
            QStringLiteral("Work(D2,Drawer(Renamed))") },
        { "cabinet inserted",
            [&] {
                cabinets.AddChild(home, INSERT_LAST);
                trees.OnObjectTreeChange(home, 2, home, qintptr(INSERT_LAST), 0);
            },
            QStringLiteral("Work(D2,Drawer(Renamed)),Home") },
        { "cabinet removed",
            [&] {
                // For cabinets and drawers the notice goes out while the object is still in its
                // parent; for the section above it comes after the removal. In both orders the
                // object is deleted only after the notice.
                trees.OnObjectTreeChange(home, 3, home, 0, 0);
                cabinets.RemoveChild(home, false);
                CZRO_BaseObject::deleteOwned(home);
            },
            QStringLiteral("Work(D2,Drawer(Renamed))") },
        { "drawer removed",
            [&] {
                trees.OnObjectTreeChange(cabinet, 9, second, 0, 0);
                cabinet->RemoveChild(second, false);
                CZRO_BaseObject::deleteOwned(second);
            },
            QStringLiteral("Work(Drawer(Renamed))") },
    };
    for (const Step &step : steps) {
        step.change();
        // Compares the whole tree and not just the changed node, so a step that disturbs a
        // neighbour fails too.
        EXPECT_EQ(all(), step.shape) << step.name;
    }
    // A renamed drawer that was expanded and selected stays so.
    const quintptr node = tree->FindItemByData(quintptr(drawer), 0);
    ASSERT_TRUE(node);
    tree->Expand(node, tve::EXPAND);
    tree->SelectItem(node);
    drawer->SetName(QStringLiteral("Kept"), true);
    trees.OnObjectTreeChange(cabinet, 8, drawer, 0, 0);
    // The node is looked up again by its drawer, since the change may have replaced it and the old
    // handle need not be valid. Expansion and selection are then checked on the node found.
    const quintptr again = tree->FindItemByData(quintptr(drawer), 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(tree->GetItemText(again), QStringLiteral("Kept"));
    EXPECT_TRUE(tree->IsExpanded(again));
    EXPECT_EQ(tree->GetCaret(), again);
}

} // namespace

// ---- the view that keeps the panel's folder trees in step

namespace {

// Two trees show the same root, so every notice to the view has to be carried out twice. The
// callbacks fill going and shown, which record what the view tells its panel.
class PanelTreesViewTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const char *d : { "a", "a/inner", "b", "c" })
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
        makeEngine();
        const IdList top = listOf(root);
        for (auto &t : trees) {
            t = new CCtrlBrowserTree(nullptr, engine.get(), browsertree::Desktop, 0, &host);
            ASSERT_TRUE(engine->views().AddBrowserRoot(t, top.data()));
            // Opening the root gives each tree nodes for a, b and c. Deeper levels stay unread
            // until a test opens them.
            t->Expand(t->GetRootItem(), tve::EXPAND);
        }
        host.resize(300, 400);
        host.show();
        view = std::make_unique<CZR_PanelTreesView>(nullptr, engine.get());
        // The empty slots are deliberate: the view has to pack the two given trees to positions 0
        // and 1.
        view->SetTrees(nullptr, trees[0], nullptr, trees[1]);
        view->setNodeGoing([this](CCtrlBrowserTree *tree, quintptr node) {
            going.push_back({ tree, node });
        });
        view->setItemShown([this](HTREEITEM item) { shown.push_back(item); });
    }
    void TearDown() override
    {
        // The view was given a plain pointer to the engine, so it goes before the base class takes
        // its own things down.
        view.reset();
        EngineTest::TearDown();
    }
    HTREEITEM item(const QString &rel) { return itemOf(root + QLatin1Char('/') + rel, false, false); }
    // Both trees share the engine's item for a folder, but each has its own node for it. A handle
    // from one tree means nothing in the other, so the tests look nodes up for each tree.
    quintptr nodeOf(CCtrlBrowserTree *tree, const QString &rel)
    {
        return tree->FindItemByData(quintptr(item(rel)), 0);
    }
    QStringList childNames(CCtrlBrowserTree *tree, quintptr node) const
    {
        QStringList names;
        for (quintptr c = tree->GetChildItem(node); c; c = tree->GetNextSiblingItem(c))
            names << nameOf(engine->GetItemPidl(tree->GetItemData(c)));
        return names;
    }
    QWidget host;
    CCtrlBrowserTree *trees[2] {};
    std::unique_ptr<CZR_PanelTreesView> view;
    std::vector<std::pair<CCtrlBrowserTree *, quintptr>> going;
    std::vector<HTREEITEM> shown;
};

TEST_F(PanelTreesViewTest, SetTreesKeepsTheGivenTreesInOrder)
{
    EXPECT_EQ(view->treeCount(), 2);
    EXPECT_EQ(view->treeAt(0), trees[0]);
    EXPECT_EQ(view->treeAt(1), trees[1]);
    EXPECT_EQ(view->treeAt(2), nullptr);
    EXPECT_TRUE(view->CanRefreshView(0));
    // A second call replaces the earlier set: one tree remains, and it moves from position 1 to 0.
    view->SetTrees(trees[1], nullptr, nullptr, nullptr);
    EXPECT_EQ(view->treeCount(), 1);
    EXPECT_EQ(view->treeAt(0), trees[1]);
    // A tree the panel destroyed is skipped.
    view->SetTrees(trees[0], trees[1], nullptr, nullptr);
    delete trees[1];
    trees[1] = nullptr;
    // The notice has to pass over the deleted tree without touching it, and its position then
    // reads as null.
    view->ItemChanged(item(QStringLiteral("a")));
    EXPECT_EQ(view->treeAt(1), nullptr);
}

TEST_F(PanelTreesViewTest, EveryTreeFollowsTheNotices)
{
    const HTREEITEM a = item(QStringLiteral("a"));
    const HTREEITEM b = item(QStringLiteral("b"));
    ASSERT_TRUE(a && b);
    // Sets up the two cases used below in each tree: b never opened, a open with its children
    // read.
    for (CCtrlBrowserTree *t : trees) {
        ASSERT_TRUE(nodeOf(t, QStringLiteral("b")));
        ASSERT_FALSE(t->IsExpandedOnce(nodeOf(t, QStringLiteral("b"))));
        t->Expand(nodeOf(t, QStringLiteral("a")), tve::EXPAND);
    }

    // A folder made in a node never opened only gives it its plus sign.
    QDir().mkpath(root + QStringLiteral("/b/new"));
    const HTREEITEM bNew = itemOf(root + QStringLiteral("/b/new"), false, true);
    AddedItem added { bNew, nullptr, 0 };
    view->ItemsAdded(b, 1, &added);
    for (CCtrlBrowserTree *t : trees) {
        EXPECT_FALSE(t->GetChildItem(nodeOf(t, QStringLiteral("b"))));
        EXPECT_FALSE(t->IsExpandedOnce(nodeOf(t, QStringLiteral("b"))));
    }

    // In an open node the new folder takes its sorted place, once.
    QDir().mkpath(root + QStringLiteral("/a/alpha"));
    const HTREEITEM alpha = itemOf(root + QStringLiteral("/a/alpha"), false, true);
    ASSERT_TRUE(alpha);
    added = { alpha, nullptr, 0 };
    view->ItemsAdded(a, 1, &added);
    // The same notice a second time, as can happen when a change is reported twice. The folder
    // must not appear twice, and alpha stands before inner although it was added later.
    view->ItemsAdded(a, 1, &added);
    for (CCtrlBrowserTree *t : trees)
        EXPECT_EQ(childNames(t, nodeOf(t, QStringLiteral("a"))), (QStringList { "alpha", "inner" }));

    // A removed folder goes from every tree; the views showing it hear first.
    const quintptr alphaIn0 = nodeOf(trees[0], QStringLiteral("a/alpha"));
    const IdList alphaList = listOf(root + QStringLiteral("/a/alpha"));
    const pf::u8 *lists[] = { alphaList.data() };
    QDir().rmdir(root + QStringLiteral("/a/alpha"));
    view->ItemsRemoved(a, 1, &alpha, lists);
    for (CCtrlBrowserTree *t : trees)
        EXPECT_EQ(childNames(t, nodeOf(t, QStringLiteral("a"))), (QStringList { "inner" }));
    // One report for each tree, and none from the steps before, since the vector is never cleared.
    ASSERT_EQ(going.size(), 2u);
    EXPECT_EQ(going[0].first, trees[0]);
    EXPECT_EQ(going[0].second, alphaIn0);

    // A folder read again comes back open, with its children read again.
    QDir().mkpath(root + QStringLiteral("/a/beta"));
    engine->tree()->DeleteChildren(a);
    engine->refresh().ResetItemExpansion(a, true);
    view->ItemRefilled(a);
    // Still closed here, as the expansion is posted. Once the events have run, both trees show
    // beta, which was never announced by ItemsAdded() and so comes from the new reading.
    EXPECT_FALSE(trees[0]->IsExpanded(nodeOf(trees[0], QStringLiteral("a"))));
    QApplication::processEvents();
    for (CCtrlBrowserTree *t : trees) {
        EXPECT_TRUE(t->IsExpanded(nodeOf(t, QStringLiteral("a"))));
        EXPECT_EQ(childNames(t, nodeOf(t, QStringLiteral("a"))), (QStringList { "beta", "inner" }));
    }

    // A folder gone closes its node, forgets its children, and the selection
    // inside it moves to the next folder that still exists.
    trees[0]->SelectItem(nodeOf(trees[0], QStringLiteral("a/inner")));
    view->ItemReset(a);
    for (CCtrlBrowserTree *t : trees) {
        const quintptr nodeA = nodeOf(t, QStringLiteral("a"));
        EXPECT_FALSE(t->IsExpanded(nodeA));
        EXPECT_FALSE(t->GetChildItem(nodeA));
    }
    // The selection was on a/inner. Its parent a is the folder that went, so the caret does not
    // stop there but goes on to b, the next sibling.
    EXPECT_EQ(trees[0]->GetCaret(), nodeOf(trees[0], QStringLiteral("b")));
    // ... but not the tree's own root.
    const HTREEITEM top = trees[0]->GetItemData(trees[0]->GetRootItem());
    // A reset of the root has nowhere to move the selection and would leave the tree without
    // content, so the root node stays open.
    view->ItemReset(top);
    EXPECT_TRUE(trees[0]->IsExpanded(trees[0]->GetRootItem()));

    // A rename lets the panel refresh the views that show the item.
    view->ItemRenamed(b, nullptr, nullptr);
    // Nothing was cleared before this check, so it also shows that none of the earlier notices in
    // this test called the item callback.
    EXPECT_EQ(shown, (std::vector<HTREEITEM> { b }));
}

} // namespace
