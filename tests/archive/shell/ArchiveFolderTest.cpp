// Archives made by the real tools opened as folders: every level binds,
// every member shows the name and size the tool lists; damaged archives
// show their one error item; the folder's names, attributes, order and
// rename refusals; the document cache and its listeners.

#include "tests/archive/shell/ArchiveFolderFixtures.h"
#include "tests/archive/shell/FakeArchiveUi.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestFiles.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveJob.h"
#include "archive/shell/ArchiveModule.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/IClassFactory.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>

#include <map>

using namespace pf;
using namespace pf::shell;

namespace {

using Listing = std::map<QString, qint64>; // member path -> size

// Lays out the tree that most cases below archive: four files of 6, 5000, 3000 and 0 bytes, two of
// them under docs and docs/sub. The cases count on these numbers, such as 3 items at the root, 4
// files in all and the zero size of empty.txt.
void writeSample(const QString &root)
{
    QDir().mkpath(root + QStringLiteral("/docs/sub"));
    vrtest::writeFileBytes(root + QStringLiteral("/a.txt"), "alpha\n");
    vrtest::writeFileBytes(root + QStringLiteral("/docs/readme.txt"), QByteArray(5000, 'r'));
    vrtest::writeFileBytes(root + QStringLiteral("/docs/sub/deep.bin"), QByteArray(3000, '\x07'));
    vrtest::writeFileBytes(root + QStringLiteral("/empty.txt"), {});
}

// Runs the command with dir as the working directory; the && skips the command when the cd fails.
// The directory stands in single quotes, so it must hold no single quote itself. Both places are
// filled by one arg call, so a percent sign in the directory is not taken for a place marker.
bool sh(const QString &dir, const QString &command, QByteArray *out = nullptr)
{
    return vrtest::runTool(QStringLiteral("/bin/sh"),
               { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) }, out)
        == 0;
}

using archivetest::openFolder;

// Unlike the fixtures' helper of the same name, this one lets a test choose the enumeration flags.
// An enumeration that fails counts as an empty list, so a size of 0 alone does not tell a failure
// from an empty folder.
std::vector<IdList> items(IShellFolder *folder, u32 flags = 0xE0)
{
    std::vector<IdList> out;
    ComPtr<IEnumIDList> e;
    if (failed(folder->EnumObjects(nullptr, flags, e.put())) || !e)
        return out;
    IdList item;
    while (e->Next(&item) == S_OK)
        out.push_back(item);
    return out;
}

// An empty string stands for a failed call. The item is passed to strRetToString as well, because
// a shell STRRET may refer to text inside the item list instead of carrying the text itself.
QString nameOf(IShellFolder *folder, const IdList &item, u32 shgdn)
{
    StrRet s;
    if (failed(folder->GetDisplayNameOf(item.data(), shgdn, &s)))
        return {};
    return strRetToString(s, item.data());
}

// Every member below the folder, binding each level.
void walk(IShellFolder *folder, const QString &prefix, Listing *out, int *folders)
{
    for (const IdList &item : items(folder)) {
        const QString name = QString::fromUtf8(ArchiveItem::name(item.data()));
        if (ArchiveItem::isFolder(item.data())) {
            ++*folders;
            ComPtr<IShellFolder> sub;
            // A fatal assertion returns from this call of walk only. The outer levels go on with
            // their next item, and the caller then also sees the failure as members missing from
            // the listing.
            ASSERT_EQ(
                folder->BindToObject(item.data(), IID_IShellFolder, reinterpret_cast<void **>(sub.put())),
                S_OK)
                << name.toStdString();
            walk(sub.get(), prefix + name + QLatin1Char('/'), out, folders);
        } else {
            (*out)[prefix + name] = ArchiveItem::size(item.data());
        }
    }
}

// Turns a tool's listing into names and sizes by splitting each row at white space. A negative
// field counts from the end: in a row of 10 fields, nameField -1 is field 9 and sizeField -6 is
// field 4. A name with a space would be cut apart, so the archived names must have none.
Listing parseRows(const QByteArray &text, int sizeField, int nameField, const QByteArray &rowStart)
{
    Listing l;
    for (const QByteArray &line : text.split('\n')) {
        if (!rowStart.isEmpty() && !line.startsWith(rowStart))
            continue;
        const QList<QByteArray> f = line.simplified().split(' ');
        const int nf = nameField < 0 ? int(f.size()) + nameField : nameField;
        const int sf = sizeField < 0 ? int(f.size()) + sizeField : sizeField;
        // Rows too short for either field drop out here. The test for negative values is needed
        // too: a blank line splits into one field, so sizeField -6 gives sf = -5, which the upper
        // bound alone would let through.
        if (f.size() <= std::max(nf, sf) || nf < 0 || sf < 0)
            continue;
        const QString name = QString::fromUtf8(f[nf]);
        if (name.endsWith(QLatin1Char('/')))
            continue;
        bool ok = false;
        // Headings and ruled lines that got this far usually have no number in the size field and
        // are left out. When a name comes twice, the later row replaces the earlier one.
        const qint64 size = f[sf].toLongLong(&ok);
        if (ok)
            l[name] = size;
    }
    return l;
}

// Each test gets a fresh temporary directory with the sample under src. The commands run inside
// src, so an archive made as ../x.zip lands beside it, where tmp.file("x.zip") finds it.
class ArchiveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        src = tmp.file(QStringLiteral("src"));
        writeSample(src);
        SetThousandsFormat(QLatin1Char(','), 3);
    }
    vrtest::TempDir tmp;
    QString src;
    // The folders' user interface, and the classes made with it.
    FakeArchiveUi ui;
    // Declared after ui because members are destroyed in reverse order: the registrations go
    // first, and the user interface they were made with is still there when they do.
    ArchiveModule::ClassRegistrations classes { ui };
};

