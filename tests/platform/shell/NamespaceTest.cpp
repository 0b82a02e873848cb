/*
 * Drives the shell namespace through the desktop folder: paths, class ids and URLs are parsed into
 * id lists, which are then displayed, compared, bound to folders, enumerated and asked for
 * attributes and menus. The fixture gives a test its own temporary directory and the one volume
 * root "/", so that lists begin alike whatever is mounted. Expected values are golden bytes,
 * tables, or the answers of find, stat and xdg-mime about the same files. The volume roots, the
 * registry, the default locale and Qt's test mode are shared by the whole process, so a test that
 * sets one affects what runs after it. Several tests ask the same question while a folder's
 * enumeration is open and again once it is closed, because the two take different ways to the
 * answer.
 */
#include "tests/support/FakeVerbHandler.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestFiles.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/FileTypes.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/ItemOrder.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/menu/Menu.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace pf;
using namespace pf::shell;

namespace {

// The ComPtr takes over the reference desktopFolder hands out instead of adding one, so the
// temporary in a call such as desktop()->BindToObject releases it at the end of the statement.
ComPtr<IShellFolder> desktop()
{
    return ComPtr<IShellFolder>::adopt(desktopFolder());
}

// A failed parse shows as a null list. Callers that care why it failed pass r, the others just
// check or compare the list.
IdList parse(const QString &name, HResult *r = nullptr)
{
    IdList out;
    const HResult h = desktop()->ParseDisplayName(nullptr, name, nullptr, &out, nullptr);
    if (r)
        *r = h;
    return out;
}

// Takes a full list from the desktop. A failure gives the text "<failed>" rather than an empty
// string, because an empty name is a valid answer that some tests expect.
QString nameOf(const IdList &l, u32 shgdn)
{
    StrRet s;
    if (failed(desktop()->GetDisplayNameOf(l.data(), shgdn, &s)))
        return QStringLiteral("<failed>");
    // The name belongs to the last item of the list, so that item, not the whole list, is what the
    // conversion gets.
    return strRetToString(s, lastItem(l.data()));
}

QByteArray hex(const IdList &l)
{
    return l.toByteArray().toHex();
}

class Namespace : public testing::Test
{
protected:
    // Test mode moves Qt's data and configuration locations away from the user's own. The fixed
    // provider keeps a separately mounted directory on the test machine from becoming a volume
    // item, which would change the bytes and counts the tests expect.
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        setVolumeRootsProvider([] { return QStringList { QStringLiteral("/") }; });
    }
    // The provider must not outlive the fixture: CanonicalForm_UnderTheDeepestVolume installs one
    // that captures this and reads tmp.
    void TearDown() override { setVolumeRootsProvider({}); }
    vrtest::TempDir tmp;
};

TEST_F(Namespace, GoldenBytes_PathClassAndUrl)
{
    // "/home/u/a b.txt" is made under a temporary root, so its list is the
    // root's list followed by three items; the items themselves are golden.
    const QString base = tmp.path();
    QDir().mkpath(base + QStringLiteral("/home/u"));
    vrtest::writeFileBytes(base + QStringLiteral("/home/u/a b.txt"), "x");
    const IdList l = parse(base + QStringLiteral("/home/u/a b.txt"));
    ASSERT_FALSE(l.isNull());
    const IdList baseList = parse(base);
    ASSERT_TRUE(l.startsWith(baseList.data()));
    // The last two bytes of baseList are its terminator. In the longer list the next item starts
    // at that very place, so copying from there gives the tail as a list of its own.
    const IdList tail = IdList::copyOf(l.data() + (baseList.size() - 2));
    // The first two bytes of an item are its little-endian size: 1000 is 16, made of 2 for the
    // size, 8 for the marker, 2 for the kind and 4 for "home". In the same way "u" gives 13 (0d00)
    // and "a b.txt" gives 19 (1300). The kind is 2 for the two folders and 3 for the file, and the
    // closing 0000 ends the list.
    EXPECT_EQ(hex(tail),
        QByteArray("1000"
                   "50465f30312e3030"
                   "0200"
                   "686f6d65"
                   "0d00"
                   "50465f30312e3030"
                   "0200"
                   "75"
                   "1300"
                   "50465f30312e3030"
                   "0300"
                   "6120622e747874"
                   "0000"));
    // The list starts with My Computer and the volume root "/".
    EXPECT_EQ(hex(IdList::copyFirst(l.data(), 2)),
        QByteArray("1400"
                   "1f20"
                   "e04fd020ea3a6910a2d808002b30309d"
                   "0d00"
                   "50465f30312e3030"
                   "0100"
                   "2f"
                   "0000"));
    // The first three groups of a class id are stored little-endian and the rest in written order,
    // so 450D8FBA becomes ba8f0d45 and AD25 becomes 25ad, while 98A8 stays 98a8. The item is 2 + 2
    // + 16 = 20 bytes, hence 1400. The byte before the id is 10 here and 20 for My Computer, which
    // matches Documents sorting in front of Computer in CompareIDs.
    EXPECT_EQ(hex(parse(QStringLiteral("::{450D8FBA-AD25-11D0-98A8-0800361B1103}"))),
        QByteArray("1400"
                   "1f10"
                   "ba8f0d4525add01198a80800361b1103"
                   "0000"));
    // A URL is not split at its slashes: one item below a class item holds the whole text. Its
    // size is 12 + 21 = 33, written 2100.
    EXPECT_EQ(hex(parse(QStringLiteral("https://example.org/x"))),
        QByteArray("1400"
                   "1f60"
                   "80531c87a0426910a2ea08002b30309d"
                   "2100"
                   "50465f30312e3030"
                   "0400"
                   "68747470733a2f2f6578616d706c652e6f72672f78"
                   "0000"));
    // Two parses give equal bytes.
    EXPECT_EQ(parse(base + QStringLiteral("/home/u/a b.txt")), l);
}

