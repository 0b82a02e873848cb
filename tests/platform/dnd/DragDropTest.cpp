/*
 * Sends Qt drag events to a widget and checks what reaches a registered drop target, then takes
 * data objects, folder menus and file transfers through the same kind of round trip. The clipboard
 * cases share one path: a shell folder is bound with a verb handler, its menu puts files on the Qt
 * clipboard, and another menu pastes them through the transfer code into a real temporary folder.
 * The transfer cases call that code directly, with a progress callback that can cancel it and
 * prompts that answer name conflicts. The system clipboard, the verb handler with its prompts, and
 * the installed maker of shell UI objects outlive a single test, so tests set up the state they
 * depend on.
 */
#include "tests/support/FakeVerbHandler.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestFiles.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/dnd/ui/ClipboardAccess.h"
#include "platform/dnd/ui/ClipboardVerbs.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/UiObjectHooks.h"

#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <vector>

using namespace pf;

namespace {
// The prompts the installed clipboard verbs ask (they stay installed across
// the tests): replace questions answered as set, No by default.
RecordingPrompts &verbPrompts()
{
    // One instance serves each paste made through the menus, so answers set in one test stay set
    // until they are replaced. Setting an empty list brings back the default No.
    static RecordingPrompts prompts;
    return prompts;
}
} // namespace
using namespace pf::dnd;