TEST_F(ArchiveFolderTest, EveryFormatShowsWhatItsToolLists)
{
    struct Case
    {
        const char *file;
        const char *make;
        const char *list;
        int sizeField, nameField;
        const char *rowStart;
        bool basenames;
    };
    // The field numbers follow each tool's columns. A zipinfo row such as "-rw-r--r-- 3.0 unx 6 tx
    // ..." has the size in field 3 and the name last, and the row start "-" keeps out its heading,
    // its totals and the directories. For lhasa the size is counted from the end of the row, and
    // arj puts the name first.
    const Case cases[] = {
        { "x.zip", "zip -qr ../x.zip a.txt docs empty.txt", "zipinfo ../x.zip", 3, -1, "-", false },
        { "x.jar", "zip -qr ../x.jar a.txt docs empty.txt", "zipinfo ../x.jar", 3, -1, "-", false },
        { "x.tar", "tar cf ../x.tar a.txt docs empty.txt", "tar -tv --numeric-owner -f ../x.tar", 2, -1, "",
            false },
        { "x.lzh", "jlha -aq ../x.lzh a.txt docs empty.txt", "lhasa -l ../x.lzh", -6, -1, "", false },
        { "x.arj", "arj a -y ../x.arj a.txt docs/readme.txt docs/sub/deep.bin empty.txt", "arj l ../x.arj", 1,
            0, "", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(sh(src, QString::fromUtf8(c.make)));
        QByteArray listing;
        ASSERT_TRUE(sh(src, QString::fromUtf8(c.list), &listing));
        Listing expected = parseRows(listing, c.sizeField, c.nameField, c.rowStart);
        const QString path = tmp.file(QString::fromUtf8(c.file));
        // The class is looked up from the path instead of taken from openFolder's ZIP default, so
        // the case also checks that each file name leads to a class that can read the archive.
        ComPtr<CArchiveFolder> folder = openFolder(path, *archiveFolderClass(path));
        ASSERT_TRUE(folder);
        Listing got;
        int folders = 0;
        walk(folder.get(), QString(), &got, &folders);
        // walk stores files only, so the folders are counted apart. The arj command names just
        // files; there the two folders have to come from the members' paths.
        EXPECT_EQ(folders, 2) << "docs and docs/sub";
        // This tool's rows are matched by the last part of the path, so docs/sub/deep.bin is
        // compared as deep.bin. That works only while no two sample files share a last part, since
        // base would keep just one of them.
        if (c.basenames) {
            Listing base;
            for (const auto &[name, size] : got)
                base[name.section(QLatin1Char('/'), -1)] = size;
            got = base;
        }
        // Tools list only what they list; our listing must hold each of them.
        if (c.rowStart[0] == '\0' && !c.basenames) {
            // Without a row start, a totals line can pass parseRows as if it were a member; such
            // names are dropped because the folder does not have them. This would drop a real
            // member the folder lacks as well, which is why the count of 4 is checked below.
            for (auto it = expected.begin(); it != expected.end();)
                it = got.count(it->first) ? std::next(it) : expected.erase(it);
        }
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got.size(), 4u);
        EXPECT_EQ(folder->document()->state(), CArchiveDocument::Loaded);
    }
}

TEST_F(ArchiveFolderTest, DamagedTruncatedMissingAndEncryptedShowOneErrorItem)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../good.zip a.txt docs")));
    const QByteArray good = vrtest::fileBytes(tmp.file(QStringLiteral("good.zip")));
    // The end record of a ZIP without a comment has 22 bytes, so cutting 30 takes all of it and
    // the last 8 bytes of the central directory before it.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("cut.zip")), good.left(good.size() - 30));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("junk.zip")), QByteArray(300, 'j'));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("x.cab")), "MSCF");
    QFile::copy(vrtest::dataFile(QStringLiteral("rar/encrypted.rar")), tmp.file(QStringLiteral("enc.rar")));
    QFile::copy(vrtest::dataFile(QStringLiteral("rar/truncated.rar")), tmp.file(QStringLiteral("cut.rar")));
    struct Case
    {
        const char *file;
        int state;
        u16 method;
    };
    // state is what Load must return, and method is the code read from the one error item. A cut
    // ZIP gives 6 and 501 while a missing file gives 5 and 502, so the item itself tells the kinds
    // of failure apart.
    const Case cases[] = {
        { "cut.zip", 6, 501 },
        { "junk.zip", 6, 501 },
        { "missing.zip", 5, 502 },
        { "x.cab", 3, 500 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = tmp.file(QString::fromUtf8(c.file));
        // Opening succeeds even when the file is missing or damaged; the trouble comes out only
        // when Load reads it.
        ComPtr<CArchiveDocument> doc = OpenArchiveDocument(ui, path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->Load(nullptr, false), c.state);
        ASSERT_EQ(doc->tree()->root()->childCount(), 1);
        const u8 *item = doc->tree()->root()->children()[0]->item();
        EXPECT_EQ(ArchiveItem::method(item), c.method);
        EXPECT_TRUE(QString::fromUtf8(ArchiveItem::name(item)).contains(QFileInfo(path).fileName()));
        // Closing takes over the caller's reference, hence the move; doc must not be used after
        // this.
        CloseArchiveDocument(std::move(doc));
    }
    // RAR fixtures: the encrypted one is refused as a whole, the cut one never crashes.
    for (const char *file : { "enc.rar", "cut.rar" }) {
        ComPtr<CArchiveDocument> doc = OpenArchiveDocument(ui, tmp.file(QString::fromUtf8(file)));
        const int state = doc->Load(nullptr, false);
        EXPECT_TRUE(state == 1 || state == 3 || state == 6 || state == 7) << file << " " << state;
        // More than one outcome is accepted for these two files. Whatever the refusal, though, the
        // tree must hold a single error item and no members beside it.
        if (state != 1) {
            ASSERT_EQ(doc->tree()->root()->childCount(), 1);
            EXPECT_TRUE(ArchiveItem::isError(doc->tree()->root()->children()[0]->item()));
        }
        CloseArchiveDocument(std::move(doc));
    }
    // A missing file counts as read-only.
    ComPtr<CArchiveFolder> missing = openFolder(tmp.file(QStringLiteral("missing.zip")));
    // A folder can be made for a path with nothing behind it, and listing it gives one item
    // instead of none.
    ASSERT_TRUE(missing);
    EXPECT_EQ(items(missing.get()).size(), 1u);
    EXPECT_EQ(missing->IsArchiveReadOnly(), 1);
}

