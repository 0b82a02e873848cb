// The drop target in front of a listed folder's own: which item becomes the
// target of archive-view and archive-file drops, the effect of the keys,
// what reaches the folder's own target unchanged, the right-button menu's
// Cancel, and the use counts of the hooked folders.

#include "tests/support/GTestQt.h"

#include "desktop/controls/FileListDropTarget.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"

using namespace pf::dnd;

namespace {

constexpr pf::u32 kCopy = DROPEFFECT_COPY, kMove = DROPEFFECT_MOVE, kLink = DROPEFFECT_LINK;

// Four rows that the tests address by position. Rows 1 and 2 carry the same attributes, so the
// name's extension is what separates an archive from a plain file. Rows 0 and 3 differ in
// attributes, and row 0 carries kFolderDropTarget. Reordering them breaks the indexes in the
// tables below.
struct Items : IFileListItems
{
    struct Item
    {
        QString name;
        pf::u32 attributes;
    };
    QList<Item> items { { QStringLiteral("/d/Letters"), CFileListDropTarget::kFolderDropTarget },
        { QStringLiteral("/d/pack.zip"), 0x40000000 }, { QStringLiteral("/d/notes.txt"), 0x40000000 },
        { QStringLiteral("/d/plain"), 0x20000000 } };
    // The rows highlighted at this moment, not a history. A row switched on twice would stand here
    // twice and fail the exact comparisons below.
    QList<int> lit;
    int itemCount() const override { return int(items.size()); }
    pf::u32 itemAttributes(int i) const override { return items[i].attributes; }
    QString itemParsingName(int i) const override { return items[i].name; }
    void setDropHighlight(int i, bool on) override
    {
        if (on)
            lit.append(i);
        else
            lit.removeAll(i);
    }
    QWidget *listWindow() const override { return nullptr; }
};

// Answers the drop target's questions from plain fields and records what it asks for, so a test
// sets the answers first and reads the records after the drop.
struct Host : IFileListDropHost
{
    bool internal = false;
    bool hints = true;
    // Starts at a value that no test expects, so a missing call to setEffectHint cannot pass for
    // the expected -1 or copy.
    int hint = -7;
    pf::u32 menuAnswer = 0;
    int menus = 0;
    QStringList extracted;
    bool extractedMove = false;
    QString addedTo;
    bool isInternalDrag() const override { return internal; }
    bool effectHintsOn() const override { return hints; }
    void setEffectHint(int effect) override { hint = effect; }
    // One extension comes without its dot and one with it. The bare "zip" has to match
    // "/d/pack.zip".
    QStringList archiveExtensions() const override
    {
        return { QStringLiteral("zip"), QStringLiteral(".tar") };
    }
    pf::HResult extractFromArchive(QWidget *, const QString &archive, const QStringList &items,
        const QString &folder, const QString &target, bool move) override
    {
        // Flattens the call into one list: the archive first, then the items, then folder and
        // target. With one item that makes four entries, the target at index 3.
        extracted = QStringList { archive } + items + QStringList { folder, target };
        extractedMove = move;
        return pf::S_OK;
    }
    pf::HResult dropOnArchiveItem(
        QWidget *, const QString &archive, IDataObject *, pf::u32, QPoint, pf::u32 *effect) override
    {
        addedTo = archive;
        *effect = kCopy;
        return pf::S_OK;
    }
    pf::u32 chooseDropMenu(QPoint, pf::u32, pf::u32) override
    {
        // The count shows that the menu was really asked, which an effect of 0 alone would not
        // prove. An answer of 0 stands for Cancel.
        ++menus;
        return menuAnswer;
    }
};

// The folder's own target: writes down what reaches it.
struct Inner final : IDropTarget, pf::RefCounted
{
    // The count starts at 0, so the object belongs to nobody until the fixture's AddRef.
    Inner()
        : RefCounted(0)
    {
    }
    QStringList calls;
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }
    // Masks the offered effects down to copy. An offer of copy, move and link that comes back as
    // copy alone shows that this answer reached the caller.
    pf::HResult DragEnter(IDataObject *, pf::u32, QPoint, pf::u32 *effect) override
    {
        calls << QStringLiteral("enter");
        *effect &= kCopy;
        return pf::S_OK;
    }
    // Leaves the effect as it came, so a change seen after a drag over does not come from here.
    pf::HResult DragOver(pf::u32, QPoint, pf::u32 *) override
    {
        calls << QStringLiteral("over");
        return pf::S_OK;
    }
    pf::HResult DragLeave() override
    {
        calls << QStringLiteral("leave");
        return pf::S_OK;
    }
    pf::HResult Drop(IDataObject *, pf::u32, QPoint, pf::u32 *) override
    {
        calls << QStringLiteral("drop");
        return pf::S_OK;
    }
};