TEST_F(Namespace, ParseAndDisplay_RoundTrips)
{
    QDir().mkpath(tmp.file(QStringLiteral("d")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("d/f.txt")), "x");
    const QString path = tmp.file(QStringLiteral("d/f.txt"));
    const IdList l = parse(path);
    // Only the parsing name is the full path. The normal and in-folder names are the last
    // component alone, so they can't be parsed back from the desktop.
    EXPECT_EQ(nameOf(l, shgdn::FORPARSING), path);
    EXPECT_EQ(nameOf(l, shgdn::FORPARSING | shgdn::FORADDRESSBAR), path);
    EXPECT_EQ(nameOf(l, shgdn::NORMAL), QStringLiteral("f.txt"));
    EXPECT_EQ(nameOf(l, shgdn::INFOLDER), QStringLiteral("f.txt"));
    // A file URL becomes the same list as its path, unlike the http URL below, which is kept as a
    // URL.
    EXPECT_EQ(parse(QUrl::fromLocalFile(path).toString()), l);
    // There is no directory "x", so "x/.." has to be resolved in the text before the disk is
    // asked; looking up each component in turn would fail.
    EXPECT_EQ(parse(tmp.path() + QStringLiteral("/d/./x/../f.txt")), l);

    // Class ids are read in either case but written in upper case, which is why the parsing name
    // differs from the text given here while still leading back to the same list.
    const IdList docs = parse(QStringLiteral("::{450d8fba-ad25-11d0-98a8-0800361b1103}"));
    EXPECT_EQ(nameOf(docs, shgdn::FORPARSING), QStringLiteral("::{450D8FBA-AD25-11D0-98A8-0800361B1103}"));
    EXPECT_EQ(nameOf(docs, shgdn::NORMAL), QStringLiteral("Documents"));
    EXPECT_EQ(parse(nameOf(docs, shgdn::FORPARSING)), docs);

    const IdList url = parse(QStringLiteral("http://example.org/a?b=1"));
    EXPECT_EQ(nameOf(url, shgdn::FORPARSING), QStringLiteral("http://example.org/a?b=1"));

    // The desktop itself (the empty list) is named in trees and captions;
    // its parsing name stays empty.
    EXPECT_EQ(nameOf(IdList::empty(), shgdn::NORMAL), QStringLiteral("Desktop"));
    EXPECT_EQ(nameOf(IdList::empty(), shgdn::INFOLDER), QStringLiteral("Desktop"));
    EXPECT_EQ(nameOf(IdList::empty(), shgdn::FORPARSING | shgdn::FORADDRESSBAR), QStringLiteral("Desktop"));
    EXPECT_EQ(nameOf(IdList::empty(), shgdn::FORPARSING), QString());

    // The volume root has a friendly name of its own; its parsing name stays the bare path.
    const IdList root = parse(QStringLiteral("/"));
    EXPECT_EQ(nameOf(root, shgdn::NORMAL), QStringLiteral("File System"));
    EXPECT_EQ(nameOf(root, shgdn::FORPARSING), QStringLiteral("/"));

    // Relative names are the desktop folder's entries.
    const QString desk = specialFolderPath(csidl::DESKTOPDIRECTORY, true);
    vrtest::writeFileBytes(desk + QStringLiteral("/on desk.txt"), "x");
    const IdList rel = parse(QStringLiteral("on desk.txt"));
    // A desktop entry hangs directly below the desktop, so the list is one item long with no My
    // Computer or volume item in front. Its parsing name is still the full path on disk.
    ASSERT_EQ(rel.count(), 1);
    EXPECT_EQ(nameOf(rel, shgdn::FORPARSING), desk + QStringLiteral("/on desk.txt"));

    // Three kinds of failure are told apart. A drive letter or a server share is refused for its
    // form, a name that does not exist is "file not found", and a path that goes on below a plain
    // file is "path not found".
    HResult r = S_OK;
    EXPECT_TRUE(parse(QStringLiteral("C:\\x"), &r).isNull());
    EXPECT_EQ(r, E_INVALIDARG);
    EXPECT_TRUE(parse(QStringLiteral("\\\\server\\share"), &r).isNull());
    EXPECT_EQ(r, E_INVALIDARG);
    EXPECT_TRUE(parse(tmp.file(QStringLiteral("missing")), &r).isNull());
    EXPECT_EQ(r, hresultFromWin32(win32::ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(parse(tmp.file(QStringLiteral("d/f.txt/inner")), &r).isNull());
    EXPECT_EQ(r, hresultFromWin32(win32::ERROR_PATH_NOT_FOUND));
}

TEST_F(Namespace, CanonicalForm_UnderTheDeepestVolume)
{
    // Replaces the fixture's provider, so that the temporary directory is a volume as well as "/".
    // Both are leading parts of the path parsed below.
    setVolumeRootsProvider([this] { return QStringList { QStringLiteral("/"), tmp.path() }; });
    vrtest::writeFileBytes(tmp.file(QStringLiteral("f")), "x");
    const IdList l = parse(tmp.file(QStringLiteral("f")));
    // The items are My Computer, the volume and "f". Had "/" been taken as the volume, each
    // directory on the way down to the temporary one would add an item.
    ASSERT_EQ(l.count(), 3);
    // Items are counted from 0, so index 1 is the one after My Computer.
    const auto vol = fsItemData(listItem(l.data(), 1));
    ASSERT_TRUE(vol);
    EXPECT_EQ(vol->kind, ItemKind::VolumeRoot);
    // A volume item carries the whole mount path as its name, not just the last component, since
    // no item above it could supply the rest.
    EXPECT_EQ(QString::fromUtf8(vol->name), tmp.path());
    EXPECT_EQ(nameOf(l, shgdn::FORPARSING), tmp.file(QStringLiteral("f")));
}

TEST_F(Namespace, NonUtf8Name_KeepsItsBytesAndBinds)
{
    // A lone E9 byte followed by "t" is not valid UTF-8, so this name would not survive a trip
    // through QString and back. It is therefore kept in a byte array and made with mkdir directly.
    const QByteArray dir = QFile::encodeName(tmp.path()) + "/\xE9t\xE9";
    ASSERT_EQ(::mkdir(dir.constData(), 0755), 0);
    ComPtr<IShellFolder> folder;
    const IdList parent = parse(tmp.path());
    ASSERT_TRUE(succeeded(
        desktop()->BindToObject(parent.data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put()))));
    IEnumIDList *raw = nullptr;
    ASSERT_EQ(folder->EnumObjects(nullptr, shcontf::FOLDERS | shcontf::NONFOLDERS, &raw), S_OK);
    auto e = ComPtr<IEnumIDList>::adopt(raw);
    IdList item;
    ASSERT_EQ(e->Next(&item), S_OK);
    // Compares the raw bytes of the only entry; a replacement character in place of E9 would show
    // here.
    EXPECT_EQ(fsItemData(item.data())->name, QByteArrayView("\xE9t\xE9"));
    ComPtr<IShellFolder> sub;
    // Binding finds the directory only if the bytes reach the file system just as they were
    // listed.
    EXPECT_EQ(
        folder->BindToObject(item.data(), IID_IShellFolder, reinterpret_cast<void **>(sub.put())), S_OK);
    EXPECT_EQ(pathOfList(parent.concat(item).data()), std::optional<QByteArray>(dir));
}

TEST_F(Namespace, CompareIDs_FoldersFirstAndDistinctNamesNeverEqual)
{
    // CompareIDs packs its answer into an HResult, and compareOrder takes the signed order out of
    // it. S_OK stands for equal lists.
    ComPtr<IShellFolder> d = desktop();
    const IdList folderZ = makeFsItem(ItemKind::Folder, 0, "z");
    const IdList fileA = makeFsItem(ItemKind::File, 0, "a");
    const IdList fileUpperA = makeFsItem(ItemKind::File, 0, "A");
    const IdList fileB = makeFsItem(ItemKind::File, 0, "b");
    // "z" comes before "a" here because the kind is compared ahead of the name.
    EXPECT_LT(compareOrder(d->CompareIDs(0, folderZ.data(), fileA.data())), 0);
    EXPECT_LT(compareOrder(d->CompareIDs(0, fileA.data(), fileB.data())), 0);
    EXPECT_LT(compareOrder(d->CompareIDs(0, fileUpperA.data(), fileB.data())), 0);
    // Names that differ only in case must never be equal, or two files on a case-sensitive disk
    // would be taken for one. Which of them goes first is left open; the order only has to turn
    // round when the arguments do.
    const HResult aA = d->CompareIDs(0, fileA.data(), fileUpperA.data());
    EXPECT_NE(aA, S_OK);
    EXPECT_EQ(compareOrder(aA), -compareOrder(d->CompareIDs(0, fileUpperA.data(), fileA.data())));
    // The copy lies at another address, so the lists are equal by their bytes and not by their
    // pointer.
    EXPECT_EQ(d->CompareIDs(0, fileA.data(), IdList::copyOf(fileA.data()).data()), S_OK);
    // A list sorts after each of its leading parts.
    EXPECT_GT(compareOrder(d->CompareIDs(0, folderZ.concat(fileA).data(), folderZ.data())), 0);
    // Root items before the desktop's entries, by their sort bytes.
    EXPECT_LT(compareOrder(d->CompareIDs(
                  0, makeRootItem(CLSID_MyDocuments).data(), makeRootItem(CLSID_MyComputer).data())),
        0);
    // The name plays no part between a root item and a file system item: the trash comes before
    // any folder, "z" or other.
    EXPECT_LT(compareOrder(d->CompareIDs(0, makeRootItem(CLSID_RecycleBin).data(), folderZ.data())), 0);
}

// Names in the natural order, as the other Linux file managers show them:
// runs of digits by value, leading zeros and very long runs included; the
// same one pair at a time (CompareIDs) and in a sort of many (ItemOrder).
TEST_F(Namespace, CompareIDs_NamesSortNaturally)
{
    // The list is written in the expected order. "photo 02b" follows "photo 2" since both numbers
    // are 2 and the "b" is extra. The last two numbers of the photo rows have 20 and 21 digits,
    // more than 64 bits can hold, so reading runs as integers would overflow.
    const QStringList sorted { "0", "photo", "Photo 1", "photo 2", "photo 02b", "photo 9", "photo 10",
        "photo 10a", "photo 010b", "photo 99", "photo 100", "photo 12345678901", "photo 99999999999999999999",
        "photo 100000000000000000000", "v1.2", "v1.10", "v2" };
    std::vector<IdList> lists;
    for (const QString &n : sorted)
        lists.push_back(makeFsItem(ItemKind::File, 0, n.toUtf8()));
    ComPtr<IShellFolder> d = desktop();
    // Neighbours are compared both ways round, which catches a comparison that gives the same sign
    // for (a, b) and (b, a).
    for (size_t i = 0; i + 1 < lists.size(); ++i) {
        SCOPED_TRACE(sorted[qsizetype(i)].toStdString());
        EXPECT_LT(compareOrder(d->CompareIDs(0, lists[i].data(), lists[i + 1].data())), 0);
        EXPECT_GT(compareOrder(d->CompareIDs(0, lists[i + 1].data(), lists[i].data())), 0);
    }
    // These pointers borrow from lists, which has to stay alive and unchanged while they are in
    // use.
    std::vector<const u8 *> items;
    for (const IdList &l : lists)
        items.push_back(l.data());
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // The sort starts from the reverse order. With a stable sort, a comparison that calls names
    // equal by mistake would leave them reversed and so fail.
    std::reverse(order.begin(), order.end());
    const ItemOrder byKeys(items);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return byKeys.less(a, b); });
    QStringList got;
    for (size_t i : order)
        got.append(sorted[qsizetype(i)]);
    EXPECT_EQ(got, sorted);
}

