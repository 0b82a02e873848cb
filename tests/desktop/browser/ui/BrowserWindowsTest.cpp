// The file browser's windows: the tree window over the node model, the
// list hook over a folder view, and the default action of list items.
#include "tests/desktop/browser/EngineFixture.h"
#include "tests/support/RecordingPrompts.h"

#include "desktop/browser/IBrowserMenuView.h"
#include "desktop/browser/ui/BrowserTreeWnd.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/DesktopVerbs.h"
#include "desktop/browser/ui/ShellListHook.h"
#include "desktop/browser/ui/Wnd_PageCtrl.h"
#include "desktop/content/ZR_Link.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/gui/Execute.h"
#include "platform/shell/ui/PropertiesDialog.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "tests/support/StubShellBrowser.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <cstring>
#include <functional>

using namespace pf;
using namespace pf::shell;
using namespace enginetest;

namespace {

using vrtest::waitUntil;

// Two nodes differ in how they get their text: the first is built with an empty string and `true`,
// the second with a fixed label. The owner's callback must serve the first and leave the second
// alone, so `asked` ends as the single entry "7" even though three nodes are inserted.
TEST(BrowserTreeWnd, ShowsTheNodesAndAsksForCallbackTexts)
{
    CBrowserTreeWnd wnd;
    QStringList asked;
    CBrowserTreeWnd::Owner owner;
    // The callback writes the text through its out pointer and leaves the two int pointers
    // untouched. For the node with data 7 it yields "item 7", the text expected in row 0.
    owner.displayInfo = [&](const BrowserTreeItem &item, QString *text, int *, int *) {
        asked << QString::number(item.data);
        *text = QStringLiteral("item %1").arg(item.data);
    };
    wnd.setOwner(owner);
    CBrowserTreeNode root;
    root.expanded = 1;
    auto *a = new CBrowserTreeNode(QString(), true);
    a->item.data = 7;
    root.AddChild(a);
    auto *b = new CBrowserTreeNode(QStringLiteral("plain"));
    root.AddChild(b);
    auto *a1 = new CBrowserTreeNode(QStringLiteral("inner"));
    a->AddChild(a1);
    // Set on the node before the insertion, so the row's expanded state in the window has to come
    // from the node model and not from a later call on the widget.
    a->expanded = 1;
    root.InsertIntoWindow(&wnd);
    ASSERT_EQ(wnd.topLevelItemCount(), 2);
    EXPECT_EQ(wnd.topLevelItem(0)->text(0), QStringLiteral("item 7"));
    EXPECT_EQ(wnd.topLevelItem(1)->text(0), QStringLiteral("plain"));
    EXPECT_EQ(wnd.topLevelItem(0)->child(0)->text(0), QStringLiteral("inner"));
    EXPECT_TRUE(wnd.topLevelItem(0)->isExpanded());
    EXPECT_EQ(asked, QStringList({ "7" }));
    // Takes the rows out while both the window and the nodes are still alive; `root` is declared
    // after `wnd` and so is destroyed before it.
    root.RemoveFromWindow(&wnd);
    EXPECT_EQ(wnd.topLevelItemCount(), 0);
}

// A dragged node's picture is its icon and label, not its whole row (which
// reaches across the pane and would cover whatever lies beside it).
TEST(BrowserTreeWnd, ADraggedNodesPictureIsItsIconAndLabel)
{
    CBrowserTreeWnd wnd;
    // The pane is made much wider than either label, so a picture of the whole row could not pass
    // the width checks below.
    wnd.resize(600, 200);
    CBrowserTreeNode root;
    root.expanded = 1;
    for (const char *name : { "sub", "a longer folder name" })
        root.AddChild(new CBrowserTreeNode(QString::fromLatin1(name)));
    root.InsertIntoWindow(&wnd);
    wnd.show();
    // Lets the shown window lay itself out before row rectangles are read from it.
    QApplication::processEvents();
    const QFontMetrics fm(wnd.font());
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem *item = wnd.topLevelItem(i);
        const QRect row = wnd.visualItemRect(item);
        const QPixmap picture = wnd.CreateDragImage(CBrowserTreeWnd::handleOf(item));
        EXPECT_EQ(picture.height(), row.height()) << i;
        EXPECT_GE(picture.width(), fm.horizontalAdvance(item->text(0))) << i;
        // The picture may exceed the text by less than 60 pixels, which leaves room for the icon
        // and margins. The next check bounds it by the row as well: with a row of 580 pixels the
        // picture has to stay under 290.
        EXPECT_LT(picture.width(), fm.horizontalAdvance(item->text(0)) + 60) << i;
        EXPECT_LT(picture.width(), row.width() / 2) << i;
    }
    root.RemoveFromWindow(&wnd);
}

// A browser for the views under test: counts what reaches it.
class Browser final : public vrtest::StubShellBrowser
{
public:
    Browser()
        : StubShellBrowser(QSize(400, 300))
    {
    }
    int browsed = 0;
    // Reports success without going anywhere, so the counter is the one trace of a view trying to
    // open an item by itself.
    HResult BrowseObject(const u8 *, u32) override
    {
        ++browsed;
        return S_OK;
    }
};

// The view of a folder bound with `verbs` (none: its menus' verbs fail).
ComPtr<FolderView> openView(const QString &path, Browser *browser, IVerbHandler *verbs = nullptr)
{
    installFolderViews();
    const IdList abs = listFromPath(QFile::encodeName(path));
    auto desk = ComPtr<IShellFolder>::adopt(verbs ? desktopFolder(*verbs) : desktopFolder());
    // The out parameter receives a reference that the caller owns, by the COM convention. `adopt`
    // takes that reference over without adding another, here and for the view below.
    IShellFolder *rawFolder = nullptr;
    desk->BindToObject(abs.data(), IID_IShellFolder, reinterpret_cast<void **>(&rawFolder));
    auto folder = ComPtr<IShellFolder>::adopt(rawFolder);
    IShellView *raw = nullptr;
    folder->CreateViewObject(nullptr, IID_IShellView, reinterpret_cast<void **>(&raw));
    // CreateViewObject hands out the interface pointer; the downcast relies on this folder's view
    // being a FolderView, which gives the tests access to `model()`, `onActivated()` and
    // `editLabel()`.
    auto view = ComPtr<FolderView>::adopt(static_cast<FolderView *>(raw));
    QWidget *w = nullptr;
    FolderSettings fs;
    // Mode 4 is the one the "ViewDetails" verb leads to in ViewVerbsByName, so the views under
    // test start with details.
    fs.viewMode = 4;
    view->CreateViewWindow(nullptr, fs, browser, QRect(0, 0, 400, 300), &w);
    browser->window.show();
    // The rows arrive asynchronously. Callers use `row(0)`, `row(1)` or `rowOfName` straight after
    // this function, so it does not return before the model has stopped loading or the wait has
    // ended.
    waitUntil([&] { return !view->model()->isLoading(); });
    return view;
}

// Writes the hook's calls to one log as short strings, so a test can check their order as well as
// their presence. List changes are counted apart from the log, because their number is not fixed
// and would make exact comparisons of the log fail.
struct HookOwner : IShellListHookOwner
{
    void SetBusy(int pane, bool busy) override
    {
        // The pane number is written in hexadecimal and the flag as 0 or 1: pane 0xa000 becoming
        // busy reads "busy a000 1".
        log << QStringLiteral("busy %1 %2").arg(pane, 0, 16).arg(busy);
    }
    bool InvokeDefaultOnSelection() override
    {
        log << QStringLiteral("default");
        // True tells the hook that the panel has opened the item, false leaves the opening to the
        // view. Both answers are logged the same way.
        return handleDefault;
    }
    bool BeginListDrag(int item, const QPoint &) override
    {
        log << QStringLiteral("drag %1").arg(item);
        return true;
    }
    bool ShowListMenu(int, int) override { return false; }
    void SetIncludeAll(bool flag) override { log << QStringLiteral("include all %1").arg(flag); }
    // The answer is set by the test; with true, the menu test below expects the include-all flag
    // to be switched back off with "include all 0" once the menu is over.
    bool ReapplyArchiveViewHook() override { return archiveHook; }
    void RememberViewMode() override { log << QStringLiteral("mode"); }
    void MoveOffUnavailableFolder() override { }
    void ListChanged() override { ++listChanges; }
    bool OnListPasteKey(QKeyEvent *) override { return false; }
    QStringList log;
    bool handleDefault = true;
    bool archiveHook = false;
    int listChanges = 0;
};

