/*
 * Checks the id list helpers from the bytes of a list up to binding, naming, storing and reading a
 * view's selection. The two small builders make one-item lists, which the tests join and then cut,
 * compare or bind, and compare whole lists for the result. Archive folders and shell views are
 * replaced by fakes that answer just the calls under test and leave a trace, a path or a display
 * name, of what they were asked. The binding tests share a fixture that registers the fake archive
 * once and sets one volume root around each test, so the lists made from temporary files rest on a
 * known root.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "desktop/pidl/PidlHelpers.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>

#include <cstring>

using namespace pf;
using namespace pf::shell;

namespace {

IdList fs(const char *name, ItemKind k = ItemKind::File)
{
    return makeFsItem(k, 0, name);
}

// Builds one archive item: two size bytes, the eight-byte tag, then the tail. The tail therefore
// starts at byte 10 of the item, the offset at which FakeArchive reads names.
IdList zr(const char *tail)
{
    return IdList::fromItemData(QByteArray("ZR_01.00") + tail);
}

TEST(PidlHelpers, Structure_EdgeCases)
{
    const IdList a = fs("a", ItemKind::Folder), b = fs("b"), c = fs("c");
    const IdList abc = a.concat(b).concat(c);
    // An empty list still has its two-byte terminator, while a null pointer has no bytes at all.
    // The helpers keep the two apart.
    EXPECT_EQ(PidlGetSize(IdList::empty().data()), 2u);
    EXPECT_EQ(PidlGetSize(nullptr), 0u);
    EXPECT_EQ(PidlGetItemCount(nullptr), 0);
    EXPECT_EQ(PidlGetItemCount(abc.data()), 3);
    // The size of the first items counts a terminator as well, so it equals the size of a list
    // that holds only those items.
    EXPECT_EQ(PidlGetSizeOfFirst(abc.data(), 1), a.size());
    EXPECT_TRUE(PidlCopyFirst(abc.data(), 0).isNull());
    EXPECT_TRUE(PidlCopyLast(abc.data(), 0).isNull());
    // A count above the three items present is cut down to the whole list, but a count of zero
    // gives null and not an empty list.
    EXPECT_EQ(PidlCopyFirst(abc.data(), 9), abc);
    EXPECT_EQ(PidlCopyLast(abc.data(), 9), abc);
    EXPECT_EQ(PidlCopyLast(abc.data(), 2), b.concat(c));
    EXPECT_TRUE(PidlGetParent(b.data()).isNull());
    IdList parent, last;
    // Splitting a one-item list succeeds with a null parent, so a caller must look at the parent
    // and not only at the result. With no place for either half the call fails.
    ASSERT_TRUE(PidlSplitLast(b.data(), &parent, &last));
    EXPECT_TRUE(parent.isNull());
    EXPECT_EQ(last, b);
    EXPECT_FALSE(PidlSplitLast(b.data(), nullptr, nullptr));
    EXPECT_EQ(PidlCopyItemAt(abc.data(), 1), b);
    EXPECT_TRUE(PidlCopyItemAt(abc.data(), 3).isNull());
    EXPECT_TRUE(PidlCopyItemAt(abc.data(), -1).isNull());
    // Skipping all three items lands on the terminator, the last two bytes of the list. One step
    // more gives null instead of a pointer past the end.
    EXPECT_EQ(PidlSkipItems(abc.data(), 3), abc.data() + abc.size() - 2);
    EXPECT_EQ(PidlSkipItems(abc.data(), 4), nullptr);
    // Only the first item gives way to the new head: a, b, c with head c becomes c, b, c.
    EXPECT_EQ(PidlReplaceHead(abc.data(), c.data()), c.concat(b).concat(c));
    EXPECT_EQ(PidlConcat(nullptr, b.data()), b);
    EXPECT_TRUE(PidlIsEqualBinary(nullptr, nullptr, true));
    EXPECT_FALSE(PidlIsEqualBinary(nullptr, b.data(), true));
    // The last argument asks for equal length. With false it is enough that the shorter list
    // begins the longer one, so a matches a, b, c; with true it does not.
    EXPECT_TRUE(PidlIsEqualBinary(abc.data(), a.data(), false));
    EXPECT_FALSE(PidlIsEqualBinary(abc.data(), a.data(), true));
    EXPECT_TRUE(PidlIsEqual(a.data(), abc.data(), false));
    EXPECT_FALSE(PidlIsEqual(a.data(), abc.data(), true));
    // A list counts as being under itself, so a caller who wants strict descendants must rule out
    // equality first.
    EXPECT_TRUE(PidlIsUnder(abc.data(), abc.data()));
    EXPECT_TRUE(PidlIsUnder(abc.data(), a.data()));
    EXPECT_FALSE(PidlIsUnder(a.data(), abc.data()));
}

TEST(PidlHelpers, ArchiveItems_NeedTheirTagAndElevenBytes)
{
    // The bare tag makes an item of 2 + 8 = 10 bytes, and the terminator brings the list to 12. An
    // archive item needs at least one byte after the tag, so this one is refused.
    const IdList ten = IdList::fromItemData(QByteArray("ZR_01.00"));
    EXPECT_EQ(ten.size(), 12u);
    EXPECT_FALSE(IsArchiveFolderPidl(ten.data()));
    EXPECT_TRUE(IsArchiveFolderPidl(fs("x.zip").concat(zr("a")).data()));
    IdList file, inside;
    // The cut falls before the first archive item, and all archive items after it stay together in
    // the inner list.
    EXPECT_TRUE(SplitArchivePidl(fs("x.zip").concat(zr("a")).concat(zr("b")).data(), &file, &inside));
    EXPECT_EQ(file, fs("x.zip"));
    EXPECT_EQ(inside, zr("a").concat(zr("b")));
    // Both halves must exist: archive items with no file before them fail, and so does a file with
    // no archive item after it.
    EXPECT_FALSE(SplitArchivePidl(zr("a").concat(zr("b")).data(), &file, &inside));
    EXPECT_FALSE(SplitArchivePidl(fs("x.zip").data(), &file, &inside));
}

// The archive library's folder, as far as binding goes.
class FakeArchive final : public IShellFolder, public IPersistFolder, public RefCounted
{
public:
    // The default leaves the path empty, which marks the archive's root folder; deeper folders get
    // their path in BindToObject. The reference count starts at zero, and the smart pointer that
    // wraps the object takes the first reference.
    FakeArchive(QString path = {})
        : RefCounted(0)
        , m_path(std::move(path))
    {
    }
    // Static because the object that does the binding is made inside the code under test, where a
    // test has no pointer to it. Each successful bind overwrites it.
    static inline QByteArray lastPath;
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // The class has two interface bases, so the cast names the one that stands for the object
        // itself. FakeView has a single one and passes this directly.
        return queryInterfaceTable(static_cast<IShellFolder *>(this), iid, out,
            { interfaceEntry<IShellFolder>(IID_IShellFolder, this),
                interfaceEntry<IPersistFolder>(IID_IPersistFolder, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult GetClassID(Guid *) override { return E_NOTIMPL; }
    HResult Initialize(const u8 *) override { return S_OK; }
    HResult ParseDisplayName(QWidget *, const QString &, u32 *, IdList *, u32 *) override
    {
        return E_NOTIMPL;
    }
    HResult EnumObjects(QWidget *, u32, IEnumIDList **) override { return E_NOTIMPL; }
    // Walks the relative list and turns each item into "/" plus its bytes from offset 10, so the
    // item for docs gives "/docs". A foreign item fails before lastPath changes. The new folder is
    // held by a local pointer while QueryInterface takes the caller's reference, so it outlives
    // this call.
    HResult BindToObject(const u8 *l, const Guid &iid, void **out) override
    {
        *out = nullptr;
        QByteArray p = m_path.toUtf8();
        for (const u8 *i = l; !isListEnd(i); i = nextItem(i)) {
            if (!isArchiveItem(i))
                return E_FAIL;
            p += '/' + QByteArray(reinterpret_cast<const char *>(i) + 10, itemSize(i) - 10);
        }
        lastPath = p;
        auto f = ComPtr<FakeArchive>(new FakeArchive(QString::fromUtf8(p)));
        return f->QueryInterface(iid, out);
    }
    HResult BindToStorage(const u8 *, const Guid &, void **) override { return E_NOTIMPL; }
    HResult CompareIDs(i64, const u8 *, const u8 *) override { return E_NOTIMPL; }
    HResult CreateViewObject(QWidget *, const Guid &, void **) override { return E_NOTIMPL; }
    HResult GetAttributesOf(u32, const u8 *const *, u32 *) override { return E_NOTIMPL; }
    HResult GetUIObjectOf(QWidget *, u32, const u8 *const *, const Guid &, void **) override
    {
        return E_NOTIMPL;
    }
    // Joins the folder's own path and the item's tail with "|", so one string shows both which
    // folder answered and which item it was asked about. The name flags are ignored.
    HResult GetDisplayNameOf(const u8 *l, u32, StrRet *s) override
    {
        *s = StrRet::text(m_path + QStringLiteral("|")
            + QString::fromLatin1(reinterpret_cast<const char *>(l) + 10, itemSize(l) - 10));
        return S_OK;
    }
    HResult SetNameOf(QWidget *, const u8 *, const QString &, u32, IdList *) override { return E_NOTIMPL; }

private:
    QString m_path;
};

class PidlBinding : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Function statics keep both registrations alive after this call returns, for all tests of
        // the fixture. The one fake serves both class ids.
        static com::ClassRegistration<FakeArchive> zip(CLSID_ZipFolder);
        static com::ClassRegistration<FakeArchive> lha(CLSID_LhaFolder);
    }
    void SetUp() override
    {
        // A fixed root keeps the parsing of temporary paths independent of the volumes mounted on
        // the machine. TearDown puts an empty provider back, so later tests do not inherit this
        // one.
        setVolumeRootsProvider([] { return QStringList { QStringLiteral("/") }; });
    }
    void TearDown() override { setVolumeRootsProvider({}); }
    vrtest::TempDir tmp;
};

TEST_F(PidlBinding, ArchiveLists_BindThroughTheExtensionsClass)
{
    // The extension is in capitals on purpose: the archive must be found without regard to letter
    // case.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("pack.LZH")), "-lh5-");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("pack.cab")), "MSCF");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("pack.zip")), "PK");
    const IdList lzh = PidlFromPath(tmp.file(QStringLiteral("pack.LZH")));
    ASSERT_FALSE(lzh.isNull());

    // Two archive items: the folder of the first, the second as the last item.
    IShellFolder *folder = nullptr;
    IdList last;
    // Binding goes as far as docs and leaves readme as the last item. The fake thus records
    // "/docs" and later answers "/docs|readme".
    ASSERT_TRUE(PidlBindToParent(lzh.concat(zr("docs")).concat(zr("readme")).data(), &folder, &last));
    EXPECT_EQ(last, zr("readme"));
    EXPECT_EQ(FakeArchive::lastPath, QByteArray("/docs"));
    EXPECT_EQ(GetFolderItemName(folder, last.data(), shgdn::NORMAL), QStringLiteral("/docs|readme"));
    // The caller owns the folder returned and must release it before the same variable is used for
    // the next bind.
    folder->Release();

    // One archive item: the archive folder itself.
    ASSERT_TRUE(PidlBindToParent(
        PidlFromPath(tmp.file(QStringLiteral("pack.zip"))).concat(zr("a")).data(), &folder, &last));
    // Nothing is left to descend into, so the folder keeps its empty path and the name starts with
    // the bar.
    EXPECT_EQ(GetFolderItemName(folder, last.data(), shgdn::NORMAL), QStringLiteral("|a"));
    folder->Release();

    // ".cab" has no class here: no binding.
    EXPECT_FALSE(PidlBindToParent(
        PidlFromPath(tmp.file(QStringLiteral("pack.cab"))).concat(zr("a")).data(), &folder, &last));
    // The variable still held the released pointer of the bind before, and last held its item.
    // Null in both shows that a failed call clears its outputs.
    EXPECT_EQ(folder, nullptr);
    EXPECT_TRUE(last.isNull());
}

TEST_F(PidlBinding, Names_PathsAndAttributes)
{
    QDir().mkpath(tmp.file(QStringLiteral("dir")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("dir/file.txt")), "x");
    const IdList dir = PidlFromPath(tmp.file(QStringLiteral("dir")));
    const IdList file = PidlFromPath(tmp.file(QStringLiteral("dir/file.txt")));
    EXPECT_EQ(GetPidlPath(file.data()), tmp.file(QStringLiteral("dir/file.txt")));
    EXPECT_EQ(GetPidlAddressName(file.data()), tmp.file(QStringLiteral("dir/file.txt")));
    EXPECT_EQ(GetPidlName(file.data(), shgdn::NORMAL), QStringLiteral("file.txt"));
    // The desktop, the empty list, has no parent but still its name.
    EXPECT_EQ(GetPidlName(IdList::empty().data(), shgdn::NORMAL), QStringLiteral("Desktop"));
    EXPECT_FALSE(GetPidlAddressName(IdList::empty().data()).isEmpty());
    // A namespace folder's address is its class id; the user reads its name.
    const IdList trash = PidlFromPath(QStringLiteral("::{645FF040-5081-101B-9F08-00AA002F954E}"));
    ASSERT_FALSE(trash.isNull());
    EXPECT_TRUE(GetPidlAddressName(trash.data()).startsWith(QLatin1String("::{")));
    EXPECT_EQ(GetPidlShownAddress(trash.data()), QStringLiteral("Trash"));
    EXPECT_EQ(GetPidlShownAddress(file.data()), tmp.file(QStringLiteral("dir/file.txt")));
    EXPECT_TRUE(IsPidlFolder(dir.data()));
    EXPECT_FALSE(IsPidlFolder(file.data()));
    EXPECT_FALSE(IsShellFolderEmpty(dir.data(), false));
    // A null list counts as an empty folder, so this call needs no check beforehand. The directory
    // above is not empty, because it holds file.txt.
    EXPECT_TRUE(IsShellFolderEmpty(nullptr, false));
    EXPECT_EQ(GetFileSystemPidl(file.data()), file);
    // A web address has no place in the file system, so its path is empty rather than the address
    // text.
    EXPECT_TRUE(GetPidlPath(PidlFromPath(QStringLiteral("http://x.org/")).data()).isEmpty());
    // A path the namespace cannot parse is found by walking from its parent.
    EXPECT_EQ(PidlFromPathDeep(tmp.file(QStringLiteral("dir/FILE.TXT"))), file);
    // The parent exists but has no such child, so the walk ends in null and not in the list of the
    // parent.
    EXPECT_TRUE(PidlFromPathDeep(tmp.file(QStringLiteral("dir/none"))).isNull());
    // A short name with a tilde comes back unchanged.
    EXPECT_EQ(ExpandShortPath(QStringLiteral("/a/PROGRA~1")), QStringLiteral("/a/PROGRA~1"));
}

TEST_F(PidlBinding, Shortcuts_SymlinksResolveLnkDoesNotUrlIsRead)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("target.txt")), "x");
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("target.txt")), tmp.file(QStringLiteral("link"))));
    // The length is given because the bytes contain zeros; without it the array would end after
    // the "L".
    vrtest::writeFileBytes(tmp.file(QStringLiteral("old.lnk")), QByteArray("L\0\0\0", 4));
    vrtest::writeFileBytes(
        tmp.file(QStringLiteral("site.url")), "[InternetShortcut]\r\nURL=https://example.org/\r\n");
    // The expected path is canonical too, because the temporary directory may itself lie behind a
    // symbolic link.
    EXPECT_EQ(ResolveShortcutPath(tmp.file(QStringLiteral("link"))),
        QFileInfo(tmp.file(QStringLiteral("target.txt"))).canonicalFilePath());
    EXPECT_TRUE(ResolveShortcutPath(tmp.file(QStringLiteral("old.lnk"))).isEmpty());
    EXPECT_EQ(GetShortcutPidlTarget(PidlFromPath(tmp.file(QStringLiteral("link"))).data()),
        QFileInfo(tmp.file(QStringLiteral("target.txt"))).canonicalFilePath());
    // The line break after the address in the file is not part of the result.
    EXPECT_EQ(ReadInternetShortcutUrl(tmp.file(QStringLiteral("site.url"))),
        QStringLiteral("https://example.org/"));
    EXPECT_TRUE(ReadInternetShortcutUrl(tmp.file(QStringLiteral("none.url"))).isEmpty());
}

TEST(PidlStorage, RoundTripAndDamagedSizes)
{
    const IdList l = fs("a", ItemKind::Folder).concat(fs("b"));
    MemFile f;
    {
        Archive ar(&f, Archive::store);
        EXPECT_TRUE(WritePidl(ar, l.data()));
        EXPECT_FALSE(WritePidl(ar, nullptr));
        // Closing writes out what the archive still buffers, so it has to come before the bytes
        // are taken from the file.
        ar.Close();
    }
    const QByteArray bytes = f.Detach();
    // The list is preceded by its size as four bytes, low byte first: 0x1c is 28, the two items
    // together with the terminator.
    EXPECT_EQ(bytes.left(4), QByteArray("\x1c\0\0\0", 4));
    {
        MemFile in;
        in.Attach(bytes);
        Archive ar(&in, Archive::load);
        EXPECT_EQ(ReadPidl(ar), l);
    }
    // A size that does not match the items: null, and the stored bytes are used up.
    QByteArray wrong = QByteArray("\x06\0\0\0", 4) + QByteArray("\x05\0abc\0", 6)
        + QByteArray("\x05\0\0\0", 4) + QByteArray("\x03\0x\0\0", 5);
    {
        MemFile in;
        in.Attach(wrong);
        Archive ar(&in, Archive::load);
        // The stored size is 6, but the item takes 5 bytes and the terminator needs 2 more, which
        // makes 7.
        EXPECT_TRUE(ReadPidl(ar).isNull());
        // This list is found only if the read before consumed exactly its six bytes. It has size
        // 5: an item of 3 bytes and the terminator.
        EXPECT_EQ(ReadPidl(ar), IdList::fromItemData("x"));
    }
    // A size of 4 GB on a few bytes: an archive error, no allocation.
    {
        MemFile in;
        // The literal is split after the last FF because the letters a and b are hex digits and
        // would otherwise be taken into the escape.
        in.Attach(QByteArray("\xFF\xFF\xFF\xFF"
                             "ab\0\0",
            8));
        Archive ar(&in, Archive::load);
        EXPECT_THROW(ReadPidl(ar), ArchiveException);
    }
    EXPECT_FALSE(PidlCheckSize(l.data(), 0));
    // Only the exact size is accepted. One byte less cuts the terminator, and one byte more leaves
    // a byte that belongs to no item.
    EXPECT_TRUE(PidlCheckSize(l.data(), l.size()));
    EXPECT_FALSE(PidlCheckSize(l.data(), l.size() - 1));
    EXPECT_FALSE(PidlCheckSize(l.data(), l.size() + 1));
}

// A view whose selection object is whatever the row gives.
class FakeView final : public IShellView, public RefCounted
{
public:
    explicit FakeView(dnd::IDataObject *selection)
        : RefCounted(0)
        , m_selection(selection)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IShellView>(IID_IShellView, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult GetWindow(QWidget **) override { return E_NOTIMPL; }
    HResult TranslateAccelerator(QKeyEvent *) override { return E_NOTIMPL; }
    HResult UIActivate(u32) override { return E_NOTIMPL; }
    HResult Refresh() override { return E_NOTIMPL; }
    HResult CreateViewWindow(
        IShellView *, const FolderSettings &, IShellBrowser *, const QRect &, QWidget **) override
    {
        return E_NOTIMPL;
    }
    HResult DestroyViewWindow() override { return E_NOTIMPL; }
    HResult GetCurrentInfo(FolderSettings *) override { return E_NOTIMPL; }
    HResult SaveViewState() override { return E_NOTIMPL; }
    HResult SelectItem(const u8 *, u32) override { return E_NOTIMPL; }
    // Answers only for the selection, and fails when the view was made without an object.
    // Otherwise the object's own QueryInterface decides and takes the reference for the caller.
    HResult GetItemObject(u32 svgio, const Guid &iid, void **out) override
    {
        *out = nullptr;
        if (svgio != svgio::SELECTION || !m_selection)
            return E_FAIL;
        return m_selection->QueryInterface(iid, out);
    }

private:
    ComPtr<dnd::IDataObject> m_selection;
};

enum class Selection { None, OtherFormat, TwoItems, OffsetPastBlock };

// One row gives what the view offers, what is asked of it and what must come back. The count does
// not depend on the index, so a row with a bad index still expects 2.
struct SelectionRow
{
    const char *name;
    Selection selection;
    int index;
    bool absolute;
    int count;
    const char *item; // "" none; "b" relative b; "P/b" the parent with b
};

// The test framework finds this by argument lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const SelectionRow &r, std::ostream *os)
{
    *os << r.name;
}

// In the last row only the first item's offset is bad, yet the count is 0: one bad offset makes
// the whole block invalid, not just its item.
const SelectionRow kSelectionRows[] = {
    { "NoSelectionObject", Selection::None, 0, true, 0, "" },
    { "OnlyAFileDrop", Selection::OtherFormat, 0, true, 0, "" },
    { "SecondItemAbsolute", Selection::TwoItems, 1, true, 2, "P/b" },
    { "FirstItemRelative", Selection::TwoItems, 0, false, 2, "a" },
    { "IndexAtTheCount", Selection::TwoItems, 2, true, 2, "" },
    { "NegativeIndex", Selection::TwoItems, -1, false, 2, "" },
    { "OffsetPastTheBlock", Selection::OffsetPastBlock, 0, true, 0, "" },
};

class ShellViewSelection : public testing::TestWithParam<SelectionRow>
{
};

TEST_P(ShellViewSelection, CountAndItemsFromTheIdListArray)
{
    const SelectionRow &row = GetParam();
    const IdList parent = fs("P", ItemKind::Folder), a = fs("a"), b = fs("b");
    const u32 cida = dnd::registerFormat(QStringLiteral("Shell IDList Array"));
    ComPtr<dnd::IDataObject> object;
    if (row.selection != Selection::None) {
        // The plain pointer stays beside the smart one because setBlock is called on the concrete
        // class. It is valid as long as object holds its reference.
        auto *o = new dnd::DataObject;
        object = ComPtr<dnd::IDataObject>(o);
        QByteArray block = makeIdListArray(parent.data(), { a.data(), b.data() });
        if (row.selection == Selection::OffsetPastBlock) {
            // Four bytes beyond the end of the block, so no item can start there. The count lies
            // at byte 0 and the parent's offset at byte 4, which puts the first item's offset at
            // byte 8.
            const u32 past = u32(block.size() + 4);
            std::memcpy(block.data() + 8, &past, 4); // the first item's offset
        }
        if (row.selection == Selection::OtherFormat)
            o->setBlock(dnd::cf::HDROP, QByteArray("file:///x\r\n"));
        else
            o->setBlock(cida, block);
    }
    ComPtr<IShellView> view(new FakeView(object.get()));
    EXPECT_EQ(GetShellViewSelCount(view.get()), row.count);
    const IdList got = GetShellViewSelItem(view.get(), row.index, row.absolute);
    const QByteArray want(row.item);
    if (want.isEmpty())
        EXPECT_TRUE(got.isNull());
    else if (want == "P/b")
        EXPECT_EQ(got, parent.concat(b));
    else
        EXPECT_EQ(got, a);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShellViewSelection, testing::ValuesIn(kSelectionRows), vrtest::RowName());

TEST(ShellViewSelectionNoView, NothingSelected)
{
    EXPECT_EQ(GetShellViewSelCount(nullptr), 0);
    EXPECT_TRUE(GetShellViewSelItem(nullptr, 0, true).isNull());
}

TEST_F(PidlBinding, DataObject_OfAFileNamesItsPath)
{
    // Has to run before a data object is asked for a list.
    dnd::installShellDataObjects();
    vrtest::writeFileBytes(tmp.file(QStringLiteral("one.txt")), "1");
    const IdList file = PidlFromPath(tmp.file(QStringLiteral("one.txt")));
    // The function hands over a reference that the caller owns, so the pointer adopts it instead
    // of adding another.
    auto object = ComPtr<dnd::IDataObject>::adopt(GetPidlDataObject(file.data()));
    ASSERT_TRUE(object);
    QString names;
    // The result counts the files, and the names come back in one string with each path in quotes,
    // even a single one.
    EXPECT_EQ(dnd::GetDroppedFileList(object.get(), 2, &names), 1);
    EXPECT_EQ(names, QLatin1Char('"') + tmp.file(QStringLiteral("one.txt")) + QLatin1Char('"'));
    // The item's own list comes back from its "Shell IDList Array".
    EXPECT_EQ(dnd::GetDroppedItemPidl(object.get()), file);
    EXPECT_EQ(GetPidlDataObject(nullptr), nullptr);
}

} // namespace