// A sort of many items gives exactly the stable sort by the order's keys,
// in locales whose collator orders punctuation, accents and digits unlike
// the names' code units; identical items keep their places.
TEST(ItemOrderSort, SortedPlacesAreTheStableSortByKeysInEveryLocale)
{
    // Each name is made into both a file and a folder below. With the duplicate "file 9.txt" and
    // the one root item that makes 28 * 2 + 2 = 58 items.
    const char *const names[] = { "file 010.txt", "file 9.txt", "File 9.txt", "file_9.txt", "file-9.txt",
        "file.9.txt", "éclair", "eclair", "Eclair", "fichier", "zèbre", "zebra", "Ängel", "angel", "_notes",
        "-notes", "notes", "NOTES", "1", "01", "photo 10", "photo 2", "日本", "ß", "ss", "a b", "a_b", "ab" };
    std::vector<IdList> lists;
    for (const char *n : names) {
        lists.push_back(makeFsItem(ItemKind::File, 0, n));
        lists.push_back(makeFsItem(ItemKind::Folder, 0, n));
    }
    lists.push_back(makeFsItem(ItemKind::File, 0, "file 9.txt")); // the same bytes as another item
    lists.push_back(makeRootItem(CLSID_MyComputer));
    for (const char *locale : { "C", "en_US", "de_DE", "sv_SE", "da_DK", "ja_JP" }) {
        SCOPED_TRACE(locale);
        // The collator is made per thread from the default locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // A new thread for each locale gets a collator of its own; on a thread that has already
        // sorted, the old locale's collator would still be in use. The join keeps the default
        // locale from changing while the thread runs.
        std::thread([&] {
            // The fixed seed gives the same shuffles in each locale and each run, so a failing
            // round can be repeated.
            std::mt19937 random(7);
            for (int round = 0; round < 20; ++round) {
                std::vector<const u8 *> items;
                for (const IdList &l : lists)
                    items.push_back(l.data());
                std::shuffle(items.begin(), items.end(), random);
                // The first ten rounds sort the full set and the later ones a random part of it. 2
                // + random() % 58 ranges from 2 to 59, so the resize below cuts the count to the
                // 58 there are.
                const size_t n = round < 10 ? items.size() : size_t(2 + random() % items.size());
                items.resize(std::min(n, items.size()));
                const ItemOrder byKeys(items);
                // Holds indexes, not items: expected[k] is the place in items of what belongs at
                // position k. Starting from 0, 1, 2 and so on makes the stable sort leave
                // identical items in their given order.
                std::vector<size_t> expected(items.size());
                std::iota(expected.begin(), expected.end(), size_t(0));
                std::stable_sort(
                    expected.begin(), expected.end(), [&](size_t a, size_t b) { return byKeys.less(a, b); });
                EXPECT_EQ(ItemOrder::sortedPlaces(items), expected) << "round " << round;
            }
        }).join();
    }
    // The default locale belongs to the process, so without this the tests that run later would
    // inherit ja_JP.
    QLocale::setDefault(QLocale::c());
}

// find's view of a tree: name, type, symlink, mode.
QMap<QString, QString> findView(const QString &dir)
{
    // Each line has four fields parted by tabs: the name, the entry's own type (l for a link), the
    // type with links followed, and the mode in octal. Callers split the line again and pick
    // fields by index, so names used with it must hold no tab or newline. The whole line is the
    // value and the name is the key.
    QProcess p;
    p.start(QStringLiteral("find"),
        { dir, QStringLiteral("-mindepth"), QStringLiteral("1"), QStringLiteral("-maxdepth"),
            QStringLiteral("1"), QStringLiteral("-printf"), QStringLiteral("%f\t%y\t%Y\t%m\n") });
    EXPECT_TRUE(p.waitForFinished(10000)) << "find is missing";
    QMap<QString, QString> m;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            m.insert(QString::fromUtf8(line.split('\t').first()), QString::fromUtf8(line));
    return m;
}

