// The links library's folder objects over the real CZR_LinkLibraryHost and a
// desktop file: the module's class, attaching and loading, the folder
// interface, item access, names, attributes, enumeration, virtual folders and
// the change watcher.

#include "tests/links/core/FolderTestSupport.h"

#include "links/core/I_EnumIDList.h"
#include "links/core/IconFiles.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Folder.h"
#include "links/core/SF_Virt.h"
#include "links/core/ShellChangeWatcher.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/com/IClassFactory.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IExtractIconA.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

using namespace linktest;
using pf::shell::IdList;

namespace {

// Drives the link library's root folder through its shell and COM interfaces, then checks return
// codes, the node tree and what the test host recorded: notices, prompts and refreshes. The set-up
// puts a new desktop file in a temporary directory and a host over it; a test then usually
// attaches that host, hangs nodes below the root and calls folder methods on them. The factory
// hands out one shared root, so an attached host stays in force for later calls until it is
// detached. Interface pointers received as out values are released by hand or adopted by a ComPtr,
// because a kept reference can hold the module loaded.
class Folders : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, yet TearDown still runs, so it
        // has to cope with a host that was never made.
        ASSERT_TRUE(dir.isValid());
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        // The host gets a plain pointer to the storage, so the file must outlive it; the reopening
        // test therefore resets the host first and the file second.
        host = std::make_unique<DesktopHost>(file.get());
    }
    void TearDown() override
    {
        // Detaching comes before the reset because the unique_ptr deletes the host whatever its
        // reference count says, and the root would keep a dangling pointer. It also works when a
        // test has detached already or never attached.
        library.root()->AttachHost(nullptr, 0);
        host.reset();
    }
    void attach(pf::u32 flags = linkfolder::hostOpmlExport)
    {
        // A fatal assertion inside a helper ends only the helper; the calling test goes on after a
        // failed attach and fails at its own checks.
        ASSERT_EQ(library.root()->AttachHost(host.get(), flags), pf::S_OK);
    }
    // A child of the node made directly (no save, no notice).
    CSF_Node *make(CSF_Node *parent, pf::u16 type, const QString &name, const QString &location = {})
    {
        return makeChild(parent, type, name, location);
    }
    QString displayName(CSF_Node *parent, CSF_Node *child, pf::u32 flags = 0)
    {
        // The text is read straight from the wide string member, so this helper suits the
        // library's own nodes; enumerate converts through strRetToString instead.
        pf::shell::StrRet s;
        EXPECT_EQ(parent->GetDisplayNameOf(child->GetItemId().data(), flags, &s), pf::S_OK);
        return s.wstr;
    }
    QStringList enumerate(CSF_Node *folder)
    {
        pf::shell::IEnumIDList *e = nullptr;
        // Goes through the public enumerator rather than children(), so hidden nodes drop out and
        // the order is the one a shell view would get.
        EXPECT_EQ(folder->EnumObjects(nullptr, pf::shell::shcontf::FOLDERS, &e), pf::S_OK);
        QStringList names;
        // EXPECT does not stop the function, so a failed call would otherwise lead to a null
        // enumerator being used.
        if (!e)
            return names;
        IdList item;
        // The loop ends on anything but S_OK, which covers both the normal S_FALSE at the end and
        // a failure; a failure in the middle shows as a shortened list.
        while (e->Next(&item) == pf::S_OK) {
            pf::shell::StrRet s;
            folder->GetDisplayNameOf(item.data(), 0, &s);
            names << pf::shell::strRetToString(s, item.data());
        }
        // A living enumerator keeps CanUnloadNow at S_FALSE, so it is released before the names
        // are returned.
        e->Release();
        return names;
    }

    // Members are destroyed in reverse order: the host, then the file reference, then the
    // temporary directory, and the library last. Keep this order, since the host is built over the
    // file and the file lies in the directory.
    Library library;
    QTemporaryDir dir;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
};

} // namespace

// Both instances must come back as the very same pointer, so two callers of the factory share one
// tree and one host.
TEST_F(Folders, ClassObject_RefusesOtherClassesAndEveryInstanceIsTheRoot)
{
    // Starts as a non-null value so that the null check below proves the refusing call cleared it.
    void *out = reinterpret_cast<void *>(1);
    // The expected code is the one COM defines for a class that is not available.
    EXPECT_EQ(
        GetLinkClassObject(pf::shell::CLSID_MyComputer, pf::IID_IClassFactory, &out), pf::hr(0x80040111));
    EXPECT_EQ(out, nullptr);
    void *f = nullptr;
    ASSERT_EQ(GetLinkClassObject(CLSID_VelunorLink, pf::IID_IClassFactory, &f), pf::S_OK);
    auto *factory = static_cast<pf::IClassFactory *>(f);
    void *a = nullptr, *b = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, pf::shell::IID_IShellFolder, &a), pf::S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, pf::shell::IID_IShellFolder, &b), pf::S_OK);
    EXPECT_EQ(a, b);
    // The void pointers hold the IShellFolder part of the object, so the root is cast to that same
    // base before comparing; with several bases its own address may differ.
    EXPECT_EQ(a, static_cast<pf::shell::IShellFolder *>(library.root()));
    EXPECT_EQ(factory->LockServer(true), pf::E_NOTIMPL);
    EXPECT_EQ(CanUnloadNow(), pf::S_FALSE); // the factory lives
    factory->Release();
    static_cast<pf::shell::IShellFolder *>(a)->Release();
    // Two successful CreateInstance calls mean two references, although both pointers are equal;
    // leaving one out would keep CanUnloadNow at S_FALSE below.
    static_cast<pf::shell::IShellFolder *>(b)->Release();
    EXPECT_EQ(CanUnloadNow(), pf::S_OK);
}