// A drop target that accepts the calls and does nothing. The tests compare its address to see
// which widget it is registered on.
struct NullTarget : dnd::IDropTarget, RefCounted
{
    // Starts with one reference, which the test's `adopt` takes over; starting at zero would let
    // the first Release pair end the object too early.
    NullTarget()
        : RefCounted(1)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(
            this, iid, out, { interfaceEntry<dnd::IDropTarget>(dnd::IID_IDropTarget, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult DragEnter(dnd::IDataObject *, u32, QPoint, u32 *) override { return S_OK; }
    HResult DragOver(u32, QPoint, u32 *) override { return S_OK; }
    HResult DragLeave() override { return S_OK; }
    HResult Drop(dnd::IDataObject *, u32, QPoint, u32 *) override { return S_OK; }
};

TEST(ShellListHook, ActivationEditsModesAndTheDropTargetFollowTheList)
{
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    QDir().mkpath(tmp.file(QStringLiteral("sub")));
    auto browser = ComPtr<Browser>::adopt(new Browser);
    auto view = openView(tmp.path(), browser.get());
    HookOwner owner;
    CShellListHook hook(&owner);
    ASSERT_TRUE(hook.Hook(view.get()));
    auto target = ComPtr<NullTarget>::adopt(new NullTarget);
    hook.SetDropTarget(target.get());
    EXPECT_EQ(dnd::registeredDropTarget(hook.listWindow()), target.get());
    // The folder sorts before the file, so row 0 is "sub" and row 1 is "a.txt". The row numbers
    // used further down depend on this.
    EXPECT_EQ(hook.GetItemText(0), QStringLiteral("sub"));
    // With nothing selected the answer is -1, not row 0.
    EXPECT_EQ(hook.GetCaretSelectedItem(), -1);
    view->SelectItem(view->model()->row(1).item.data(), svsi::SELECT | svsi::FOCUSED);
    EXPECT_EQ(hook.GetCaretSelectedItem(), 1);
    EXPECT_GE(owner.listChanges, 1);
    // The panel opens the item: the view does not browse.
    view->onActivated(0);
    // The owner answered true, so the activation stops at the panel and the browser's counter
    // stays at 0.
    EXPECT_EQ(browser->browsed, 0);
    owner.handleDefault = false;
    view->onActivated(0);
    // The same activation with the owner answering false falls through to the view, which browses
    // once: the counter goes from 0 to 1.
    EXPECT_EQ(browser->browsed, 1);
    // A switch to icons replaces the list widget: the target moves along.
    QWidget *before = hook.listWindow();
    view->execCommand(28713);
    EXPECT_NE(hook.listWindow(), before);
    EXPECT_EQ(dnd::registeredDropTarget(hook.listWindow()), target.get());
    EXPECT_EQ(dnd::registeredDropTarget(before), nullptr);
    EXPECT_TRUE(view->editLabel(1));
    // The whole sequence in order: two activations give "default" twice, the switch of the view
    // gives "mode", and opening the label editor on row 1 marks pane 0xa000 busy. The edit is
    // still open here, so no "busy a000 0" has followed.
    EXPECT_EQ(owner.log, QStringList({ "default", "default", "mode", "busy a000 1" }));
    EXPECT_FALSE(hook.CreateItemDragImage(1, nullptr).isNull());
    // Ends the hook's work on the view while the view, the target and the owner are all still
    // alive.
    hook.Unhook(false);
    EXPECT_EQ(dnd::registeredDropTarget(before), nullptr);
}

// The view's own menu counts every item until the menu and its command are
// over, not only until the menu's first events have been handled.
TEST(ShellListHook, TheViewsOwnMenuCountsEveryItemUntilItIsOver)
{
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    auto browser = ComPtr<Browser>::adopt(new Browser);
    auto view = openView(tmp.path(), browser.get());
    HookOwner owner;
    // Makes ReapplyArchiveViewHook answer true, the case in which the flag has to be taken back
    // after the menu.
    owner.archiveHook = true;
    CShellListHook hook(&owner);
    ASSERT_TRUE(hook.Hook(view.get()));
    QStringList whileShown;
    // Stands in for showing the menu. It runs inside `showContextMenu`, so what it copies from the
    // log is the state while the menu is up. Running the events first matters: a reset that had
    // merely been queued would be delivered there and appear in the copy.
    ui::setPopupTracker([&](const ui::Menu &, u32, int, int, QWidget *) -> u32 {
        QCoreApplication::processEvents(); // the menu's own event loop
        whileShown = owner.log;
        return 0;
    });
    // The first pass opens the menu with nothing selected, the second with row 0 selected and
    // focused. Both have to switch the flag on and off in the same way.
    for (const bool onItem : { false, true }) {
        SCOPED_TRACE(onItem);
        owner.log.clear();
        if (onItem)
            view->SelectItem(view->model()->row(0).item.data(), svsi::SELECT | svsi::FOCUSED);
        view->showContextMenu(QPoint(10, 10));
        EXPECT_EQ(whileShown, QStringList { "include all 1" }) << "the archive hook's answer, kept";
        // Checked right after the call with no further events run, so the flag must be back at 0
        // by the time `showContextMenu` returns.
        EXPECT_EQ(owner.log, QStringList({ "include all 1", "include all 0" }));
    }
    // The tracker holds references to `owner` and `whileShown`, which end with this test, so it
    // has to be removed before they do.
    ui::setPopupTracker({});
}

TEST(ShellListHook, SplitTextToWidthCutsLongWords)
{
    const QFontMetrics fm(QApplication::font());
    // The limit is measured in the current font, as the width of six letters. Letter widths differ
    // between fonts, so the test checks the properties of the result and not the exact places of
    // the cuts.
    const int w = fm.horizontalAdvance(QStringLiteral("abcdef"));
    const QString split = CShellListHook::SplitTextToWidth(fm, QStringLiteral("ab cd abcdefghijklmnop"), w);
    const QStringList lines = split.split(QLatin1Char('\n'));
    // "ab cd" takes one line, and the sixteen-letter word, far wider than the limit of about six
    // letters, needs at least two more.
    EXPECT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("ab cd"));
    for (const QString &l : lines)
        EXPECT_LE(fm.horizontalAdvance(l), w) << l.toStdString();
    // With line breaks and blanks removed, the text must be "abcd" followed by the unbroken long
    // word. This shows that cutting neither drops nor doubles a letter.
    EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QStringLiteral("abcdabcdefghijklmnop"));
}

TEST(ShellListHook, AViewReplacedInItsOwnHandlerGoesAfterIt)
{
    vrtest::TempDir tmp;
    auto browser = ComPtr<Browser>::adopt(new Browser);
    auto view = openView(tmp.path(), browser.get());
    HookOwner owner;
    CShellListHook hook(&owner);
    hook.Hook(view.get());
    // A guarded pointer, which turns null when the widget is destroyed. It lets the test ask about
    // the window after it has gone.
    QPointer<QWidget> window = view->listWidget()->parentWidget();
    hook.DestroyLater(view.get());
    EXPECT_TRUE(window); // still there while this handler runs
    // Waiting runs the event loop, where the delayed destruction takes place. `view` still holds
    // its reference, so the end of the window is due to DestroyLater and not to the last release
    // of the view.
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

// A panel that declines everything except ExploreInPlace, which it counts and accepts. A true
// answer from InvokeSelectionDefault can therefore be matched with a rise in `explored`.
struct PanelView : IBrowserMenuView
{
    void AddOwnMenuItems(HTREEITEM, pf::ui::Menu *, u32, u32) override { }
    bool IsViewRootItem(HTREEITEM) override { return false; }
    bool HandlesVerb(const QByteArray &) override { return false; }
    bool RunOwnMenuItem(u32, u32, const QByteArray &) override { return false; }
    bool StartInPlaceRename(u32) override { return false; }
    bool ExploreInPlace() override
    {
        ++explored;
        return true;
    }
    bool GetOpenFolder(QString *) override { return false; }
    void AfterDelete() override { }
    void MarkAsCut(HTREEITEM) override { }
    bool GetOwnMenuHelpText(u32, u32, QString *) override { return false; }
    // Never reset by the tests, so the values expected from it are running totals.
    int explored = 0;
};

class SelectionDefault : public EngineTest
{
};

// Enter on a folder, an archive, a symlink and a file of a list.
TEST_F(SelectionDefault, FolderArchiveSymlinkAndFile)
{
    setArchiveLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/FakeVrArchive.so"));
    mkdir(QStringLiteral("docs"));
    // The content is two lines of plain text and no real zip data, so it is the library set above
    // that has to make this file count as an archive.
    write(QStringLiteral("a.zip"), "docs/\ntop.txt\n");
    write(QStringLiteral("b.txt"));
    // The link's target is relative and resolves beside the link, so "link" leads to the existing
    // folder "docs".
    ASSERT_EQ(::symlink("docs", QFile::encodeName(root + QStringLiteral("/link")).constData()), 0);
    makeEngine();
    pf::dnd::installShellDataObjects(); // the view's selection reaches the engine as a data object
    ASSERT_TRUE(engine->archives().archivesShownAsFolders());
    QStringList executed;
    // Records an execution as verb and file name. The test expects this list to stay empty, so an
    // entry in it would say which item was run and how.
    verbHandler.onExecute
        = [&](const QString &target, const QString &verb, const QString &, const QString &) {
              executed << verb + QLatin1Char(' ') + QFileInfo(target).fileName();
              return 33;
          };
    auto browser = ComPtr<Browser>::adopt(new Browser);
    auto view = openView(root, browser.get(), &verbHandler);
    PanelView panel;
    struct Case
    {
        const char *name;
        bool answer;
        int explored;
    };
    // `explored` is a running total. The folder is declined and leaves it at 0, the archive is
    // explored in place and raises it to 1, and the symlink and the file are declined and leave it
    // at 1.
    for (const Case &c : { Case { "docs", false, 0 }, Case { "a.zip", true, 1 }, Case { "link", false, 1 },
             Case { "b.txt", false, 1 } }) {
        const int row = view->model()->rowOfName(QByteArray(c.name));
        ASSERT_GE(row, 0) << c.name;
        // Dropping the other selections matters from the second pass on: without it "docs" would
        // still be selected along with "a.zip", and the default action would be asked about two
        // items.
        view->SelectItem(
            view->model()->row(row).item.data(), svsi::SELECT | svsi::DESELECTOTHERS | svsi::FOCUSED);
        EXPECT_EQ(engine->menus().InvokeSelectionDefault(&panel, view.get(), &browser->window), c.answer)
            << c.name;
        EXPECT_EQ(panel.explored, c.explored) << c.name;
    }
    // Nothing ran through the shell's verbs: the view opens what is left.
    EXPECT_TRUE(executed.isEmpty());
}

// The list's view and edit verbs by name: the view commands, the
// selection's own verbs, and the beep of a verb with nothing to act on.
TEST_F(SelectionDefault, ViewVerbsByName)
{
    mkdir(QStringLiteral("docs"));
    write(QStringLiteral("b.txt"));
    makeEngine();
    // Needed for the "copy" case with nothing selected, where the refusal is expected to be heard.
    InstallBrowserPrompts(engine.get()); // the program's beep
    pf::dnd::installShellDataObjects();
    QStringList copied;
    // Takes the place of the real clipboard. It notes one entry per name, with the verb in front,
    // and answers true for handled, which is the result expected of "copy" and "cut" with a
    // selection.
    verbHandler.onPutOnClipboard = [&](const QString &, const QList<QByteArray> &names, bool cut) {
        for (const QByteArray &n : names)
            copied << (cut ? QStringLiteral("cut ") : QStringLiteral("copy ")) + QString::fromUtf8(n);
        return true;
    };
    int beeps = 0;
    pf::ui::setBeepHook([&](unsigned) { ++beeps; });
    auto browser = ComPtr<Browser>::adopt(new Browser);
    auto view = openView(root, browser.get(), &verbHandler);
    PanelView panel;
    // Reads the mode back from the view itself, so a verb that is answered with true but changes
    // nothing does not pass.
    const auto mode = [&] {
        FolderSettings fs;
        view->GetCurrentInfo(&fs);
        return fs.viewMode;
    };
    struct Case
    {
        const char *verb;
        const char *select; // null: nothing selected
        bool answer;
        u32 mode; // 0: unchanged
        int beeps;
        const char *copied;
    };
    // The order gives the view verbs something to change: the view starts in mode 4 and goes
    // through 1, 2 and 3 back to 4. "undo" is accepted with nothing selected, whereas "copy" then
    // fails with one beep. "find", the empty verb and the unknown one are declined in silence, so
    // a false answer alone does not mean a beep.
    const Case cases[] = {
        { "ViewLargeIcons", nullptr, true, 1, 0, "" },
        { "viewsmallicons", nullptr, true, 2, 0, "" }, // verbs are compared without case
        { "ViewList", nullptr, true, 3, 0, "" },
        { "ViewDetails", nullptr, true, 4, 0, "" },
        { "undo", nullptr, true, 0, 0, "" },
        { "", "b.txt", false, 0, 0, "" },
        { "find", nullptr, false, 0, 0, "" },
        { "copy", nullptr, false, 0, 1, "" },
        { "copy", "b.txt", true, 0, 0, "copy b.txt" },
        { "cut", "docs", true, 0, 0, "cut docs" },
        { "NoSuchVerb", "b.txt", false, 0, 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2")
                         .arg(QLatin1String(c.verb), QLatin1String(c.select ? c.select : "-"))
                         .toStdString());
        beeps = 0;
        copied.clear();
        // The selection outlives a pass. Without clearing it, "b.txt" from the copy case would
        // still be selected when "docs" is cut, because the selection below adds to what is there.
        view->SelectItem(nullptr, svsi::DESELECTOTHERS);
        if (c.select) {
            const int row = view->model()->rowOfName(QByteArray(c.select));
            ASSERT_GE(row, 0);
            view->SelectItem(view->model()->row(row).item.data(), svsi::SELECT | svsi::FOCUSED);
        }
        // Taken before the verb runs, since a case with mode 0 is compared with whatever the
        // earlier cases left behind.
        const u32 before = mode();
        EXPECT_EQ(engine->menus().RunViewCommand(
                      &panel, view.get(), nullptr, &browser->window, QByteArray(c.verb), 0),
            c.answer);
        EXPECT_EQ(mode(), c.mode ? c.mode : before);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(copied.join(QLatin1Char(',')), QLatin1String(c.copied));
    }
    // The hook refers to the local counter and must not outlast it.
    pf::ui::setBeepHook({});
}

// The file-system menus' verbs in the program: "open" reaches the
// desktop's opener, "properties" shows its window and deleting for good
// asks first (the menus failed or did nothing without them).
TEST_F(SelectionDefault, TheFileMenusOpenShowPropertiesAndAskBeforeDeleting)
{
    write(QStringLiteral("note.txt"));
    write(QStringLiteral("keep.txt"));
    RecordingPrompts prompts;
    CDesktopVerbs programVerbs(prompts);
    QList<QUrl> opened;
    // Replaces the real opener, so no program is started and the test can see the URL. Answering
    // true is what lets the "open" verb report S_OK.
    pf::shell::setDesktopOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    // Goes the same way as a file manager: from the desktop folder, bound to the program's verbs,
    // to the test folder, and from there to the context menu of one item in it.
    const auto menuOf = [&](const QString &name) {
        IdList abs;
        const IdList folderList = listOf(root);
        ComPtr<IShellFolder> folder;
        ComPtr<IShellFolder> desk = ComPtr<IShellFolder>::adopt(desktopFolder(programVerbs));
        desk->BindToObject(folderList.data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put()));
        // GetUIObjectOf expects ids relative to the folder it is called on, so only the last part
        // of the absolute list is used. `item` has to stay alive through the call, as `l` points
        // into it.
        const IdList item = listOf(root + QLatin1Char('/') + name).last();
        const u8 *l = item.data();
        ComPtr<IContextMenu> menu;
        folder->GetUIObjectOf(nullptr, 1, &l, IID_IContextMenu, reinterpret_cast<void **>(menu.put()));
        return menu;
    };
    const auto invoke = [&](const QString &name, const char *verb, bool shift = false) {
        CmInvokeCommandInfo info;
        info.verb = verb;
        info.shift = shift;
        ComPtr<IContextMenu> menu = menuOf(name);
        // A menu that could not be made turns into E_FAIL, so the test reports a wrong result
        // instead of calling through a null pointer.
        return menu ? menu->InvokeCommand(info) : E_FAIL;
    };
    EXPECT_EQ(invoke(QStringLiteral("note.txt"), "open"), S_OK);
    EXPECT_EQ(opened, QList<QUrl> { QUrl::fromLocalFile(root + QStringLiteral("/note.txt")) });

    EXPECT_EQ(invoke(QStringLiteral("note.txt"), "properties"), S_OK);
    pf::shell::PropertiesDialog *shown = nullptr;
    // InvokeCommand has already returned, so the properties window has to be found among the open
    // top-level windows. Hidden dialogs are passed over.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<pf::shell::PropertiesDialog *>(w); d && d->isVisible())
            shown = d;
    ASSERT_NE(shown, nullptr) << "the properties window is open";
    shown->close();

    // "No" has to come first, because the file must still be there for the second pass. After "No"
    // the file stays and the command reports failure; after "Yes" the file is gone and the command
    // succeeds.
    for (const int answer : { pf::ui::IDNO, pf::ui::IDYES }) {
        // The question goes to the prompts the program handed in.
        prompts.asked.clear();
        // The old answer is dropped before the new one is set, so the second pass cannot be served
        // with the "No" of the first.
        prompts.clearAnswers().answer(QStringLiteral("permanently delete 'keep.txt'"), answer);
        const HResult r = invoke(QStringLiteral("keep.txt"), "delete", true);
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked.first().prompt.caption, QStringLiteral("Confirm Delete"));
        EXPECT_EQ(QFileInfo::exists(root + QStringLiteral("/keep.txt")), answer == pf::ui::IDNO);
        EXPECT_EQ(succeeded(r), answer == pf::ui::IDYES);
    }
    // The opener writes to the local list `opened`, so it is taken out before that list ends.
    pf::shell::setDesktopOpener({});
}