// The archive folder class of a name: the last extension, without case,
// the same from a string and from UTF-8 bytes.
// Each run of digits, without leading zeros, is led by its length so that
// any collator orders the runs by value.
TEST(NaturalSortText, RunsOfDigitsLedByTheirLength)
{
    // In these rows runs of 1, 2 and 3 digits are led by 0, 1 and 2, one less than their length.
    // Ten digits are led by 90 and eighteen by 98: a 9, then the length less ten. Thus "photo 2"
    // becomes "photo 02" and sorts before "photo 110", made from "photo 10". A run of zeros keeps
    // one of them, so "000" becomes "00", just as "0" does.
    const std::pair<const char *, const char *> rows[] = {
        { "", "" },
        { "plain", "plain" },
        { "photo 2", "photo 02" },
        { "photo 10", "photo 110" },
        { "file 003.txt", "file 03.txt" },
        { "0", "00" },
        { "000", "00" },
        { "a1b22c333", "a01b122c2333" },
        { "1234567890", "901234567890" },
        { "x123456789012345678y", "x98123456789012345678y" },
        { "\xc3\xa9t\xc3\xa9 7", "\xc3\xa9t\xc3\xa9 07" },
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(naturalSortText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// The text a name's sort key is made from: the case-folded name in the
// natural order, the same whether the name takes the ASCII road or not.
TEST(NameSortText, FoldsCaseAndLeadsRunsOfDigitsByTheirLength)
{
    // The sharp s stays one letter and is not folded to "ss". Its literals are broken in two
    // because an E or e straight after \x9f would be read as another hex digit of the escape.
    const std::pair<const char *, const char *> rows[] = {
        { "", "" },
        { "plain", "plain" },
        { "File 003.TXT", "file 03.txt" },
        { "AZ az", "az az" },
        // The bytes beside A and Z keep their case-less selves.
        { "@[`{", "@[`{" },
        { "Photo 10", "photo 110" },
        { "0", "00" },
        { "A1B22C333", "a01b122c2333" },
        { "X123456789012345678Y", "x98123456789012345678y" },
        { "\x01Tab\tEnd\x7f", "\x01tab\tend\x7f" },
        // Beyond ASCII the collator's case folding holds.
        { "\xc3\x89T\xc3\xa9 7", "\xc3\xa9t\xc3\xa9 07" },
        { "STRA\xc3\x9f"
          "E 1",
            "stra\xc3\x9f"
            "e 01" },
    };
    for (const auto &[in, out] : rows) {
        EXPECT_EQ(nameSortText(in), QString::fromUtf8(out)) << in;
        // Beside the table, the result is held against the long way, folding the case first and
        // then leading the digits, so that a shortcut for ASCII names can't drift from it.
        EXPECT_EQ(nameSortText(in), naturalSortText(QString::fromUtf8(in).toCaseFolded())) << in;
    }
}

TEST(ArchiveClasses, TheLastExtensionWithoutCaseNamesTheClass)
{
    struct Row
    {
        const char *name;
        // Empty when the name belongs to no archive folder class.
        std::optional<Guid> clsid;
    };
    // The extension has to match whole: "a.zi" and "a.zipx" both fail. A name that is nothing but
    // ".zip" still counts, while "zip" without a dot doesn't. Two extensions, lzh and lha, share
    // one class.
    const Row rows[] = {
        { "a.zip", CLSID_ZipFolder },
        { "A.ZIP", CLSID_ZipFolder },
        { "x.tar.ZiP", CLSID_ZipFolder },
        { ".zip", CLSID_ZipFolder },
        { "\xC3\xA9t\xC3\xA9.rar", CLSID_RarFolder },
        { "b.LZH", CLSID_LhaFolder },
        { "b.lha", CLSID_LhaFolder },
        { "c.arj", CLSID_ArjFolder },
        { "c.tar", CLSID_TarFolder },
        { "c.jar", CLSID_JarFolder },
        { "c.Ear", CLSID_EarFolder },
        { "c.war", CLSID_WarFolder },
        { "zip", std::nullopt },
        { "a.zipx", std::nullopt },
        { "a.zi", std::nullopt },
        { "a.zip.txt", std::nullopt },
        { "a.z\xC4\xB1p", std::nullopt }, // a dotless i is no i
        { "", std::nullopt },
    };
    for (const Row &r : rows) {
        // Both overloads have to agree on each row, those with letters beyond ASCII included.
        EXPECT_EQ(archiveFolderClass(QString::fromUtf8(r.name)), r.clsid) << r.name;
        EXPECT_EQ(archiveFolderClass(QByteArrayView(r.name)), r.clsid) << r.name;
    }
}

TEST_F(Namespace, Attributes_MatchFindAndStat)
{
    const QString d = tmp.path();
    QDir().mkpath(d + QStringLiteral("/withsub/inner"));
    QDir().mkpath(d + QStringLiteral("/nosub"));
    vrtest::writeFileBytes(d + QStringLiteral("/plain.txt"), "x");
    vrtest::writeFileBytes(d + QStringLiteral("/.dot"), "x");
    vrtest::writeFileBytes(d + QStringLiteral("/ro.txt"), "x");
    vrtest::writeFileBytes(d + QStringLiteral("/pack.zip"), "PK\x05\x06");
    // With the owner's write bit gone from the mode, this is the one file expected to have
    // READONLY.
    ASSERT_EQ(::chmod(QFile::encodeName(d + QStringLiteral("/ro.txt")).constData(), 0444), 0);
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/withsub"), d + QStringLiteral("/link")));
    // Sub-folders the folder's link count does not show: one through a link,
    // one hidden.
    QDir().mkpath(d + QStringLiteral("/linkonly"));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/nosub"), d + QStringLiteral("/linkonly/to")));
    QDir().mkpath(d + QStringLiteral("/hiddensub/.h"));

    ComPtr<IShellFolder> folder;
    ASSERT_EQ(
        desktop()->BindToObject(parse(d).data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put())),
        S_OK);
    IEnumIDList *raw = nullptr;
    ASSERT_EQ(
        folder->EnumObjects(nullptr, shcontf::FOLDERS | shcontf::NONFOLDERS | shcontf::INCLUDEHIDDEN, &raw),
        S_OK);
    auto e = ComPtr<IEnumIDList>::adopt(raw);
    // The tree must not change from here on, since the listing of find is compared with the
    // enumeration both entry by entry and by count.
    const QMap<QString, QString> find = findView(d);
    int seen = 0;
    for (IdList item; e->Next(&item) == S_OK; ++seen) {
        StrRet s;
        ASSERT_EQ(folder->GetDisplayNameOf(item.data(), shgdn::INFOLDER, &s), S_OK);
        const QString name = strRetToString(s, item.data());
        ASSERT_TRUE(find.contains(name)) << name.toStdString();
        const QStringList f = find.value(name).split(QLatin1Char('\t'));
        // On input the mask names the attributes that are asked for, so setting every bit asks for
        // them all. The call leaves only those that hold.
        u32 a = 0xFFFFFFFF;
        const u8 *l = item.data();
        ASSERT_EQ(folder->GetAttributesOf(1, &l, &a), S_OK);
        // Uses the type with links followed, so "link", which leads to a directory, counts as a
        // folder. The LINK check below uses the entry's own type instead.
        const bool isDir = f[2] == QLatin1String("d");
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(bool(a & sfgao::FOLDER), isDir);
        EXPECT_EQ(bool(a & sfgao::LINK), f[1] == QLatin1String("l"));
        EXPECT_EQ(bool(a & sfgao::HIDDEN), name.startsWith(QLatin1Char('.')));
        // 0200 is the owner's write bit: 0444 & 0200 is 0, so ro.txt is read-only. The mode find
        // prints for a link is the link's own and says nothing of its target, so links are left
        // out; the one here leads to a writable folder.
        EXPECT_EQ(bool(a & sfgao::READONLY), !(f[3].toInt(nullptr, 8) & 0200) && f[1] != QLatin1String("l"));
        // Of the entries made here, only pack.zip is an archive that can be opened like a folder
        // while still being a file.
        EXPECT_EQ(bool(a & sfgao::STREAM), name.endsWith(QLatin1String(".zip")));
        EXPECT_TRUE(a & sfgao::FILESYSTEM);
        if (isDir) {
            // A folder with a sub-folder: find sees one below it (through links).
            QProcess sp;
            // The -L makes find follow links, so "linkonly", whose only entry is a link to a
            // directory, counts as having a sub-folder. The hidden ".h" counts too.
            sp.start(QStringLiteral("find"),
                { QStringLiteral("-L"), d + QLatin1Char('/') + name, QStringLiteral("-mindepth"),
                    QStringLiteral("1"), QStringLiteral("-maxdepth"), QStringLiteral("1"),
                    QStringLiteral("-type"), QStringLiteral("d") });
            ASSERT_TRUE(sp.waitForFinished(10000));
            const bool sub = !sp.readAllStandardOutput().trimmed().isEmpty();
            EXPECT_EQ(bool(a & sfgao::HASSUBFOLDER), sub);
            EXPECT_TRUE(a & sfgao::DROPTARGET);
        }
    }
    // Together with the contains check in the loop this shows that the enumeration left nothing
    // out and gave nothing twice.
    EXPECT_EQ(seen, find.size());
    // stat's view of the read-only file.
    QProcess st;
    st.start(QStringLiteral("stat"),
        { QStringLiteral("-c"), QStringLiteral("%a"), d + QStringLiteral("/ro.txt") });
    ASSERT_TRUE(st.waitForFinished(10000));
    EXPECT_EQ(st.readAllStandardOutput().trimmed(), QByteArray("444"));
}

// Attributes asked while the folder's enumeration is open (items looked up
// relative to it, one by one or many ahead at once) are those asked by path
// once it is closed, and looking up ahead hands out the same items.
TEST_F(Namespace, Attributes_DuringAndAfterTheEnumerationAgree)
{
    // The entries cover the cases where the two ways of looking up could part: links to a folder,
    // to a read-only file and to nothing, a read-only folder, a hidden file, and a folder whose
    // only sub-folder is a link.
    const QString d = tmp.path();
    // Enough entries that the look-up ahead runs on several threads.
    for (int i = 0; i < 40; ++i)
        vrtest::writeFileBytes(d + QStringLiteral("/many-%1.txt").arg(i), "x");
    vrtest::writeFileBytes(d + QStringLiteral("/.hidden"), "x");
    QDir().mkpath(d + QStringLiteral("/a/b/c"));
    QDir().mkpath(d + QStringLiteral("/empty"));
    QDir().mkpath(d + QStringLiteral("/only-link"));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/a"), d + QStringLiteral("/only-link/l")));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/a"), d + QStringLiteral("/dirlink")));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/gone"), d + QStringLiteral("/dangling")));
    vrtest::writeFileBytes(d + QStringLiteral("/f.txt"), "x");
    vrtest::writeFileBytes(d + QStringLiteral("/ro.txt"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(d + QStringLiteral("/ro.txt")).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(d + QStringLiteral("/empty")).constData(), 0555), 0);
    // A link answers for its target (read-only here), not for itself.
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/ro.txt"), d + QStringLiteral("/ro-link")));

    ComPtr<IShellFolder> folder;
    ASSERT_EQ(
        desktop()->BindToObject(parse(d).data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put())),
        S_OK);
    // Lists the folder and asks for each item's attributes while the enumeration is still open.
    // The enumerator is local, so by the time the caller has the result the enumeration is closed.
    // Looking ahead has to be requested before EnumObjects.
    const auto listed = [&](u32 flags, bool ahead) {
        if (ahead)
            fsFolderLookUpAhead(folder.get());
        IEnumIDList *raw = nullptr;
        EXPECT_EQ(folder->EnumObjects(nullptr, flags, &raw), S_OK);
        auto e = ComPtr<IEnumIDList>::adopt(raw);
        std::vector<std::pair<IdList, u32>> during;
        // EXPECT_EQ above does not stop the function, so e can be null here; the loop is then
        // skipped and the result is empty.
        for (IdList item; e && e->Next(&item) == S_OK;) {
            u32 a = 0xFFFFFFFF;
            const u8 *l = item.data();
            EXPECT_EQ(folder->GetAttributesOf(1, &l, &a), S_OK);
            // l points into item, so the item is moved away only after its attributes have been
            // read.
            during.emplace_back(std::move(item), a);
        }
        return during;
    };
    // Sorted, because only the set of items has to be the same with and without looking ahead, not
    // the order they come in.
    const auto bytes = [](const std::vector<std::pair<IdList, u32>> &v) {
        std::vector<QByteArray> out;
        for (const auto &[item, a] : v)
            out.push_back(item.toByteArray());
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const u32 flags : { shcontf::FOLDERS | shcontf::NONFOLDERS | shcontf::INCLUDEHIDDEN,
             shcontf::FOLDERS | shcontf::NONFOLDERS, shcontf::FOLDERS, shcontf::NONFOLDERS }) {
        SCOPED_TRACE(flags);
        const auto oneByOne = listed(flags, false);
        const auto during = listed(flags, true);
        EXPECT_EQ(bytes(during), bytes(oneByOne));
        if (flags == (shcontf::FOLDERS | shcontf::NONFOLDERS | shcontf::INCLUDEHIDDEN)) {
            // 40 numbered files and nine more: .hidden, a, empty, only-link, dirlink, dangling,
            // f.txt, ro.txt and ro-link. The files below "a" and "only-link" are not part of this
            // folder.
            EXPECT_EQ(during.size(), 49u);
        }
        for (const auto &[item, a] : during) {
            // The same folder object is asked again, now without an open enumeration to look the
            // item up in. The name is fetched only to say which entry differs.
            u32 after = 0xFFFFFFFF;
            const u8 *l = item.data();
            ASSERT_EQ(folder->GetAttributesOf(1, &l, &after), S_OK);
            StrRet s;
            folder->GetDisplayNameOf(item.data(), shgdn::INFOLDER, &s);
            EXPECT_EQ(a, after) << strRetToString(s, item.data()).toStdString();
        }
    }
    ::chmod(QFile::encodeName(d + QStringLiteral("/empty")).constData(), 0755);
}