// The folders run the wizards handed to the library and take their answer;
// a library started without them fails where it first needs one instead of
// answering for the user.
TEST_F(Folders, Wizards_TheHandedInOnesAnswerAndNoneFailsLoudly)
{
    // One outcome of the query wizard: what the callback returns, the result expected from
    // EditNewsQuery, and the address expected back, where null means the caller gets none.
    struct Row
    {
        const char *name;
        bool finished;
        pf::HResult result;
        const char *address;
    };
    const Row rows[] = {
        { "finished", true, pf::S_OK, "http://query.example/?q=pear" },
        { "cancelled", false, pf::E_FAIL, nullptr },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QString handed;
        // The callback rewrites the link in both rows, so the cancelled row proves that the return
        // value, and not a changed text, decides what the caller receives.
        library.wizards.onEditNewsQuery = [&](QWidget *, QString &link) {
            handed = link;
            link = QStringLiteral("http://query.example/?q=pear");
            return r.finished;
        };
        QByteArray start("http://query.example/?q=apple");
        // One pointer serves as input and output. It goes in pointing at the buffer of start and
        // comes back on a newly allocated text or as null, so the input buffer stays owned by
        // start and is not freed through it.
        char *address = start.data();
        EXPECT_EQ(library.root()->EditNewsQuery(nullptr, nullptr, nullptr, &address), r.result);
        EXPECT_EQ(handed, QStringLiteral("http://query.example/?q=apple"));
        if (r.address) {
            ASSERT_NE(address, nullptr);
            EXPECT_STREQ(address, r.address);
            // The returned text belongs to the caller and comes from the C allocator, so it takes
            // free and not delete.
            std::free(address);
        } else {
            EXPECT_EQ(address, nullptr);
        }
    }
    // The two links are separated by a line feed and must reach the wizard as one unsplit string,
    // in one call; a call per link would give a list of two entries.
    QStringList discovered;
    library.wizards.onDiscoverFeeds = [&](const QString &links) { discovered << links; };
    const QByteArray links("http://a.example/\nhttp://b.example/");
    // This command carries the address of a zero-terminated text in its integer argument, so the
    // byte array has to live until the call returns.
    EXPECT_EQ(
        library.root()->DoCommand(40, nullptr, pf::i64(reinterpret_cast<std::intptr_t>(links.constData()))),
        pf::S_OK);
    EXPECT_EQ(discovered, QStringList { QString::fromLatin1(links) });

    // Restarting the module drops the services handed in at the start, which is the state in which
    // the accessors below must throw.
    ExitModule();
    ASSERT_TRUE(InitModule());
    EXPECT_THROW(LinkWizards(), std::logic_error);
    EXPECT_THROW(LinkFeedChoices(), std::logic_error);
    EXPECT_THROW(LinkSheets(), std::logic_error);
    EXPECT_THROW(LinkFileDialogs(), std::logic_error);
    EXPECT_THROW(LinkViews(), std::logic_error);
    EXPECT_THROW(LinkFeedHost(), std::logic_error);
    // The folder methods pass the exception on to their caller instead of turning it into a
    // failure code.
    EXPECT_THROW(library.root()->EditNewsQuery(nullptr, nullptr, nullptr, nullptr), std::logic_error);
    EXPECT_THROW(library.root()->ShowNodeProperties(nullptr, false), std::logic_error);
    // Hands the same objects in again, and the address comparisons below show that the library
    // refers to them rather than to copies. They must therefore live as long as the library may
    // use them.
    SetLinkServices(library.feed, library.wizards, library.feedChoices, library.sheets, library.fileDialogs,
        library.views);
    EXPECT_EQ(&LinkWizards(), &library.wizards);
    EXPECT_EQ(&LinkFeedChoices(), &library.feedChoices);
    EXPECT_EQ(&LinkSheets(), &library.sheets);
    EXPECT_EQ(&LinkFileDialogs(), &library.fileDialogs);
    EXPECT_EQ(&LinkViews(), &library.views);
    EXPECT_EQ(&LinkFeedHost().prompts(), &library.feed);
}

// A host and an enumerator each hold the module by themselves. The host is detached before the
// enumerator is made, so each S_FALSE has a single cause.
TEST_F(Folders, CanUnloadNow_NotWhileAHostIsAttachedOrAnEnumeratorLives)
{
    attach();
    EXPECT_EQ(CanUnloadNow(), pf::S_FALSE);
    library.root()->AttachHost(nullptr, 0);
    EXPECT_EQ(CanUnloadNow(), pf::S_OK);
    pf::shell::IEnumIDList *e = nullptr;
    ASSERT_EQ(library.root()->EnumObjects(nullptr, 0, &e), pf::S_OK);
    IdList item;
    EXPECT_EQ(e->Next(&item), pf::S_FALSE); // before any host: an empty list
    EXPECT_EQ(CanUnloadNow(), pf::S_FALSE);
    e->Release();
    EXPECT_EQ(CanUnloadNow(), pf::S_OK);
}

// The attach has to fail as a whole: no host recorded, no nodes loaded and, as the count of zero
// shows, no reference kept on the host that was refused.
TEST_F(Folders, AttachHost_WithoutAResolver_AttachesNothingAndLoadsNothing)
{
    host->giveResolver = false;
    EXPECT_EQ(library.root()->AttachHost(host.get(), 0), pf::E_UNEXPECTED);
    EXPECT_FALSE(IsHostAttached());
    EXPECT_TRUE(library.root()->children().empty());
    EXPECT_EQ(host->refs, 0);
    // A null host when none is attached only takes the flags.
    EXPECT_EQ(library.root()->AttachHost(nullptr, linkfolder::hostReadOnly), pf::S_OK);
    // The flags end up in library-wide state and so count even with no host attached. A later
    // attach or detach passes its own flags, as the tear-down does with 0.
    EXPECT_TRUE(linkLibrary().g_bReadOnly);
}

TEST_F(Folders, AddItemFromSource_SavedClosedAndReopened_GivesTheSameTree)
{
    attach();
    CSF_Top *root = library.root();
    // This command answers through its success code: S_FALSE means nothing to save and S_OK means
    // unsaved changes. A test with failed() could not tell the two apart.
    EXPECT_EQ(root->Command(linkfolder::commandIsDirty, nullptr, nullptr), pf::S_FALSE);
    LinkItemSource news = source(4, "News", "https://example.org/");
    ASSERT_EQ(root->AddItemFromSource(&news), pf::S_OK);
    // A null source counts as nothing to do and succeeds; the two children found after reopening
    // confirm that it added no node.
    EXPECT_EQ(root->AddItemFromSource(nullptr), pf::S_OK);
    LinkItemSource again = source(4, "News");
    ASSERT_EQ(root->AddItemFromSource(&again), pf::S_OK); // renamed on the clash
    // Adding from a source settles a name clash by itself, so the second News becomes "Copy of
    // News" where AddChildFromSource can report the clash instead.
    EXPECT_NE(root->FindChildByName(QStringLiteral("Copy of News")), nullptr);
    LinkItemSource bad = source(5, "Foreign");
    // A source of this type is refused and leaves no trace in the tree, while the dirty state set
    // by the earlier additions stays.
    EXPECT_EQ(root->AddItemFromSource(&bad), pf::E_FAIL);
    EXPECT_EQ(root->Command(linkfolder::commandIsDirty, nullptr, nullptr), pf::S_OK);
    EXPECT_GT(host->changes, 0);
    // The MKDIR notice went to the host.
    ASSERT_FALSE(host->notices.isEmpty());
    EXPECT_EQ(host->notices.first().event, pf::shell::shcne::MKDIR);

    // Saving needs a target storage as its argument; without one the command fails even though a
    // host is attached.
    EXPECT_EQ(root->Command(linkfolder::commandSave, nullptr, nullptr), pf::E_FAIL);
    CZR_LinkLibraryHost *storage = host->storageHost();
    void *s = nullptr;
    // The call is made for the reference it adds, which the Release after the save gives back; the
    // pointer in s is not used.
    storage->QueryInterface(IID_ILinkLibraryHost, &s);
    EXPECT_EQ(root->Command(linkfolder::commandSave, storage, nullptr), pf::S_OK);
    storage->Release();
    // A successful save clears the dirty state, so a second save is not asked for until the tree
    // changes again.
    EXPECT_EQ(root->Command(linkfolder::commandIsDirty, nullptr, nullptr), pf::S_FALSE);
    // The save command and the commit of the file are separate steps; both come before the file is
    // closed and opened again.
    EXPECT_EQ(file->Commit(0), pf::S_OK);
    // Detaching empties the tree, so whatever is found after the next attach can only have been
    // read from the file.
    root->AttachHost(nullptr, 0);
    EXPECT_TRUE(root->children().empty());

    // The order matters: the host holds a plain pointer to the storage, so it goes before the
    // file, and the file is let go before it is opened again.
    host.reset();
    file.reset();
    file = openDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
    host = std::make_unique<DesktopHost>(file.get());
    attach();
    // Two children and no more: the null source and the refused type added nothing. The positions
    // checked below show that the order of the children survives saving and loading.
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_EQ(root->children()[0]->m_strName, QStringLiteral("News"));
    EXPECT_EQ(root->children()[0]->m_strLocation, QStringLiteral("https://example.org/"));
    EXPECT_EQ(root->children()[1]->m_strName, QStringLiteral("Copy of News"));
}