// Keeps the source of each update request, in order, so a test can tell both how many requests
// came and what they gave as their source.
struct TreeOwner : IBrowserTreeOwner
{
    void RequestListUpdate(int, int, int source) override { updates << source; }
    void OnTreeSelectionChanged() override { ++changes; }
    QList<int> updates;
    int changes = 0;
};

class BrowserTree : public EngineTest
{
protected:
    // Goes through the direct children in order and returns the first with this exact name, or 0
    // if there is none. It does not expand anything, so a branch that has not been filled yet
    // gives 0 for names that exist on the disk.
    quintptr childNamed(CCtrlBrowserTree &tree, quintptr node, const QString &name)
    {
        for (quintptr c = tree.GetChildItem(node); c; c = tree.GetNextSiblingItem(c))
            if (tree.GetItemText(c) == name)
                return c;
        return 0;
    }
    // Roots the tree at the test folder and shows it in its 200 x 300 host;
    // the tree's window, or null when the root was refused.
    QTreeWidget *rootAndShow(QWidget &host, CCtrlBrowserTree &tree)
    {
        host.resize(200, 300);
        tree.resize(200, 300);
        // The root is added before the host is shown, and the window is asked for afterwards,
        // because the tree has no window to return until it is shown.
        const IdList list = listOf(root);
        if (!engine->views().AddBrowserRoot(&tree, list.data()))
            return nullptr;
        host.show();
        return tree.treeWindow();
    }
    static int windowRows(QTreeWidget *w)
    {
        int n = 0;
        // The iterator has no filter, so it also visits rows inside collapsed branches. The count
        // is of rows held by the widget and not of rows on the screen.
        for (QTreeWidgetItemIterator it(w); *it; ++it)
            ++n;
        return n;
    }
};