// Builds the data object of a file drag. The second format marks the drag as coming from an
// archive view; the paths then mean the archive first and its items after it.
pf::ComPtr<IDataObject> fileDrop(const QStringList &paths, bool fromArchiveView = false)
{
    auto *o = new DataObject;
    o->setBlock(cf::HDROP, uriListFromFiles(paths));
    if (fromArchiveView)
        o->setBlock(registerFormat(QStringLiteral("Velunor Archive HDROP Format")), QByteArray("x", 1));
    return pf::ComPtr<IDataObject>(o);
}

// Puts a CFileListDropTarget in front of Inner, with Host and Items as its surroundings. Tests
// drive it either through the IDropTarget calls or by setDragForTest, which sets the drag's state
// without a data object.
class FileListDrop : public testing::Test
{
protected:
    void SetUp() override
    {
        inner = new Inner;
        // The fixture keeps a reference of its own, so inner->calls can be read whatever the
        // target does with its reference.
        inner->AddRef();
        target = new CFileListDropTarget(&host, inner, &items);
        target->AddRef();
        target->SetFolderPath(QStringLiteral("/d"));
    }
    void TearDown() override
    {
        // The target goes first, while the inner target, the host and the items it was given still
        // exist.
        target->Release();
        inner->Release();
    }
    Items items;
    Host host;
    Inner *inner = nullptr;
    CFileListDropTarget *target = nullptr;
};

// Checks the effect picked from keys, allowed effects, source and item under the pointer, without
// a real drag.
TEST_F(FileListDrop, ChooseEffect_KeysTargetsAndTheSameItem)
{
    struct Row
    {
        const char *name;
        bool privateDrag;
        int over; // the item under the pointer
        pf::u32 keys, allowed, effect;
        // For a private drag the first entry is the archive or archive folder and the rest are its
        // items; otherwise these are plain file paths.
        QStringList dropped;
    };
    const QStringList fromElsewhere { QStringLiteral("/e/a.txt") };
    const QStringList archiveItems { QStringLiteral("/d/Letters"), QStringLiteral("sub/x.txt") };
    // Without keys copy wins even where move is allowed, except for archive items going back onto
    // their own folder, which move. Ctrl and Shift together with only move allowed skip the Ctrl
    // choice and give move. An offer of link alone gives 0, and so does an archive dropped onto
    // itself.
    const Row rows[] = {
        { "ctrl copies", false, -1, MK_CONTROL, kCopy | kMove, kCopy, fromElsewhere },
        { "shift moves", false, -1, MK_SHIFT, kCopy | kMove, kMove, fromElsewhere },
        { "ctrl without copy falls to shift", false, -1, MK_CONTROL | MK_SHIFT, kMove, kMove, fromElsewhere },
        { "no keys copy", false, -1, 0, kCopy | kMove, kCopy, fromElsewhere },
        { "no keys nothing allowed", false, -1, 0, kLink, 0, fromElsewhere },
        { "onto the archive itself refused", false, 1, MK_SHIFT, kCopy | kMove, 0,
            { QStringLiteral("/d/pack.zip") } },
        { "onto another archive copies", false, 1, 0, kCopy | kMove, kCopy, fromElsewhere },
        { "private onto its own archive folder moves", true, 0, 0, kCopy | kMove, kMove, archiveItems },
        { "private ctrl copies onto its own folder", true, 0, MK_CONTROL, kCopy | kMove, kCopy,
            archiveItems },
        { "private onto another folder copies", true, 0, 0, kCopy | kMove, kCopy,
            { QStringLiteral("/z/a.zip"), QStringLiteral("x.txt") } },
        { "private on the background copies", true, -1, 0, kCopy | kMove, kCopy, archiveItems },
    };
    for (const Row &r : rows) {
        // Ends the previous row's drag, so that its target and highlight do not leak into this
        // one.
        target->DragLeave();
        // The drag has to be described before SetTarget, whose choice depends on it, and
        // ChooseEffect in turn depends on the item chosen there.
        target->setDragForTest(r.privateDrag, !r.privateDrag, r.dropped, r.keys);
        target->SetTarget(r.over);
        EXPECT_EQ(target->ChooseEffect(r.allowed), r.effect) << r.name;
    }
}