TEST_F(Folders, Command14_RefusesWhileTheLoadWasNotSupported)
{
    // A stream of another version: loaded as an empty tree, never written over.
    {
        void *h = nullptr;
        host->QueryService(IID_ILinkLibraryHost, &h);
        auto *lh = static_cast<ILinkLibraryHost *>(h);
        pf::IStream *raw = nullptr;
        ASSERT_EQ(lh->OpenDataStream(1, &raw), pf::S_OK);
        // 64 bytes of the same value give the loader something to read that is not a tree it
        // supports, which an empty stream would not do.
        const QByteArray junk(64, '\x07');
        pf::u32 written = 0;
        raw->Write(junk.constData(), pf::u32(junk.size()), &written);
        // The stream is committed and released before the attach, so the load meets the finished
        // content and no writer still open on it.
        raw->Commit(0);
        raw->Release();
        lh->Release();
    }
    // Called directly and not through the helper, because either result is accepted here. What
    // counts is that the tree stays empty and that saving is refused afterwards.
    const pf::HResult attached = library.root()->AttachHost(host.get(), 0);
    EXPECT_TRUE(library.root()->children().empty());
    CZR_LinkLibraryHost *storage = host->storageHost();
    void *s = nullptr;
    storage->QueryInterface(IID_ILinkLibraryHost, &s);
    // Saving now would replace data that could not be read with an empty tree, so the command
    // fails although a proper storage is passed.
    EXPECT_EQ(library.root()->Command(linkfolder::commandSave, storage, nullptr), pf::E_FAIL);
    storage->Release();
    // If the attach reported failure, it must not have left the host attached; if it succeeded
    // there is nothing more to check.
    if (pf::failed(attached)) {
        EXPECT_FALSE(IsHostAttached());
    }
}

TEST_F(Folders, Enumeration_HidesFeedSideNodesAndFollowsChildOrder)
{
    attach();
    CSF_Top *root = library.root();
    make(root, 0, QStringLiteral("B"));
    // A node of type 64 is a real child of the root but is left out by the enumerator. It sits
    // between the other two, so the test also shows that passing over it does not end the list.
    make(root, 64, QStringLiteral("Hidden"));
    make(root, 1, QStringLiteral("A"));
    // B comes before A because the order is that of creation; an enumerator that sorted by name
    // would fail here.
    EXPECT_EQ(enumerate(root), (QStringList { QStringLiteral("B"), QStringLiteral("A") }));
    pf::shell::IEnumIDList *e = nullptr;
    ASSERT_EQ(root->EnumObjects(nullptr, 0, &e), pf::S_OK);
    // Only two items can be listed, so skipping five fails, and the Next below still gives the
    // first one: a skip that is too long leaves the position where it was.
    EXPECT_EQ(e->Skip(5), pf::S_FALSE);
    IdList item;
    EXPECT_EQ(e->Next(&item), pf::S_OK);
    EXPECT_EQ(GetItemName(item.data()), QStringLiteral("B"));
    // One item has been read, so without the reset the next would be A; getting B again proves the
    // return to the start.
    EXPECT_EQ(e->Reset(), pf::S_OK);
    EXPECT_EQ(e->Next(&item), pf::S_OK);
    EXPECT_EQ(GetItemName(item.data()), QStringLiteral("B"));
    pf::shell::IEnumIDList *clone = nullptr;
    EXPECT_EQ(e->Clone(&clone), pf::E_NOTIMPL);
    e->Release();
}

TEST_F(Folders, DisplayNames_CarryTheUnreadCountsOfTheDisplayMode)
{
    attach();
    CSF_Top *root = library.root();
    CSF_Node *feed = make(root, 1, QStringLiteral("Feed"));
    feed->m_nUnread = 3;
    CSF_Node *group = make(root, 0, QStringLiteral("Group"));
    make(group, 1, QStringLiteral("Inner"))->m_nUnread = 5;
    CSF_Node *plain = make(root, 0, QStringLiteral("Plain"));
    pf::u32 block[80] = {};
    // The last of the 80 words selects how unread counts are shown: 0 shows none, 1 shows those of
    // feeds and 2 adds those of folders. The block has to be handed over again after each change.
    block[79] = 1;
    root->SetDisplaySettings(block);
    EXPECT_EQ(displayName(root, feed), QStringLiteral("Feed   [ 3 ]"));
    // Mode 1 gives the folder no suffix, although the feed inside it has 5 unread.
    EXPECT_EQ(displayName(root, group), QStringLiteral("Group"));
    EXPECT_EQ(displayName(root, plain), QStringLiteral("Plain"));
    block[79] = 2;
    root->SetDisplaySettings(block);
    // In mode 2 a folder shows its own count, then that of the nodes below it. Its own is zero,
    // which is written as a dash, and the 5 comes from Inner.
    EXPECT_EQ(displayName(root, group), QStringLiteral("Group   [ - / 5 ]"));
    group->m_nUnread = 2;
    // The second number stays 5 after the folder gets 2 of its own, so the two are kept apart and
    // not summed to 7.
    EXPECT_EQ(displayName(root, group), QStringLiteral("Group   [ 2 / 5 ]"));
    block[79] = 0;
    root->SetDisplaySettings(block);
    EXPECT_EQ(displayName(root, feed), QStringLiteral("Feed"));
    // With both flags the name is relative to the folder, so it is the bare name; the parsing flag
    // alone gives the whole path from the root, as the next check shows.
    EXPECT_EQ(displayName(root, feed, pf::shell::shgdn::FORPARSING | pf::shell::shgdn::INFOLDER),
        QStringLiteral("Feed"));
    EXPECT_EQ(displayName(group, CSF_Node::fromData(group->children()[0]), pf::shell::shgdn::FORPARSING),
        QStringLiteral("Velunor Bookmark\\Group\\Inner"));
    // A list two levels deep names every level, not only the last.
    const IdList deep = group->GetItemId().concat(CSF_Node::fromData(group->children()[0])->GetItemId());
    pf::shell::StrRet s;
    ASSERT_EQ(root->GetDisplayNameOf(deep.data(), pf::shell::shgdn::FORPARSING, &s), pf::S_OK);
    EXPECT_EQ(s.wstr, QStringLiteral("Velunor Bookmark\\Group\\Inner"));
}