// Filled from the disk on expansion; hiding drops the window and the
// collapsed branches, which are read again on the next expansion.
TEST_F(BrowserTree, FillsLazilyAndDropsCollapsedBranchesOnHide)
{
    // The third level is there to stay unread: expanding "a" brings in "a1", while "deep" would
    // need "a1" to be expanded too and so is missing from the row count below.
    mkdir(QStringLiteral("a/a1/deep"));
    mkdir(QStringLiteral("b/b1"));
    write(QStringLiteral("file.txt"));
    makeEngine();
    TreeOwner owner;
    QWidget host;
    host.resize(300, 400);
    CCtrlBrowserTree tree(&owner, engine.get(), browsertree::Section, 0, &host);
    tree.resize(300, 400);
    const IdList list = listOf(root);
    ASSERT_TRUE(engine->views().AddBrowserRoot(&tree, list.data()));
    const quintptr top = tree.GetRootItem();
    ASSERT_NE(top, 0u);
    const quintptr a = childNamed(tree, top, QStringLiteral("a"));
    const quintptr b = childNamed(tree, top, QStringLiteral("b"));
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(childNamed(tree, top, QStringLiteral("file.txt")), 0u) << "folders only";
    EXPECT_EQ(tree.GetChildItem(a), 0u) << "not filled before it expands";
    ASSERT_TRUE(tree.Expand(a, tve::EXPAND));
    EXPECT_NE(childNamed(tree, a, QStringLiteral("a1")), 0u);
    ASSERT_TRUE(tree.Expand(b, tve::EXPAND));
    ASSERT_TRUE(tree.Expand(b, tve::COLLAPSE));
    // Collapsing alone keeps the children. They go later, when the host is hidden, and that
    // difference is what this test is about.
    EXPECT_NE(tree.GetChildItem(b), 0u);

    host.show();
    ASSERT_NE(tree.treeWindow(), nullptr);
    EXPECT_EQ(tree.treeWindow()->objectName(), QStringLiteral("1000"));
    // top, a, a1, b, b1: the collapsed b keeps its row in the window.
    EXPECT_EQ(windowRows(tree.treeWindow()), 5);
    EXPECT_TRUE(tree.treeWindow()->topLevelItem(0)->icon(0).isNull()) << "no icon source yet";
    InstallBrowserIconSource(engine.get());
    // The row was made before there was an icon source. Refreshing the one item is enough to fetch
    // its icon, without building the window again.
    tree.RefreshItem(top);
    EXPECT_FALSE(tree.treeWindow()->topLevelItem(0)->icon(0).isNull());
    host.hide();
    EXPECT_EQ(tree.treeWindow(), nullptr);
    EXPECT_NE(childNamed(tree, a, QStringLiteral("a1")), 0u) << "expanded branches stay";
    EXPECT_EQ(tree.GetChildItem(b), 0u) << "collapsed branches are dropped";
    // The mark of having been expanded is cleared with the children; if it stayed, the branch
    // would look as if it had been read although it is empty.
    EXPECT_FALSE(tree.IsExpandedOnce(b));

    // Changes the disk while the branch is dropped, so the next expansion meets a folder different
    // from the one read first.
    mkdir(QStringLiteral("b/b2"));
    host.show();
    ASSERT_TRUE(tree.Expand(b, tve::EXPAND));
    EXPECT_NE(childNamed(tree, b, QStringLiteral("b1")), 0u);
    // top, a, a1, b and b1 make five; the lower bound leaves room for "b2" as a sixth row.
    EXPECT_GE(windowRows(tree.treeWindow()), 5);
    // A shared tree keeps everything while hidden.
    tree.setDropOnHide(false);
    host.hide();
    // With dropping switched off, hiding leaves both the window and the nodes alone, the opposite
    // of the first hide above.
    EXPECT_NE(tree.treeWindow(), nullptr);
    EXPECT_NE(tree.GetChildItem(b), 0u);
}