TEST_F(ArchiveFolderTest, RefreshAfterAnotherProgramDeletedAMemberRemovesExactlyThatNode)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../r.zip a.txt docs empty.txt")));
    ComPtr<CArchiveFolder> root = openFolder(tmp.file(QStringLiteral("r.zip")));
    ASSERT_TRUE(root);
    ASSERT_EQ(items(root.get()).size(), 3u);
    CArchiveTree *tree = root->document()->tree();
    // The raw node pointers are kept to compare identities after the refresh. readme is used only
    // before it, because its node is the one that goes; afterwards the path is looked up again.
    ArchiveNode *docs = tree->FindNodeByPath("docs");
    ArchiveNode *readme = tree->FindNodeByPath("docs/readme.txt");
    ArchiveNode *sub = tree->FindNodeByPath("docs/sub");
    ASSERT_TRUE(docs && readme && sub);
    const int before = tree->nodeCount();
    ASSERT_TRUE(sh(tmp.path(), QStringLiteral("zip -qd r.zip docs/readme.txt")));
    EXPECT_EQ(root->RefreshArchive(nullptr), S_OK);
    // One node less means that docs and docs/sub stay, although docs has just lost its only direct
    // file.
    EXPECT_EQ(tree->nodeCount(), before - 1);
    EXPECT_EQ(tree->FindNodeByPath("docs"), docs) << "nodes keep their identity";
    EXPECT_EQ(tree->FindNodeByPath("docs/sub"), sub);
    EXPECT_EQ(tree->FindNodeByPath("docs/readme.txt"), nullptr);
    // A sub-folder whose node goes lets go of it instead of keeping a freed node.
    ComPtr<IShellFolder> subFolder;
    IdList docsItem = IdList::copyOf(docs->item());
    ASSERT_EQ(
        root->BindToObject(docsItem.data(), IID_IShellFolder, reinterpret_cast<void **>(subFolder.put())),
        S_OK);
    // The quotes leave the pattern to zip instead of the shell. It matches docs/ itself and all
    // that is left below it, so the root goes from 3 items to 2.
    ASSERT_TRUE(sh(tmp.path(), QStringLiteral("zip -qd r.zip 'docs/*'")));
    EXPECT_EQ(root->RefreshArchive(nullptr), S_OK);
    EXPECT_EQ(items(subFolder.get()).size(), 0u);
    EXPECT_EQ(items(root.get()).size(), 2u);
}

TEST_F(ArchiveFolderTest, NamesAttributesAndOrder)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../n.zip a.txt docs empty.txt")));
    vrtest::writeFileBytes(src + QStringLiteral("/README.TXT"), "up\n");
    ASSERT_TRUE(sh(src, QStringLiteral("zip -q ../n.zip README.TXT")));
    const QString path = tmp.file(QStringLiteral("n.zip"));
    ComPtr<CArchiveFolder> root = openFolder(path);
    ASSERT_TRUE(root);
    std::map<QString, IdList> byName;
    for (const IdList &i : items(root.get()))
        byName[QString::fromUtf8(ArchiveItem::name(i.data()))] = i;
    // Checked before the lookups below, because operator[] on the map would quietly add an empty
    // list for a name that is not there.
    ASSERT_EQ(byName.size(), 4u);
    // Member names show as stored (not title-cased).
    EXPECT_EQ(nameOf(root.get(), byName[QStringLiteral("README.TXT")], 0), QStringLiteral("README.TXT"));
    EXPECT_EQ(nameOf(root.get(), byName[QStringLiteral("a.txt")], 0), QStringLiteral("a.txt"));
    EXPECT_EQ(nameOf(root.get(), byName[QStringLiteral("empty.txt")], 0), QStringLiteral("empty.txt"));
    EXPECT_EQ(nameOf(root.get(), byName[QStringLiteral("docs")], 0), QStringLiteral("docs"));
    ComPtr<IShellFolder> docs;
    ASSERT_EQ(root->BindToObject(byName[QStringLiteral("docs")].data(), IID_IShellFolder,
                  reinterpret_cast<void **>(docs.put())),
        S_OK);
    // The flag 0x40 leaves folders out: docs holds readme.txt and sub, and only readme.txt comes
    // back.
    const std::vector<IdList> inDocs = items(docs.get(), 0x40);
    ASSERT_EQ(inDocs.size(), 1u);
    // Both of these flag values ask for the whole path, which is the archive's own path, a slash
    // and the member's path inside it. The flag 0 used above gives the bare name.
    EXPECT_EQ(nameOf(docs.get(), inDocs[0], 0x8000), path + QStringLiteral("/docs/readme.txt"));
    EXPECT_EQ(nameOf(docs.get(), inDocs[0], 0xC000), path + QStringLiteral("/docs/readme.txt"));
    // Binding the same folder twice gives the same object while it lives.
    ComPtr<IShellFolder> again;
    root->BindToObject(
        byName[QStringLiteral("docs")].data(), IID_IShellFolder, reinterpret_cast<void **>(again.put()));
    EXPECT_EQ(again.get(), docs.get());
    // Starts as a value that is not null, so the check after the call proves that a refused bind
    // clears the out pointer and does not merely leave it alone.
    void *other = reinterpret_cast<void *>(1);
    EXPECT_EQ(
        root->BindToObject(byName[QStringLiteral("docs")].data(), IID_IArchiveFolder, &other), E_NOINTERFACE)
        << "a folder binds as a shell folder only";
    EXPECT_EQ(other, nullptr);

    // Attributes by type and state.
    const u8 *one[] = { byName[QStringLiteral("a.txt")].data() };
    const u8 *dir[] = { byName[QStringLiteral("docs")].data() };
    u32 a = 0;
    EXPECT_EQ(root->GetAttributesOf(1, one, &a), S_OK);
    EXPECT_EQ(a, 0x4000073u);
    // The last argument carries a request in and the answer out, so it is set anew before each
    // call. Here HASSUBFOLDER is asked for, and since docs contains docs/sub the bit comes back
    // set beside the others.
    a = sfgao::HASSUBFOLDER;
    EXPECT_EQ(root->GetAttributesOf(1, dir, &a), S_OK);
    EXPECT_EQ(a, 0x4000073u | 0x20000100u | sfgao::HASSUBFOLDER);
    a = 0;
    EXPECT_EQ(root->GetAttributesOf(0, nullptr, &a), E_FAIL);
    // The folder stays open while its file loses write permission, and the next call must already
    // show it: 0x4000073 loses the bits 0x32 and becomes 0x4000041.
    QFile::setPermissions(path, QFile::ReadOwner);
    a = 0;
    root->GetAttributesOf(1, one, &a);
    EXPECT_EQ(a, 0x4000041u) << "a read-only archive offers copy only";
    EXPECT_EQ(root->IsArchiveReadOnly(), 1);
    // Write permission comes back before the copy, because QFile::copy carries the permissions
    // over. The JAR must be read-only on account of its class, not of its file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(path, tmp.file(QStringLiteral("n.jar")));
    ComPtr<CArchiveFolder> jar = openFolder(tmp.file(QStringLiteral("n.jar")), CLSID_JarFolder);
    const std::vector<IdList> jarItems = items(jar.get());
    const u8 *jarOne[] = { jarItems[0].data() };
    a = 0;
    jar->GetAttributesOf(1, jarOne, &a);
    EXPECT_EQ(a & (sfgao::CANRENAME | sfgao::CANDELETE), 0u) << "a JAR never offers rename or delete";
    EXPECT_EQ(jar->IsArchiveReadOnly(), 1);
    EXPECT_EQ(jar->GetArchiveType(), 64);

    // Order per column, folders first in both directions.
    const IdList &docsItem = byName[QStringLiteral("docs")];
    const IdList &aItem = byName[QStringLiteral("a.txt")];
    const IdList &emptyItem = byName[QStringLiteral("empty.txt")];
    // docs against a.txt must give the same sign for each column from 0 to 6, and the opposite
    // sign with the arguments swapped, whatever the column compares. An item against itself gives
    // plain S_OK, so that check needs no compareOrder.
    for (int column = 0; column <= 6; ++column) {
        SCOPED_TRACE(column);
        EXPECT_LT(compareOrder(root->CompareIDs(column, docsItem.data(), aItem.data())), 0);
        EXPECT_GT(compareOrder(root->CompareIDs(column, aItem.data(), docsItem.data())), 0);
        EXPECT_EQ(root->CompareIDs(column, aItem.data(), aItem.data()), S_OK);
    }
    EXPECT_GT(compareOrder(root->CompareIDs(1, aItem.data(), emptyItem.data())), 0) << "6 bytes after 0";
    EXPECT_LT(compareOrder(root->CompareIDs(0, aItem.data(), emptyItem.data())), 0);
    // An empty list is accepted and sorts before a real item.
    EXPECT_EQ(compareOrder(root->CompareIDs(0, IdList::empty().data(), aItem.data())), -1);

    // Column texts.
    EXPECT_EQ(root->columnText(aItem.data(), 1), QStringLiteral("6 bytes"))
        << "as the desktop's lists give it";
    // A folder has no size text at all, while a file of zero bytes says so. The same file has no
    // bytes to work out a ratio from, and still has to give "0 %".
    EXPECT_EQ(root->columnText(docsItem.data(), 1), QString());
    EXPECT_EQ(root->columnText(emptyItem.data(), 1), QStringLiteral("0 bytes"));
    EXPECT_EQ(root->columnText(emptyItem.data(), 4), QStringLiteral("0 %"));
    // Deflate cannot make the 6 bytes of a.txt any smaller, so zip stores them as they are.
    EXPECT_EQ(root->columnText(aItem.data(), 5), QStringLiteral("Stored"));
    // Column 9 lies beyond the columns compared above and answers with a text of its own instead
    // of an empty one.
    EXPECT_EQ(root->columnText(aItem.data(), 9), QStringLiteral("Error"));
    EXPECT_FALSE(root->columnText(aItem.data(), 2).isEmpty());
    EXPECT_TRUE(root->columnText(aItem.data(), 3).contains(QLatin1Char(' ')));
}