// Separates two results of SetTarget: the item that the drop target takes for itself, and the
// index it returns.
TEST_F(FileListDrop, SetTarget_FoldersForArchiveItemsArchivesForFiles)
{
    struct Row
    {
        const char *name;
        bool privateDrag, archiveDrop, engineDrags;
        int index;
        int target; // the highlighted item, -1 none
        // The index returned, which is independent of the highlight. A file over a folder gives 0
        // with no target; an archive item over the same folder makes it the target and returns -1.
        int answer;
    };
    const Row rows[] = {
        { "file over an archive", false, true, false, 1, 1, 1 },
        { "file over a folder", false, true, false, 0, -1, 0 },
        { "file over a plain file", false, true, false, 2, -1, 2 },
        { "drive root over an archive", false, false, false, 1, -1, 1 },
        { "archive item over a drop folder", true, false, false, 0, 0, -1 },
        { "archive item over a plain folder", true, false, false, 3, -1, -1 },
        { "archive item over an archive", true, false, false, 1, -1, -1 },
        { "engine's own drag", false, true, true, 1, 1, -1 },
        { "off the items", false, true, false, -1, -1, -1 },
    };
    for (const Row &r : rows) {
        target->DragLeave();
        // Set before SetTarget, because an engine drag over the archive still makes item 1 the
        // target but turns the answer from 1 into -1.
        host.internal = r.engineDrags;
        target->setDragForTest(r.privateDrag, r.archiveDrop, { QStringLiteral("/e/a.txt") }, 0);
        EXPECT_EQ(target->SetTarget(r.index), r.answer) << r.name;
        EXPECT_EQ(target->targetItem(), r.target) << r.name;
        // Element by element: Qt's own comparison hands memcmp a null pointer for an
        // empty list that had items.
        EXPECT_THAT(items.lit,
            ::testing::ElementsAreArray(r.target >= 0 ? std::vector<int> { r.target } : std::vector<int> {}))
            << r.name;
        // A target brings the hint for copy, since no keys are held; without a target the hint is
        // withdrawn with -1.
        EXPECT_EQ(host.hint, r.target >= 0 ? int(kCopy) : -1) << r.name;
    }
    // Moving off the target takes its highlight away.
    target->DragLeave();
    host.internal = false;
    target->setDragForTest(false, true, { QStringLiteral("/e/a.txt") }, 0);
    target->SetTarget(1);
    // Item 2 is a plain file and no target, so nothing new lights up and the list must end up
    // empty, not merely changed.
    target->SetTarget(2);
    EXPECT_TRUE(items.lit.isEmpty());
    // Hints switched off: none is given.
    host.hints = false;
    // Item 1 would give the copy hint if hints were on, as the table above shows.
    target->SetTarget(1);
    EXPECT_EQ(host.hint, -1);
}

TEST_F(FileListDrop, OutsideFilesOnTheBackgroundReachTheFolderUnchanged)
{
    auto data = fileDrop({ QStringLiteral("/e/a.txt") });
    pf::u32 effect = kCopy | kMove | kLink;
    EXPECT_EQ(target->DragEnter(data.get(), 0, QPoint(5, 5), &effect), pf::S_OK);
    EXPECT_EQ(effect, kCopy); // the folder's own answer
    EXPECT_TRUE(target->archiveDropAllowed());
    // A plain file is no target of its own, so the drag over and the drop that follow still go to
    // the inner target.
    EXPECT_EQ(target->SetTarget(2), 2);
    EXPECT_EQ(target->DragOver(0, QPoint(6, 5), &effect), pf::S_OK);
    EXPECT_EQ(target->Drop(data.get(), 0, QPoint(6, 5), &effect), pf::S_OK);
    // The whole sequence is compared, so a doubled, missing or extra call, such as a leave before
    // the drop, fails.
    EXPECT_EQ(inner->calls,
        (QStringList { QStringLiteral("enter"), QStringLiteral("over"), QStringLiteral("drop") }));
    // A drive root is never put into an archive.
    auto root = fileDrop({ QStringLiteral("/") });
    // The effect is both input and output: DragEnter cut it down to copy, so the full offer has to
    // be restored for the next drag.
    effect = kCopy | kMove | kLink;
    target->DragEnter(root.get(), 0, QPoint(5, 5), &effect);
    EXPECT_FALSE(target->archiveDropAllowed());
    // Item 1 is the archive that accepts "/e/a.txt" elsewhere; with "/" in the data it must not
    // become the target.
    target->SetTarget(1);
    EXPECT_EQ(target->targetItem(), -1);
    target->DragLeave();
}

