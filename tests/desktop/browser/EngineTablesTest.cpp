// The engine's headless tables: kinds, extension settings, lookup, change
// records, the drain, the access cache, FTP addresses.
#include "tests/desktop/browser/EngineFixture.h"

#include "desktop/browser/EngineShared_p.h"
#include "interfaces/ILinkFolder.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/RefCounted.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/ShellTypes.h"

#include <cstring>

using namespace pf;
using namespace pf::shell;
using namespace enginetest;

namespace {

// One item and the kind expected for it. A row names either a path or a special folder, and
// `special` is read just when the path is empty.
struct KindRow
{
    const char *name;
    const char *path; // relative to the tree; "" for a special list
    int special; // CSIDL when path is ""
    int kind;
};

// The rows also fix that the extension's case does not matter (".ZIP"), that ".lha" and ".lzh" are
// one kind, and that a name without an extension is a plain file.
const KindRow kKindRows[] = {
    { "Directory", "dir", 0, KindFileSystemFolder },
    { "PlainFile", "dir/a.txt", 0, KindFile },
    { "Zip", "dir/a.ZIP", 0, KindZip },
    { "Cabinet", "dir/a.cab", 0, KindCab },
    { "Lha", "dir/a.lha", 0, KindLzh },
    { "Lzh", "dir/a.lzh", 0, KindLzh },
    { "War", "dir/a.war", 0, KindWar },
    { "NoExtension", "dir/README", 0, KindFile },
    { "MyComputer", "", csidl::DRIVES, KindVirtualFolder },
    { "Network", "", csidl::NETWORK, KindVirtualFolder },
    { "Internet", "", csidl::INTERNET, KindVirtualFolder },
};

// TEST_P needs a fixture that is also a parameter source, so this adds the row to the common
// engine fixture.
class Kinds : public EngineTest, public testing::WithParamInterface<KindRow>
{
};

TEST_P(Kinds, OfAnItem)
{
    mkdir(QStringLiteral("dir"));
    for (const char *f : { "a.txt", "a.ZIP", "a.cab", "a.lha", "a.lzh", "a.war", "README" })
        write(QStringLiteral("dir/") + QLatin1String(f));
    makeEngine();
    const KindRow &row = GetParam();
    // Looks at the first character of the path: an empty one selects the special folder.
    const IdList l = *row.path ? listOf(root + QLatin1Char('/') + QLatin1String(row.path))
                               : specialFolderList(row.special);
    ASSERT_FALSE(l.isNull());
    EXPECT_EQ(engine->GetPidlKind(l.data()), row.kind);
}

// The last argument makes the suffix of each test's name, where gtest takes only letters, digits
// and underscores. Keep the row names to those and give no two rows the same name.
INSTANTIATE_TEST_SUITE_P(Rows, Kinds, testing::ValuesIn(kKindRows), vrtest::RowName());

// The quick look at a name's bytes never turns away a name the whole
// archive test takes.
TEST(ArchiveNames, TheQuickLookKeepsEveryArchiveName)
{
    // The quick look may err in one direction only: true for a name that is no archive costs a
    // full test, false for a real archive would lose it. Names with certain letters outside ASCII
    // are therefore let through. The last literal is split because "\xaa" directly followed by
    // "ar" would be read as a longer hex escape.
    const struct
    {
        const char *utf8;
        bool may;
    } rows[] = {
        { "a.zip", true }, { "A.ZIP", true }, { "b.Tar", true }, { "c.lha", true }, { "d.LzH", true },
        { ".zip", true }, { ".hidden.zip", true }, { "e.txt", false }, { "f.zip.txt", false },
        { "g.tar.gz", false }, { "README", false }, { "h.zi", false }, { "i.zipx", false },
        { "j.z\xc4\xb0p", true }, // a capital I with a dot, whose lower case may be ASCII
        { "k.\xe2\x84\xaa"
          "ar",
            true }, // the Kelvin sign
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.utf8);
        const QByteArrayView name(row.utf8);
        EXPECT_EQ(mayNameArchive(name), row.may);
        // Checks the rule against the full test and not just against the table: whatever
        // archiveKindOf takes as an archive must have passed the quick look. The reverse is not
        // asked for.
        if (archiveKindOf(QString::fromUtf8(name), {}, false) != KindFile) {
            EXPECT_TRUE(mayNameArchive(name));
        }
    }
}