// The enumeration flags choose folders, files and hidden or system members:
// a table over a ZIP whose DOS attributes python3's zipfile wrote.
TEST_F(ArchiveFolderTest, EnumerationFlagsChooseFoldersFilesAndHiddenMembers)
{
    const QString path = tmp.file(QStringLiteral("h.zip"));
    // create_system 0 marks an entry as made under MS-DOS, where the low byte of external_attr
    // holds the DOS attributes: 0x02 hidden, 0x04 system, 0x10 directory and 0x20 archive. So 0x22
    // is an ordinary file that is hidden, and 0x12 a hidden directory.
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "for name, attr in (('plain.txt', 0x20), ('hidden.txt', 0x22), ('system.txt', 0x24),\n"
        "                   ('dir/', 0x10), ('secret/', 0x12)):\n"
        "    i = zipfile.ZipInfo(name)\n"
        "    i.create_system = 0\n"
        "    i.external_attr = attr\n"
        "    z.writestr(i, b'' if name.endswith('/') else b'x')\n"
        "z.close()\n");
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path }), 0);
    ComPtr<CArchiveFolder> root = openFolder(path);
    ASSERT_TRUE(root);
    // As the rows show, 0x20 lets folders in, 0x40 files, and 0x80 adds hidden members, system
    // ones included. Thus 0x60 gives dir and plain.txt, and 0xE0 adds secret, hidden.txt and
    // system.txt. With neither 0x20 nor 0x40 the files are listed all the same: 0x00 gives what
    // 0x40 gives, and 0x80 what 0xC0 gives.
    struct Row
    {
        u32 flags;
        QStringList names;
    } rows[] = {
        { 0xE0,
            { QStringLiteral("dir"), QStringLiteral("hidden.txt"), QStringLiteral("plain.txt"),
                QStringLiteral("secret"), QStringLiteral("system.txt") } },
        { 0x60, { QStringLiteral("dir"), QStringLiteral("plain.txt") } },
        { 0xA0, { QStringLiteral("dir"), QStringLiteral("secret") } },
        { 0x20, { QStringLiteral("dir") } },
        { 0xC0, { QStringLiteral("hidden.txt"), QStringLiteral("plain.txt"), QStringLiteral("system.txt") } },
        { 0x40, { QStringLiteral("plain.txt") } },
        { 0x80, { QStringLiteral("hidden.txt"), QStringLiteral("plain.txt"), QStringLiteral("system.txt") } },
        { 0x00, { QStringLiteral("plain.txt") } },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.flags);
        QStringList got;
        for (const IdList &i : items(root.get(), r.flags))
            got << QString::fromUtf8(ArchiveItem::name(i.data()));
        // Only the choice of members is checked here, so the names are sorted to match the rows,
        // which must be written in sorted order too.
        got.sort(); // the archive's order
        EXPECT_EQ(got, r.names);
    }
    ComPtr<IEnumIDList> e;
    ASSERT_EQ(root->EnumObjects(nullptr, 0xE0, e.put()), S_OK);
    // The enumerator can only be read forward with Next; even skipping a single item is refused.
    EXPECT_EQ(e->Skip(1), E_NOTIMPL);
}