namespace {

// Counts the calls it gets, keeps their last arguments and replies with a preset effect. It starts
// with no references, so a ComPtr has to hold it before other code takes and releases one, or that
// release would delete it.
class FakeTarget final : public IDropTarget, public RefCounted
{
public:
    FakeTarget()
        : RefCounted(0)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IDropTarget>(IID_IDropTarget, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult DragEnter(IDataObject *data, u32 keys, QPoint pt, u32 *effect) override
    {
        ++enters;
        lastKeys = keys;
        lastPoint = pt;
        QString list;
        // Form 1 is the list with a NUL after each name and one more at the end. An object without
        // files leaves the earlier list in place here, unlike in Drop.
        if (GetDroppedFileList(data, 1, &list))
            files = list;
        *effect = answer;
        return S_OK;
    }
    HResult DragOver(u32 keys, QPoint pt, u32 *effect) override
    {
        ++overs;
        lastKeys = keys;
        lastPoint = pt;
        *effect = answer;
        return S_OK;
    }
    HResult DragLeave() override
    {
        ++leaves;
        return S_OK;
    }
    HResult Drop(IDataObject *data, u32 keys, QPoint, u32 *effect) override
    {
        ++drops;
        lastKeys = keys;
        QString list;
        // Form 2 is the quoted list, so a test can tell from the text alone whether DragEnter or
        // Drop filled it last. It is stored without looking at the result, so the list from
        // DragEnter does not outlast a drop.
        GetDroppedFileList(data, 2, &list);
        files = list;
        *effect = answer;
        return S_OK;
    }
    int enters = 0, overs = 0, leaves = 0, drops = 0;
    u32 lastKeys = 0;
    // Written back as the effect by DragEnter, DragOver and Drop alike. Tests change it between
    // two events to steer what Qt is told next.
    u32 answer = DROPEFFECT_COPY;
    QPoint lastPoint;
    QString files;
};

// Builds drag events by hand and sends them straight to the widget, so no real pointer or drag
// source takes part. What the widget's side answered to the latest enter or move is left in
// accepted and action.
class DropTargets : public testing::Test
{
protected:
    void SetUp() override
    {
        widget.resize(100, 100);
        widget.show();
        mime.setData(QStringLiteral("text/uri-list"), "file:///tmp/a\r\n");
    }
    void enter(Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Both copy and move are on offer, so the action that comes back is the target's choice
        // and not the single one possible. sendEvent returns after the event was handled, which is
        // why the answer can be read from it at once.
        QDragEnterEvent e(QPoint(10, 20), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, mods);
        QApplication::sendEvent(&widget, &e);
        accepted = e.isAccepted();
        action = e.dropAction();
    }
    void move(QPoint at)
    {
        // A move always carries Shift, whatever modifiers enter had, so a target that kept the
        // keys of the enter would be noticed.
        QDragMoveEvent e(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(&widget, &e);
        accepted = e.isAccepted();
        action = e.dropAction();
    }
    QWidget widget;
    // The events carry a pointer to this and not a copy, so it belongs to the fixture and outlives
    // each of them.
    QMimeData mime;
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

TEST_F(DropTargets, RegisterRevokeAndTheTargetsReference)
{
    auto *t = new FakeTarget;
    // The count goes 1 for this holder, 2 while registered and back to 1 after the revoke. Without
    // the holder the revoke would drop the last reference and the later lines would read a deleted
    // target.
    ComPtr<IDropTarget> hold(t);
    // A refused registration must not keep a reference: the count of 2 after the next, successful
    // call shows that this one took none.
    EXPECT_EQ(RegisterDragDrop(nullptr, t), DRAGDROP_E_INVALIDHWND);
    ASSERT_EQ(RegisterDragDrop(&widget, t), S_OK);
    EXPECT_EQ(t->refCount(), 2u);
    EXPECT_TRUE(widget.acceptDrops());
    // The second registration fails and leaves the first in force. Since one revoke brings the
    // count back to 1, the failed call took no reference either.
    EXPECT_EQ(RegisterDragDrop(&widget, t), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(registeredDropTarget(&widget), t);
    EXPECT_EQ(RevokeDragDrop(&widget), S_OK);
    EXPECT_EQ(t->refCount(), 1u);
    EXPECT_EQ(RevokeDragDrop(&widget), DRAGDROP_E_NOTREGISTERED);
    EXPECT_FALSE(widget.acceptDrops());
    {
        // Goes out of scope while still registered, with no revoke.
        QWidget gone;
        ASSERT_EQ(RegisterDragDrop(&gone, t), S_OK);
    }
    EXPECT_EQ(t->refCount(), 1u); // the widget's end releases it
}

TEST_F(DropTargets, EventsReachTheTargetWithKeysPointAndData)
{
    auto *t = new FakeTarget;
    ComPtr<IDropTarget> hold(t);
    ASSERT_EQ(RegisterDragDrop(&widget, t), S_OK);
    enter(Qt::ControlModifier);
    EXPECT_EQ(t->enters, 1);
    EXPECT_EQ(t->lastKeys, MK_LBUTTON | MK_CONTROL);
    // The event has the point in widget coordinates, (10, 20), while the target gets it in screen
    // coordinates.
    EXPECT_EQ(t->lastPoint, widget.mapToGlobal(QPoint(10, 20)));
    EXPECT_EQ(t->files, QStringLiteral("/tmp/a") + QChar(0) + QChar(0));
    t->answer = DROPEFFECT_MOVE;
    move(QPoint(30, 30));
    EXPECT_EQ(t->lastKeys, MK_LBUTTON | MK_SHIFT);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(action, Qt::MoveAction);
    // DROPEFFECT_NONE has to turn into an event that is not accepted, even though the move just
    // before it was.
    t->answer = DROPEFFECT_NONE;
    move(QPoint(31, 30));
    EXPECT_FALSE(accepted);

    t->answer = DROPEFFECT_COPY;
    // Goes directly to the widget, so the refusal of the last move does not hold it back. The
    // answer was set to copy again just above, and that is what the drop must report.
    QDropEvent drop(QPointF(31, 30), Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    EXPECT_EQ(t->drops, 1);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(t->files, QStringLiteral("\"/tmp/a\""));
    RevokeDragDrop(&widget);
}

TEST_F(DropTargets, RestingPointerGetsDragOverAgainUntilItLeaves)
{
    auto *t = new FakeTarget;
    ComPtr<IDropTarget> hold(t);
    ASSERT_EQ(RegisterDragDrop(&widget, t), S_OK);
    enter();
    move(QPoint(40, 40));
    // The move has already caused a DragOver of its own, so repeats are counted from here. No
    // further event is sent during the wait, so the three more calls can come only from the
    // repetition.
    const int afterMove = t->overs;
    QElapsedTimer clock;
    // Started after the move, so by this clock the first repeat may come slightly before a full
    // interval has passed. The 20 ms taken off the lower bound leave room for that.
    clock.start();
    EXPECT_TRUE(isDragOverRepeating(&widget));
    EXPECT_TRUE(QTest::qWaitFor([&] { return t->overs >= afterMove + 3; }, 2000));
    // Three repeats take at least about three intervals.
    EXPECT_GE(clock.elapsed(), 3 * kDragOverRepeatMs - 20);
    // Repeats have no event to take a position from, so they must use the one of the last move.
    EXPECT_EQ(t->lastPoint, widget.mapToGlobal(QPoint(40, 40)));
    QDragLeaveEvent leave;
    QApplication::sendEvent(&widget, &leave);
    EXPECT_EQ(t->leaves, 1);
    // The leave has to end the repetition, or the target would go on getting DragOver for a
    // pointer that is gone.
    EXPECT_FALSE(isDragOverRepeating(&widget));
    RevokeDragDrop(&widget);
}

TEST(Clipboard, OurObjectRoundTripsAndIsRecognised)
{
    auto *o = new DataObject;
    ComPtr<IDataObject> hold(o);
    // The block of a file drop holds a URI list and not plain paths, so the space in the name
    // becomes %20 there and must be a space again when the list is read.
    o->setBlock(cf::HDROP, uriListFromFiles({ QStringLiteral("/tmp/c d") }));
    // The value is four bytes, low byte first. The length is given because a literal with NULs in
    // it would otherwise end at the first one. The 2 shows up as "cut" in the type that file
    // managers read.
    o->setBlock(registerFormat(QStringLiteral("Preferred DropEffect")), QByteArray("\x02\0\0\0", 4));
    ASSERT_EQ(OleSetClipboard(o), S_OK);
    EXPECT_TRUE(OleIsCurrentClipboard(o));
    ComPtr<IDataObject> back;
    ASSERT_EQ(OleGetClipboard(back.put()), S_OK);
    QString list;
    EXPECT_EQ(GetDroppedFileList(back.get(), 1, &list), 1);
    EXPECT_EQ(list, QStringLiteral("/tmp/c d") + QChar(0) + QChar(0));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-special/gnome-copied-files")),
        "cut\nfile:///tmp/c%20d");

    auto *foreign = new QMimeData;
    foreign->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\nfile:///tmp/e");
    foreign->setData(QStringLiteral("text/uri-list"), "file:///tmp/e\r\n");
    // The clipboard takes ownership of the mime data, so it is not deleted here. The object put
    // there before is still alive through its holder, but it is no longer the current one.
    QGuiApplication::clipboard()->setMimeData(foreign);
    EXPECT_FALSE(OleIsCurrentClipboard(o));
    ClipboardAccess &clip = systemClipboard();
    EXPECT_TRUE(clip.hasFormat(cf::HDROP));
    // The way back: the verb "copy" from another program is read as an effect of 5, where "cut"
    // would give 2.
    EXPECT_EQ(clip.data(registerFormat(QStringLiteral("Preferred DropEffect"))), QByteArray("\x05\0\0\0", 4));

    // A list of web addresses is no file list; a registered format put there
    // is there, whatever its data object would answer a query for it.
    auto *web = new QMimeData;
    web->setData(QStringLiteral("text/uri-list"), "https://example.org/\r\n");
    // The format's name is turned into its mime type here and into its number for the query below.
    // Both must lead to the same entry.
    web->setData(mimeTypeForName(QStringLiteral("Velunor Archive HDROP Format")), "members");
    QGuiApplication::clipboard()->setMimeData(web);
    EXPECT_FALSE(clip.hasFormat(cf::HDROP));
    EXPECT_TRUE(clip.hasFormat(registerFormat(QStringLiteral("Velunor Archive HDROP Format"))));
    EXPECT_FALSE(clip.hasFormat(registerFormat(QStringLiteral("Velunor Archive Private"))));
    OleSetClipboard(nullptr);
}

// The program's clipboard verbs, in a handler the tests bind folders with.
shell::IVerbHandler &clipboardVerbs()
{
    // Built once and returned by reference, so folders and menus bound with it can refer to it for
    // as long as the program runs.
    static FakeVerbHandler verbs = [] {
        FakeVerbHandler v;
        v.onPutOnClipboard = putFilesOnClipboard;
        // The hook passes an owner and a folder but no prompts, so the lambda adds the shared
        // ones. This is how an answer set in a test reaches a paste started from a menu.
        v.onPaste
            = [](QWidget *owner, const QString &folder) { return pasteFiles(owner, folder, verbPrompts()); };
        v.onCanPaste = clipboardHasFiles;
        return v;
    }();
    return verbs;
}

// The menu of an item (the folder's background for no name) of a folder
// bound with `verbs`, or without a handler.
ComPtr<shell::IContextMenu> menuOf(
    const QString &folderPath, const QString &name, shell::IVerbHandler *verbs = &clipboardVerbs())
{
    // The folder is bound from the desktop by its full id list. If that fails the result is an
    // empty pointer, which invoke turns into E_FAIL.
    const shell::IdList folderList = shell::listFromPath(QFile::encodeName(folderPath));
    ComPtr<shell::IShellFolder> folder;
    if (ComPtr<shell::IShellFolder>::adopt(verbs ? shell::desktopFolder(*verbs) : shell::desktopFolder())
            ->BindToObject(
                folderList.data(), shell::IID_IShellFolder, reinterpret_cast<void **>(folder.put()))
        != S_OK)
        return {};
    ComPtr<shell::IContextMenu> menu;
    // The background menu belongs to the folder itself and comes from CreateViewObject.
    // GetUIObjectOf gives menus for items inside it.
    if (name.isEmpty()) {
        folder->CreateViewObject(nullptr, shell::IID_IContextMenu, reinterpret_cast<void **>(menu.put()));
        return menu;
    }
    // GetUIObjectOf wants an id relative to the folder, so only the last element of the item's
    // full list is passed. For "/x/a" and "note.txt" that is the element for note.txt.
    const shell::IdList item
        = shell::listFromPath(QFile::encodeName(folderPath + QLatin1Char('/') + name)).last();
    // Points into item, which therefore has to live until the call below is done.
    const u8 *l = item.data();
    folder->GetUIObjectOf(nullptr, 1, &l, shell::IID_IContextMenu, reinterpret_cast<void **>(menu.put()));
    return menu;
}

HResult invoke(const ComPtr<shell::IContextMenu> &menu, const char *verb)
{
    shell::CmInvokeCommandInfo info;
    info.verb = verb;
    return menu ? menu->InvokeCommand(info) : E_FAIL;
}

TEST(ClipboardVerbs, CopyAndCutThenPasteIntoAnotherFolder)
{
    vrtest::TempDir dir;
    const QString a = dir.path() + QStringLiteral("/a");
    const QString b = dir.path() + QStringLiteral("/b");
    ASSERT_TRUE(QDir().mkpath(a));
    ASSERT_TRUE(QDir().mkpath(b));
    {
        QFile f(a + QStringLiteral("/note.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hello");
    }
    // Bound without a handler it fails, not pretends.
    EXPECT_EQ(invoke(menuOf(a, QStringLiteral("note.txt"), nullptr), "copy"), E_FAIL);
    // Bound with one the menus offer them.
    pf::ui::Menu items;
    // Entries are inserted from position 0 with command ids from 1 to 0x7FFF.
    menuOf(a, QStringLiteral("note.txt"))->QueryContextMenu(&items, 0, 1, 0x7FFF, 0);
    QStringList texts;
    for (int i = 0; i < items.count(); ++i)
        texts.append(items.itemAt(i)->text);
    // Menu texts keep the ampersand that marks the access key, so it has to be part of the
    // comparison.
    EXPECT_TRUE(texts.contains(QStringLiteral("Cu&t")));
    EXPECT_TRUE(texts.contains(QStringLiteral("&Copy")));
    pf::ui::Menu background;
    menuOf(b, QString())->QueryContextMenu(&background, 0, 1, 0x7FFF, 0);
    // An assertion, because the next line dereferences the entry. Paste must also be the first
    // one, not just present.
    ASSERT_NE(background.itemAt(0), nullptr);
    EXPECT_EQ(background.itemAt(0)->text, QStringLiteral("&Paste"));
    ASSERT_EQ(invoke(menuOf(a, QStringLiteral("note.txt")), "copy"), S_OK);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-special/gnome-copied-files")),
        "copy\n" + QUrl::fromLocalFile(a + QStringLiteral("/note.txt")).toEncoded());
    ASSERT_EQ(invoke(menuOf(b, QString()), "paste"), S_OK);
    EXPECT_TRUE(QFileInfo::exists(b + QStringLiteral("/note.txt")));
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/note.txt")));

    // The earlier copy has to go first. Otherwise the paste of the cut file would meet a file of
    // the same name, the prompt would answer No, and the original would stay in place.
    QFile::remove(b + QStringLiteral("/note.txt"));
    ASSERT_EQ(invoke(menuOf(a, QStringLiteral("note.txt")), "cut"), S_OK);
    ASSERT_EQ(invoke(menuOf(b, QString()), "paste"), S_OK);
    EXPECT_TRUE(QFileInfo::exists(b + QStringLiteral("/note.txt")));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/note.txt")));
    // The cut is used up.
    EXPECT_EQ(invoke(menuOf(a, QString()), "paste"), S_FALSE);

    // A file of the same name is kept unless the prompt says replace.
    {
        // The cut moved the original away, so it is written anew. The different text shows which
        // of the two files is in the target folder afterwards.
        QFile f(a + QStringLiteral("/note.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("other");
    }
    ASSERT_EQ(invoke(menuOf(a, QStringLiteral("note.txt")), "copy"), S_OK);
    // A declined replacement is no error: the paste reports S_OK although the target file still
    // says "hello".
    ASSERT_EQ(invoke(menuOf(b, QString()), "paste"), S_OK);
    EXPECT_EQ(vrtest::fileBytes(b + QStringLiteral("/note.txt")), "hello");
    verbPrompts().answerReplace({ fs::ReplaceAnswer::Yes });
    ASSERT_EQ(invoke(menuOf(b, QString()), "paste"), S_OK);
    EXPECT_EQ(vrtest::fileBytes(b + QStringLiteral("/note.txt")), "other");
    // Back to No for each question. The cut below depends on it, since a Yes would replace the
    // target and move the original away.
    verbPrompts().answerReplace({});
    // A cut whose file is kept at the target keeps its original too.
    ASSERT_EQ(invoke(menuOf(a, QStringLiteral("note.txt")), "cut"), S_OK);
    ASSERT_EQ(invoke(menuOf(b, QString()), "paste"), S_OK);
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/note.txt")));
    // A folder pasted into its own subfolder is refused and nothing is made.
    ASSERT_TRUE(QDir().mkpath(a + QStringLiteral("/sub")));
    // The folder copied is the parent of the one pasted into. A plain recursive copy would find
    // its own output in a/sub and go deeper each time.
    ASSERT_EQ(invoke(menuOf(dir.path(), QStringLiteral("a")), "copy"), S_OK);
    EXPECT_TRUE(failed(invoke(menuOf(a + QStringLiteral("/sub"), QString()), "paste")));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sub/a")));
}

TEST(ClipboardVerbs, FolderItemsTakeDroppedFiles)
{
    vrtest::TempDir dir;
    const QString src = dir.path() + QStringLiteral("/src");
    const QString dst = dir.path() + QStringLiteral("/dst");
    ASSERT_TRUE(QDir().mkpath(src));
    ASSERT_TRUE(QDir().mkpath(dst));
    for (const char *n : { "one.txt", "two.txt" }) {
        QFile f(src + QLatin1Char('/') + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    installShellDataObjects();
    // Items hand out a drop target only with this maker installed, so it has to come before
    // GetUIObjectOf is asked for one.
    installFolderDropTargets(verbPrompts());
    const shell::IdList parentList = shell::listFromPath(QFile::encodeName(dir.path()));
    ComPtr<shell::IShellFolder> parent;
    ASSERT_EQ(ComPtr<shell::IShellFolder>::adopt(shell::desktopFolder())
                  ->BindToObject(
                      parentList.data(), shell::IID_IShellFolder, reinterpret_cast<void **>(parent.put())),
        S_OK);
    const shell::IdList item = shell::listFromPath(QFile::encodeName(dst)).last();
    const u8 *l = item.data();
    ComPtr<IDropTarget> target;
    ASSERT_EQ(parent->GetUIObjectOf(nullptr, 1, &l, IID_IDropTarget, reinterpret_cast<void **>(target.put())),
        S_OK);

    auto *data = new DataObject;
    ComPtr<IDataObject> hold(data);
    data->setBlock(cf::HDROP, uriListFromFiles({ src + QStringLiteral("/one.txt") }));
    // The effect goes in as what the source allows and comes out as what the target picked. It is
    // set again before each call: after the first one it holds move alone, and the next call would
    // then be offered nothing else.
    u32 effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // Shift asks for a move. The DragOver that follows has no modifier and must give a copy, so
    // the choice follows the keys of each call and not those of the enter.
    EXPECT_EQ(target->DragEnter(data, MK_LBUTTON | MK_SHIFT, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(MK_LBUTTON, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(data, 0, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    // The file is in both folders, which proves that the drop copied it, as the reported effect
    // says.
    EXPECT_TRUE(QFileInfo::exists(dst + QStringLiteral("/one.txt")));
    EXPECT_TRUE(QFileInfo::exists(src + QStringLiteral("/one.txt")));

    // A folder is never dropped into itself or below itself.
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/inner")));
    const shell::IdList srcList = shell::listFromPath(QFile::encodeName(src));
    ComPtr<shell::IShellFolder> srcFolder;
    ASSERT_EQ(ComPtr<shell::IShellFolder>::adopt(shell::desktopFolder())
                  ->BindToObject(
                      srcList.data(), shell::IID_IShellFolder, reinterpret_cast<void **>(srcFolder.put())),
        S_OK);
    const shell::IdList innerItem
        = shell::listFromPath(QFile::encodeName(src + QStringLiteral("/inner"))).last();
    const u8 *il = innerItem.data();
    ComPtr<IDropTarget> inner;
    ASSERT_EQ(
        srcFolder->GetUIObjectOf(nullptr, 1, &il, IID_IDropTarget, reinterpret_cast<void **>(inner.put())),
        S_OK);
    auto *folderData = new DataObject;
    ComPtr<IDataObject> holdFolder(folderData);
    folderData->setBlock(cf::HDROP, uriListFromFiles({ src }));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // A refusal is told through the effect, not the result: the call returns S_OK and the effect
    // becomes DROPEFFECT_NONE.
    EXPECT_EQ(inner->DragEnter(folderData, MK_LBUTTON, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // Sent although the enter was refused, so the drop has to make the check itself and not rely
    // on the caller stopping.
    EXPECT_EQ(inner->Drop(folderData, MK_LBUTTON, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/inner/src")));
    // The same folder into a sibling is taken.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragEnter(folderData, MK_LBUTTON, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    // Ends the drag begun by the enter above without a drop, before a different object enters the
    // same target.
    target->DragLeave();

    // Text alone is refused.
    auto *text = new DataObject;
    ComPtr<IDataObject> holdText(text);
    text->setBlock(cf::TEXT, "hello");
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(text, MK_LBUTTON, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    // The maker is shared by the whole program, so it is taken out once this test is done with it.
    shell::setFsUiObjectMaker({});
}

} // namespace

namespace {

// Three sources of 200 000 bytes each in "src", an empty "dst".
struct TransferFixture
{
    // Must stay the first member: src and dst are initialised from its path, and members are
    // initialised in the order they are declared.
    vrtest::TempDir dir;
    QString src = dir.path() + QStringLiteral("/src");
    QString dst = dir.path() + QStringLiteral("/dst");
    QStringList files;
    TransferFixture()
    {
        QDir().mkpath(src);
        QDir().mkpath(dst);
        // The order here is the order of the transfer, which the tests count on when they cancel
        // in a given file. Each file is filled with the first letter of its name.
        for (const char *n : { "one.bin", "two.bin", "three.bin" }) {
            files.append(src + QLatin1Char('/') + QLatin1String(n));
            vrtest::writeFileBytes(files.last(), QByteArray(200000, n[0]));
        }
    }
    QString in(const QString &folder, const char *name) const
    {
        return folder + QLatin1Char('/') + QLatin1String(name);
    }
};

} // namespace

TEST(TransferFiles, ProgressCoversTheWholeSetAndCancelStopsAtOnce)
{
    RecordingPrompts keep;
    TransferFixture f;
    QList<qint64> done;
    qint64 total = 0;
    // The false asks for a copy, while the last case below passes true for a move. Returning true
    // from the callback lets the transfer go on.
    ASSERT_EQ(transferFiles(f.files, f.dst, false, keep,
                  [&](const QString &, qint64 d, qint64 t) {
                      done.append(d);
                      total = t;
                      return true;
                  }),
        S_OK);
    // The total is that of the set, 3 × 200 000, and not of the current file.
    EXPECT_EQ(total, 600000);
    ASSERT_FALSE(done.isEmpty());
    EXPECT_EQ(done.last(), 600000);
    // The amount done runs on across the files. If it started again from 0 with the second file,
    // the list would not be sorted.
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));

    // Cancelled in the second file: the first stays, the half-copied second goes.
    TransferFixture g;
    // The first file accounts for 200 000, so a value above 250 000 while two.bin is current means
    // that more than 50 000 bytes of it are copied. Returning false there cancels in the middle of
    // the file.
    const HResult r
        = transferFiles(g.files, g.dst, false, keep, [](const QString &current, qint64 d, qint64) {
              return !(current == QLatin1String("two.bin") && d > 250000);
          });
    EXPECT_EQ(r, hresultFromWin32(win32::ERROR_CANCELLED));
    EXPECT_EQ(vrtest::fileBytes(g.in(g.dst, "one.bin")).size(), 200000);
    EXPECT_FALSE(QFileInfo::exists(g.in(g.dst, "two.bin")));
    EXPECT_FALSE(QFileInfo::exists(g.in(g.dst, "three.bin")));

    // A cancelled move leaves the sources it did not reach where they were.
    TransferFixture m;
    int reports = 0;
    // The first report makes the counter 1, and 1 < 1 is false, so the move is cancelled at once.
    // One.bin is expected at the target all the same, because its move is complete by the time of
    // that report.
    EXPECT_EQ(transferFiles(
                  m.files, m.dst, true, keep, [&](const QString &, qint64, qint64) { return ++reports < 1; }),
        hresultFromWin32(win32::ERROR_CANCELLED));
    EXPECT_TRUE(QFileInfo::exists(m.in(m.dst, "one.bin")));
    EXPECT_TRUE(QFileInfo::exists(m.in(m.src, "two.bin")));
    EXPECT_TRUE(QFileInfo::exists(m.in(m.src, "three.bin")));
}

TEST(TransferFiles, ProgressWindowShowsTheFileAndItsCancelStops)
{
    RecordingPrompts keep;
    TransferFixture f;
    TransferProgress window = transferProgressWindow(nullptr, false, 0);
    int reports = 0;
    QString label;
    const HResult r = transferFiles(f.files, f.dst, false, keep, [&](const QString &c, qint64 d, qint64 t) {
        // The answer is taken before the click below, so the second report still says go on. The
        // window can pass the cancel on only with the third.
        const bool go = window(c, d, t);
        if (++reports == 2) {
            QProgressDialog *dlg = nullptr;
            // The callback gives no access to its dialog, so it is looked up by object name among
            // the visible top-level windows.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("transferProgress") && w->isVisible())
                    dlg = qobject_cast<QProgressDialog *>(w);
            if (dlg) {
                label = dlg->labelText();
                if (auto *cancel = dlg->findChild<QPushButton *>())
                    cancel->click();
            }
        }
        return go;
    });
    // The label shows the file's name without its folder. It stays empty if no dialog was found,
    // so this line fails then too.
    EXPECT_EQ(label, QStringLiteral("Copying \"one.bin\"..."));
    EXPECT_EQ(r, hresultFromWin32(win32::ERROR_CANCELLED));
    EXPECT_EQ(reports, 3); // the report after the click stopped the copy
    // The cancel came within the first file, so its partial copy must be gone as well.
    EXPECT_FALSE(QFileInfo::exists(f.in(f.dst, "one.bin")));
    // The callback owns the dialog, so emptying it has to take the window away. The loop looks at
    // hidden windows too, so merely hiding it would not be enough.
    window = {};
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QLatin1String("transferProgress"));
}

namespace {

struct PromptRow
{
    const char *name;
    // Used up one per question, in the order of the files.
    std::vector<fs::ReplaceAnswer> answers;
    int asked;
    const char *replaced; // per file: 'r' replaced, 'k' kept
    bool cancelled;
};

// GoogleTest finds this by the argument's type and prints the row's name in messages in place of
// its raw bytes.
void PrintTo(const PromptRow &r, std::ostream *os)
{
    *os << r.name;
}

class TransferPrompt : public testing::TestWithParam<PromptRow>
{
};

using A = fs::ReplaceAnswer;
// In the third row No keeps the first file and NoToAll the second, and the third is kept without a
// question: 2 asked, "kkk". In the last row Yes replaces the first file and Cancel leaves the
// second and third as they were: "rkk".
const PromptRow kPromptRows[] = {
    { "EachAsked", { A::Yes, A::No, A::Yes }, 3, "rkr", false },
    { "YesToAllHoldsForTheOtherFiles", { A::YesToAll }, 1, "rrr", false },
    { "NoToAllHoldsForTheOtherFiles", { A::No, A::NoToAll }, 2, "kkk", false },
    { "CancelStops", { A::Yes, A::Cancel }, 2, "rkk", true },
};

} // namespace

TEST_P(TransferPrompt, AnswersHoldAcrossTheFiles)
{
    const PromptRow &row = GetParam();
    TransferFixture f;
    // Each target name is taken beforehand, so each file would raise a question unless an earlier
    // answer covers it.
    for (const char *n : { "one.bin", "two.bin", "three.bin" })
        vrtest::writeFileBytes(f.in(f.dst, n), "old");
    RecordingPrompts prompts;
    prompts.answerReplace(QList<fs::ReplaceAnswer>(row.answers.begin(), row.answers.end()));
    const HResult r = transferFiles(f.files, f.dst, false, prompts);
    const int asked = int(prompts.asked.size());
    EXPECT_EQ(r, row.cancelled ? hresultFromWin32(win32::ERROR_CANCELLED) : S_OK);
    EXPECT_EQ(asked, row.asked);
    // Steps through the row's letters together with the names, so both must be in the same order.
    // A file counts as kept if it still reads "old".
    int i = 0;
    for (const char *n : { "one.bin", "two.bin", "three.bin" })
        EXPECT_EQ(vrtest::fileBytes(f.in(f.dst, n)) == "old", row.replaced[i++] == 'k') << n;
}

INSTANTIATE_TEST_SUITE_P(Rows, TransferPrompt, testing::ValuesIn(kPromptRows), vrtest::RowName());

// A folder's own menu offers Paste (files, a file, the background do not
// change), and pasting there lands in that folder.
TEST(ClipboardVerbs, AFolderItemTakesAPasteIntoItself)
{
    vrtest::TempDir dir;
    const QString sub = dir.path() + QStringLiteral("/sub");
    ASSERT_TRUE(QDir().mkpath(sub));
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/other")));
    vrtest::writeFileBytes(dir.path() + QStringLiteral("/note.txt"), "hello");
    installFolderDropTargets(verbPrompts());
    // Compares texts and ignores the flags, so a greyed Paste counts as offered and the result
    // does not depend on what the clipboard holds.
    const auto hasPaste = [&](const QString &name) {
        pf::ui::Menu m;
        menuOf(dir.path(), name)->QueryContextMenu(&m, 0, 1, 0x7FFF, 0);
        for (int i = 0; i < m.count(); ++i)
            if (m.itemAt(i)->text == QLatin1String("&Paste"))
                return true;
        return false;
    };
    EXPECT_TRUE(hasPaste(QStringLiteral("sub")));
    EXPECT_FALSE(hasPaste(QStringLiteral("note.txt")));
    EXPECT_TRUE(hasPaste(QString()));
    ASSERT_EQ(invoke(menuOf(dir.path(), QStringLiteral("note.txt")), "copy"), S_OK);
    // This is the menu of the item "sub" within its parent, so the target is the item and not the
    // folder the menu was asked from.
    ASSERT_EQ(invoke(menuOf(dir.path(), QStringLiteral("sub")), "paste"), S_OK);
    EXPECT_EQ(vrtest::fileBytes(sub + QStringLiteral("/note.txt")), "hello");
    // A sibling folder that was not chosen must stay empty.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/other/note.txt")));
}

// Paste is greyed in the folder menus while the clipboard holds no files,
// and offered again once it does.
TEST(ClipboardVerbs, PasteIsGreyedWhileTheClipboardHoldsNoFiles)
{
    vrtest::TempDir dir;
    const QString sub = dir.path() + QStringLiteral("/sub");
    ASSERT_TRUE(QDir().mkpath(sub));
    vrtest::writeFileBytes(dir.path() + QStringLiteral("/note.txt"), "hello");
    installFolderDropTargets(verbPrompts());
    // Fetches a new menu at each call, because the state of Paste is settled when the menu is
    // filled and a kept one would show an old clipboard.
    const auto pasteGreyed = [&](const QString &name) {
        pf::ui::Menu m;
        menuOf(dir.path(), name)->QueryContextMenu(&m, 0, 1, 0x7FFF, 0);
        for (int i = 0; i < m.count(); ++i)
            if (m.itemAt(i)->text == QLatin1String("&Paste"))
                return (m.itemAt(i)->flags & pf::ui::mf::GRAYED) != 0;
        // ASSERT macros return without a value and cannot be used in a lambda that returns bool,
        // so a missing entry is reported this way.
        ADD_FAILURE() << "no Paste";
        return false;
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("only text"));
    EXPECT_TRUE(pasteGreyed(QString()));
    EXPECT_TRUE(pasteGreyed(QStringLiteral("sub")));
    // Copying through the menu puts files on the clipboard, which must enable Paste in both the
    // background menu and the folder's item menu.
    ASSERT_EQ(invoke(menuOf(dir.path(), QStringLiteral("note.txt")), "copy"), S_OK);
    EXPECT_FALSE(pasteGreyed(QString()));
    EXPECT_FALSE(pasteGreyed(QStringLiteral("sub")));
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(pasteGreyed(QString()));
}