// The extensions are switched by code numbers from 1 to 10; the calls below show 1 for ".zip", 4
// for ".lha", 5 for ".lzh", 6 for ".rar" and 8 for ".jar". The steps build on each other, so their
// order matters.
TEST_F(EngineTest, ExtensionSettings_CodesListAndKinds)
{
    makeEngine();
    // The default list: no ".lzh" or ".lha".
    EXPECT_EQ(engine->archives().archiveExtensions(),
        QStringList({ ".zip", ".cab", ".arj", ".tar", ".rar", ".jar", ".ear", ".war" }));
    // Two extensions share this kind, and at this point both are off.
    EXPECT_FALSE(engine->archives().IsKindEnabled(KindLzh));
    // False says that the call changed nothing; the list must not get a second ".zip".
    EXPECT_FALSE(engine->archives().SetExtensionEnabled(1, true, false)); // ".zip" is there already
    EXPECT_EQ(engine->archives().archiveExtensions().count(QStringLiteral(".zip")), 1);
    EXPECT_TRUE(engine->archives().SetExtensionEnabled(4, true, false)); // ".lha"
    // One of the two extensions is enough to enable the kind.
    EXPECT_TRUE(engine->archives().IsKindEnabled(KindLzh));
    EXPECT_FALSE(engine->archives().IsExtensionEnabled(5)); // ".lzh" stays off
    EXPECT_TRUE(engine->archives().SetExtensionEnabled(8, false, false)); // ".jar" off
    // Switching ".jar" off leaves the related ".ear" kind alone.
    EXPECT_TRUE(engine->archives().IsKindEnabled(KindEar));
    EXPECT_FALSE(engine->archives().IsKindEnabled(KindJar));
    // With true the setting counts, so a ".jar" that is switched off is a plain file. With false
    // the name alone decides, and the same path is a KindJar.
    EXPECT_EQ(engine->archives().ArchiveKindOfPath(QStringLiteral("/x/a.jar"), true), KindFile);
    EXPECT_EQ(engine->archives().ArchiveKindOfPath(QStringLiteral("/x/a.jar"), false), KindJar);
    // A bare extension is taken as well as a path, in upper or lower case.
    EXPECT_EQ(engine->archives().ArchiveKindOfPath(QStringLiteral(".TAR"), true), KindTar);
    // The last part of the path decides: the ".zip" of the directory does not make "a" an archive.
    EXPECT_EQ(engine->archives().ArchiveKindOfPath(QStringLiteral("/x.zip/a"), false), KindFile);
    // 11 lies beyond the last code and is refused without a change.
    EXPECT_FALSE(engine->archives().SetExtensionEnabled(11, true, false));
    // Switches everything off. Some codes are off already, so the answers differ and are not
    // checked.
    for (int code = 1; code <= 10; ++code)
        engine->archives().SetExtensionEnabled(code, false, false);
    EXPECT_TRUE(engine->archives().archiveExtensions().isEmpty());
    // With no extension left, archives are no longer shown as folders at all.
    EXPECT_FALSE(engine->archives().archivesShownAsFolders());
    // Without a class for ".rar" a list check without class check still counts.
    engine->archives().SetExtensionEnabled(6, true, false);
    // The second argument asks for a registered class as well. ".rar" is on the list again but has
    // no class here, so it passes with false and fails with true; ".zip" fails with false because
    // it is off the list.
    EXPECT_TRUE(engine->itemTests().IsArchiveFile(QStringLiteral("/x/a.rar"), false));
    EXPECT_FALSE(engine->itemTests().IsArchiveFile(QStringLiteral("/x/a.rar"), true));
    EXPECT_FALSE(engine->itemTests().IsArchiveFile(QStringLiteral("/x/a.zip"), false));
}

// One lookup in a tree holding a/b/c.txt. The three switches are passed to FindTreeItem as they
// are, and `treeGrows` says whether the lookup may leave more items behind than it found.
struct FindRow
{
    const char *name;
    const char *path;
    bool expand, create, nearest;
    const char *expected; // name of the item found, "" for none, "<root>"
    bool treeGrows;
};

// The result and the growth are separate matters: looking for c.txt with expand but without create
// finds nothing, yet the tree has grown, since the folders on the way were expanded. Folders are
// found by expanding alone, files need create. With nearest, a missing file gives the deepest
// folder that exists, here b.
const FindRow kFindRows[] = {
    { "Desktop", "", false, false, false, "<root>", false },
    { "ExpandAndCreate", "a/b/c.txt", true, true, false, "c.txt", true },
    { "NoCreateNeverListed", "a/b/c.txt", false, false, false, "", false },
    { "ExpandWithoutCreateFindsListedFolders", "a/b", true, false, false, "b", true },
    { "ExpandWithoutCreateMissesFiles", "a/b/c.txt", true, false, false, "", true },
    { "NearestOfAGoneFile", "a/b/gone.txt", true, true, true, "b", true },
    { "NoExpandStopsAtTheFirstUnexpanded", "a/b", false, true, false, "", false },
};

class Find : public EngineTest, public testing::WithParamInterface<FindRow>
{
};

TEST_P(Find, TreeItem)
{
    mkdir(QStringLiteral("a/b"));
    write(QStringLiteral("a/b/c.txt"));
    write(QStringLiteral("a/b/gone.txt"));
    makeEngine();
    const FindRow &row = GetParam();
    // The desktop is the empty list, which is not the same as a null list; the next check would
    // fail for a null one.
    IdList l = *row.path ? listOf(root + QLatin1Char('/') + QLatin1String(row.path)) : IdList::empty();
    ASSERT_FALSE(l.isNull());
    // Removed after its list was made and before the lookup, so the list names a file that no
    // longer exists.
    QFile::remove(root + QStringLiteral("/a/b/gone.txt"));
    // Counted after makeEngine, so items the engine makes at the start do not count as growth.
    const size_t before = engine->tree()->itemCount();
    const HTREEITEM h = engine->FindTreeItem(l.data(), row.expand, row.create, row.nearest);
    const QString expected = QLatin1String(row.expected);
    if (expected.isEmpty())
        EXPECT_EQ(h, 0u);
    else if (expected == QLatin1String("<root>"))
        EXPECT_EQ(h, engine->tree()->GetRootItem());
    else
        EXPECT_EQ(nameOf(engine->GetItemPidl(h)), expected);
    // Compares whether the tree grew, not by how much, so the rows do not depend on how many items
    // an expansion adds.
    EXPECT_EQ(engine->tree()->itemCount() > before, row.treeGrows);
}