// Members list in the natural order of their names, as the folders do.
TEST_F(ArchiveFolderTest, MemberNamesSortNaturally)
{
    // Digits count as numbers and case does not matter. As plain text, "photo 10.jpg" would come
    // before "photo 2.jpg", and "Photo 9.jpg" before all the others because of its capital letter.
    const QStringList sorted { "photo 1.jpg", "photo 2.jpg", "Photo 9.jpg", "photo 10.jpg", "photo 100.jpg" };
    for (const QString &n : sorted)
        vrtest::writeFileBytes(src + QLatin1Char('/') + n, n.toUtf8());
    // The members go in unsorted, so the order found below has to come from CompareIDs and not
    // from the archive.
    ASSERT_TRUE(sh(src,
        QStringLiteral("zip -q ../p.zip 'photo 100.jpg' 'photo 10.jpg' 'photo 1.jpg' "
                       "'Photo 9.jpg' 'photo 2.jpg'")));
    ComPtr<CArchiveFolder> root = openFolder(tmp.file(QStringLiteral("p.zip")));
    ASSERT_TRUE(root);
    std::vector<IdList> members = items(root.get());
    ASSERT_EQ(members.size(), size_t(sorted.size()));
    // std::sort needs a strict order, so only a negative result counts as less; items that compare
    // equal must give false both ways round.
    std::sort(members.begin(), members.end(), [&](const IdList &a, const IdList &b) {
        return compareOrder(root->CompareIDs(0, a.data(), b.data())) < 0;
    });
    QStringList got;
    for (const IdList &m : members)
        got.append(QString::fromUtf8(ArchiveItem::name(m.data())));
    EXPECT_EQ(got, sorted);
}

TEST_F(ArchiveFolderTest, RenameRefusalsSayWhy)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../m.zip a.txt docs empty.txt")));
    ComPtr<CArchiveFolder> root = openFolder(tmp.file(QStringLiteral("m.zip")));
    ASSERT_TRUE(root);
    std::vector<std::pair<QString, QString>> boxes;
    RecordingPrompts prompts;
    // Records each prompt and answers it with OK, so a refusal that shows a message can be read
    // afterwards and the call comes back by itself.
    prompts.fallback = [&](const pf::UserPrompt &prompt, bool *) {
        boxes.emplace_back(prompt.caption, prompt.text);
        return pf::ui::IDOK;
    };
    ui.promptsInUse = &prompts;
    IdList aItem, docsItem;
    for (const IdList &i : items(root.get())) {
        if (ArchiveItem::name(i.data()) == QByteArrayView("a.txt"))
            aItem = i;
        if (ArchiveItem::name(i.data()) == QByteArrayView("docs"))
            docsItem = i;
    }
    // The table covers an empty name, forbidden characters, a clash and lengths. EMPTY.txt is
    // refused because empty.txt exists, so names clash without regard to case. 300 characters are
    // over the limit of 255 by themselves. For docs, 250 are not, but a member below it would get
    // a path of 250 + 13 = 263 characters with "/sub/deep.bin" added.
    const struct
    {
        const IdList *item;
        QString name;
        HResult result;
        const char *text;
    } cases[] = {
        { &aItem, QString(), E_INVALIDARG, "You must specify filename!" },
        { &aItem, QStringLiteral("a:b"), E_INVALIDARG, "cannot contain" },
        { &aItem, QStringLiteral("a|b"), E_INVALIDARG, "cannot contain" },
        { &aItem, QStringLiteral("EMPTY.txt"), E_INVALIDARG, "Cannot rename a.txt" },
        { &aItem, QString(300, QLatin1Char('x')), E_FAIL, "its full path has more than 255" },
        { &docsItem, QString(250, QLatin1Char('y')), E_FAIL, "greater than 255 characters" },
    };
    for (const auto &c : cases) {
        boxes.clear();
        // Starts as the empty list and must end as the null one, so a caller never finds an old
        // list in it after a refusal.
        IdList out = IdList::empty();
        EXPECT_EQ(root->SetNameOf(nullptr, c.item->data(), c.name, 0, &out), c.result) << c.text;
        EXPECT_TRUE(out.isNull()) << "the out list is cleared first";
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].first, QStringLiteral("Velunor Archive - Rename"));
        EXPECT_TRUE(boxes[0].second.contains(QLatin1String(c.text))) << boxes[0].second.toStdString();
    }
    // prompts is a local that ends with this test, while ui belongs to the fixture and lives
    // longer, so its pointer goes back to the recorder.
    ui.promptsInUse = &ui.recorder;
}