// A new order moves the window's rows as they are: an opened branch stays
// open with its rows, and no row is made again (a watched folder that gains
// an item is sorted again at once, however many rows it has).
TEST_F(BrowserTree, SortingMovesTheRowsAndKeepsOpenedBranchesOpen)
{
    // "a" gets a subfolder so that there is an opened branch whose state can be lost or kept while
    // sorting.
    for (const char *f : { "a/a1", "b", "c", "d" })
        mkdir(QString::fromLatin1(f));
    makeEngine();
    TreeOwner owner;
    QWidget host;
    CCtrlBrowserTree tree(&owner, engine.get(), browsertree::Section, 0, &host);
    QTreeWidget *w = rootAndShow(host, tree);
    ASSERT_NE(w, nullptr);
    const quintptr top = tree.GetRootItem();
    const quintptr a = childNamed(tree, top, QStringLiteral("a"));
    ASSERT_NE(a, 0u);
    ASSERT_TRUE(tree.Expand(top, tve::EXPAND));
    ASSERT_TRUE(tree.Expand(a, tve::EXPAND));
    QTreeWidgetItem *topRow = w->topLevelItem(0);
    ASSERT_EQ(topRow->childCount(), 4);
    const auto names = [&] {
        QStringList out;
        for (int i = 0; i < topRow->childCount(); ++i)
            out << topRow->child(i)->text(0);
        return out;
    };
    ASSERT_EQ(names(), (QStringList { "a", "b", "c", "d" }));
    // Marks each row with its own name under a role of the test's own. A row made anew would have
    // the right text but not this mark, so the two can be told apart after sorting.
    for (int i = 0; i < topRow->childCount(); ++i)
        topRow->child(i)->setData(0, Qt::UserRole + 77, topRow->child(i)->text(0));

    // The comparison gets the engine's items: the names back to front.
    const auto name = [&](quintptr item) {
        QString text;
        int image = 0, open = 0;
        bool shared = false;
        engine->GetItemDisplayInfo(HTREEITEM(item), &text, &image, &open, &shared);
        return text;
    };
    // Negating the comparison reverses the order: "a" against "d" is negative, becomes positive,
    // and so places "a" after "d".
    tree.SortChildrenCB(
        top, [&](quintptr x, quintptr y, quintptr) { return -name(x).compare(name(y)); }, 0);
    ASSERT_EQ(names(), (QStringList { "d", "c", "b", "a" }));
    for (int i = 0; i < topRow->childCount(); ++i)
        EXPECT_EQ(topRow->child(i)->data(0, Qt::UserRole + 77).toString(), topRow->child(i)->text(0))
            << "the row was moved, not made again";
    // "a" was the first row and is the last of the four after the reversal.
    QTreeWidgetItem *aRow = topRow->child(3);
    EXPECT_TRUE(aRow->isExpanded()) << "the opened branch stays open";
    ASSERT_EQ(aRow->childCount(), 1);
    EXPECT_EQ(aRow->child(0)->text(0), QStringLiteral("a1"));
    // The window and the node model each keep an order of their own; this checks the first child
    // on the model's side as well.
    EXPECT_EQ(tree.GetChildItem(top), childNamed(tree, top, QStringLiteral("d"))) << "the nodes follow too";
}

// A mouse change is applied at once; keyboard changes wait, and leaving
// the tree applies a pending one.
TEST_F(BrowserTree, KeyboardSelectionWaitsAndFocusLossAppliesIt)
{
    mkdir(QStringLiteral("a"));
    mkdir(QStringLiteral("b"));
    makeEngine();
    TreeOwner owner;
    QWidget host;
    CCtrlBrowserTree tree(&owner, engine.get(), browsertree::Section, 0, &host);
    tree.resize(200, 300);
    const IdList list = listOf(root);
    ASSERT_TRUE(engine->views().AddBrowserRoot(&tree, list.data()));
    host.show();
    QTreeWidget *w = tree.treeWindow();
    ASSERT_NE(w, nullptr);
    const quintptr a = childNamed(tree, tree.GetRootItem(), QStringLiteral("a"));
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(owner.updates.isEmpty()) << "a programmatic selection is no user's choice";

    QTreeWidgetItem *aItem = nullptr;
    for (QTreeWidgetItemIterator it(w); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("a"))
            aItem = *it;
    ASSERT_NE(aItem, nullptr);
    // Changes the current row with no key involved, so the tree treats it as a mouse choice and
    // asks for the list at once.
    w->setCurrentItem(aItem);
    EXPECT_EQ(owner.updates, QList<int> { 2 });
    EXPECT_EQ(tree.GetCaret(), a);

    owner.updates.clear();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The event is delivered directly and no event loop runs up to the focus loss below. A timer
    // cannot fire in between, so the later update has to come from the focus handler.
    QCoreApplication::sendEvent(w, &down);
    EXPECT_TRUE(owner.updates.isEmpty()) << "keyboard changes wait";
    EXPECT_EQ(tree.GetItemText(tree.GetCaret()), QStringLiteral("b"));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w, &out);
    // The request held back by the key arrives once, with the same source as the immediate one.
    EXPECT_EQ(owner.updates, QList<int> { 2 });
}