// The identity a folder keeps from its last attributes look-up: the item's
// own device and inode, never a link's target's, and only for that item.
TEST_F(Namespace, ItemIdentity_ComesFromTheLastLookUpOfThatItem)
{
    const QString d = tmp.path();
    QDir().mkpath(d + QStringLiteral("/sub"));
    vrtest::writeFileBytes(d + QStringLiteral("/f.txt"), "x");
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/f.txt"), d + QStringLiteral("/link")));
    ComPtr<IShellFolder> folder;
    ASSERT_EQ(
        desktop()->BindToObject(parse(d).data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put())),
        S_OK);
    IEnumIDList *raw = nullptr;
    ASSERT_EQ(folder->EnumObjects(nullptr, shcontf::FOLDERS | shcontf::NONFOLDERS, &raw), S_OK);
    auto e = ComPtr<IEnumIDList>::adopt(raw);
    std::vector<IdList> items;
    for (IdList item; e->Next(&item) == S_OK;)
        items.push_back(std::move(item));
    // The folder "sub", the file and the link.
    ASSERT_EQ(items.size(), 3u);
    for (const IdList &item : items) {
        const auto data = fsItemData(item.data());
        ASSERT_TRUE(data);
        const QByteArray name(data->name.data(), data->name.size());
        SCOPED_TRACE(name.toStdString());
        // Listing an item is not enough to know its identity; GetAttributesOf has to be called for
        // it first. The order of the calls in this loop is what the test is about.
        EXPECT_FALSE(fsItemIdentity(folder.get(), item.data())); // not looked up yet
        u32 a = 0xFFFFFFFF;
        const u8 *l = item.data();
        ASSERT_EQ(folder->GetAttributesOf(1, &l, &a), S_OK);
        const auto known = fsItemIdentity(folder.get(), item.data());
        // A look-up of a link's attributes follows the link, so what it learns is the target's
        // identity. The folder gives none rather than that one.
        if (data->flags & SymlinkFlag) {
            EXPECT_FALSE(known);
            continue;
        }
        struct stat st
        {
        };
        // lstat does not follow links and so reports the entry itself. The name is appended as raw
        // bytes to the encoded directory, with no conversion in between.
        ASSERT_EQ(::lstat(QFile::encodeName(d + QLatin1Char('/')).append(name).constData(), &st), 0);
        ASSERT_TRUE(known);
        EXPECT_EQ(known->device, u64(st.st_dev));
        EXPECT_EQ(known->inode, u64(st.st_ino));
    }
    EXPECT_FALSE(fsItemIdentity(nullptr, items.front().data()));
}

// Whether a sub-folder holds anything, read straight from its directory:
// the answer its own enumeration gives, with hidden items shown or not,
// while the parent's enumeration is open and after.
TEST_F(Namespace, FolderHasEntries_AsItsOwnEnumerationAnswers)
{
    const QString d = tmp.path();
    // Writes a one-byte file at a path relative to the test's directory; the folders on the way
    // are made beforehand.
    const auto file = [&](const QString &rel) { vrtest::writeFileBytes(d + QLatin1Char('/') + rel, "x"); };
    QDir().mkpath(d + QStringLiteral("/empty"));
    QDir().mkpath(d + QStringLiteral("/one-file"));
    file(QStringLiteral("one-file/a.txt"));
    QDir().mkpath(d + QStringLiteral("/one-folder/sub"));
    QDir().mkpath(d + QStringLiteral("/hidden-file"));
    file(QStringLiteral("hidden-file/.h"));
    QDir().mkpath(d + QStringLiteral("/hidden-folder/.h"));
    // More hidden names than one read of the directory takes.
    QDir().mkpath(d + QStringLiteral("/many-hidden"));
    QDir().mkpath(d + QStringLiteral("/many-hidden-and-one"));
    for (int i = 0; i < 300; ++i) {
        // Padded to three digits, as in ".hidden-name-007", so that all 300 names have the same
        // length.
        const QString n = QStringLiteral("/.hidden-name-%1").arg(i, 3, 10, QLatin1Char('0'));
        file(QStringLiteral("many-hidden") + n);
        file(QStringLiteral("many-hidden-and-one") + n);
    }
    // The one visible file among 300 hidden ones. An answer drawn from the first part of the
    // directory alone could miss it.
    file(QStringLiteral("many-hidden-and-one/shown"));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/one-file"), d + QStringLiteral("/link-to-one")));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/empty"), d + QStringLiteral("/link-to-empty")));
    file(QStringLiteral("plain.txt"));
    // Enough folders that asking all at once runs on several threads.
    for (int i = 0; i < 30; ++i) {
        const QString n = QStringLiteral("extra-%1").arg(i);
        QDir().mkpath(d + QLatin1Char('/') + n);
        if (i % 2)
            file(n + QStringLiteral("/f"));
    }

    ComPtr<IShellFolder> folder;
    ASSERT_EQ(
        desktop()->BindToObject(parse(d).data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put())),
        S_OK);
    // The reference answer, got the long way: bind to the sub-folder, open its enumeration and ask
    // for one item. A folder that can't be bound or enumerated counts as having no entries.
    const auto enumerated = [&](const u8 *item, bool hidden) {
        ComPtr<IShellFolder> sub;
        if (failed(folder->BindToObject(item, IID_IShellFolder, reinterpret_cast<void **>(sub.put())))
            || !sub)
            return false;
        IEnumIDList *raw = nullptr;
        if (failed(sub->EnumObjects(nullptr,
                shcontf::FOLDERS | shcontf::NONFOLDERS | (hidden ? shcontf::INCLUDEHIDDEN : 0), &raw))
            || !raw)
            return false;
        auto e = ComPtr<IEnumIDList>::adopt(raw);
        IdList one;
        return e->Next(&one) == S_OK;
    };
    // The first value is the answer with hidden items left out, the second with them shown. A link
    // to a folder answers for the folder it leads to.
    const QMap<QString, std::pair<bool, bool>> expected = {
        { QStringLiteral("empty"), { false, false } },
        { QStringLiteral("one-file"), { true, true } },
        { QStringLiteral("one-folder"), { true, true } },
        { QStringLiteral("hidden-file"), { false, true } },
        { QStringLiteral("hidden-folder"), { false, true } },
        { QStringLiteral("many-hidden"), { false, true } },
        { QStringLiteral("many-hidden-and-one"), { true, true } },
        { QStringLiteral("link-to-one"), { true, true } },
        { QStringLiteral("link-to-empty"), { false, false } },
    };
    IEnumIDList *raw = nullptr;
    ASSERT_EQ(folder->EnumObjects(nullptr, shcontf::FOLDERS | shcontf::NONFOLDERS, &raw), S_OK);
    auto e = ComPtr<IEnumIDList>::adopt(raw);
    std::vector<IdList> items;
    QSet<QString> seen;
    for (IdList item; e->Next(&item) == S_OK;) {
        const auto data = fsItemData(item.data());
        ASSERT_TRUE(data);
        const QString name = QString::fromUtf8(data->name.data(), data->name.size());
        SCOPED_TRACE(name.toStdString());
        if (!isFolderKind(data->kind)) {
            // A file gets no answer at all, which is not the same as false, the answer for an
            // empty folder.
            EXPECT_EQ(fsFolderHasEntries(folder.get(), item.data(), true), std::nullopt); // not a folder
            continue;
        }
        // These are only there for their number. They are kept for the later checks, which compare
        // them with their own enumeration instead of the table.
        if (name.startsWith(QLatin1String("extra-"))) {
            items.push_back(std::move(item));
            continue;
        }
        ASSERT_TRUE(expected.contains(name));
        seen.insert(name);
        for (const bool hidden : { false, true }) {
            const bool want = hidden ? expected.value(name).second : expected.value(name).first;
            // Asked while the enumeration of the parent is still open; the loop after e = {} asks
            // the same of the same items once it is closed.
            EXPECT_EQ(fsFolderHasEntries(folder.get(), item.data(), hidden), want)
                << "open, hidden " << hidden;
            EXPECT_EQ(enumerated(item.data(), hidden), want) << "hidden " << hidden;
        }
        items.push_back(std::move(item));
    }
    // Each folder of the table has to have turned up, or its checks above would have been passed
    // over in silence.
    EXPECT_EQ(seen.size(), expected.size());
    // Drops the last reference to the enumerator, so the look-ups below can't lean on an open
    // enumeration.
    e = {};
    for (const IdList &item : items)
        for (const bool hidden : { false, true })
            EXPECT_EQ(fsFolderHasEntries(folder.get(), item.data(), hidden), enumerated(item.data(), hidden));
    // All at once, a file's item among them, gives each item's own answer.
    const IdList plain = makeFsItem(ItemKind::File, 0, "plain.txt");
    // The file stands at index 0 and the folders follow from 1. The answers come back in the order
    // of the question, so the checks below go by the same indexes.
    std::vector<const u8 *> many { plain.data() };
    for (const IdList &item : items)
        many.push_back(item.data());
    for (const bool hidden : { false, true }) {
        const auto all = fsFoldersHaveEntries(folder.get(), many, hidden);
        ASSERT_EQ(all.size(), many.size());
        EXPECT_EQ(all[0], std::nullopt);
        for (size_t i = 1; i < many.size(); ++i)
            EXPECT_EQ(all[i], fsFolderHasEntries(folder.get(), many[i], hidden)) << i << " hidden " << hidden;
    }
    // The desktop folder is not the parent of these items, so each of them gets an empty answer.
    // The result still has one place for each item asked about.
    EXPECT_EQ(
        fsFoldersHaveEntries(desktop().get(), many, true), std::vector<std::optional<bool>>(many.size()));
    // A folder gone since it was listed holds nothing; other folders' items
    // are not looked at.
    ASSERT_TRUE(QDir(d + QStringLiteral("/one-file")).removeRecursively());
    for (const IdList &item : items) {
        const auto data = fsItemData(item.data());
        if (QByteArrayView(data->name) == QByteArrayView("one-file")) {
            // The item is still well formed and names a folder, so the answer is false and not
            // empty, although the directory is gone.
            EXPECT_EQ(fsFolderHasEntries(folder.get(), item.data(), true), false);
        }
    }
    // With no folder, or with one that is not the item's parent, there is nothing to read the
    // directory from, so the answer is empty.
    EXPECT_EQ(fsFolderHasEntries(nullptr, items.front().data(), true), std::nullopt);
    EXPECT_EQ(fsFolderHasEntries(desktop().get(), items.front().data(), true), std::nullopt);
}