TEST_F(Folders, Attributes_OfAReadOnlyLinkFolderWithChildren)
{
    attach(linkfolder::hostReadOnly);
    CSF_Top *root = library.root();
    CSF_Node *folder = make(root, 0, QStringLiteral("F"));
    make(folder, 0, QStringLiteral("G"));
    CSF_Node *hidden = make(root, 64, QStringLiteral("H"));
    const pf::u8 *one[] = { folder->GetItemId().data() };
    // Starts with every bit set, which asks for all attributes.
    pf::u32 attributes = 0xFFFFFFFF;
    EXPECT_EQ(root->GetAttributesOf(1, one, &attributes), pf::S_OK);
    EXPECT_EQ(attributes, 0xA0000040u);
    one[0] = hidden->GetItemId().data();
    EXPECT_EQ(root->GetAttributesOf(1, one, &attributes), pf::S_OK);
    // The variable still holds the first result when this call is made, yet bit 0x00080000
    // appears, which was not in it. The method therefore writes the full set of the item and does
    // not merely narrow the mask passed in.
    EXPECT_EQ(attributes, 0x20080040u);
    // Detaching empties the tree, so the earlier node pointers must not be used after this;
    // attaching again with no flags then takes the read-only state away.
    root->AttachHost(nullptr, 0);
    attach(0);
    CSF_Node *writable = make(root, 3, QStringLiteral("V"));
    one[0] = writable->GetItemId().data();
    EXPECT_EQ(root->GetAttributesOf(1, one, &attributes), pf::S_OK);
    // The virtual folder has no child nodes, yet bit 0x80000000 is set as it was for F with its
    // child G. The low bits are 0x173 here against 0x40 in the read-only case.
    EXPECT_EQ(attributes, 0xA0000173u);
}

TEST_F(Folders, CompareIDs_IsASigned16BitOrderOfTheNames)
{
    attach();
    CSF_Top *root = library.root();
    CSF_Node *a = make(root, 0, QStringLiteral("abc"));
    CSF_Node *b = make(root, 0, QStringLiteral("ABD"));
    // Made directly, so a sibling whose name differs only in case can exist; adding through a
    // source would have renamed it.
    CSF_Node *c = make(root, 0, QStringLiteral("ABC"));
    const pf::HResult less = root->CompareIDs(0, a->GetItemId().data(), b->GetItemId().data());
    // A result of "less" must be negative as a whole number and also have 0xFFFF, or minus one, in
    // its low 16 bits, because shell callers read the order from that half as a signed short.
    EXPECT_LT(pf::i32(less), 0);
    EXPECT_EQ(pf::u32(less) & 0xFFFF, 0xFFFFu);
    // Names that differ only in case compare as equal, which gives 0, the same value as S_OK.
    EXPECT_EQ(root->CompareIDs(0, c->GetItemId().data(), a->GetItemId().data()), pf::S_OK);
    EXPECT_EQ(root->CompareIDs(0, b->GetItemId().data(), a->GetItemId().data()), pf::HResult(1));
}

TEST_F(Folders, SetNameOf_RefusesBadNamesWith116AndTakesAChangeOfCase)
{
    attach();
    CSF_Top *root = library.root();
    CSF_Node *folder = make(root, 0, QStringLiteral("Folder"));
    make(root, 0, QStringLiteral("Other"));
    // A copy of the item under its first name. It serves until a rename succeeds, after which a
    // new one has to be fetched from the node.
    const IdList id = folder->GetItemId();
    // 65 characters are too many; the second attempt is short enough but holds a character that is
    // not allowed. Both end in the same message and leave the name as it was.
    EXPECT_EQ(root->SetNameOf(nullptr, id.data(), QString(65, u'x'), 0, nullptr), pf::E_FAIL);
    EXPECT_EQ(root->SetNameOf(nullptr, id.data(), QStringLiteral("a|b"), 0, nullptr), pf::E_FAIL);
    ASSERT_EQ(host->prompts.asked.size(), 2);
    EXPECT_EQ(host->prompts.asked[0].prompt.textId, 116);
    EXPECT_EQ(host->prompts.asked[1].prompt.textId, 116);
    EXPECT_EQ(folder->m_strName, QStringLiteral("Folder"));
    // The only sibling-level match for this name is the node itself, and that must not count as a
    // clash, or a change of case would be impossible.
    EXPECT_EQ(root->SetNameOf(nullptr, id.data(), QStringLiteral("folder"), 0, nullptr), pf::S_OK);
    EXPECT_EQ(folder->m_strName, QStringLiteral("folder"));
    // The item is fetched anew because the node is now called "folder". The clash with Other is
    // found despite the different case and has its own message, 112.
    EXPECT_EQ(root->SetNameOf(nullptr, folder->GetItemId().data(), QStringLiteral("OTHER"), 0, nullptr),
        pf::E_FAIL);
    EXPECT_EQ(host->prompts.asked.last().prompt.textId, 112);
    // The refused attempt after it sent no notice, so the last one is still that of the successful
    // rename.
    EXPECT_EQ(host->notices.last().event, pf::shell::shcne::RENAMEFOLDER);
}

TEST_F(Folders, AddChildFromSource_GivesTheResultsZeroToFour)
{
    attach();
    CSF_Top *root = library.root();
    NewItemSource s;
    s.name = QStringLiteral("One");
    EXPECT_EQ(root->AddChildFromSource(nullptr, s, 0, false, true, true, true), 0);
    // The same source a second time: the name is taken, so the call reports 3 and shows a message
    // where the first call gave 0.
    EXPECT_EQ(root->AddChildFromSource(nullptr, s, 0, false, true, true, true), 3);
    EXPECT_EQ(host->prompts.asked.last().prompt.textId, 111);
    // Type 5 is refused with its own result, 4, although the name One is taken as well, so the two
    // causes can be told apart.
    EXPECT_EQ(root->AddChildFromSource(nullptr, s, 5, true, true, true, true), 4);
    // Thirty levels below the root, then one more is refused.
    CSF_Node *deep = root;
    // The helper applies no depth limit, so the chain L1 to L30 can be built directly, and the
    // limit is met only by the call on L30.
    for (int level = 1; level <= 30; ++level)
        deep = make(deep, 0, QStringLiteral("L%1").arg(level));
    EXPECT_EQ(deep->AddChildFromSource(nullptr, s, 0, true, true, true, true), 2);
    EXPECT_EQ(host->prompts.asked.last().prompt.textId, 36105);
    // The refusal comes before anything is added, so the deepest node stays without children.
    EXPECT_TRUE(deep->children().empty());
}

TEST_F(Folders, FindByPath_TakesBothLeadingForms)
{
    attach();
    CSF_Top *root = library.root();
    CSF_Node *news = make(root, 0, QStringLiteral("News"));
    CSF_Node *daily = make(news, 0, QStringLiteral("Daily"));
    IdList a, b, c;
    // The first part must name the root itself; the parts after it are looked up level by level.
    // The second form adds a leading backslash and uses another case, and must find the same node.
    EXPECT_EQ(root->FindByPath("Velunor Bookmark\\News\\Daily", &a), pf::S_OK);
    EXPECT_EQ(root->FindByPath("\\Velunor Bookmark\\news\\daily", &b), pf::S_OK);
    EXPECT_TRUE(ComparePidls(a.data(), b.data(), true));
    EXPECT_TRUE(ComparePidls(a.data(), daily->GetAbsoluteIdList().data(), true));
    // A path that ends right after the root's name and separator means the root and is not an
    // error, while an empty path is an invalid argument.
    EXPECT_EQ(root->FindByPath("Velunor Bookmark\\", &c), pf::S_OK);
    EXPECT_TRUE(ComparePidls(c.data(), root->GetRootIdList().data(), true));
    EXPECT_EQ(root->FindByPath("Velunor Bookmark\\Missing", &c), pf::E_FAIL);
    EXPECT_EQ(root->FindByPath("", &c), pf::E_INVALIDARG);
    // The absolute list binds back to the same node.
    void *bound = nullptr;
    ASSERT_EQ(root->BindToObject(a.data(), pf::shell::IID_IShellFolder, &bound), pf::S_OK);
    // The root accepts a list that starts at the desktop and not just one relative to itself, and
    // hands out the existing node instead of making a new object for it.
    EXPECT_EQ(bound, static_cast<pf::shell::IShellFolder *>(daily));
    static_cast<pf::shell::IShellFolder *>(bound)->Release();
}