// The right button opens the menu of the node under it: the node is marked
// while the menu is open, but the selection, and so the folder the list
// shows, stays where it was.
TEST_F(BrowserTree, ARightClickShowsTheNodesMenuWithoutSelectingIt)
{
    mkdir(QStringLiteral("a"));
    mkdir(QStringLiteral("b"));
    makeEngine();
    // Runs a callback from within ShowTreeItemMenu, which gives the test a look at the tree while
    // the menu counts as open.
    struct MenuOwner : TreeOwner
    {
        std::function<void(quintptr)> onMenu;
        void ShowTreeItemMenu(quintptr node, int, int) override
        {
            menus << node;
            if (onMenu)
                onMenu(node);
        }
        QList<quintptr> menus;
    } owner;
    QWidget host;
    CCtrlBrowserTree tree(&owner, engine.get(), browsertree::Section, 0, &host);
    QTreeWidget *w = rootAndShow(host, tree);
    ASSERT_NE(w, nullptr);
    const quintptr a = childNamed(tree, tree.GetRootItem(), QStringLiteral("a"));
    const quintptr b = childNamed(tree, tree.GetRootItem(), QStringLiteral("b"));
    ASSERT_TRUE(a && b);
    // Puts the selection on a node other than the one to be clicked, and the update list is
    // emptied next, so a later entry can only come from the click.
    tree.SelectItem(a);
    owner.updates.clear();
    QTreeWidgetItem *bItem = nullptr;
    for (QTreeWidgetItemIterator it(w); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("b"))
            bItem = *it;
    ASSERT_NE(bItem, nullptr);
    bool markedDuringMenu = false;
    // A background brush on the row is the mark. It is read inside the menu call, as it is
    // expected to be gone again once that call has returned.
    owner.onMenu = [&](quintptr) { markedDuringMenu = bItem->background(0).style() != Qt::NoBrush; };
    const QPoint at = w->visualItemRect(bItem).center();
    QTest::mouseClick(w->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    // The simulated press may or may not bring a context menu event along. Sending one only when
    // no menu was opened keeps the number at one, which the exact comparison below needs.
    if (owner.menus.isEmpty()) { // no window system behind the press: the menu key
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(w->viewport(), &menu);
    }
    ASSERT_EQ(owner.menus, QList<quintptr> { b });
    EXPECT_TRUE(markedDuringMenu);
    EXPECT_EQ(bItem->background(0).style(), Qt::NoBrush) << "the mark goes with the menu";
    EXPECT_EQ(tree.GetCaret(), a);
    EXPECT_TRUE(owner.updates.isEmpty()) << "the list is not sent elsewhere";
    // The left button still selects.
    QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(tree.GetCaret(), b);
}

// Two children standing for one item are told once, and both stay; the
// same item under another parent is no fault.
TEST(BrowserTreeNodes, ADuplicatedItemIsToldAndBothNodesStay)
{
    QStringList told;
    // Answers message boxes for as long as the scope lives, so none of them waits for a user, and
    // keeps their texts for the comparison.
    pf::ui::ModalResponderScope boxes([&](const pf::ui::ModalRequest &r) {
        told << r.text;
        EXPECT_EQ(r.style, unsigned(pf::ui::MB_OK));
        return pf::ui::IDOK;
    });
    // Neither an owner nor an engine is given; the test uses nodes with texts of their own and
    // never shows a window.
    CCtrlBrowserTree tree(nullptr, nullptr, browsertree::Cabinets, 0);
    const quintptr top = tree.InsertItemText(QStringLiteral("top"), 0, 0, 1, 1, tvi::ROOT, tvi::LAST);
    const quintptr other = tree.InsertItemText(QStringLiteral("other"), 0, 0, 2, 1, tvi::ROOT, tvi::LAST);
    struct Case
    {
        quintptr parent;
        quintptr data;
        bool toldNow;
    };
    // Data 10 and 11 are new under "top", and 10 under "other" has a different parent, so none of
    // these is reported. The last case puts 10 under "top" a second time and brings the message.
    for (const Case &c : { Case { top, 10, false }, Case { top, 11, false }, Case { other, 10, false },
             Case { top, 10, true } }) {
        SCOPED_TRACE(int(c.data));
        told.clear();
        ASSERT_NE(tree.InsertItemText(QStringLiteral("n"), 0, 0, c.data, 0, c.parent, tvi::LAST), 0u);
        EXPECT_EQ(told.size(), c.toldNow ? 1 : 0);
    }
    // The list is emptied at the start of each pass, so what is left is from the last case.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first(),
        QStringLiteral(
            "Duplicated items were inserted into node tree\n.Please remember last actions you have "
            "done, before this message!!!"));
    int kept = 0;
    // Counts the children of "top" that carry data 10: the first and the fourth insertion, which
    // makes two.
    for (quintptr c = tree.GetChildItem(top); c; c = tree.GetNextSiblingItem(c))
        kept += tree.GetItemData(c) == HTREEITEM(10) ? 1 : 0;
    EXPECT_EQ(kept, 2);
}

// A sorted insertion goes after the greatest text that sorts before it,
// first when none does, last for an empty text.
TEST(BrowserTreeNodes, ASortedInsertionFindsItsPlaceByText)
{
    CCtrlBrowserTree tree(nullptr, nullptr, browsertree::Cabinets, 0);
    const quintptr top = tree.InsertItemText(QStringLiteral("top"), 0, 0, 1, 1, tvi::ROOT, tvi::LAST);
    // Gives each node a different value, 11 to 16, so that no two children stand for the same item
    // and the order is decided by the text alone.
    quintptr data = 10;
    // Step by step: "m"; "c" goes before it; "x" after "m"; "a" finds nothing smaller and goes
    // first; "n" goes between "m" and "x"; the empty text goes to the end, although it would
    // compare as the smallest.
    for (const char *text : { "m", "c", "x", "a", "n", "" })
        tree.InsertItemText(QString::fromLatin1(text), 0, 0, ++data, 0, top, tvi::SORT);
    QStringList order;
    for (quintptr c = tree.GetChildItem(top); c; c = tree.GetNextSiblingItem(c))
        order << tree.GetItemText(c);
    EXPECT_EQ(order, QStringList({ "a", "c", "m", "n", "x", "" }));
}

// The menu key opens the caret node's menu at the middle of its row, not the
// menu of the row under the top corner.
TEST_F(BrowserTree, TheMenuKeyOpensTheSelectedNodesMenuAtItsRow)
{
    for (const char *f : { "a", "b", "c" })
        mkdir(QString::fromLatin1(f));
    makeEngine();
    struct MenuOwner : TreeOwner
    {
        void ShowTreeItemMenu(quintptr node, int x, int y) override
        {
            menus << qMakePair(node, QPoint(x, y));
        }
        QList<QPair<quintptr, QPoint>> menus;
    } owner;
    QWidget host;
    CCtrlBrowserTree tree(&owner, engine.get(), browsertree::Section, 0, &host);
    QTreeWidget *w = rootAndShow(host, tree);
    ASSERT_NE(w, nullptr);
    const quintptr c = childNamed(tree, tree.GetRootItem(), QStringLiteral("c"));
    ASSERT_NE(c, 0u);
    tree.SelectItem(c);
    QTreeWidgetItem *row = tree.windowItemOf(c);
    ASSERT_NE(row, nullptr);
    // Worked out in screen coordinates before the event is sent, as the owner is given the menu's
    // position in those.
    const QPoint centre = w->viewport()->mapToGlobal(w->visualItemRect(row).center());
    // The event carries a point near the top corner, away from the row of "c". Both the node and
    // the position must come from the caret and not from this point.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(w, &key);
    ASSERT_EQ(owner.menus.size(), 1);
    EXPECT_EQ(owner.menus.first().first, c);
    EXPECT_EQ(owner.menus.first().second, centre);
}