TEST_F(Namespace, MimeTypes_MatchXdgMime)
{
    const QString d = tmp.path();
    vrtest::writeFileBytes(d + QStringLiteral("/a.txt"), "plain text\n");
    vrtest::writeFileBytes(d + QStringLiteral("/b.html"), "<html><body>x</body></html>\n");
    QDir().mkpath(d + QStringLiteral("/folder"));
    // The expected type comes from running xdg-mime on the same path, so the test follows the MIME
    // database of the machine instead of a fixed table.
    for (const QString &n : { QStringLiteral("a.txt"), QStringLiteral("b.html"), QStringLiteral("folder") }) {
        QProcess p;
        p.start(QStringLiteral("xdg-mime"),
            { QStringLiteral("query"), QStringLiteral("filetype"), d + QLatin1Char('/') + n });
        ASSERT_TRUE(p.waitForFinished(10000)) << "xdg-mime is missing (tools/setup installs xdg-utils)";
        EXPECT_EQ(
            mimeTypeOfPath(d + QLatin1Char('/') + n), QString::fromUtf8(p.readAllStandardOutput().trimmed()));
    }
    // Only the name is given and no such file is made, so the type comes from the extension. The
    // second argument says whether the name is a folder's.
    EXPECT_EQ(mimeTypeOfName(QStringLiteral("dummy.txt"), false), QStringLiteral("text/plain"));
    // Even an extension nobody knows must yield some type name to show.
    EXPECT_FALSE(typeNameOfName(QStringLiteral("~~~.~~~"), false).isEmpty());
}

// A fake archive folder: records what it was initialised with and binds
// any archive item to another of its kind.
class FakeArchiveFolder final : public IShellFolder, public IPersistFolder, public RefCounted
{
public:
    // The count starts at 0 because the first ComPtr to hold the object adds the first reference.
    // Starting at 1 would leave one reference nobody releases.
    FakeArchiveFolder()
        : RefCounted(0)
    {
    }
    // Static, because the folders are made inside the binding code, where the test has no pointer
    // to them. The values last from test to test, so a test has to reset what it relies on.
    static inline int made = 0;
    static inline QByteArray lastInit;
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // The class inherits from two interfaces. The cast names the one to stand for the object
        // as a whole, so that callers get the same pointer each time they ask for its identity.
        return queryInterfaceTable(static_cast<IShellFolder *>(this), iid, out,
            { interfaceEntry<IShellFolder>(IID_IShellFolder, this),
                interfaceEntry<IPersistFolder>(IID_IPersistFolder, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult GetClassID(Guid *) override { return E_NOTIMPL; }
    HResult Initialize(const u8 *l) override
    {
        ++made;
        // Takes a copy of the bytes, since the caller's list need not live longer than the call.
        lastInit = IdList::copyOf(l).toByteArray();
        return S_OK;
    }
    HResult ParseDisplayName(QWidget *, const QString &, u32 *, IdList *, u32 *) override
    {
        return E_NOTIMPL;
    }
    HResult EnumObjects(QWidget *, u32, IEnumIDList **) override { return E_NOTIMPL; }
    HResult BindToObject(const u8 *l, const Guid &iid, void **out) override
    {
        *out = nullptr;
        // Items that are not of the archive kind are refused, with out already set to null.
        if (!isArchiveItem(l))
            return E_FAIL;
        // f holds the new object through QueryInterface. If the interface is unknown, f's release
        // destroys the object; if it is found, the reference put in out keeps it alive.
        auto f = ComPtr<FakeArchiveFolder>(new FakeArchiveFolder());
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
    HResult GetDisplayNameOf(const u8 *, u32, StrRet *) override { return E_NOTIMPL; }
    HResult SetNameOf(QWidget *, const u8 *, const QString &, u32, IdList *) override { return E_NOTIMPL; }
};

// Type names as the file manager shows them: a type the MIME database
// describes by its description, one nobody describes (xdg-mime gives the
// default binary type) by the name's extension, as "BIN File".
TEST_F(Namespace, TypeNames_UndescribedTypesAreNamedByTheirExtension)
{
    const struct
    {
        const char *name;
        QByteArray content;
        // Null for the rows whose type xdg-mime is expected to know.
        const char *undescribed; // the expected name when xdg-mime knows no type
    } cases[] = {
        { "blob.bin", QByteArray("\x00\x01\x02\xff", 4), "BIN File" },
        { "raw", QByteArray("\x00\x9c\x02\xff", 4), "File" },
        { ".hidden", QByteArray("\x00\x9c\x02\xff", 4), "File" },
        { "trailing.", QByteArray("\x00\x9c\x02\xff", 4), "File" },
        { "archive.Q7Z9", QByteArray("\x00\x9c\x02\xff", 4), "Q7Z9 File" },
        { "notes.txt", "plain text\n", nullptr },
        { "text.zq9", "plain words in a file\n", nullptr }, // described by its content
    };
    const QString d = tmp.path();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = d + QLatin1Char('/') + QString::fromLatin1(c.name);
        vrtest::writeFileBytes(path, c.content);
        QProcess p;
        p.start(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("filetype"), path });
        ASSERT_TRUE(p.waitForFinished(10000)) << "xdg-mime is missing (tools/setup installs xdg-utils)";
        const QString mime = QString::fromUtf8(p.readAllStandardOutput().trimmed());
        const QString name = typeNameOfPath(path);
        // xdg-mime decides which branch applies, and the row has to agree with it: a default
        // binary type needs an expected name, and a described type must have none.
        if (mime == QLatin1String("application/octet-stream")) {
            ASSERT_NE(c.undescribed, nullptr) << mime.toStdString();
            EXPECT_EQ(name, QString::fromLatin1(c.undescribed));
        } else {
            EXPECT_EQ(c.undescribed, nullptr) << mime.toStdString();
            // A described type must not fall back on the name made from the extension, so
            // "text.zq9" can't come out as "ZQ9 File".
            EXPECT_FALSE(name.endsWith(QLatin1String(" File"))) << name.toStdString();
            EXPECT_FALSE(name.isEmpty());
        }
    }
    // By the name alone (no file looked at).
    EXPECT_EQ(typeNameOfName(QStringLiteral("x.q7z9"), false), QStringLiteral("Q7Z9 File"));
    EXPECT_EQ(typeNameOfName(QStringLiteral("noextension"), false), QStringLiteral("File"));
    // One is typed by its name alone and the other by a file on disk, yet both are plain text and
    // must read the same.
    EXPECT_EQ(
        typeNameOfName(QStringLiteral("a.txt"), false), typeNameOfPath(d + QStringLiteral("/notes.txt")));
    EXPECT_NE(typeNameOfName(QStringLiteral("folder"), true), QStringLiteral("File"));
}

TEST_F(Namespace, ArchiveFiles_BindThroughTheirFolderClass)
{
    // Registers the fake under the class id that binding to a .zip file asks for. It is static and
    // so stays registered after this test ends.
    static com::ClassRegistration<FakeArchiveFolder> zip(
        Guid(0x667C12A5, 0x243C, 0x11D1, 0x94, 0x47, 0x00, 0x00, 0xC0, 0x54, 0x80, 0x64));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.zip")), "PK");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.cab")), "MSCF");
    const IdList file = parse(tmp.file(QStringLiteral("a.zip")));
    // An item as it would stand below an archive file. fromItemData supplies the size and the
    // terminator around the given bytes.
    const IdList zr = IdList::fromItemData(QByteArray("ZR_01.00inner"));
    FakeArchiveFolder::made = 0;
    ComPtr<IShellFolder> f;
    EXPECT_EQ(
        desktop()->BindToObject(file.data(), IID_IShellFolder, reinterpret_cast<void **>(f.put())), S_OK);
    // The folder object is initialised with the full list from the desktop down to the file, not
    // with the file's item alone.
    EXPECT_EQ(FakeArchiveFolder::lastInit, file.toByteArray());
    // Here the list goes on below the file, so the binding has to pass the rest to the archive
    // folder's own BindToObject, which accepts the item for its kind.
    EXPECT_EQ(
        desktop()->BindToObject(file.concat(zr).data(), IID_IShellFolder, reinterpret_cast<void **>(f.put())),
        S_OK);
    // The test registers no class for .cab, so the file can't be bound as a folder.
    EXPECT_EQ(desktop()->BindToObject(parse(tmp.file(QStringLiteral("a.cab"))).data(), IID_IShellFolder,
                  reinterpret_cast<void **>(f.put())),
        E_FAIL);
}