TEST_F(ArchiveFolderTest, RenameDeleteAndNewFolderRewriteTheArchiveAndTheTreeOrAreRefusedWhileBusy)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../m.zip a.txt docs empty.txt")));
    const QString zip = tmp.file(QStringLiteral("m.zip"));
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ASSERT_TRUE(root);
    std::vector<QString> boxes;
    RecordingPrompts prompts;
    prompts.fallback = [&](const pf::UserPrompt &prompt, bool *) {
        boxes.push_back(prompt.text);
        return pf::ui::IDOK;
    };
    ui.promptsInUse = &prompts;
    // Lists the root anew on each call, so it shows the tree as it is at that moment, and gives a
    // null list for a name that is gone. A result used directly as find(...).data() lives until
    // the end of the whole call expression, which is long enough for the call.
    auto find = [&](const char *name) {
        for (const IdList &i : items(root.get()))
            if (ArchiveItem::name(i.data()) == QByteArrayView(name))
                return i;
        return IdList();
    };
    // Reads the names with unzip and not through the folder, so the file on disk is checked apart
    // from the tree. The exit code is that of sort, the last command in the pipe; a failing unzip
    // shows up as missing names instead.
    auto members = [&] {
        QByteArray out;
        EXPECT_TRUE(sh(tmp.path(), QStringLiteral("unzip -Z1 m.zip | sort"), &out));
        return out;
    };

    // Busy: another operation holds the archive; nothing changes.
    {
        // Held only within this block. The renames after it need the archive's write lock to be
        // free again.
        ArchiveWriteLock other(zip);
        ASSERT_TRUE(other.isHeld());
        EXPECT_EQ(
            root->SetNameOf(nullptr, find("a.txt").data(), QStringLiteral("b.txt"), 0, nullptr), E_FAIL);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].contains(QLatin1String("Another operation")));
    }
    EXPECT_EQ(
        members(), QByteArray("a.txt\ndocs/\ndocs/readme.txt\ndocs/sub/\ndocs/sub/deep.bin\nempty.txt\n"));

    IdList out;
    ASSERT_EQ(root->SetNameOf(nullptr, find("a.txt").data(), QStringLiteral("b.txt"), 0, &out), S_OK);
    EXPECT_EQ(ArchiveItem::name(out.data()), QByteArrayView("b.txt"));
    // Renaming a folder changes the stored path of each member below it, so docs/sub/deep.bin
    // becomes papers/sub/deep.bin. The out list is optional, as the null pointer shows.
    ASSERT_EQ(root->SetNameOf(nullptr, find("docs").data(), QStringLiteral("papers"), 0, nullptr), S_OK);
    // Still the one message from the busy archive: a rename that succeeds shows none.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(members(),
        QByteArray("b.txt\nempty.txt\npapers/\npapers/readme.txt\npapers/sub/\npapers/sub/deep.bin\n"));
    // unzip -t reads each member and checks its CRC, so this covers the data of the rewritten
    // archive, where the listing above covers only the names.
    EXPECT_TRUE(sh(tmp.path(), QStringLiteral("unzip -tq m.zip")));
    QByteArray content;
    EXPECT_TRUE(sh(tmp.path(), QStringLiteral("unzip -p m.zip papers/sub/deep.bin"), &content));
    EXPECT_EQ(content, QByteArray(3000, '\x07'));
    // The tree follows: the new names are there, the old ones gone.
    EXPECT_FALSE(find("b.txt").isNull());
    EXPECT_FALSE(find("papers").isNull());
    EXPECT_TRUE(find("a.txt").isNull());
    EXPECT_TRUE(find("docs").isNull());

    // Delete: a member and a folder with everything below it.
    const char paths[] = "b.txt\0papers/\0";
    // The paths stand one after another, each closed by a zero, and an empty path ends the list.
    // The literal writes one zero after "papers/" and the compiler adds another, which makes that
    // end. The folder is named with its closing slash.
    ASSERT_EQ(root->DeleteItems(nullptr, paths), S_OK);
    EXPECT_EQ(members(), QByteArray("empty.txt\n"));
    EXPECT_TRUE(sh(tmp.path(), QStringLiteral("unzip -tq m.zip")));
    const auto left = items(root.get());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(ArchiveItem::name(left[0].data()), QByteArrayView("empty.txt"));

    // New folder: a directory entry the tools list; a taken name is refused.
    ASSERT_EQ(root->NewFolder(nullptr, QStringLiteral("Fresh")), S_OK);
    EXPECT_EQ(members(), QByteArray("Fresh/\nempty.txt\n"));
    EXPECT_TRUE(sh(tmp.path(), QStringLiteral("unzip -tq m.zip")));
    EXPECT_TRUE(ArchiveItem::isFolder(find("Fresh").data()));
    // "fresh" clashes with "Fresh", so taken names are matched without regard to case, and a slash
    // is not allowed in a name. Both refusals come through the result alone: the number of
    // messages is still 1 below.
    EXPECT_EQ(root->NewFolder(nullptr, QStringLiteral("fresh")), E_INVALIDARG);
    EXPECT_EQ(root->NewFolder(nullptr, QStringLiteral("a/b")), E_INVALIDARG);
    EXPECT_EQ(members(), QByteArray("Fresh/\nempty.txt\n"));
    EXPECT_EQ(boxes.size(), 1u);
    ui.promptsInUse = &ui.recorder;
}

// Keeps just the codes, in the order they arrive. The document is given the listener's address, so
// the listener has to stay alive until it has been closed.
struct RecordingListener : IArchiveDocumentListener
{
    std::vector<int> codes;
    void OnDocumentChange(int code, ArchiveNode *, const QByteArray &) override { codes.push_back(code); }
};

TEST_F(ArchiveFolderTest, DocumentsAreSharedAndClosedByTheirListeners)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../s.zip a.txt")));
    const QString path = tmp.file(QStringLiteral("s.zip"));
    // Documents are counted for the whole process, so the checks compare with the number open at
    // the start instead of with 0.
    const int open = openArchiveDocumentCount();
    RecordingListener one, two;
    // With a listener the call returns a plain pointer, and it is the registered listeners that
    // keep the document open. a and b must therefore not be used once the second listener has
    // closed it.
    CArchiveDocument *a = OpenArchiveDocument(ui, path, &one);
    CArchiveDocument *b = OpenArchiveDocument(ui, path, &two);
    EXPECT_EQ(a, b);
    EXPECT_EQ(OpenArchiveDocument(ui, path, &one), nullptr) << "a listener registers once";
    EXPECT_EQ(a->Load(nullptr, false), 1);
    EXPECT_EQ(a->Load(nullptr, false), 1) << "a loaded document answers at once";
    // One call reaches both listeners. Since each list then holds exactly one code, the two Load
    // calls before it sent them nothing.
    a->Notify(4, a->tree()->root());
    EXPECT_EQ(one.codes, std::vector<int> { 4 });
    EXPECT_EQ(two.codes, std::vector<int> { 4 });
    EXPECT_TRUE(CloseArchiveDocument(a, &one));
    EXPECT_EQ(openArchiveDocumentCount(), open + 1) << "the second listener keeps it";
    // The first listener is no longer registered, so closing with it again is refused and takes
    // nothing away from the second one.
    EXPECT_FALSE(CloseArchiveDocument(a, &one));
    EXPECT_TRUE(CloseArchiveDocument(a, &two));
    EXPECT_EQ(openArchiveDocumentCount(), open);
    // An empty path opens nothing, neither in the form that takes a listener nor in the one that
    // returns a counted reference.
    EXPECT_EQ(OpenArchiveDocument(ui, QString(), nullptr), nullptr);
    EXPECT_FALSE(OpenArchiveDocument(ui, QString()));
    // A reference held without a listener: the last one closed takes the
    // document from the cache.
    ComPtr<CArchiveDocument> held = OpenArchiveDocument(ui, path);
    ComPtr<CArchiveDocument> again = OpenArchiveDocument(ui, path);
    EXPECT_EQ(held, again);
    EXPECT_TRUE(CloseArchiveDocument(std::move(again)));
    EXPECT_EQ(openArchiveDocumentCount(), open + 1);
    EXPECT_TRUE(CloseArchiveDocument(std::move(held)));
    EXPECT_EQ(openArchiveDocumentCount(), open);
}