// The top of a feed, feed container or news query keeps its name; the
// nodes below it, and the top of any other link, can be renamed.
TEST_F(BrowserTree, TheTopOfALinksLibraryObjectKeepsItsName)
{
    mkdir(QStringLiteral("a"));
    makeEngine();
    struct KindOwner : TreeOwner
    {
        pf::u32 kind = 0;
        // The kind is asked for again at each edit, so the test can change it between edits
        // without building the tree anew.
        pf::u32 ShownLinkKind() override { return kind; }
    } owner;
    QWidget host;
    CCtrlBrowserTree tree(&owner, engine.get(), browsertree::Section, 0, &host);
    QTreeWidget *w = rootAndShow(host, tree);
    ASSERT_NE(w, nullptr);
    const quintptr top = tree.GetRootItem();
    const quintptr a = childNamed(tree, top, QStringLiteral("a"));
    ASSERT_NE(a, 0u);
    // Closes an editor left open by an accepted EditLabel, so that the next call starts from a
    // tree that is not being edited. After a refused call there is no visible editor and it does
    // nothing.
    const auto cancel = [&] {
        for (QLineEdit *e : w->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                QTest::keyClick(e, Qt::Key_Escape);
        QCoreApplication::processEvents();
    };
    struct Case
    {
        pf::u32 kind;
        bool topRenames;
    };
    // Plain and folder links let the top be renamed, the three special kinds do not. The child "a"
    // is tried with each kind too, which shows that the refusal is tied to the top node and not to
    // the whole tree.
    for (const Case &k :
        { Case { 0, true }, Case { LinkKind::Folder, true }, Case { LinkKind::RssFeed, false },
            Case { LinkKind::RssContainer, false }, Case { LinkKind::NewsQuery, false } }) {
        SCOPED_TRACE(k.kind);
        owner.kind = k.kind;
        EXPECT_EQ(tree.EditLabel(top), k.topRenames);
        cancel();
        EXPECT_TRUE(tree.EditLabel(a));
        cancel();
    }
}

// A refused name brings the editor back with that text selected; the pane
// is busy while a label is edited, and Escape ends the edit.
TEST_F(BrowserTree, ARefusedRenameReopensTheEditorWithTheRefusedText)
{
    mkdir(QStringLiteral("a"));
    makeEngine();
    struct BusyOwner : TreeOwner
    {
        void SetBusy(int pane, bool busy) override
        {
            log << QStringLiteral("%1 %2").arg(pane, 0, 16).arg(busy);
        }
        QStringList log;
    } owner;
    QWidget host;
    CCtrlBrowserTree tree(&owner, engine.get(), browsertree::Section, 0, &host);
    QTreeWidget *w = rootAndShow(host, tree);
    ASSERT_NE(w, nullptr);
    const quintptr a = childNamed(tree, tree.GetRootItem(), QStringLiteral("a"));
    ASSERT_NE(a, 0u);
    pf::ui::ModalResponderScope boxes([](const pf::ui::ModalRequest &) { return pf::ui::IDOK; });
    // Looks at visible editors only, since one that has been closed may remain a child of the
    // viewport until its deletion has been handled.
    const auto editor = [&]() -> QLineEdit * {
        for (QLineEdit *e : w->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    const auto type = [&](const QString &text, int key) {
        QLineEdit *e = editor();
        // The assertion works here because the lambda returns nothing. On failure it leaves the
        // lambda and not the test.
        ASSERT_NE(e, nullptr);
        e->setText(text);
        QTest::keyClick(e, Qt::Key(key));
        // The editor need not come back within the key press itself, so events are run before the
        // caller looks for it.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(tree.EditLabel(a));
    EXPECT_EQ(owner.log, QStringList { QStringLiteral("9000 1") });
    // A slash would make the name a path, and the dot names stand for the parent and for the
    // folder itself. Taken as a target, they could move the folder instead of renaming it.
    for (const char *bad : { "x/y", "..", "." }) {
        SCOPED_TRACE(bad);
        owner.log.clear();
        type(QString::fromLatin1(bad), Qt::Key_Return);
        EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/a"))) << "nothing renamed or moved";
        QLineEdit *again = editor();
        ASSERT_NE(again, nullptr) << "the editor is open again";
        EXPECT_EQ(again->text(), QString::fromLatin1(bad));
        EXPECT_EQ(again->selectedText(), QString::fromLatin1(bad));
        // A refusal ends one edit and starts another: the pane is first released with 0 and then
        // busy again with 1.
        EXPECT_EQ(owner.log, QStringList({ QStringLiteral("9000 0"), QStringLiteral("9000 1") }));
    }
    owner.log.clear();
    // Escape drops the typed text. The log has just the release, with no new edit after it, and
    // the node keeps the name "a".
    type(QStringLiteral("ignored"), Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(owner.log, QStringList { QStringLiteral("9000 0") });
    EXPECT_EQ(tree.GetItemText(a), QStringLiteral("a"));
    // A good name afterwards renames on disk.
    ASSERT_TRUE(tree.EditLabel(a));
    type(QStringLiteral("b"), Qt::Key_Return);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/b")));
    EXPECT_EQ(editor(), nullptr);
}

// A folder's name that another item has is refused with the list's
// message, and the editor comes back; a name refused as such says nothing.
TEST_F(BrowserTree, ATakenNameSaysWhyBeforeTheEditorComesBack)
{
    mkdir(QStringLiteral("a"));
    mkdir(QStringLiteral("b"));
    makeEngine();
    TreeOwner owner;
    QWidget host;
    CCtrlBrowserTree tree(&owner, engine.get(), browsertree::Section, 0, &host);
    QTreeWidget *w = rootAndShow(host, tree);
    ASSERT_NE(w, nullptr);
    host.activateWindow();
    // The end of the test checks where the focus is, so the host must really be the active window
    // before the editing starts.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &host; }));
    const quintptr a = childNamed(tree, tree.GetRootItem(), QStringLiteral("a"));
    ASSERT_NE(a, 0u);
    QStringList messages;
    // The message is a window of its own that takes the focus while it is
    // up; the window manager need not give it back.
    pf::ui::ModalResponderScope boxes([&](const pf::ui::ModalRequest &r) {
        messages << r.text;
        QDialog box;
        box.show();
        box.activateWindow();
        // Waits up to two seconds for the box to take the activation. The box is destroyed when
        // the responder returns, so the editor has to come back after its window has lost the
        // focus.
        waitUntil([&] { return QApplication::activeWindow() == &box; }, 2000);
        return int(pf::ui::IDOK);
    });
    const auto editor = [&]() -> QLineEdit * {
        for (QLineEdit *e : w->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    // The cases run on one continuing edit: EditLabel is called once, and each later text is typed
    // into the editor that the refusal before it has reopened. A null message means that no box
    // may appear.
    const struct
    {
        const char *typed, *message;
    } cases[] = {
        { "b", "Cannot rename a: a file with the name you specified already exists." },
        { "x/y", nullptr },
    };
    ASSERT_TRUE(tree.EditLabel(a));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        QLineEdit *e = editor();
        ASSERT_NE(e, nullptr);
        e->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(messages, c.message ? QStringList { QString::fromLatin1(c.message) } : QStringList());
        ASSERT_NE(editor(), nullptr) << "the editor is open again";
        EXPECT_EQ(editor()->text(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(QFileInfo(root + QStringLiteral("/a")).isDir());
        EXPECT_TRUE(QFileInfo(root + QStringLiteral("/b")).isDir());
    }
    // A free name renames, and the keys are the tree's again.
    editor()->setText(QStringLiteral("c"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(root + QStringLiteral("/c")).isDir() && !editor(); }));
    // Looks at the host's own focus widget, so keys typed now would go to the tree and not to an
    // editor that has closed.
    EXPECT_EQ(host.focusWidget(), w);
}

// A node cut to the clipboard is greyed until the clipboard holds something
// else; marking another node moves the mark.
TEST_F(BrowserTree, ACutNodeIsGreyedUntilTheClipboardChanges)
{
    mkdir(QStringLiteral("a"));
    mkdir(QStringLiteral("b"));
    makeEngine();
    TreeOwner owner;
    QWidget host;
    CCtrlBrowserTree tree(&owner, engine.get(), browsertree::Section, 0, &host);
    tree.resize(200, 300);
    const IdList list = listOf(root);
    ASSERT_TRUE(engine->views().AddBrowserRoot(&tree, list.data()));
    host.show();
    const quintptr a = childNamed(tree, tree.GetRootItem(), QStringLiteral("a"));
    const quintptr b = childNamed(tree, tree.GetRootItem(), QStringLiteral("b"));
    ASSERT_TRUE(a && b);
    auto rowOf = [&](const QString &name) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(tree.treeWindow()); *it; ++it)
            if ((*it)->text(0) == name)
                return *it;
        return nullptr;
    };
    const QColor greyed = tree.treeWindow()->palette().color(QPalette::Disabled, QPalette::Text);
    auto isGreyed = [&](const QString &name) {
        QTreeWidgetItem *row = rowOf(name);
        // The row must have a colour set on it before the colours are compared. A row without one
        // gives a default brush, whose black could match the palette by chance.
        return row && row->data(0, Qt::ForegroundRole).isValid() && row->foreground(0).color() == greyed;
    };
    tree.MarkCut(a);
    EXPECT_EQ(tree.cutNode(), a);
    EXPECT_TRUE(isGreyed(QStringLiteral("a")));
    // There is no step to unmark "a": one node at a time can be cut, so marking "b" has to restore
    // the other row.
    tree.MarkCut(b);
    EXPECT_FALSE(isGreyed(QStringLiteral("a")));
    EXPECT_TRUE(isGreyed(QStringLiteral("b")));
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    // Lets a clipboard notice that arrives through the event queue reach the tree before the mark
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.cutNode(), 0u);
    EXPECT_FALSE(isGreyed(QStringLiteral("b")));
}

// A picture of a section tree in a page control: VR_BROWSER_SHOT=<png>.
TEST_F(BrowserTree, Picture_TreeInAPageControl)
{
    const QString shot = qEnvironmentVariable("VR_BROWSER_SHOT");
    if (shot.isEmpty())
        GTEST_SKIP() << "VR_BROWSER_SHOT not set";
    for (const char *d : { "Music/Albums", "Projects/Velunor/src", "Projects/Notes", "Pictures" })
        mkdir(QString::fromLatin1(d));
    makeEngine();
    InstallBrowserIconSource(engine.get());
    TreeOwner owner;
    QWidget host;
    host.resize(320, 360);
    auto *pages = new CWnd_PageCtrl;
    ASSERT_TRUE(pages->Create(&host, 0x9000, 7));
    pages->resize(320, 360);
    auto *tree = new CCtrlBrowserTree(&owner, engine.get(), browsertree::Section, 0);
    pages->SetPage(0, QStringLiteral("Section Tree"), tree);
    pages->AddPage(QStringLiteral("Desktop"), new QWidget);
    const IdList list = listOf(root);
    ASSERT_TRUE(engine->views().AddBrowserRoot(tree, list.data()));
    const quintptr projects = childNamed(*tree, tree->GetRootItem(), QStringLiteral("Projects"));
    ASSERT_NE(projects, 0u);
    // Branches are filled when they expand, so this must come before the search for "Velunor" on
    // the next line.
    tree->Expand(projects, tve::EXPAND);
    tree->SelectItem(childNamed(*tree, projects, QStringLiteral("Velunor")));
    host.show();
    QCoreApplication::processEvents();
    // The result is a picture for a person to look at; its content is not compared with anything.
    host.grab().save(shot);
}

} // namespace

TEST(EngineUrlHistory, TheHostsChoiceArrivesAsUtf8CutAtAWholeCharacter)
{
    struct HistoryHost : FakeHost
    {
        QString answer;
        QWidget *asked = nullptr;
        QString ShowUrlHistory(QWidget *window) override
        {
            asked = window;
            return answer;
        }
    } host;
    auto engine = pf::ComPtr<CShellBrowserEngine>(new CShellBrowserEngine);
    QWidget window;
    char buffer[9];
    // Fills the buffer with text and no terminator, so an answer that writes nothing or forgets
    // the final zero cannot pass as an empty string.
    std::memset(buffer, 'x', sizeof buffer);
    // No host: an empty answer.
    EXPECT_EQ(engine->ShowUrlHistory(&window, buffer, sizeof buffer), pf::S_OK);
    EXPECT_STREQ(buffer, "");
    engine->setHost(&host);
    // In UTF-8 this is seven bytes and a character of two, nine in all, and the terminator makes
    // ten for a buffer of nine. Filling it to the brim would keep half a character, so the answer
    // stops after seven bytes.
    host.answer = QStringLiteral("http://\u00e4");
    EXPECT_EQ(engine->ShowUrlHistory(&window, buffer, sizeof buffer), pf::S_OK);
    EXPECT_EQ(host.asked, &window);
    EXPECT_STREQ(buffer, "http://") << "the two-byte character does not fit the last byte";
    host.answer = QStringLiteral("ab");
    EXPECT_EQ(engine->ShowUrlHistory(&window, buffer, sizeof buffer), pf::S_OK);
    // A shorter answer after a longer one: the terminator has to follow "ab" directly, or the rest
    // of the old address would show.
    EXPECT_STREQ(buffer, "ab");
    // A null window is refused even though a host is set and has an answer ready.
    EXPECT_EQ(engine->ShowUrlHistory(nullptr, buffer, sizeof buffer), pf::E_FAIL);
    engine->setHost(nullptr);
}

// A folder that is gone is reported with "Directory ... does not exist!"
// when a window asks, but not on a remote mount, which may come back; the
// answer is false either way.
TEST_F(EngineTest, AFolderThatIsGoneWarnsUnlessItLiesOnARemoteMount)
{
    const struct
    {
        const char *name;
        bool remote;
        bool window;
        bool warned;
    } rows[] = {
        { "local", false, true, true },
        { "local-quiet", false, false, false },
        { "remote", true, true, false },
        { "remote-quiet", true, false, false },
    };
    for (const auto &row : rows)
        mkdir(QLatin1String(row.name));
    makeEngine();
    const QString remoteRoot = root + QStringLiteral("/remote");
    // The test goes by the start of the path, so it covers "remote" and "remote-quiet" alike and
    // neither of the local folders.
    engine->environment().setRemoteFolderTest([&](const QString &p) { return p.startsWith(remoteRoot); });
    QWidget window;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = root + QLatin1Char('/') + QLatin1String(row.name);
        // The item list is made while the folder still exists; the folder is removed afterwards,
        // so the engine is asked about an item that was once valid.
        const IdList l = listOf(path);
        ASSERT_FALSE(l.isNull());
        ASSERT_TRUE(QDir(path).removeRecursively());
        host.warnings.clear();
        // The window decides whether a warning may be shown: null asks quietly. Of the four rows
        // just the local one with a window expects a message.
        EXPECT_FALSE(engine->itemTests().CheckFolderAccess(
            row.window ? &window : nullptr, l.data(), KindFileSystemFolder));
        EXPECT_EQ(host.warnings,
            row.warned ? QStringList { QStringLiteral("Directory \"%1\" does not exist!").arg(path) }
                       : QStringList());
    }
}

// The program's wait cursor is up while a folder is read and gone after it.
TEST_F(EngineTest, TheWaitCursorIsUpWhileAFolderIsRead)
{
    for (const char *f : { "d/x", "d/y" })
        mkdir(QLatin1String(f));
    makeEngine();
    InstallBrowserPrompts(engine.get());
    struct Watch : ChangeListener
    {
        std::vector<bool> waiting;
        void FolderState(HTREEITEM, bool, bool) override
        {
            // There may be no override cursor at all, in which case the pointer is null; that
            // counts as not waiting.
            const QCursor *c = QGuiApplication::overrideCursor();
            waiting.push_back(c && c->shape() == Qt::WaitCursor);
        }
    } watch;
    engine->dispatch().AddChangeListener(&watch);
    const HTREEITEM d = itemOf(root + QStringLiteral("/d"), true, true);
    ASSERT_NE(d, 0u);
    // Read afresh: the first child tells the listeners the folder has some.
    engine->tree()->DeleteChildren(d);
    engine->refresh().ResetItemExpansion(d, false);
    // The flag has to be off beforehand. Were it still set from the first reading, finding a child
    // would change nothing and the listener might not be called while the folder is read.
    engine->tree()->GetItemData(d)->attributes &= ~pf::shell::sfgao::HASSUBFOLDER;
    engine->tree()->Expand(d);
    EXPECT_EQ(engine->tree()->children(d).size(), 2u);
    // Two children are read but one notice is expected: "the folder has some" becomes true with
    // the first and does not change with the second.
    EXPECT_EQ(watch.waiting, std::vector<bool> { true });
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // `watch` is a local object while the engine belongs to the fixture, so the engine must let go
    // of the pointer before the test returns.
    engine->dispatch().RemoveChangeListener(&watch);
}