TEST_F(Namespace, Plugins_UnderANameSpaceKeyAreRootItems)
{
    // A registry kept in the test's directory takes the place of the one the shell code reads, so
    // the keys below are the only plug-in entries it can find.
    Registry reg(tmp.file(QStringLiteral("registry")));
    setRegistry(&reg);
    RegistryKey key;
    const Guid plugin(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    // Two keys are needed: the one below NameSpace puts the plug-in on the desktop, and the one
    // below CLSID describes it.
    ASSERT_EQ(
        reg.createKey(RegistryRoot::CurrentUser,
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace\\")
                + plugin.toRegistryString(),
            &key),
        0u);
    ASSERT_EQ(
        reg.createKey(RegistryRoot::ClassesRoot, QStringLiteral("CLSID\\") + plugin.toRegistryString(), &key),
        0u);
    // The empty value name stands for the key's default value, which holds the display name.
    ASSERT_EQ(key.setString(QString(), QStringLiteral("My Plug-in")), 0u);
    IEnumIDList *raw = nullptr;
    ASSERT_EQ(desktop()->EnumObjects(nullptr, shcontf::FOLDERS, &raw), S_OK);
    auto e = ComPtr<IEnumIDList>::adopt(raw);
    QStringList names;
    // Files and folders in the desktop directory are enumerated as well. Only root items have a
    // class, so the check keeps other tests' leavings out of the list.
    for (IdList it; e->Next(&it) == S_OK;)
        if (rootItemClass(it.data()))
            names.append(nameOf(it, shgdn::NORMAL));
    // The order counts: the plug-in stands after Computer and before Network, not at the end.
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Documents"), QStringLiteral("Computer"), QStringLiteral("My Plug-in"),
            QStringLiteral("Network"), QStringLiteral("Trash") }));
    setRegistry(nullptr);
}

TEST_F(Namespace, SpecialFolders_ResolveInTestModeXdgFolders)
{
    EXPECT_EQ(specialFolderPath(csidl::PERSONAL),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(specialFolderPath(csidl::DESKTOPDIRECTORY),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(specialFolderPath(csidl::APPDATA),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // Favourites live in the program's own directory; only the end of the path is compared, as the
    // start depends on the machine.
    EXPECT_TRUE(specialFolderPath(csidl::FAVORITES).endsWith(QLatin1String("/Velunor/Favorites")));
    // These two have no folder here, which shows as an empty path rather than an error.
    EXPECT_TRUE(specialFolderPath(csidl::RECENT).isEmpty());
    EXPECT_TRUE(specialFolderPath(csidl::SENDTO).isEmpty());
    const QString temp = specialFolderPath(csidl::TEMP);
    ASSERT_FALSE(temp.isEmpty());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(temp).constData(), &st), 0);
    // The mask drops the file type bits from the mode. 0700 lets nobody but the owner list or
    // enter the directory.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The desktop is the root of all lists and so is the empty one. The drives are My Computer,
    // which has a list but no path on disk.
    EXPECT_EQ(specialFolderList(csidl::DESKTOP), IdList::empty());
    EXPECT_EQ(specialFolderList(csidl::DRIVES), makeRootItem(CLSID_MyComputer));
}

TEST_F(Namespace, ContextMenu_VerbsAndNewFolder)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("f.txt")), "x");
    const IdList parent = parse(tmp.path());
    ComPtr<IShellFolder> folder;
    ASSERT_EQ(
        desktop()->BindToObject(parent.data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put())),
        S_OK);
    // The index parent.count() - 1 finds the last item of the parent in the longer list, and
    // nextItem steps to the one behind it. The copy runs from there to the terminator, giving
    // f.txt as a one-item list relative to its folder.
    const IdList item = IdList::copyOf(
        nextItem(listItem(parse(tmp.file(QStringLiteral("f.txt"))).data(), parent.count() - 1)));
    const u8 *l = item.data();
    ComPtr<IContextMenu> menu;
    ASSERT_EQ(
        folder->GetUIObjectOf(nullptr, 1, &l, IID_IContextMenu, reinterpret_cast<void **>(menu.put())), S_OK);
    pf::ui::Menu m;
    const HResult n = menu->QueryContextMenu(&m, 0, 1, 0x7FFF, cmf::NORMAL | cmf::CANRENAME);
    // The result is the highest offset used plus one, so that a caller can give the next free ids
    // to another menu.
    EXPECT_EQ(n, HResult(6 - 1)); // open, delete, rename, properties: highest offset 4
    EXPECT_EQ(m.defaultItem(), 1);
    QByteArray verb;
    // Takes an offset and not a command id: with ids starting at 1, offset 2 is the command with
    // id 3.
    ASSERT_EQ(menu->GetCommandString(2, gcs::VERBA, &verb), S_OK);
    EXPECT_EQ(verb, QByteArray("delete"));

    // Without a user interface, "open" fails instead of pretending.
    CmInvokeCommandInfo open;
    open.verb = "open";
    EXPECT_EQ(menu->InvokeCommand(open), E_FAIL);

    ComPtr<IContextMenu> background;
    ASSERT_EQ(
        folder->CreateViewObject(nullptr, IID_IContextMenu, reinterpret_cast<void **>(background.put())),
        S_OK);
    CmInvokeCommandInfo nf;
    nf.verb = "NewFolder";
    EXPECT_EQ(background->InvokeCommand(nf), S_OK);
    // The second call finds the name taken and has to count up instead of failing or reusing the
    // folder.
    EXPECT_EQ(background->InvokeCommand(nf), S_OK);
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("New Folder"))).isDir());
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("New Folder (2)"))).isDir());

    // Shift-delete asks first, through the prompts of the handler the
    // folder was bound with; bound without one, it cannot ask and fails.
    CmInvokeCommandInfo del;
    del.verb = "delete";
    del.shift = true;
    // This menu comes from desktop(), which was given no handler. The failure must leave the file
    // in place, since the steps below still need it.
    EXPECT_EQ(menu->InvokeCommand(del), E_FAIL);
    FakeVerbHandler verbs;
    RecordingPrompts &prompts = verbs.recorder;
    // Answers No to the prompt with this text, so the delete is called off after the question has
    // been asked.
    prompts.answer(QStringLiteral("permanently delete 'f.txt'"), pf::ui::IDNO);
    ComPtr<IShellFolder> handled;
    ASSERT_EQ(ComPtr<IShellFolder>::adopt(desktopFolder(verbs))
                  ->BindToObject(parent.data(), IID_IShellFolder, reinterpret_cast<void **>(handled.put())),
        S_OK);
    // Replaces the earlier menu with one reached through the handler; the item is the same, as it
    // is relative to the folder.
    ASSERT_EQ(handled->GetUIObjectOf(nullptr, 1, &l, IID_IContextMenu, reinterpret_cast<void **>(menu.put())),
        S_OK);
    // A refusal by the user is E_ABORT, which sets it apart from E_FAIL, given when nobody could
    // be asked.
    EXPECT_EQ(menu->InvokeCommand(del), E_ABORT);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.first().prompt.caption, QStringLiteral("Confirm Delete"));
    EXPECT_EQ(prompts.asked.first().prompt.style & pf::ui::MB_TYPEMASK, pf::ui::MB_YESNO);
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("f.txt"))));
    // Without Shift it goes to the trash.
    del.shift = false;
    EXPECT_EQ(menu->InvokeCommand(del), S_OK);
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("f.txt"))));
}