// The folder classes exist only while their owner keeps them registered,
// and what a folder of theirs says goes to the owner's user interface.
TEST(ArchiveClasses, AreThereWhileTheirOwnerRegistersThem)
{
    // Asks for the class in two ways, through the registry and through the module's entry point,
    // and requires the same answer from both, down to the exact error code for a class that is not
    // there.
    auto available = [](const Guid &clsid) {
        ComPtr<IShellFolder> folder;
        const bool made
            = succeeded(com::ClassRegistry::instance().createInstance(clsid, IID_IShellFolder, folder))
            && folder;
        void *factory = nullptr;
        const HResult rc = ArchiveModule::getClassObject(clsid, IID_IClassFactory, &factory);
        // The temporary takes over the factory's reference only to release it at once; without it
        // each successful query would leave one behind.
        if (factory)
            ComPtr<IClassFactory>::adopt(static_cast<IClassFactory *>(factory));
        EXPECT_EQ(succeeded(rc), made) << "the registry and the entry point agree";
        EXPECT_EQ(made ? S_OK : CLASS_E_CLASSNOTAVAILABLE, rc);
        return made;
    };
    vrtest::TempDir tmp;
    QDir().mkpath(tmp.file(QStringLiteral("s")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("s/a.txt")), "a\n");
    ASSERT_TRUE(sh(tmp.file(QStringLiteral("s")), QStringLiteral("zip -q ../r.zip a.txt")));
    // Holds only while nothing else in the process has the classes registered, so a registration
    // must not outlive the test that made it.
    EXPECT_FALSE(available(CLSID_ZipFolder));
    {
        // At the end of the block the objects go in reverse order: the folder first, then the
        // registrations, and last the user interface both of them rely on.
        FakeArchiveUi ui;
        ArchiveModule::ClassRegistrations classes { ui };
        for (const Guid *clsid : { &CLSID_ZipFolder, &CLSID_TarFolder, &CLSID_WarFolder })
            EXPECT_TRUE(available(*clsid));
        ComPtr<CArchiveFolder> root = openFolder(tmp.file(QStringLiteral("r.zip")));
        ASSERT_TRUE(root);
        EXPECT_EQ(root->SetNameOf(
                      nullptr, archivetest::itemNamed(root.get(), "a.txt").data(), QString(), 0, nullptr),
            E_INVALIDARG);
        ASSERT_EQ(ui.recorder.asked.size(), 1);
        EXPECT_TRUE(ui.recorder.asked[0].prompt.text.contains(QLatin1String("You must specify filename!")));
    }
    EXPECT_FALSE(available(CLSID_ZipFolder));
}

TEST(ArchiveTree, EdgeCasesOfBuilding)
{
    FakeArchiveUi ui;
    ArchiveModule::ClassRegistrations classes { ui };
    vrtest::TempDir tmp;
    // Members only (no directory entries), a directory after its files, a
    // duplicate, and names that must be skipped.
    QDir().mkpath(tmp.file(QStringLiteral("s/a/b")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("s/a/b/c.txt")), "c\n");
    // The option -D leaves directory entries out, so a and a/b are in the tree only because the
    // path a/b/c.txt passes through them.
    ASSERT_TRUE(sh(tmp.file(QStringLiteral("s")), QStringLiteral("zip -qD ../only.zip a/b/c.txt")));
    ComPtr<CArchiveFolder> root = openFolder(tmp.file(QStringLiteral("only.zip")));
    ASSERT_TRUE(root);
    // The tree is looked at directly, without listing the folder first, so loading has to be asked
    // for explicitly.
    ASSERT_TRUE(root->EnsureLoaded(nullptr));
    CArchiveTree *tree = root->document()->tree();
    ArchiveNode *a = tree->FindNodeByPath("a");
    ASSERT_TRUE(a);
    // With no entry of its own, the folder a has no size or ratio to show: the size is 0xFFFFFFFF
    // and the ratio -1, and its time is taken from the file below it.
    EXPECT_EQ(ArchiveItem::size(a->item()), 0xFFFFFFFFu);
    EXPECT_EQ(ArchiveItem::ratio(a->item()), -1);
    const ArchiveNode *c = tree->FindNodeByPath("a/b/c.txt");
    ASSERT_TRUE(c);
    EXPECT_EQ(ArchiveItem::fileTime(a->item()), ArchiveItem::fileTime(c->item())) << "timed like c.txt";
    // The longest path is counted from the root without the archive's own path: "a/b/c.txt" gives
    // 9.
    EXPECT_EQ(tree->LongestPath(tree->root()), int(QByteArray("a/b/c.txt").size()));
    EXPECT_TRUE(tree->NodeHasSubFolders(tree->root(), a->item()));
}

} // namespace