TEST_F(Folders, GetItemKind_GivesTheKindCodes)
{
    attach();
    CSF_Top *root = library.root();
    // The root is the one node here whose kind lacks bit 0x10000; the children below all carry it
    // on top of their own code.
    EXPECT_EQ(root->GetItemKind(), 1u);
    EXPECT_EQ(make(root, 0, QStringLiteral("L"), QStringLiteral("/tmp"))->GetItemKind(), 0x10004u);
    EXPECT_EQ(make(root, 74, QStringLiteral("Q"))->GetItemKind(), 0u | 0x10000u);
    EXPECT_EQ(make(root, 2, QStringLiteral("C"))->GetItemKind(), 0x1000Bu);
    CSF_Node *link = make(root, 0, QStringLiteral("Text"), QStringLiteral("abc"));
    char buffer[8];
    // Three bytes hold "abc" but not its terminating zero. The call then reports the size needed,
    // 3 + 1 = 4, and leaves an empty text so that nothing half copied is read.
    pf::u32 size = 3;
    EXPECT_EQ(link->GetLocationText(buffer, &size), TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buffer[0], 0);
    // An exact fit must succeed, so the comparison with the size needed has to let equality
    // through.
    size = 4;
    EXPECT_EQ(link->GetLocationText(buffer, &size), pf::S_OK);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(Folders, PurgeStaleSectionGroups_RemovesOnlyTheMissingSections)
{
    attach();
    CSF_Top *root = library.root();
    // The nodes are found by these literal names, so the tree is built with exactly the spelling
    // the library looks for.
    CSF_Node *groups = make(root, 64, QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#"));
    CSF_Node *sections = make(groups, 64, QStringLiteral("VD_Sections"));
    CSF_Node *other = make(groups, 64, QStringLiteral("Other"));
    make(sections, 65, QStringLiteral("{A}"));
    make(sections, 65, QStringLiteral("{B}"));
    // Has the same name as the missing section but lies under another group, so it must stay; a
    // purge that went by name alone would remove it too.
    make(other, 65, QStringLiteral("{A}"));
    // The host decides which sections are gone. B is not in this list and therefore stays.
    host->missingSections = { QStringLiteral("{A}") };
    root->PurgeStaleSectionGroups();
    ASSERT_EQ(sections->children().size(), 1u);
    EXPECT_EQ(sections->children()[0]->m_strName, QStringLiteral("{B}"));
    EXPECT_EQ(other->children().size(), 1u);
}

TEST_F(Folders, ReplaceLocationPrefix_MatchesWholeLeadingParts)
{
    attach();
    CSF_Top *root = library.root();
    CSF_Node *a = make(root, 0, QStringLiteral("A"), QStringLiteral("C:\\Data\\x"));
    CSF_Node *b = make(root, 0, QStringLiteral("B"), QStringLiteral("C:\\Database"));
    CSF_Node *c = make(root, 0, QStringLiteral("C"), QStringLiteral("/home/u/Data"));
    // Matching ignores case but ends at a separator or at the end of the location. "C:\Data\x" is
    // followed by a separator and changes; "C:\Database" goes on with a letter and does not. The
    // result is 1 for the one location changed.
    EXPECT_EQ(root->ReplaceLocationPrefix("c:\\data", "D:\\Data"), pf::HResult(1));
    EXPECT_EQ(a->m_strLocation, QStringLiteral("D:\\Data\\x"));
    EXPECT_EQ(b->m_strLocation, QStringLiteral("C:\\Database"));
    // The location equals the prefix completely, so the part left over is empty and the result is
    // the new prefix alone.
    EXPECT_EQ(root->ReplaceLocationPrefix("/home/u/Data", "/srv/Data"), pf::HResult(1));
    EXPECT_EQ(c->m_strLocation, QStringLiteral("/srv/Data"));
    // A prefix that ends in a separator joins without doubling one, and the
    // rest keeps its own ("https://" stays whole).
    CSF_Node *d = make(root, 0, QStringLiteral("D"), QStringLiteral("https://example.org/page"));
    EXPECT_EQ(root->ReplaceLocationPrefix("https://example.org/", "https://example.net/"), pf::HResult(1));
    EXPECT_EQ(d->m_strLocation, QStringLiteral("https://example.net/page"));
    // This time the prefix has no separator at its end. The rest, "/page", brings its own, so the
    // parts join with exactly one slash.
    EXPECT_EQ(
        root->ReplaceLocationPrefix("https://example.net", "http://mirror.example.net"), pf::HResult(1));
    EXPECT_EQ(d->m_strLocation, QStringLiteral("http://mirror.example.net/page"));
    QStringList seen;
    // A lambda without captures turns into the plain function pointer needed here, so the list
    // travels through the user pointer. The text is copied into a QString within the callback and
    // not kept as a pointer.
    root->EnumLocations(
        "/SRV", [](const char *l, void *u) { static_cast<QStringList *>(u)->append(QString::fromUtf8(l)); },
        &seen);
    EXPECT_EQ(seen, QStringList { QStringLiteral("/srv/Data") });
}

TEST_F(Folders, HostileItemIds_GiveFailureCodes)
{
    attach();
    CSF_Top *root = library.root();
    make(root, 0, QStringLiteral("A"));
    // An item claiming the library's signature with offsets past its end.
    QByteArray data(kItemHeaderSize - 2 + 12, '\xFF');
    data[0] = 0x00;
    data[1] = 0x07;
    const IdList hostile = IdList::fromItemData(data);
    // Three bytes without the signature stand for an item of some other folder, which has to be
    // turned away before its fields are read.
    const IdList junk = IdList::fromItemData(QByteArray("\x01\x02\x03", 3));
    for (const IdList *list : { &hostile, &junk }) {
        void *out = nullptr;
        // Both lists must fail and leave the out pointer null, since callers may release whatever
        // they find in it.
        EXPECT_TRUE(pf::failed(root->BindToObject(list->data(), pf::shell::IID_IShellFolder, &out)));
        EXPECT_EQ(out, nullptr);
        pf::shell::StrRet s;
        const pf::HResult name = root->GetDisplayNameOf(list->data(), 0, &s);
        // Several outcomes are allowed: a failure, an empty name or a short one. The bound of 100
        // only catches a name read on beyond the item.
        EXPECT_TRUE(pf::failed(name) || s.wstr.isEmpty() || s.wstr.size() < 100);
        const pf::u8 *one[] = { list->data() };
        EXPECT_TRUE(pf::failed(root->GetUIObjectOf(nullptr, 1, one, IID_ILinkFolder, &out)));
    }
}

TEST_F(Folders, VirtualFolder_ListsOnlyTheSubFoldersOfItsTarget)
{
    QTemporaryDir target;
    ASSERT_TRUE(QDir(target.path()).mkdir(QStringLiteral("one")));
    ASSERT_TRUE(QDir(target.path()).mkdir(QStringLiteral("two")));
    // A plain file beside the two directories; it must be missing from the list, which holds
    // sub-folders only.
    QFile plain(target.filePath(QStringLiteral("file.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    attach();
    CSF_Top *root = library.root();
    const IdList list = pf::shell::listFromPath(target.path().toUtf8());
    ASSERT_FALSE(list.isNull());
    // A virtual folder stores its target as the text form of an id list and not as a path, so the
    // path is converted twice before the node is made.
    CSF_Node *virt = make(root, 3, QStringLiteral("Target"), QString::fromLatin1(PidlToText(list.data())));
    void *bound = nullptr;
    ASSERT_EQ(root->BindToObject(virt->GetItemId().data(), pf::shell::IID_IShellFolder, &bound), pf::S_OK);
    auto *folder = static_cast<pf::shell::IShellFolder *>(bound);
    pf::shell::IShellFolder *targetFolder = nullptr;
    ASSERT_EQ(static_cast<CSF_Virt *>(virt)->GetTargetFolder(&targetFolder), pf::S_OK);
    // Only the success of the call matters here, so the reference received is given back at once.
    targetFolder->Release();
    pf::shell::IEnumIDList *e = nullptr;
    ASSERT_EQ(folder->EnumObjects(nullptr, 0, &e), pf::S_OK);
    QStringList names;
    IdList item;
    while (e->Next(&item) == pf::S_OK) {
        pf::shell::StrRet s;
        folder->GetDisplayNameOf(item.data(), 0, &s);
        names << pf::shell::strRetToString(s, item.data());
    }
    e->Release();
    // The order in which the file system lists its entries is not fixed, so the names are sorted
    // before they are compared.
    names.sort();
    EXPECT_EQ(names, (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
    EXPECT_EQ(virt->GetItemKind(), 0x10006u);
    char buffer[1024];
    pf::u32 size = sizeof buffer;
    ASSERT_EQ(virt->GetLocationText(buffer, &size), pf::S_OK);
    // The text handed out is the path of the target, although the node itself stores an id list.
    EXPECT_EQ(QString::fromUtf8(buffer), target.path());
    void *access = nullptr;
    EXPECT_EQ(folder->QueryInterface(IID_ILinkItemAccess, &access), pf::E_NOINTERFACE);
    folder->Release();
}

// Each enumeration reads the target again; a list of several levels binds one
// folder of the target per level, never anything but a shell folder, and a
// folder reached inside has no location text of its own.
TEST_F(Folders, VirtualFolder_ReadsItsTargetEachTimeAndBindsLevelByLevel)
{
    QTemporaryDir target;
    ASSERT_TRUE(QDir(target.path()).mkpath(QStringLiteral("one/inner")));
    attach();
    CSF_Top *root = library.root();
    const IdList list = pf::shell::listFromPath(target.path().toUtf8());
    CSF_Node *virt = make(root, 3, QStringLiteral("Target"), QString::fromLatin1(PidlToText(list.data())));
    void *bound = nullptr;
    ASSERT_EQ(root->BindToObject(virt->GetItemId().data(), pf::shell::IID_IShellFolder, &bound), pf::S_OK);
    // Adopting takes over the reference that BindToObject returned without adding another, so no
    // Release by hand may follow.
    auto folder = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(bound));
    const auto children = [](pf::shell::IShellFolder *f) {
        QList<IdList> items;
        pf::shell::IEnumIDList *e = nullptr;
        // Returns an empty list if the enumerator cannot be had, which the size checks of the
        // callers then report.
        if (f->EnumObjects(nullptr, 0, &e) != pf::S_OK)
            return items;
        for (IdList item; e->Next(&item) == pf::S_OK;)
            items << item;
        e->Release();
        return items;
    };
    // Only "one" is counted: the list holds direct sub-folders, and "inner" lies one level deeper.
    ASSERT_EQ(children(folder.get()).size(), 1);
    ASSERT_TRUE(QDir(target.path()).mkdir(QStringLiteral("two")));
    EXPECT_EQ(children(folder.get()).size(), 2) << "the second enumeration sees the new folder";

    const QList<IdList> top = children(folder.get());
    IdList one;
    for (const IdList &item : top) {
        pf::shell::StrRet s;
        folder->GetDisplayNameOf(item.data(), 0, &s);
        if (pf::shell::strRetToString(s, item.data()) == QStringLiteral("one"))
            one = item;
    }
    ASSERT_FALSE(one.isNull());
    void *refused = nullptr;
    // The item is valid but the interface asked for is not a shell folder, so the call is refused
    // and nothing is handed out.
    EXPECT_EQ(folder->BindToObject(one.data(), pf::dnd::IID_IDropTarget, &refused), pf::E_NOINTERFACE);
    EXPECT_EQ(refused, nullptr);

    void *first = nullptr;
    ASSERT_EQ(folder->BindToObject(one.data(), pf::shell::IID_IShellFolder, &first), pf::S_OK);
    auto oneFolder
        = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(first));
    const QList<IdList> below = children(oneFolder.get());
    ASSERT_EQ(below.size(), 1);
    void *deep = nullptr;
    // The joined list names "one" and then "inner", and the outer folder is asked directly, so a
    // single call has to go through both levels.
    ASSERT_EQ(
        folder->BindToObject(one.concat(below.front().data()).data(), pf::shell::IID_IShellFolder, &deep),
        pf::S_OK);
    auto inner = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(deep));
    // The cast works only because a folder reached inside the target is again a node of this
    // library and not the file system's own folder object.
    auto *innerNode = dynamic_cast<CSF_Node *>(inner.get());
    ASSERT_TRUE(innerNode);
    EXPECT_EQ(innerNode->type(), 5) << "a folder reached inside is of type 5";
    auto innerFolder = inner.queryInterface<ILinkFolder>(IID_ILinkFolder);
    ASSERT_TRUE(innerFolder);
    // The starting text and size show whether the call writes anything: it succeeds and leaves
    // both as they were.
    char buffer[16] = "untouched";
    pf::u32 size = sizeof buffer;
    EXPECT_EQ(innerFolder->GetLocationText(buffer, &size), pf::S_OK);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(size, pf::u32(sizeof buffer));
}

TEST_F(Folders, ChangeWatcher_AFolderMadeInsideTheTargetGivesOneUpdate)
{
    QTemporaryDir target;
    attach();
    CSF_Top *root = library.root();
    // Gives the root its place in the shell's name space, from which the absolute lists compared
    // below are built.
    root->Initialize(LinksRootIdList().data());
    const IdList list = pf::shell::listFromPath(target.path().toUtf8());
    CSF_Node *virt = make(root, 3, QStringLiteral("Target"), QString::fromLatin1(PidlToText(list.data())));
    // Rebuilding with true also registers the virtual folder's target with the watcher. The second
    // rebuild must find that entry again and not add another, or one change would be reported
    // twice.
    ASSERT_EQ(root->RebuildItemIds(true), 1);
    CShellChangeWatcher *watcher = linkLibrary().g_pShellNotify;
    ASSERT_EQ(watcher->entryCount(), 1);
    ASSERT_EQ(root->RebuildItemIds(true), 1);
    EXPECT_EQ(watcher->entryCount(), 1);
    // Drops what was recorded while the tree was set up, so that the count below covers this one
    // change.
    host->notices.clear();
    ASSERT_TRUE(QDir(target.path()).mkdir(QStringLiteral("made")));
    const IdList made = pf::shell::listFromPath(target.filePath(QStringLiteral("made")).toUtf8());
    // The test posts the notice itself after making the directory; the flush flag has it delivered
    // before the call returns, so the host's list can be read straight away.
    pf::shell::ChangeBus::instance().notify(
        pf::shell::shcne::MKDIR, made.data(), nullptr, pf::shell::shcnf::FLUSH);
    int updates = 0;
    for (const auto &n : host->notices) {
        if (n.event == pf::shell::shcne::UPDATEDIR) {
            ++updates;
            // The change happened in the target directory, but the host must be told to update the
            // virtual folder in the link tree that shows it.
            EXPECT_TRUE(ComparePidls(n.list1.data(), virt->GetAbsoluteIdList().data(), true));
        }
    }
    EXPECT_EQ(updates, 1);
    // The target itself changing (same item count) tells nothing.
    host->notices.clear();
    pf::shell::ChangeBus::instance().notify(
        pf::shell::shcne::RENAMEFOLDER, list.data(), nullptr, pf::shell::shcnf::FLUSH);
    EXPECT_TRUE(host->notices.isEmpty());
}

TEST_F(Folders, ChangeWatcher_ATargetEqualToTheRootIsALoop)
{
    attach();
    CSF_Top *root = library.root();
    const IdList rootList = root->GetRootIdList();
    CSF_Node *virt = make(root, 3, QStringLiteral("Loop"), QString::fromLatin1(PidlToText(rootList.data())));
    // A target equal to the root gives code 1, and a target that is a plain file gives 4 below, so
    // a caller can tell a loop from something that cannot be listed.
    EXPECT_EQ(CShellChangeWatcher::CheckVirtualFolderTarget(virt->GetItemId().data(), rootList.data()), 1);
    const IdList self = virt->GetAbsoluteIdList();
    // The watcher refuses such a folder as well, so a change in the tree cannot trigger itself
    // through the loop.
    EXPECT_TRUE(pf::failed(linkLibrary().g_pShellNotify->Watch(self.data())));
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const IdList file = pf::shell::listFromPath(f.fileName().toUtf8());
    EXPECT_EQ(CShellChangeWatcher::CheckVirtualFolderTarget(virt->GetItemId().data(), file.data()), 4);
    // Its folder lists nothing rather than itself.
    pf::shell::IEnumIDList *e = nullptr;
    auto *v = static_cast<CSF_Virt *>(virt);
    // Enumerating still succeeds and yields an empty list; callers do not have to treat the loop
    // as an error.
    ASSERT_EQ(v->EnumObjects(nullptr, 0, &e), pf::S_OK);
    IdList item;
    EXPECT_EQ(e->Next(&item), pf::S_FALSE);
    e->Release();
}

// Where each item's icon comes from: its own file in the icon cache, else
// the library's icon for its kind.
TEST_F(Folders, ItemIcons_ComeFromTheIconCacheOrTheLibrarysIconOfTheKind)
{
    attach();
    CSF_Node *top = library.root();
    // A node's type and location with the index expected in the library's icon file. For type 0
    // the location decides: none gives 4, a web address 5 and a file path 6.
    struct Case
    {
        pf::u16 type;
        const char *location;
        int index;
    };
    const Case cases[] = { { 0, "", 4 }, { 0, "https://site.test/", 5 }, { 0, "/home/u/notes.txt", 6 },
        { 1, "https://feed.test/rss", 9 }, { 2, "", 10 }, { 6, "/tmp", 7 }, { 9, "https://login.test/", 5 },
        { 10, "https://query.test/", 9 } };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        CSF_Node *node
            = make(top, c.type, QStringLiteral("Item %1").arg(n++), QString::fromLatin1(c.location));
        top->ClearItemList();
        const IdList id = node->GetItemId();
        const pf::u8 *one[] = { id.data() };
        void *p = nullptr;
        ASSERT_EQ(top->GetUIObjectOf(nullptr, 1, one, pf::shell::IID_IExtractIconA, &p), pf::S_OK);
        auto icon = pf::ComPtr<pf::shell::IExtractIconA>::adopt(static_cast<pf::shell::IExtractIconA *>(p));
        QString location;
        // Minus one and the flags value 1 match none of the expected results, so a value the call
        // failed to write would show.
        int index = -1;
        pf::u32 flags = 1;
        EXPECT_EQ(icon->GetIconLocation(0, &location, &index, &flags), pf::S_OK);
        EXPECT_EQ(location, QStringLiteral("VrLink.dll"));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(flags, 0u);
        // S_FALSE tells the shell to load the icon itself from the file and index given by
        // GetIconLocation, so no icon handles are made here.
        EXPECT_EQ(icon->Extract(location, pf::u32(index), nullptr, nullptr, 0), pf::S_FALSE);
    }
    // An icon of its own in the cache; the same icon missing there falls back.
    CSF_Node *own = make(top, 0, QStringLiteral("Own icon"), QStringLiteral("https://own.test/"));
    own->m_guidIcon = pf::Guid { 0x01234567, 0x89AB, 0xCDEF, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF };
    top->ClearItemList();
    // The file the icon store writes for the GUID.
    const QString file
        = QDir(GetIconCacheFolder()).filePath(IconKeyOf(own->m_guidIcon) + QStringLiteral(".ico"));
    const IdList id = own->GetItemId();
    const pf::u8 *one[] = { id.data() };
    for (const bool present : { true, false }) {
        SCOPED_TRACE(present);
        if (present) {
            // The file stays empty, because only its presence decides the location; its content is
            // not read by this call.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            // The second pass removes the file, which tests the fallback and also leaves the cache
            // without the test's file.
            QFile::remove(file);
        }
        void *p = nullptr;
        ASSERT_EQ(top->GetUIObjectOf(nullptr, 1, one, pf::shell::IID_IExtractIconA, &p), pf::S_OK);
        auto icon = pf::ComPtr<pf::shell::IExtractIconA>::adopt(static_cast<pf::shell::IExtractIconA *>(p));
        QString location;
        int index = -1;
        icon->GetIconLocation(0, &location, &index, nullptr);
        EXPECT_EQ(location, present ? file : QStringLiteral("VrLink.dll"));
        // A cached file holds one icon, so its index is 0. The fallback is 5, the same index the
        // table above gives for a web address of type 0.
        EXPECT_EQ(index, present ? 0 : 5);
    }
}

// A feed's new unread count asks the host to show the node again, unless
// the desktop shows no counts.
TEST_F(Folders, UnreadCount_AChangeRefreshesTheHostsDisplayByItsMode)
{
    attach();
    library.root()->Initialize(LinksRootIdList().data());
    CSF_Node *feed
        = make(library.root(), 1, QStringLiteral("Counted"), QStringLiteral("https://feed.test/rss"));
    for (const pf::u32 mode : { 0u, 1u, 2u }) {
        SCOPED_TRACE(mode);
        pf::u32 block[80] = {};
        block[linkfolder::unreadModeWord] = mode;
        library.root()->SetDisplaySettings(block);
        // The records are cleared after the settings are applied, so a refresh caused by the
        // settings themselves is not counted.
        host->changedItems.clear();
        host->changedModes.clear();
        // The added mode makes the counts 3, 4 and 5, so the first call of each pass is a real
        // change from the pass before.
        feed->SetUnreadCount(int(mode) + 3);
        feed->SetUnreadCount(int(mode) + 3); // unchanged: no second refresh
        if (mode == 0) {
            EXPECT_TRUE(host->changedItems.isEmpty());
        } else {
            ASSERT_EQ(host->changedItems.size(), 1);
            EXPECT_EQ(host->changedItems.front(), feed->GetAbsoluteIdList());
            // The host also learns how far the change reaches: 1 in mode 2, where folders show
            // counts as well, and 0 in mode 1, where feeds alone do.
            EXPECT_EQ(host->changedModes.front(), mode == 2 ? 1u : 0u);
        }
    }
}

// A free child name: the name, then "Copy of ", then "Copy (n) of " from 2,
// compared without regard to case; no name means "Folder".
TEST_F(Folders, MakeUniqueChildName_TriesTheCopyFormsInOrder)
{
    attach();
    CSF_Top *root = library.root();
    make(root, 0, QStringLiteral("Folder"));
    make(root, 0, QStringLiteral("copy of folder"));
    make(root, 0, QStringLiteral("News"));
    make(root, 0, QStringLiteral("Copy of News"));
    make(root, 0, QStringLiteral("Copy (2) of News"));
    const struct
    {
        QString base, expected;
    } cases[] = {
        { QString(), QStringLiteral("Copy (2) of Folder") },
        { QStringLiteral("FOLDER"), QStringLiteral("Copy (2) of FOLDER") },
        { QStringLiteral("news"), QStringLiteral("Copy (3) of news") },
        { QStringLiteral("Free"), QStringLiteral("Free") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        EXPECT_EQ(root->MakeUniqueChildName(c.base), c.expected);
    }
}

// Taking a child out by name: the first of that name in any case, its feed
// headline file left where it is; a missing name takes nothing.
TEST_F(Folders, RemoveChildByName_TakesTheChildOutButQueuesNoHeadlineFile)
{
    attach();
    CSF_Top *root = library.root();
    CSF_Node *feed = make(root, 1, QStringLiteral("Daily"), QStringLiteral("https://feed.test/rss"));
    make(feed, 0, QStringLiteral("Inside"));
    make(root, 0, QStringLiteral("Kept"));
    EXPECT_TRUE(root->RemoveChildByName(QStringLiteral("DAILY")));
    EXPECT_FALSE(root->FindChildByName(QStringLiteral("Daily")));
    EXPECT_TRUE(root->FindChildByName(QStringLiteral("Kept")));
    EXPECT_TRUE(root->m_filesToDelete.isEmpty());
    // The same call that worked before now finds nothing, which shows that the child is really
    // gone and that a missing name gives false without any other effect.
    EXPECT_FALSE(root->RemoveChildByName(QStringLiteral("Daily")));
    EXPECT_FALSE(root->RemoveChildByName(QStringLiteral("Missing")));
}

// The child items named as a new item (any case) move to the replaced list.
TEST_F(Folders, ForgetReplacedItems_MovesTheEntriesOfTheNameToTheReplacedList)
{
    attach();
    CSF_Top *root = library.root();
    library.root()->Initialize(LinksRootIdList().data());
    CSF_Node *box = make(root, 0, QStringLiteral("Box"));
    make(box, 0, QStringLiteral("Alpha"));
    make(box, 0, QStringLiteral("Beta"));
    // Children made directly are not yet in the list of child items; rebuilding fills it, and the
    // size check confirms both entries.
    box->RebuildItemIds(false);
    ASSERT_EQ(box->childIds().size(), 2u);
    // Made under the root only to get an item with this name in another case; it is not a child of
    // the box, so the match can rest on the name alone.
    CSF_Node *elsewhere = make(root, 0, QStringLiteral("ALPHA"));
    const IdList incoming = elsewhere->GetItemId();
    EXPECT_TRUE(box->ForgetReplacedItems(incoming.data()));
    ASSERT_EQ(box->childIds().size(), 1u);
    EXPECT_EQ(GetItemName(box->childIds().front().data()), QStringLiteral("Beta"));
    ASSERT_EQ(box->replacedItems().size(), 1u);
    // The moved entry is the box's own, with its own spelling, and not the incoming item.
    EXPECT_EQ(GetItemName(box->replacedItems().front().data()), QStringLiteral("Alpha"));
    // Nothing of that name is left in the child list, so the second call returns false and the
    // replaced list does not grow.
    EXPECT_FALSE(box->ForgetReplacedItems(incoming.data()));
    EXPECT_EQ(box->replacedItems().size(), 1u);
}

// A source that offers headlines: a feed takes them as new and unread, in
// its headline file, with the channel's title and their count; a container
// keeps them in its feed text and counts none unread.
TEST_F(Folders, AddChildFromSource_TakesTheFeedStoreOfTheSource)
{
    attach();
    CSF_Top *root = library.root();
    CRSS_Feed offered;
    offered.m_loaded = true;
    offered.m_channel.texts[CRSS_Channel::Title] = QStringLiteral("Daily Channel");
    for (const char *title : { "First headline", "Second headline" }) {
        auto item = std::make_unique<CRSS_Item>();
        item->title() = QString::fromLatin1(title);
        // The first five letters of the title make the links differ, ending in "First" and
        // "Secon", so the two headlines are not duplicates of each other.
        item->link() = QStringLiteral("https://feed.test/") + QString::fromLatin1(title).left(5);
        // Set as old, read and important, the opposite of the state expected afterwards, so the
        // checks prove that the import resets the first two.
        item->flags = kHeadlineOld | kHeadlineRead | kHeadlineImportant;
        offered.m_items.push_back(std::move(item));
    }
    NewItemSource s;
    s.name = QStringLiteral("Daily");
    s.location = QStringLiteral("https://feed.test/rss");
    // Passed as a plain pointer, so the offered store has to live through both calls that use this
    // source.
    s.feedStore = &offered;
    ASSERT_EQ(root->AddChildFromSource(nullptr, s, 1, false, true, true, true), 0);
    CSF_Node *feed = CSF_Node::fromData(root->FindChildByName(QStringLiteral("Daily")));
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->m_strFeedText, QStringLiteral("Daily Channel"));
    EXPECT_EQ(feed->m_nUnread, 2u);
    EXPECT_EQ(feed->m_bFeedFileValid, 1u);
    // Reads the headline file back from disk with a second store, so the check covers what was
    // written and not just what the node holds in memory.
    CRSS_Feed written;
    ASSERT_EQ(written.ParseFile(feed->GetFeedFilePath(nullptr)), FeedOk);
    ASSERT_EQ(written.m_items.size(), 2u);
    for (const auto &item : written.m_items) {
        // The state mask cuts out the part of the flags that tells new from old; the read flag is
        // a separate bit and is tested by itself.
        EXPECT_EQ(item->flags & kHeadlineStateMask, pf::u32(kHeadlineNew));
        EXPECT_FALSE(item->flags & kHeadlineRead);
    }
    // The offered store itself stays as it was.
    EXPECT_EQ(offered.m_items.front()->flags & kHeadlineStateMask, pf::u32(kHeadlineOld));

    // The same source under another name and with type 2, so any difference in the result comes
    // from the type of the node.
    s.name = QStringLiteral("Box");
    ASSERT_EQ(root->AddChildFromSource(nullptr, s, 2, false, true, true, true), 0);
    CSF_Node *box = CSF_Node::fromData(root->FindChildByName(QStringLiteral("Box")));
    ASSERT_TRUE(box);
    // The headlines are kept inside the node's own text in their markup form, where the feed above
    // kept only the channel's title there.
    EXPECT_TRUE(box->m_strFeedText.contains(QStringLiteral("Second headline")));
    EXPECT_TRUE(box->m_strFeedText.contains(QStringLiteral("<vr_rss")));
    EXPECT_EQ(box->m_nUnread, 0u);
}