INSTANTIATE_TEST_SUITE_P(Rows, Find, testing::ValuesIn(kFindRows), vrtest::RowName());

namespace {

// A links library for one test: its root lists nothing, so a folder in it is
// made by a direct lookup; every item binds to another such folder.
class StubLinkFolder final : public IShellFolder, public IPersistFolder, public ILinkFolder, public RefCounted
{
public:
    // Starts without a reference; the first one comes from asking for an interface.
    StubLinkFolder()
        : RefCounted(0)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // The object has three interface bases, so one of them, IShellFolder, must be named as the
        // object's identity.
        return queryInterfaceTable(static_cast<IShellFolder *>(this), iid, out,
            { interfaceEntry<IShellFolder>(IID_IShellFolder, this),
                interfaceEntry<IPersistFolder>(IID_IPersistFolder, this),
                interfaceEntry<ILinkFolder>(IID_ILinkFolder, this) });
    }
    // One pair of overrides serves all the interfaces, so they share a single count.
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult ParseDisplayName(QWidget *, const QString &, u32 *, IdList *, u32 *) override
    {
        return E_NOTIMPL;
    }
    // Succeeds with an enumerator that has nothing to give. A failure would mean something else:
    // here the folder can be listed but does not show its items.
    HResult EnumObjects(QWidget *, u32, IEnumIDList **out) override
    {
        *out = new Nothing;
        return S_OK;
    }
    // Ignores the list and makes a new folder of the same class, so a path of any depth can be
    // bound.
    HResult BindToObject(const u8 *, const Guid &iid, void **out) override
    {
        return createInstanceOf<StubLinkFolder>(iid, out);
    }
    HResult BindToStorage(const u8 *, const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // Compares just the first item of each list, as bytes. The answer is 0 for equal and 1 for
    // different and gives no order, which is enough for finding an item but not for sorting.
    HResult CompareIDs(i64, const u8 *a, const u8 *b) override
    {
        return IdList::copyFirst(a, 1) == IdList::copyFirst(b, 1) ? S_OK : HResult(1);
    }
    HResult CreateViewObject(QWidget *, const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // Narrows the caller's mask: bits not asked for stay off, and of those asked for just the
    // folder and subfolder bits remain. Every item therefore looks like a folder that could be
    // opened in the trees.
    HResult GetAttributesOf(u32, const u8 *const *, u32 *inOut) override
    {
        *inOut &= sfgao::FOLDER | sfgao::HASSUBFOLDER;
        return S_OK;
    }
    HResult GetUIObjectOf(QWidget *, u32, const u8 *const *, const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // All items have the same name, so they can be told apart by their bytes alone.
    HResult GetDisplayNameOf(const u8 *, u32, StrRet *name) override
    {
        *name = StrRet::text(QStringLiteral("Folder"));
        return S_OK;
    }
    HResult SetNameOf(QWidget *, const u8 *, const QString &, u32, IdList *) override { return E_NOTIMPL; }

    HResult GetClassID(Guid *clsid) override
    {
        *clsid = kClass;
        return S_OK;
    }
    // Accepts its place in the tree without keeping it, as no other method here needs it.
    HResult Initialize(const u8 *) override { return S_OK; }

    u32 GetItemKind() override { return 1; }
    HResult GetLocationText(char *, u32 *) override { return E_NOTIMPL; }
    HResult GetTargetIdList(const u8 *, IdList *) override { return E_NOTIMPL; }
    HResult Reserved4(void *) override { return E_NOTIMPL; }
    i32 AddItem(u32, const char *, const char *, const char *, QWidget *) override { return 1; }
    i32 RunImportExportWizard(u32) override { return 1; }
    HResult Command(u32, void *, void *) override { return E_NOTIMPL; }
    HResult Reserved8(void *, void *) override { return E_NOTIMPL; }
    HResult Reserved9(void *, void *) override { return E_NOTIMPL; }
    HResult Reserved10(void *, void *, void *) override { return E_NOTIMPL; }
    HResult Reserved11(void *, void *, void *) override { return E_NOTIMPL; }
    HResult AttachHost(IUnknown *, u32) override { return S_OK; }
    HResult GetDisplaySettings(u32 *) override { return E_NOTIMPL; }
    HResult SetDisplaySettings(const u32 *) override { return E_NOTIMPL; }

    // Used for the class registration and for the root item alike; the two must agree for the
    // engine to get from the item to this folder.
    static constexpr Guid kClass { 0x3456789A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };

private:
    // An enumerator that stands at its end from the start. Next answers S_FALSE and leaves the
    // caller's list untouched.
    struct Nothing final : IEnumIDList, RefCounted
    {
        // Starts with one reference, unlike the folder, because EnumObjects hands the new pointer
        // straight out and that reference belongs to the caller.
        Nothing()
            : RefCounted(1)
        {
        }
        HResult QueryInterface(const Guid &iid, void **out) override
        {
            return queryInterfaceTable(
                this, iid, out, { interfaceEntry<IEnumIDList>(IID_IEnumIDList, this) });
        }
        u32 AddRef() override { return addRef(); }
        u32 Release() override { return release(); }
        HResult Next(IdList *) override { return S_FALSE; }
        HResult Skip(u32) override { return S_FALSE; }
        HResult Reset() override { return S_OK; }
        HResult Clone(IEnumIDList **) override { return E_NOTIMPL; }
    };
};

} // namespace

// A folder its parent's listing does not show is made by a direct lookup:
// an ordinary folder can be opened in the folder trees, a links-library
// folder stays out of them.
TEST_F(EngineTest, AFolderMadeByALookupIsAContainerUnlessItIsTheLinksLibrarys)
{
    const pf::com::ClassRegistration<StubLinkFolder> links(StubLinkFolder::kClass);
    ASSERT_TRUE(links.isRegistered());
    // Must come before makeEngine. The name makes the engine take this item as its start folder,
    // which the test fetches just below.
    registerRootItem(StubLinkFolder::kClass, QStringLiteral("Velunor Bookmark"));
    mkdir(QStringLiteral(".hidden"));
    makeEngine();
    const IdList linksRoot = engine->options().StartFolderPidl();
    ASSERT_FALSE(linksRoot.isNull());
    static const u8 folderBytes[] = { 8, 0, 'L', 'N', 'K', 'x', 'y', 'z', 0, 0 };
    const struct
    {
        const char *name;
        IdList list;
        u32 flags;
    } rows[] = {
        { "a hidden folder", listOf(root + QStringLiteral("/.hidden")),
            itemflag::LookedUpFolder | itemflag::Container },
        { "a links-library folder", linksRoot.concat(IdList::copyFirst(folderBytes, 1)),
            itemflag::LookedUpFolder },
    };
    // Both items are absent from their parents' listings, the first because it is hidden and the
    // second because the stub lists nothing. Any item found was therefore made by the lookup
    // itself.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.list.isNull());
        const HTREEITEM h = engine->FindTreeItem(row.list.data(), true, true, false);
        ASSERT_NE(h, 0u);
        // The flags must match exactly, so a container flag on the links folder would fail here.
        EXPECT_EQ(engine->tree()->GetItemData(h)->flags, row.flags);
        const HTREEITEM parent = engine->tree()->GetParentItem(h);
        // The item is the child its parent reports first exactly when it is a container. The links
        // folder is in the tree with the right parent, but GetFirstChild passes over it.
        EXPECT_EQ(engine->GetFirstChild(parent, 0) == h, bool(row.flags & itemflag::Container));
    }
}

TEST_F(EngineTest, FoundItemsAreTheSameItemsAndComparePidlsTakesPrefixes)
{
    mkdir(QStringLiteral("a/b"));
    makeEngine();
    const IdList a = listOf(root + QStringLiteral("/a"));
    const IdList b = listOf(root + QStringLiteral("/a/b"));
    const HTREEITEM hb = engine->FindTreeItem(b.data(), true, true, false);
    ASSERT_NE(hb, 0u);
    // May neither expand nor create, so it can answer only with the item that the first lookup
    // left in the tree.
    EXPECT_EQ(engine->FindTreeItem(b.data(), false, false, false), hb);
    EXPECT_EQ(engine->tree()->GetParentItem(hb), engine->FindTreeItem(a.data(), false, false, false));
    // With false the first list may be a prefix of the second, as "a" is of "a/b"; with true the
    // two must be equal.
    EXPECT_TRUE(engine->ComparePidls(a.data(), b.data(), false));
    EXPECT_FALSE(engine->ComparePidls(a.data(), b.data(), true));
    // The second list is built anew, so this compares contents and not pointers.
    EXPECT_TRUE(engine->ComparePidls(b.data(), listOf(root + QStringLiteral("/a/b")).data(), true));
    // The empty list is a prefix of every list, but a null pointer is not taken for an empty list
    // and matches nothing.
    EXPECT_TRUE(engine->ComparePidls(IdList::empty().data(), b.data(), false));
    EXPECT_FALSE(engine->ComparePidls(nullptr, b.data(), false));
}

// A lookup below an item starts there: it finds (and makes) the items on the
// way below it, answers 0 from an item that does not lead to the list, and
// -16 below an item never expanded when it may not expand.
TEST_F(EngineTest, ALookupBelowAnItemStartsThere)
{
    mkdir(QStringLiteral("a/b/c"));
    mkdir(QStringLiteral("other"));
    makeEngine();
    // This makes the item for "a" but does not expand it, and the -16 below depends on that.
    // Expanding "a" here would change that answer.
    const HTREEITEM a = engine->FindTreeItem(listOf(root + QStringLiteral("/a")).data(), true, true, false);
    const HTREEITEM other
        = engine->FindTreeItem(listOf(root + QStringLiteral("/other")).data(), true, true, false);
    ASSERT_TRUE(a && other);
    const IdList c = listOf(root + QStringLiteral("/a/b/c"));
    // Differs from 0 on purpose: the list does lie below this item, but the search may not open it
    // to look.
    EXPECT_EQ(engine->FindTreeItemBelow(a, c.data(), false, false), HTREEITEM(-16));
    EXPECT_EQ(engine->FindTreeItemBelow(other, c.data(), true, true), 0u);
    // The wanted list is shorter than the start's own list, so no way down can lead to it.
    EXPECT_EQ(engine->FindTreeItemBelow(a, listOf(root).data(), true, true), 0u) << "above the start";
    const HTREEITEM found = engine->FindTreeItemBelow(a, c.data(), true, true);
    ASSERT_NE(found, 0u);
    EXPECT_EQ(nameOf(engine->GetItemPidl(found)), QStringLiteral("c"));
    // The lookup also made the item between them: the parent of c is b, and the parent of b is the
    // start.
    EXPECT_EQ(engine->tree()->GetParentItem(engine->tree()->GetParentItem(found)), a);
    EXPECT_EQ(engine->FindTreeItem(c.data(), false, false, false), found);
    // When the list is the start's own, the start itself is the answer and nothing needs to be
    // expanded.
    EXPECT_EQ(engine->FindTreeItemBelow(a, listOf(root + QStringLiteral("/a")).data(), false, false), a);
}

TEST_F(EngineTest, OnChangeNotifySplitsEventsAndDropsMediaNotices)
{
    makeEngine();
    const IdList a = listOf(root);
    const IdList b = listOf(tmp.path());
    // Two event bits in one notice become two records, CREATE and ATTRIBUTES, with the same list.
    engine->hostBrowser().OnChangeNotify(shcne::CREATE | shcne::ATTRIBUTES, a.data(), nullptr);
    engine->hostBrowser().OnChangeNotify(shcne::MEDIAINSERTED | shcne::MEDIAREMOVED, a.data(), nullptr);
    // The second list is not kept for this event, as the null list2 of record 2 shows. The notice
    // after it adds no record.
    engine->hostBrowser().OnChangeNotify(shcne::LINKS_LIBRARY, a.data(), b.data());
    engine->hostBrowser().OnChangeNotify(shcne::LINKS_LIBRARY, a.data(), a.data());
    engine->hostBrowser().OnChangeNotify(shcne::RENAMEITEM, a.data(), b.data());
    // The value with all bits set stays one record and is not split into its events.
    engine->hostBrowser().OnChangeNotify(shcne::ALLEVENTS, a.data(), nullptr);
    std::vector<u32> events;
    for (const auto &r : engine->dispatch().changeQueue())
        events.push_back(r.event);
    EXPECT_EQ(events,
        (std::vector<u32> {
            shcne::CREATE, shcne::ATTRIBUTES, shcne::LINKS_LIBRARY, shcne::RENAMEITEM, shcne::ALLEVENTS }));
    // Index 3 is the rename, after CREATE, ATTRIBUTES and LINKS_LIBRARY. Of the events sent here
    // it is the one for which both lists must survive.
    const auto &rename = engine->dispatch().changeQueue()[3];
    EXPECT_TRUE(rename.list1 == a);
    EXPECT_TRUE(rename.list2 == b);
    EXPECT_TRUE(engine->dispatch().changeQueue()[2].list2.isNull());
    EXPECT_EQ(host.menuInvalidations, 2); // create and rename
}

TEST_F(EngineTest, DrainStopsAtAFolderRefreshButNotAtMyComputer)
{
    mkdir(QStringLiteral("d"));
    makeEngine();
    const IdList dir = listOf(root + QStringLiteral("/d"));
    engine->FindTreeItem(dir.data(), true, true, false);
    // Expanded while the folder is still empty, so that the two files written next are news to the
    // tree.
    engine->tree()->Expand(engine->FindTreeItem(dir.data(), false, false, false));
    write(QStringLiteral("d/one"));
    write(QStringLiteral("d/two"));
    const IdList computer = specialFolderList(csidl::DRIVES);
    // The refreshes of My Computer are queued first. If they ended the drain as a folder refresh
    // does, more than the two CREATE records would be left after the first call.
    EXPECT_EQ(engine->watch().QueueFolderRefresh(computer.data()), 1);
    engine->hostBrowser().OnChangeNotify(shcne::UPDATEDIR, computer.data(), nullptr);
    engine->hostBrowser().OnChangeNotify(shcne::MKDIR, listOf(root + QStringLiteral("/d")).data(), nullptr);
    engine->hostBrowser().OnChangeNotify(shcne::UPDATEDIR, dir.data(), nullptr);
    engine->hostBrowser().OnChangeNotify(
        shcne::CREATE, listOf(root + QStringLiteral("/d/one")).data(), nullptr);
    engine->hostBrowser().OnChangeNotify(
        shcne::CREATE, listOf(root + QStringLiteral("/d/two")).data(), nullptr);
    // The first drain takes My Computer and the new folder, then stops once the refresh of "d" is
    // done. The two CREATE records behind it wait for the second drain.
    engine->dispatch().DrainChangeQueue();
    // Must hold before front() is read, which is undefined on an empty queue.
    ASSERT_EQ(engine->dispatch().changeQueue().size(), 2u);
    EXPECT_EQ(engine->dispatch().changeQueue().front().event, shcne::CREATE);
    engine->dispatch().DrainChangeQueue();
    EXPECT_TRUE(engine->dispatch().changeQueue().empty());
}

// The links library binds its file-system folders with the handler the
// engine's host browser hands it; an engine without one hands none.
TEST_F(EngineTest, TheHostBrowserHandsTheEnginesVerbHandlerToTheLinksLibrary)
{
    makeEngine();
    void *out = nullptr;
    ASSERT_EQ(engine->hostBrowser().QueryService(pf::shell::IID_IVerbHandler, &out), S_OK);
    // QueryService gives a bare pointer to the interface, whose address may differ from that of
    // the whole object, so the handler is cast to the interface before comparing.
    EXPECT_EQ(out, static_cast<pf::shell::IVerbHandler *>(&verbHandler));
    CShellBrowserEngine bare;
    // Set to something other than null first, so the last check proves that the failed call
    // cleared it.
    out = &bare;
    EXPECT_EQ(bare.hostBrowser().QueryService(pf::shell::IID_IVerbHandler, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(EngineTest, CheckFolderAccessAnswersFromItsCacheFor500ms)
{
    mkdir(QStringLiteral("c"));
    makeEngine();
    // The test's own clock replaces the real one and is captured by reference: adding to `now`
    // moves the engine's time on without waiting.
    qint64 now = 1000;
    engine->environment().setClock([&] { return now; });
    const IdList l = listOf(root + QStringLiteral("/c"));
    EXPECT_TRUE(engine->itemTests().CheckFolderAccess(nullptr, l.data(), KindFileSystemFolder));
    // With the folder gone a new look would fail, so a true answer after this can come only from
    // the cache.
    QDir(root + QStringLiteral("/c")).removeRecursively();
    // 1499 - 1000 = 499 ms: the answer is still fresh.
    now += 499;
    EXPECT_TRUE(engine->itemTests().CheckFolderAccess(nullptr, l.data(), KindFileSystemFolder));
    // At exactly 500 ms the answer has expired and the missing folder is noticed.
    now += 1;
    EXPECT_FALSE(engine->itemTests().CheckFolderAccess(nullptr, l.data(), KindFileSystemFolder));
    // Another list is checked afresh.
    EXPECT_TRUE(engine->itemTests().CheckFolderAccess(nullptr, listOf(root).data(), KindFileSystemFolder));
}

// A typed address and what becomes of it; `url` is compared just when `ok` is true.
struct FtpRow
{
    const char *name;
    const char *text;
    bool ok;
    const char *url; // the URL item's text
};

const FtpRow kFtpRows[] = {
    { "SchemeAdded", "FTP.Example.COM/Pub/Read.ME", true, "ftp://ftp.example.com/Pub/Read.ME" },
    { "HostOnly", "ftp://Host.Example", true, "ftp://host.example" },
    { "RootWithSlash", "ftp://HOST/", true, "ftp://host/" },
    { "SchemeLaterInText", "ftpx ftp://host/", false, "" },
    { "NotFtp", "http://host/", false, "" },
};

class Ftp : public EngineTest, public testing::WithParamInterface<FtpRow>
{
};

TEST_P(Ftp, Address)
{
    makeEngine();
    const FtpRow &row = GetParam();
    IdList out;
    EXPECT_EQ(engine->names().ParseFtpAddress(QString::fromLatin1(row.text), &out), row.ok);
    // A refused text gives no list to look into.
    if (!row.ok)
        return;
    const IdList internet = specialFolderList(csidl::INTERNET);
    // The address becomes an item below the Internet folder, so the list begins with that folder's
    // list and its last item holds the URL.
    ASSERT_TRUE(out.startsWith(internet.data()));
    const auto d = fsItemData(lastItem(out.data()));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(QString::fromUtf8(d->name.data(), d->name.size()), QLatin1String(row.url));
}

INSTANTIATE_TEST_SUITE_P(Rows, Ftp, testing::ValuesIn(kFtpRows), vrtest::RowName());

} // namespace

namespace {

// The two host browser interfaces share one pointer, while IUnknown shares its pointer with
// IShellBrowser. COM tells objects apart by their IUnknown pointer, so it must come out the same
// each time.
TEST_F(EngineTest, QueryInterfaceGivesTwoIdentitiesOnOneCount)
{
    makeEngine();
    void *host = nullptr;
    void *host2 = nullptr;
    void *unknown = nullptr;
    void *browser = nullptr;
    ASSERT_EQ(engine->QueryInterface(IID_IHostBrowser, &host), S_OK);
    ASSERT_EQ(engine->QueryInterface(IID_IHostBrowser2, &host2), S_OK);
    ASSERT_EQ(engine->QueryInterface(IID_IUnknown, &unknown), S_OK);
    ASSERT_EQ(engine->QueryInterface(IID_IShellBrowser, &browser), S_OK);
    EXPECT_EQ(host, host2);
    EXPECT_EQ(unknown, browser);
    // Each pointer is cast back to the very interface it was asked for, the one cast from void *
    // that is valid.
    EXPECT_EQ(static_cast<IShellBrowser *>(browser)->BrowseObject(nullptr, 0), E_NOTIMPL);
    EXPECT_EQ(static_cast<IHostBrowser *>(host)->Reserved(), E_FAIL);
    EXPECT_EQ(static_cast<IHostBrowser *>(host)->OpenItem(nullptr, nullptr, nullptr), E_FAIL);
    // Set to something other than null first, to see that the failed query clears it.
    void *other = &host;
    EXPECT_EQ(engine->QueryInterface(IID_IShellFolder, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // The four successful queries and this AddRef make 5. The count thus began at 0, both
    // identities add to it, and the failed query added nothing.
    EXPECT_EQ(engine->AddRef(), 5u);
}

// Records the new-window requests the engine passes on to the panels.
struct ForwardingHost : FakeHost
{
    // The flags are logged as a decimal number, or 0 without a pointer. The object is set to null,
    // since the test is about the answer and not about a window.
    pf::HResult ForwardNewWindow(bool firstPanel, pf::IUnknown **out, pf::u32 *flags) override
    {
        calls.push_back(
            QStringLiteral("%1 %2").arg(firstPanel ? "first" : "current").arg(flags ? *flags : 0));
        if (out)
            *out = nullptr;
        return answer;
    }
    QStringList calls;
    pf::HResult answer = S_OK;
};

TEST_F(EngineTest, NewWindowRequestsGoToTheFirstOrTheCurrentPanel)
{
    makeEngine();
    ForwardingHost forwarding;
    engine->setHost(&forwarding);
    pf::IUnknown *object = nullptr;
    pf::u32 flags = 0x100;
    // The calls take their pointers as 64-bit integers, so the addresses pass through quintptr,
    // which is wide enough for a pointer, first.
    const auto out = pf::i64(reinterpret_cast<quintptr>(&object));
    const auto in = pf::i64(reinterpret_cast<quintptr>(&flags));
    struct Case
    {
        pf::HResult panelAnswer;
        pf::HResult first;
        pf::HResult current;
    };
    // The first panel's answer passes unchanged; the current panel's is
    // S_OK or E_FAIL.
    for (const Case &c :
        { Case { S_OK, S_OK, S_OK }, Case { S_FALSE, S_FALSE, E_FAIL }, Case { E_FAIL, E_FAIL, E_FAIL } }) {
        // S_FALSE tells the two ways apart: the first panel's caller gets S_FALSE, the current
        // panel's caller gets E_FAIL.
        forwarding.answer = c.panelAnswer;
        EXPECT_EQ(engine->hostBrowser().ForwardToFirstPanel(out, in), c.first);
        EXPECT_EQ(engine->hostBrowser().ForwardToActivePanel(0, out, in), c.current);
    }
    // 0x100 is 256 in the log, so the flags were reached through the integer. The first pass made
    // calls 0 and 1; the later ones repeat the pattern.
    EXPECT_EQ(forwarding.calls.first(), QStringLiteral("first 256"));
    EXPECT_EQ(forwarding.calls.at(1), QStringLiteral("current 256"));
    engine->setHost(nullptr);
    // With no host there is no panel to ask, and the request fails instead of using a null
    // pointer.
    EXPECT_EQ(engine->hostBrowser().ForwardToActivePanel(0, out, in), E_FAIL);
    // The forwarding host is a local of this test, so the fixture's host takes its place again
    // before the test ends.
    engine->setHost(&host);
}

// The engine answers 1 for a program installed on its computer, 0 for one
// that runs portable; without a host it counts as installed.
TEST_F(EngineTest, IsLocalInstall_FollowsThePortableModeOfTheProgram)
{
    makeEngine();
    struct PortableHost : FakeHost
    {
        bool IsPortableInstall() const override { return portable; }
        bool portable = false;
    } portable;
    engine->setHost(&portable);
    EXPECT_EQ(engine->hostBrowser().IsLocalInstall(), pf::HResult(1));
    // Changed without setting the host again, so the engine must ask the host at each call and not
    // keep the first answer.
    portable.portable = true;
    EXPECT_EQ(engine->hostBrowser().IsLocalInstall(), pf::HResult(0));
    engine->setHost(nullptr);
    EXPECT_EQ(engine->hostBrowser().IsLocalInstall(), pf::HResult(1));
    engine->setHost(&host);
}

} // namespace

// The web item is the links library's root, else a registered folder named
// "Velunor Web", else the Internet folder; the Internet number hands it out.
TEST_F(EngineTest, TheWebItemIsTheLinksRootThenTheWebFolderThenTheInternet)
{
    // The rows build on each other. In the third one both folders are registered, which shows that
    // the links library's root goes before the web folder.
    const struct
    {
        const char *added; // registered before this row (kept for the next)
        const char *web; // the web item's name, or null for the Internet folder
    } rows[] = {
        { nullptr, nullptr },
        { "Velunor Web", "Velunor Web" },
        { "Velunor Bookmark", "Velunor Bookmark" },
    };
    // Raised before each registration, so each folder gets a class id of its own: 0x2346, then
    // 0x2347.
    pf::u32 id = 0x2345;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.added ? row.added : "nothing registered");
        if (row.added)
            registerRootItem(Guid(++id, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), QLatin1String(row.added));
        // Each row gets a new engine, made after the registration, so that no web item found in an
        // earlier row is carried over.
        makeEngine();
        // Asks for the Internet folder's number, but gets the web item that stands in for it.
        const IdList web = engine->options().GetSpecialFolderPidl(pf::shell::csidl::INTERNET);
        if (!row.web) {
            EXPECT_EQ(web, specialFolderList(pf::shell::csidl::INTERNET));
        } else {
            ASSERT_FALSE(web.isNull());
            StrRet s;
            // The web item lies directly on the desktop, so the desktop folder is the one to ask
            // for its name.
            auto desktop = ComPtr<IShellFolder>::adopt(desktopFolder());
            ASSERT_TRUE(pf::succeeded(desktop->GetDisplayNameOf(web.data(), shgdn::NORMAL, &s)));
            EXPECT_EQ(strRetToString(s, web.data()), QLatin1String(row.web));
        }
        // Ends this row's engine before the next registration changes what a new one will find.
        engine.reset();
    }
}

// Asked with a check, a web folder that cannot be opened now is looked for
// again (here it is gone: the Internet folder takes its place); unchecked,
// the kept one is answered.
TEST_F(EngineTest, ACheckedWebItemIsLookedForAgainWhenItCannotBeOpened)
{
    const Guid web(0x4567, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    registerRootItem(web, QStringLiteral("Velunor Web")); // no class: it never opens
    makeEngine();
    const IdList found = engine->views().GetWebItemPidl(false);
    // Must hold before the next line dereferences the result.
    ASSERT_TRUE(rootItemClass(found.data()));
    EXPECT_EQ(*rootItemClass(found.data()), web);
    // Takes the folder's registration away while the engine still keeps its list; 0 is the
    // registry's success code.
    ASSERT_EQ(
        registry->deleteTree(RegistryRoot::CurrentUser,
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace\\")
                + web.toRegistryString()),
        0u);
    // Without a check the engine does not notice that the folder is gone and gives back the same
    // list.
    EXPECT_EQ(engine->views().GetWebItemPidl(false), found);
    const IdList internet = specialFolderList(csidl::INTERNET);
    EXPECT_EQ(engine->views().GetWebItemPidl(true), internet);
    // The checked call also replaced the kept item, so other ways of asking now give the Internet
    // folder too.
    EXPECT_EQ(engine->options().GetSpecialFolderPidl(csidl::INTERNET), internet);
    // The Internet folder opens: it stays.
    EXPECT_EQ(engine->views().GetWebItemPidl(true), internet);
}

// The location text: its length without a buffer, else as much as the
// buffer holds in whole characters, zero-filled.
TEST_F(EngineTest, TheLocationTextIsCutAtAWholeCharacter)
{
    // The text ends in a letter that takes two bytes in UTF-8, so a cut by bytes could split it.
    struct LocationHost : FakeHost
    {
        QString WebViewLocationText() const override { return QStringLiteral("http://\u00e4"); }
    } located;
    makeEngine();
    engine->setHost(&located);
    EXPECT_EQ(engine->hostBrowser().GetLocationText(nullptr, 0), HResult(9));
    const struct
    {
        u32 size;
        const char *text;
    } rows[] = { { 1, "" }, { 8, "http://" }, { 9, "http://" }, { 10, "http://\xc3\xa4" } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.size);
        // Larger than the largest size in the rows, so that the byte just behind the given size
        // can be looked at: index 10 of 12.
        char buffer[12];
        // Filled with a letter and not with zeros, so that both the zero-filling and a write
        // beyond the size would show.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(engine->hostBrowser().GetLocationText(buffer, row.size), HResult(0));
        EXPECT_STREQ(buffer, row.text);
        EXPECT_EQ(buffer[row.size - 1], 0) << "zero-filled to the end";
        EXPECT_EQ(buffer[row.size], 'x') << "nothing written beyond the buffer";
    }
    engine->setHost(&host);
}

// The start folder is the links library's root item: a registered plug-in
// of the desktop named "Velunor Bookmark"; none without one.
TEST_F(EngineTest, TheStartFolderIsTheLinksLibrarysRoot)
{
    // The pass without a registration must come first, because the registered item stays for the
    // rest of the test.
    for (const bool registered : { false, true }) {
        SCOPED_TRACE(registered ? "registered" : "not registered");
        if (registered)
            registerRootItem(
                Guid(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), QStringLiteral("Velunor Bookmark"));
        makeEngine();
        const IdList start = engine->options().StartFolderPidl();
        EXPECT_EQ(start.isNull(), !registered);
        if (registered) {
            EXPECT_TRUE(rootItemClass(start.data()));
            // The start folder itself also counts as being under the links root.
            EXPECT_TRUE(engine->itemTests().IsStartFolder(start.data()));
            EXPECT_TRUE(engine->itemTests().IsUnderLinksRoot(start.data()));
        }
        // These three must be false in both passes. In the first one the engine has no start
        // folder, and even then neither an empty list nor a null pointer may be taken for it.
        EXPECT_FALSE(engine->itemTests().IsStartFolder(IdList::empty().data()));
        EXPECT_FALSE(engine->itemTests().IsStartFolder(listOf(root).data()));
        EXPECT_FALSE(engine->itemTests().IsStartFolder(nullptr));
        // The next pass needs an engine made after the registration, so this one ends here.
        engine.reset();
    }
}