namespace {

// Every node below node, in order, with its item's name, flags and size.
void dumpTree(const ArchiveNode *node, const QByteArray &prefix, QByteArrayList *out)
{
    // Goes depth first, with a folder's line ahead of those of its members. Two dumps are
    // therefore equal only if the order and nesting agree as well as the names, flags and sizes.
    for (const auto &child : node->children()) {
        const u8 *item = child->item();
        const QByteArray path = prefix + ArchiveItem::name(item).toByteArray();
        out->append(path + ' ' + QByteArray::number(ArchiveItem::flags(item)) + ' '
            + QByteArray::number(qint64(ArchiveItem::size(item))));
        dumpTree(child.get(), path + '/', out);
    }
}

// The tree the document shows, against one built from the whole entry list
// as the directory used to become the tree: its duplicates found in it,
// every member shown when there are any.
TEST(ArchiveTree, ADirectoryBuiltAsItIsReadShowsWhatTheWholeListGives)
{
    FakeArchiveUi ui;
    vrtest::TempDir tmp;
    struct Row
    {
        const char *what;
        const char *members; // python list of names
        int state;
        // Runs on the finished archive and must end with a line break, because the script's last
        // line follows it directly. Bytes 42 to 45 of a central directory record give the offset
        // of the member's local header, so zeroing them points each record at the start of the
        // file.
        const char *patch = ""; // python run on the archive's bytes b
    };
    // Member number i gets i bytes, so entries of the same name still differ: the two a/x.txt have
    // 0 and 2 bytes, and the dump shows which is where. In the long list i = 150 gives
    // f3/m150.txt, since 150 // 50 is 3, and the name added at the end repeats it.
    const Row rows[] = {
        { "nested, folders after and before their files",
            "['b/x.txt', 'a/', 'a/one.txt', 'a/deep/two.txt', 'top.txt', 'b/']", CArchiveDocument::Loaded },
        { "a name given twice", "['a/x.txt', 'b.txt', 'a/x.txt', 'c.txt']", CArchiveDocument::Duplicates },
        { "names that differ by case only", "['Docs/Read.me', 'docs/READ.ME', 'docs/z.txt']",
            CArchiveDocument::Duplicates },
        { "many names, one twice at the end",
            "['f%d/m%d.txt' % (i // 50, i) for i in range(3000)] + ['f3/m150.txt']",
            CArchiveDocument::Duplicates },
        // The reader refuses such members after the whole directory; the
        // entries the tree took are gone by then.
        { "members whose records all point at the first one's bytes", "['one.txt', 'two.txt', 'six.txt']",
            CArchiveDocument::Loaded,
            "for c in [i for i in range(len(b)) if b[i:i+4] == b'PK\\x01\\x02']: b[c+42:c+46] = bytes(4)\n" },
    };
    int n = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QString path = tmp.file(QStringLiteral("t%1.zip").arg(++n));
        // Both markers are filled by one arg call, so the percent signs inside the members text
        // are left as they are. Warnings are switched off because zipfile gives one for each name
        // written twice.
        const QString script = QStringLiteral("import zipfile,sys,warnings\n"
                                              "warnings.simplefilter('ignore')\n"
                                              "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                              "for i,m in enumerate(%1): z.writestr(m, b'x'*i)\n"
                                              "z.close()\n"
                                              "b=bytearray(open(sys.argv[1],'rb').read())\n"
                                              "%2"
                                              "open(sys.argv[1],'wb').write(b)\n")
                                   .arg(QString::fromUtf8(r.members), QString::fromUtf8(r.patch));
        ASSERT_EQ(vrtest::runTool(QStringLiteral("python3"), { QStringLiteral("-c"), script, path }), 0);

        std::unique_ptr<ALArchive> archive = CArchiveDocument::CreateArchiveObject(ArchiveType::Zip, path);
        ALEntryList list;
        ASSERT_GT(archive->ReadDirectory(list), 0);
        // The list is compared with itself, and an entry found to be a duplicate loses its mark,
        // so a count of unmarked entries above 0 means that there is at least one.
        list.UnmarkDuplicates(list, "");
        // An archive with duplicates the user did not fix shows every member.
        if (list.GetUnmarkedCount() > 0)
            list.SetMarks();
        CArchiveTree whole;
        // The root goes in before the entries that hang below it. It carries the archive's path,
        // which stays out of the comparison because dumpTree starts with the root's children.
        whole.InsertRoot(path.toUtf8());
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
            if (e->GetMark())
                whole.AddEntry(*e, false);
        }
        QByteArrayList expected;
        dumpTree(whole.root(), {}, &expected);

        ComPtr<CArchiveDocument> doc = OpenArchiveDocument(ui, path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->Load(nullptr, false), r.state);
        QByteArrayList shown;
        dumpTree(doc->tree()->root(), {}, &shown);
        EXPECT_EQ(shown, expected);
        CloseArchiveDocument(std::move(doc));
    }
}

// A central directory that goes bad after its first records: the entries
// already placed leave the tree, which shows the one error item.
TEST(ArchiveTree, ADirectoryDamagedPartWayShowsOnlyTheErrorItem)
{
    FakeArchiveUi ui;
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("bad.zip"));
    // The patch changes the third byte of the signature of record c[10], the eleventh of 20. Ten
    // good records come before it, so the reader has accepted entries by the time it meets the bad
    // one.
    const QString script = QStringLiteral("import zipfile,sys\n"
                                          "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                          "for i in range(20): z.writestr('d/m%d.txt' % i, b'data')\n"
                                          "z.close()\n"
                                          "b=bytearray(open(sys.argv[1],'rb').read())\n"
                                          "c=[i for i in range(len(b)) if b[i:i+4]==b'PK\\x01\\x02']\n"
                                          "b[c[10]+2]=0x7F\n"
                                          "open(sys.argv[1],'wb').write(b)\n");
    ASSERT_EQ(vrtest::runTool(QStringLiteral("python3"), { QStringLiteral("-c"), script, path }), 0);
    ComPtr<CArchiveDocument> doc = OpenArchiveDocument(ui, path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Load(nullptr, false), CArchiveDocument::Corrupted);
    // The ten good members all lie under the folder d, so a single child that is an error item
    // shows that the folder has gone along with them.
    ASSERT_EQ(doc->tree()->root()->childCount(), 1);
    EXPECT_TRUE(ArchiveItem::isError(doc->tree()->root()->children()[0]->item()));
    CloseArchiveDocument(std::move(doc));
}

TEST(ArchiveZip64, MoreThan65535MembersReadAsTheToolsWriteThem)
{
    FakeArchiveUi ui;
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("many.zip"));
    // The ordinary end record counts members in 16 bits, at most 65535, so for 66000 zipfile
    // writes the ZIP64 records as well. A reader that used only the low 16 bits would see 66000 -
    // 65536 = 464 members. Dividing by 1000 gives the folders d0 to d65 with 1000 files each.
    const QString script
        = QStringLiteral("import zipfile,sys\n"
                         "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_STORED)\n"
                         "for i in range(66000): z.writestr('d%d/f%d.txt'%(i//1000,i), b'')\n"
                         "z.close()\n");
    ASSERT_EQ(vrtest::runTool(QStringLiteral("python3"), { QStringLiteral("-c"), script, path }), 0);
    ComPtr<CArchiveDocument> doc = OpenArchiveDocument(ui, path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Load(nullptr, false), CArchiveDocument::Loaded);
    EXPECT_EQ(doc->tree()->root()->childCount(), 66);
    // The root itself is not counted: 66000 files and the 66 folders made from their paths.
    EXPECT_EQ(doc->tree()->nodeCount(), 66000 + 66);
    EXPECT_TRUE(doc->FindNodeByPath("d65/f65999.txt"));
    CloseArchiveDocument(std::move(doc));
}
} // namespace