// Drops a file on the archive row: the host receives the archive's path, the highlight goes out,
// and the inner target gets no drop.
TEST_F(FileListDrop, FilesOnAnArchiveGoIntoIt)
{
    auto data = fileDrop({ QStringLiteral("/e/a.txt") });
    pf::u32 effect = kCopy | kMove | kLink;
    target->DragEnter(data.get(), 0, QPoint(5, 5), &effect);
    target->SetTarget(1);
    EXPECT_EQ(items.lit, QList<int> { 1 });
    effect = kCopy | kMove;
    EXPECT_EQ(target->Drop(data.get(), 0, QPoint(5, 5), &effect), pf::S_OK);
    EXPECT_EQ(host.addedTo, QStringLiteral("/d/pack.zip"));
    EXPECT_TRUE(items.lit.isEmpty());
    EXPECT_FALSE(inner->calls.contains(QStringLiteral("drop")));
}

TEST_F(FileListDrop, ArchiveItemsAreExtractedAndTheMenusCancelDropsNothing)
{
    // First name the archive, then its items.
    auto data = fileDrop({ QStringLiteral("/z/a.zip"), QStringLiteral("/z/a.zip/docs/x.txt") }, true);
    pf::u32 effect = kCopy | kMove | kLink;
    // The right button is held from the start of the drag and is passed again to Drop, which then
    // asks for the menu.
    ASSERT_EQ(target->DragEnter(data.get(), MK_RBUTTON, QPoint(5, 5), &effect), pf::S_OK);
    EXPECT_TRUE(target->isPrivateDrag());
    EXPECT_TRUE(inner->calls.isEmpty()); // the folder is not told
    // Item 0 is a folder that takes drops, so the drop would extract if the menu were not
    // cancelled.
    target->SetTarget(0);
    host.menuAnswer = 0;
    effect = kCopy | kMove;
    target->Drop(data.get(), MK_RBUTTON, QPoint(5, 5), &effect);
    EXPECT_EQ(host.menus, 1);
    // Cancel has to clear the effect as well: the caller offered copy and move, and a leftover
    // move could make the source treat its items as moved.
    EXPECT_EQ(effect, 0u);
    EXPECT_TRUE(host.extracted.isEmpty());
    // Again, with Move from the menu.
    effect = kCopy | kMove | kLink;
    // The drop ended the first drag, so the second try enters again and chooses its target again
    // before dropping.
    target->DragEnter(data.get(), MK_RBUTTON, QPoint(5, 5), &effect);
    target->SetTarget(0);
    host.menuAnswer = kMove;
    effect = kCopy | kMove;
    target->Drop(data.get(), MK_RBUTTON, QPoint(5, 5), &effect);
    // Archive, one item, folder and target make four. The test stops here on another size, because
    // the entries are read by index below.
    ASSERT_EQ(host.extracted.size(), 4);
    EXPECT_EQ(host.extracted[0], QStringLiteral("/z/a.zip"));
    EXPECT_EQ(host.extracted[3], QStringLiteral("/d/Letters"));
    EXPECT_TRUE(host.extractedMove);
    EXPECT_TRUE(inner->calls.isEmpty());
}

TEST(ShellFolderHook, TwiceHookedStaysUntilTheSecondUnhook)
{
    CShellFolderHook hook;
    // The addresses of these two variables serve as the folders' identities; their values play no
    // part.
    int a = 0, b = 0;
    EXPECT_TRUE(hook.Hook(&a, QStringLiteral("/d")));
    // Hooking the same folder again raises its count to 2 but keeps the first path, so "/other" is
    // dropped.
    EXPECT_TRUE(hook.Hook(&a, QStringLiteral("/other")));
    EXPECT_TRUE(hook.Hook(&b, QStringLiteral("/e")));
    QString path;
    EXPECT_TRUE(hook.IsHooked(&a, &path));
    EXPECT_EQ(path, QStringLiteral("/d"));
    EXPECT_EQ(hook.useCount(&a), 2);
    // The first Unhook takes the count from 2 to 1 and the folder stays hooked, the second removes
    // it, and the third finds nothing and returns false. The other folder is untouched throughout.
    EXPECT_TRUE(hook.Unhook(&a));
    EXPECT_TRUE(hook.IsHooked(&a));
    EXPECT_TRUE(hook.Unhook(&a));
    EXPECT_FALSE(hook.IsHooked(&a));
    EXPECT_FALSE(hook.Unhook(&a));
    EXPECT_TRUE(hook.IsHooked(&b));
    EXPECT_FALSE(hook.Hook(nullptr, QString()));
}

} // namespace