// The verbs of a menu go to the handler the desktop folder was bound with,
// whichever way the menu is reached: an item of a folder bound from it, an
// item on the desktop itself, a folder's background. Bound without one, the
// same verbs fail.
TEST_F(Namespace, ContextMenu_VerbsGoToTheHandlerOfTheBinding)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("d/f.txt")), "x");
    const QString desk = specialFolderPath(csidl::DESKTOPDIRECTORY, true);
    vrtest::writeFileBytes(desk + QStringLiteral("/on desk.txt"), "x");
    FakeVerbHandler verbs;
    QStringList done;
    // Notes the verb and its target, and leaves out the other two arguments. The 33 reports
    // success, following the ShellExecute rule that results above 32 are good.
    verbs.onExecute = [&](const QString &target, const QString &verb, const QString &, const QString &) {
        done << verb + QLatin1Char(' ') + target;
        return 33;
    };
    verbs.onProperties = [&](QWidget *, const QStringList &paths) {
        done << QStringLiteral("properties ") + paths.join(QLatin1Char(','));
    };
    // The menu of `name` in `folder` (the desktop for an empty folder; the
    // folder's background for an empty name).
    const auto menuOf = [&](IShellFolder *root, const QString &folder, const QString &name) {
        // Starts out as the desktop itself, which is right when no folder is named.
        ComPtr<IShellFolder> f(root);
        if (!folder.isEmpty()) {
            f = {};
            root->BindToObject(parse(folder).data(), IID_IShellFolder, reinterpret_cast<void **>(f.put()));
        }
        ComPtr<IContextMenu> menu;
        // A folder that can't be bound gives a null menu, which the ASSERT_TRUE in the loop
        // reports with the row's verb and name.
        if (!f)
            return menu;
        if (name.isEmpty()) {
            f->CreateViewObject(nullptr, IID_IContextMenu, reinterpret_cast<void **>(menu.put()));
            return menu;
        }
        IdList item;
        // Parsed by f and not by the desktop, so the item is relative to the folder that is asked
        // for its menu.
        f->ParseDisplayName(nullptr, name, nullptr, &item, nullptr);
        const u8 *l = item.data();
        f->GetUIObjectOf(nullptr, 1, &l, IID_IContextMenu, reinterpret_cast<void **>(menu.put()));
        return menu;
    };
    struct Row
    {
        QString folder;
        QString name;
        const char *verb;
        QString done;
    };
    // One row for each way to reach a menu. The last has no item name, so its target is the folder
    // itself.
    const Row rows[] = {
        { tmp.file(QStringLiteral("d")), QStringLiteral("f.txt"), "open",
            QStringLiteral("open ") + tmp.file(QStringLiteral("d/f.txt")) },
        { QString(), QStringLiteral("on desk.txt"), "open",
            QStringLiteral("open ") + desk + QStringLiteral("/on desk.txt") },
        { tmp.file(QStringLiteral("d")), QString(), "properties",
            QStringLiteral("properties ") + tmp.file(QStringLiteral("d")) },
    };
    auto handled = ComPtr<IShellFolder>::adopt(desktopFolder(verbs));
    for (const Row &r : rows) {
        // Emptied for each row, so the comparison below also fails if a verb reaches the handler
        // twice.
        done.clear();
        CmInvokeCommandInfo info;
        info.verb = r.verb;
        const ComPtr<IContextMenu> menu = menuOf(handled.get(), r.folder, r.name);
        ASSERT_TRUE(menu) << r.verb << ' ' << r.name.toStdString();
        EXPECT_EQ(menu->InvokeCommand(info), S_OK) << r.verb << ' ' << r.name.toStdString();
        EXPECT_EQ(done, QStringList { r.done });
        // The same path to the same menu, this time from a desktop without a handler; the only
        // difference is the binding.
        const ComPtr<IContextMenu> unhandled = menuOf(desktop().get(), r.folder, r.name);
        ASSERT_TRUE(unhandled);
        EXPECT_EQ(unhandled->InvokeCommand(info), E_FAIL) << r.verb << ' ' << r.name.toStdString();
    }
}

TEST_F(Namespace, SetNameOf_RenamesAndRefusesExistingNames)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("b")), "y");
    const IdList parent = parse(tmp.path());
    ComPtr<IShellFolder> folder;
    ASSERT_EQ(
        desktop()->BindToObject(parent.data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put())),
        S_OK);
    // Built by hand instead of listed: an item is just its bytes, so it serves as well as one from
    // an enumeration.
    const IdList a = makeFsItem(ItemKind::File, 0, "a");
    IdList out;
    // Renaming onto "b" is refused instead of replacing it, as a bare rename call on Linux would
    // do.
    EXPECT_EQ(folder->SetNameOf(nullptr, a.data(), QStringLiteral("b"), 0, &out),
        hresultFromWin32(win32::ERROR_ALREADY_EXISTS));
    // A slash would make the new name a path and move the file to another folder, so the name
    // itself is invalid.
    EXPECT_EQ(folder->SetNameOf(nullptr, a.data(), QStringLiteral("x/y"), 0, &out), E_INVALIDARG);
    // This can work only if the two refused calls left "a" where it was.
    EXPECT_EQ(folder->SetNameOf(nullptr, a.data(), QStringLiteral("c"), 0, &out), S_OK);
    EXPECT_EQ(out, makeFsItem(ItemKind::File, 0, "c"));
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("c"))));
}

TEST_F(Namespace, ForeignLists_ParseButBindToNothing)
{
    // Four bytes of item data in a form that is not one of this namespace's own. The literal is
    // split because a C straight after \x2F would be read as part of the escape.
    const IdList foreign = IdList::fromItemData(QByteArray("\x2F"
                                                           "C:\\",
        4));
    // Being a well-formed list depends on the sizes alone, not on whether anyone understands the
    // item.
    EXPECT_FALSE(foreign.isNull());
    ComPtr<IShellFolder> f;
    EXPECT_EQ(desktop()->BindToObject(foreign.data(), IID_IShellFolder, reinterpret_cast<void **>(f.put())),
        E_FAIL);
    // The empty name is a successful answer: had GetDisplayNameOf failed, nameOf would give
    // "<failed>" here.
    EXPECT_EQ(nameOf(foreign, shgdn::NORMAL), QString());
}

} // namespace
