// Our compound files against other implementations: python3-olefile reads
// what we write, and we read what libgsf's own tool and raw images hold.

#include "tests/support/GTestQt.h"

#include "tests/platform/storage/CfbBuilder.h"
#include "tests/platform/storage/OleOracle.h"
#include "tests/platform/storage/StorageTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>

using namespace pf;
using namespace vrtest;

namespace {

const Guid kRootClass { 0x11223344, 0x5566, 0x7788, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01 };
const Guid kSubClass { 0xA0A1A2A3, 0xB0B1, 0xC0C1, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7 };

// Skips the first character and takes 36, the length of 32 hex digits with four hyphens, because
// olefile reports a class without braces.
QString guidText(const Guid &g)
{
    return g.toRegistryString().mid(1, 36);
}

// Goes through QVariant because milliseconds since 1970 do not fit an int: toInt() would give 0
// for 1234567890123. A null or absent mtime also comes out as 0, which no time expected here
// equals.
qint64 msOf(const QJsonObject &e)
{
    return e.value(QStringLiteral("mtime")).toVariant().toLongLong();
}

// Every stream and storage of an open storage, as "path" -> bytes (storages: "<storage>").
void collect(IStorage *storage, const QString &prefix, QMap<QString, QByteArray> *into)
{
    // An ASSERT in this void helper leaves only the current call. The calling test carries on with
    // a partly filled map, and its comparison then shows what is absent.
    Ref<IEnumStatStg> e;
    ASSERT_EQ(storage->EnumElements(out(e)), S_OK);
    StatStg st;
    u32 got = 0;
    // Asks for one element at a time. Next answers S_OK only when it delivered the full count, so
    // the S_FALSE at the end of the list stops the loop.
    while (e->Next(1, &st, &got) == S_OK) {
        const QString path = prefix + st.name;
        if (st.type == STGTY_STORAGE) {
            (*into)[path] = QByteArrayLiteral("<storage>");
            // The marker is stored before the storage is opened, so an empty storage still appears
            // in the map. The recursion extends the prefix, which gives paths such as
            // "sub/deeper/c.dat".
            Ref<IStorage> sub;
            ASSERT_EQ(storage->OpenStorage(st.name, kRead, out(sub)), S_OK) << path.toStdString();
            collect(sub.get(), path + QLatin1Char('/'), into);
        } else {
            // Starts as a failure, so the check below passes only if getStream really reports
            // S_OK.
            HResult r = E_FAIL;
            (*into)[path] = getStream(storage, st.name, &r);
            EXPECT_EQ(r, S_OK) << path.toStdString();
        }
    }
}

} // namespace

// Builds one file that mixes the awkward cases (overwritten, deleted, empty, large, nested and
// non-ASCII elements), lets it go, and then judges it only by what olefile reports. Our own reader
// is not used, so an error shared by our writer and reader cannot hide.
TEST(CompoundFileInterop, WrittenFile_IsReadByOlefileWithNamesBytesClassesAndTimes)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("desk.zrd"));
    // 17 characters of text padded with 243 NUL bytes. The size and hash checks below would catch
    // a writer that treated the data as a C string or trimmed the tail.
    const QByteArray signature = QByteArray("Corvana Data File").leftJustified(260, '\0');
    const QByteArray big = patternBytes(9000, 7); // beyond the mini stream
    const QByteArray cabinet = patternBytes(300, 3);
    // The value ends in 123 ms, so a writer that rounded to whole seconds would fail the exact
    // comparison below. FILETIME counts in 100 ns steps and holds a millisecond exactly.
    const QDateTime marker = QDateTime::fromMSecsSinceEpoch(1234567890123LL, Qt::UTC);
    // The name begins with U+00AD, a soft hyphen, which many displays do not show. It is an
    // ordinary part of the name and has to survive as such.
    const QString accessTimes = QChar(0xAD) + QStringLiteral("Access_Times_Storage");
    {
        Ref<IStorage> root;
        ASSERT_EQ(createCompoundFile(path, kCreate, out(root)), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("Corvana Signature"), signature), S_OK);
        ASSERT_EQ(
            putStream(root.get(), QStringLiteral("RZ Desktop Version"), QByteArray("old version")), S_OK);
        // The second write is shorter than the first: 4 bytes over 11. If the old length survived,
        // the stream would read "\x1fnewversion" with 11 bytes, and both the size and the hash
        // below would differ.
        ASSERT_EQ(putStream(root.get(), QStringLiteral("RZ Desktop Version"), QByteArray("\x1fnew")), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("ZR Icons"), big), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("Doomed"), QByteArray("x")), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("Ünïcödé ストリーム"), QByteArray("u")), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("Empty"), QByteArray()), S_OK);
        // Removed before the commit. The exact comparison of paths further down proves that no
        // entry for it reaches the file.
        ASSERT_EQ(root->DestroyElement(QStringLiteral("Doomed")), S_OK);
        ASSERT_EQ(root->SetClass(kRootClass), S_OK);
        {
            // This scope releases both inner storages before the root stamps "ZR Portals" and
            // commits, so no write into that storage follows the time set on it.
            Ref<IStorage> portals;
            ASSERT_EQ(root->CreateStorage(QStringLiteral("ZR Portals"), kCreate, out(portals)), S_OK);
            ASSERT_EQ(portals->SetClass(kSubClass), S_OK);
            ASSERT_EQ(putStream(portals.get(), QStringLiteral("ZR PortalsRep"), cabinet), S_OK);
            Ref<IStorage> times;
            ASSERT_EQ(portals->CreateStorage(accessTimes, kCreate, out(times)), S_OK);
        }
        // Only the modification time is given; the two empty values stand for creation and access
        // time. "Access_Times_Storage" gets no stamp, so that the time given at creation can be
        // checked at the end.
        ASSERT_EQ(root->SetElementTimes(QStringLiteral("ZR Portals"), {}, {}, marker), S_OK);
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }

    const QJsonObject dump = olefileDump(path);
    // olefileDump has already recorded a failure when it returns an empty object. Stopping here
    // spares a row of follow-up failures that would say nothing new.
    ASSERT_FALSE(dump.isEmpty());
    EXPECT_EQ(dump.value(QStringLiteral("version")).toInt(), 3);
    EXPECT_EQ(dump.value(QStringLiteral("sectorSize")).toInt(), 512);
    EXPECT_TRUE(dump.value(QStringLiteral("orderOk")).toBool());
    EXPECT_TRUE(dump.value(QStringLiteral("treeOk")).toBool());
    EXPECT_EQ(dump[QStringLiteral("root")][QStringLiteral("clsid")].toString(), guidText(kRootClass));

    const QJsonObject entries = dump.value(QStringLiteral("entries")).toObject();
    const QString portalsTimes = QStringLiteral("ZR Portals/") + accessTimes;
    // Exactly these elements; QJsonObject hands its keys out sorted, and the
    // file's own order is what orderOk checked.
    QStringList expectedPaths { QStringLiteral("Corvana Signature"), QStringLiteral("Empty"),
        QStringLiteral("RZ Desktop Version"), QStringLiteral("ZR Icons"), QStringLiteral("ZR Portals"),
        portalsTimes, QStringLiteral("ZR Portals/ZR PortalsRep"), QStringLiteral("Ünïcödé ストリーム") };
    // Sorted by UTF-16 code unit, as the keys are. The order written above would not do: U+00AD
    // comes after 'Z' (0x5A), so "ZR Portals/ZR PortalsRep" precedes the path that starts with the
    // soft hyphen.
    expectedPaths.sort();
    EXPECT_EQ(entries.keys(), expectedPaths);
    struct Expected
    {
        QString path;
        QByteArray bytes;
    };
    const Expected streams[] = {
        { QStringLiteral("Corvana Signature"), signature },
        { QStringLiteral("RZ Desktop Version"), QByteArray("\x1fnew") },
        { QStringLiteral("ZR Icons"), big },
        { QStringLiteral("ZR Portals/ZR PortalsRep"), cabinet },
        { QStringLiteral("Ünïcödé ストリーム"), QByteArray("u") },
        { QStringLiteral("Empty"), QByteArray() },
    };
    for (const Expected &s : streams) {
        // An absent path yields an empty object, whose type is "" and not "stream", so the checks
        // fail with the path in the message instead of crashing.
        const QJsonObject e = entries.value(s.path).toObject();
        EXPECT_EQ(e.value(QStringLiteral("type")).toString(), QStringLiteral("stream"))
            << s.path.toStdString();
        EXPECT_EQ(e.value(QStringLiteral("size")).toInt(), s.bytes.size()) << s.path.toStdString();
        EXPECT_EQ(e.value(QStringLiteral("sha256")).toString(), sha256(s.bytes)) << s.path.toStdString();
    }
    const QJsonObject portals = entries.value(QStringLiteral("ZR Portals")).toObject();
    EXPECT_EQ(portals.value(QStringLiteral("type")).toString(), QStringLiteral("storage"));
    EXPECT_EQ(portals.value(QStringLiteral("clsid")).toString(), guidText(kSubClass));
    EXPECT_EQ(msOf(portals), marker.toMSecsSinceEpoch());
    // A new storage carries the time it was made.
    const qint64 made = msOf(entries.value(portalsTimes).toObject());
    // Accepts a minute either way, to allow for a slow run. An absent time reads as 0 and misses
    // by decades.
    EXPECT_LE(qAbs(made - QDateTime::currentMSecsSinceEpoch()), 60000);
}

TEST(CompoundFileInterop, ManyMegabyteStream_RoundTripsAndOlefileAgrees)
{
    // 24 MB needs more allocation-table sectors than the header lists.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("big.cfb"));
    // 24 << 20 bytes fill 49152 sectors of 512 bytes. One allocation-table sector describes 128
    // sectors, so 384 of them are needed, while the header has room for 109, enough for about 6.8
    // MB. The rest must be reached through the chain of extra table sectors.
    const QByteArray big = patternBytes(24 << 20, 11);
    {
        Ref<IStorage> root;
        ASSERT_EQ(createCompoundFile(path, kCreate, out(root)), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("Big"), big), S_OK);
        // Four bytes belong in the mini stream, so the file needs both kinds of storage, and the
        // small stream has to be found behind a very long allocation table.
        ASSERT_EQ(putStream(root.get(), QStringLiteral("Small"), QByteArray("tail")), S_OK);
    } // written by the last release
    {
        Ref<IStorage> root;
        // Our reader goes first and olefile second. If only the second check fails, writer and
        // reader agree with each other on something the format does not allow.
        ASSERT_EQ(openCompoundFile(path, kRead, out(root)), S_OK);
        EXPECT_EQ(getStream(root.get(), QStringLiteral("Big")), big);
        EXPECT_EQ(getStream(root.get(), QStringLiteral("Small")), QByteArray("tail"));
    }
    const QJsonObject entries = olefileDump(path).value(QStringLiteral("entries")).toObject();
    EXPECT_EQ(entries[QStringLiteral("Big")][QStringLiteral("sha256")].toString(), sha256(big));
    EXPECT_EQ(entries[QStringLiteral("Small")][QStringLiteral("size")].toInt(), 4);
}

// Times our own create, commit, release and reopen with thousands of siblings, then has olefile
// verify order, tree shape and a sample of the contents. The olefile run lies outside the timed
// part.
TEST(CompoundFileInterop, ThousandsOfElements_CommitAndReopenQuicklyAndOlefileSeesThemAll)
{
    // Siblings by the thousand once made libgsf walk its sorted child list
    // for every element written.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("many.cfb"));
    constexpr int kRootStreams = 4000;
    constexpr int kInnerStreams = 1500;
    const QByteArray big = patternBytes(4 << 20, 13);
    // Pads to five digits, so nameOf("e", 7) is "e00007". Names of equal length sort by their
    // text, so elements with the same prefix are added in ascending order.
    auto nameOf = [](const char *prefix, int i) {
        return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    };
    QElapsedTimer timer;
    timer.start();
    {
        Ref<IStorage> root;
        ASSERT_EQ(createCompoundFile(path, kCreate, out(root)), S_OK);
        for (int i = 0; i < kRootStreams; ++i)
            ASSERT_EQ(putStream(root.get(), nameOf("e", i), QByteArray::number(i)), S_OK);
        // Still held while the root adds "Big" and commits. Locals are destroyed in reverse order,
        // so sub is released before root at the end of the block.
        Ref<IStorage> sub;
        ASSERT_EQ(root->CreateStorage(QStringLiteral("Icons"), kCreate, out(sub)), S_OK);
        for (int i = 0; i < kInnerStreams; ++i)
            ASSERT_EQ(putStream(sub.get(), nameOf("i", i), QByteArray::number(-i)), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("Big"), big), S_OK);
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    {
        Ref<IStorage> root;
        ASSERT_EQ(openCompoundFile(path, kRead, out(root)), S_OK);
        // Looks up the last of the 4000 streams, "e03999", whose content is the text "3999".
        EXPECT_EQ(getStream(root.get(), nameOf("e", kRootStreams - 1)), QByteArray::number(kRootStreams - 1));
        EXPECT_EQ(getStream(root.get(), QStringLiteral("Big")), big);
    }
    // Generous: only a walk that grows with the square of the count fails it.
    EXPECT_LT(timer.elapsed(), 20000);

    const QJsonObject dump = olefileDump(path);
    EXPECT_TRUE(dump.value(QStringLiteral("orderOk")).toBool());
    EXPECT_TRUE(dump.value(QStringLiteral("treeOk")).toBool());
    const QJsonObject entries = dump.value(QStringLiteral("entries")).toObject();
    // 4000 root streams, the "Icons" storage, 1500 streams inside it and "Big" make 5502. The root
    // itself is not listed among the entries.
    EXPECT_EQ(entries.size(), kRootStreams + 1 + kInnerStreams + 1);
    // Content is sampled at both ends and in between. Each stream holds its own number as text, so
    // two swapped streams would show.
    for (const int i : { 0, 1, 999, kRootStreams - 1 })
        EXPECT_EQ(entries[nameOf("e", i)][QStringLiteral("sha256")].toString(), sha256(QByteArray::number(i)))
            << i;
    for (const int i : { 0, kInnerStreams - 1 })
        EXPECT_EQ(entries[QStringLiteral("Icons/") + nameOf("i", i)][QStringLiteral("sha256")].toString(),
            sha256(QByteArray::number(-i)))
            << i;
    EXPECT_EQ(entries[QStringLiteral("Big")][QStringLiteral("sha256")].toString(), sha256(big));
}

TEST(CompoundFileInterop, SiblingTreesOfEverySmallSize_AreSortedRedBlackTrees)
{
    // Each count from 1 to 40 gives another shape of partly filled last level.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("shapes.cfb"));
    constexpr int kMaxCount = 40;
    {
        Ref<IStorage> root;
        ASSERT_EQ(createCompoundFile(path, kCreate, out(root)), S_OK);
        // Each round fills one storage with count streams, so a single file holds all forty trees.
        // The storages "n1" to "n40" form one more sibling tree under the root, where "n9" sorts
        // before "n10" because it is shorter.
        for (int count = 1; count <= kMaxCount; ++count) {
            Ref<IStorage> sub;
            ASSERT_EQ(root->CreateStorage(QStringLiteral("n%1").arg(count), kCreate, out(sub)), S_OK);
            // Length and letter vary together: i = 0 gives "a", 1 gives "bb", 6 gives "ggggggg"
            // and 7 gives "h". Shorter names sort first, so "h" precedes "bb" although it is added
            // later, and the writer has to sort for itself. The letter differs for each i, so
            // names cannot collide.
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(
                    putStream(sub.get(), QString(i % 7 + 1, QChar(u'a' + i)), QByteArray::number(i)), S_OK);
        }
    }
    const QJsonObject dump = olefileDump(path);
    EXPECT_TRUE(dump.value(QStringLiteral("orderOk")).toBool());
    EXPECT_TRUE(dump.value(QStringLiteral("treeOk")).toBool());
    const QJsonObject entries = dump.value(QStringLiteral("entries")).toObject();
    // 40 storages plus 1 + 2 + ... + 40 = 820 streams, 860 entries in all.
    EXPECT_EQ(entries.size(), kMaxCount + kMaxCount * (kMaxCount + 1) / 2);
    // For i = 13 the length is 13 % 7 + 1 = 7 and the letter is 'a' + 13 = 'n'. The stream holds
    // the text "13".
    EXPECT_EQ(entries[QStringLiteral("n40/nnnnnnn")][QStringLiteral("sha256")].toString(), sha256("13"));
}

// The reverse direction: gsf packs a small folder tree into a compound file, and our reader must
// return its elements and bytes.
TEST(CompoundFileInterop, FileMadeByGsfTool_OpensWithItsNamesAndBytes)
{
    TempDir dir;
    const QString src = dir.file(QStringLiteral("src"));
    QDir().mkpath(src + QStringLiteral("/sub/deeper"));
    const QByteArray a("first stream\n");
    // 5000 bytes lie above the 4096-byte cutoff and go to ordinary sectors; the 100 bytes below
    // stay in the mini stream. The sizes thus cover both read paths inside sub-storages.
    const QByteArray b = patternBytes(5000, 5);
    const QByteArray c = patternBytes(100, 9);
    ASSERT_TRUE(writeFileBytes(src + QStringLiteral("/a.txt"), a));
    ASSERT_TRUE(writeFileBytes(src + QStringLiteral("/sub/b.bin"), b));
    ASSERT_TRUE(writeFileBytes(src + QStringLiteral("/sub/deeper/c.dat"), c));
    const QString ole = dir.file(QStringLiteral("made.ole"));
    QByteArray err;
    ASSERT_EQ(runTool(QStringLiteral("gsf"),
                  { QStringLiteral("createole"), ole, src + QStringLiteral("/a.txt"),
                      src + QStringLiteral("/sub") },
                  nullptr, &err),
        0)
        << err.toStdString();

    Ref<IStorage> root;
    ASSERT_EQ(openCompoundFile(ole, kRead, out(root)), S_OK);
    QMap<QString, QByteArray> all;
    collect(root.get(), QString(), &all);
    QMap<QString, QByteArray> expected;
    expected[QStringLiteral("a.txt")] = a;
    expected[QStringLiteral("sub")] = QByteArrayLiteral("<storage>");
    expected[QStringLiteral("sub/b.bin")] = b;
    expected[QStringLiteral("sub/deeper")] = QByteArrayLiteral("<storage>");
    expected[QStringLiteral("sub/deeper/c.dat")] = c;
    // Comparing whole maps also catches surplus elements, which looking up the expected paths one
    // by one would miss.
    EXPECT_EQ(all, expected);
}

TEST(CompoundFileInterop, WrittenFile_IsListedByGsfTool)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("list.cfb"));
    {
        Ref<IStorage> root;
        ASSERT_EQ(createCompoundFile(path, kCreate, out(root)), S_OK);
        Ref<IStorage> sub;
        ASSERT_EQ(root->CreateStorage(QStringLiteral("VR Icons"), kCreate, out(sub)), S_OK);
        // 777 is an easily recognised size, searched for in the listing below.
        ASSERT_EQ(putStream(sub.get(), QStringLiteral("Icon Data"), patternBytes(777)), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("VR Data"), QByteArray("tree")), S_OK);
    }
    QByteArray listing;
    ASSERT_EQ(runTool(QStringLiteral("gsf"), { QStringLiteral("list"), path }, &listing), 0);
    const QString text = QString::fromUtf8(listing);
    // Storages carry a date column (their modification time), streams none.
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("d\\s+\\d{4}-\\d\\d-\\d\\d [\\d:]+\\s+0 VR Icons\\n"))))
        << listing.toStdString();
    // The whitespace before 777 keeps a larger number such as 1777 from matching, and the line
    // break after the name keeps out longer names. The dot does not match a line break, so the
    // whole match stays within one line.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("f\\s.*\\s777 VR Icons/Icon Data\\n"))))
        << listing.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("f\\s.*\\s4 VR Data\\n"))))
        << listing.toStdString();
}

// The parameter is the major version of the format: 3 uses sectors of 512 bytes, 4 uses 4096.
class RawImageVersions : public ::testing::TestWithParam<int>
{
};

// The raw images the damage tests start from are sound: olefile reads them,
// and so do we, in both sector sizes.
TEST_P(RawImageVersions, RawImage_IsReadAlikeByOlefileAndUs)
{
    const int version = GetParam();
    std::vector<RawEntry> e(5);
    // An entry's position in the vector is its directory number, which linkChildren uses below.
    // The second argument is the entry type: 5 for the root, 1 for a storage, 2 for a stream.
    e[0] = rawEntry(QStringLiteral("Root Entry"), 5);
    e[1] = rawEntry(QStringLiteral("Small"), 2);
    e[1].data = patternBytes(700, 1);
    e[2] = rawEntry(QStringLiteral("Large"), 2);
    // Above the cutoff, so it takes a chain of ordinary sectors: 40 of 512 bytes in version 3, 5
    // of 4096 bytes in version 4.
    e[2].data = patternBytes(20000, 2);
    e[3] = rawEntry(QStringLiteral("Folder"), 1);
    e[3].clsid = kSubClass;
    e[3].modified = 132000000000000000ULL; // FILETIME of 2019-04-17 18:40 UTC
    e[4] = rawEntry(QStringLiteral("Inner"), 2);
    e[4].data = QByteArray("inner bytes");
    linkChildren(e, 0, { 1, 2, 3 });
    linkChildren(e, 3, { 4 });
    TempDir dir;
    const QString path = dir.file(QStringLiteral("raw.cfb"));
    ASSERT_TRUE(writeFileBytes(path, buildCfb(e, version).bytes));

    const QJsonObject dump = olefileDump(path);
    // Shows that the image really has the requested version; otherwise both runs could test the
    // same layout.
    EXPECT_EQ(dump.value(QStringLiteral("version")).toInt(), version);
    const QJsonObject entries = dump.value(QStringLiteral("entries")).toObject();
    EXPECT_EQ(entries[QStringLiteral("Large")][QStringLiteral("sha256")].toString(), sha256(e[2].data));
    EXPECT_EQ(
        entries[QStringLiteral("Folder/Inner")][QStringLiteral("sha256")].toString(), sha256(e[4].data));

    Ref<IStorage> root;
    ASSERT_EQ(openCompoundFile(path, kRead, out(root)), S_OK);
    QMap<QString, QByteArray> all;
    collect(root.get(), QString(), &all);
    EXPECT_EQ(all.value(QStringLiteral("Small")), e[1].data);
    EXPECT_EQ(all.value(QStringLiteral("Large")), e[2].data);
    EXPECT_EQ(all.value(QStringLiteral("Folder/Inner")), e[4].data);
    // collect notes only a marker for a storage, so the class and time of "Folder" need a Stat of
    // their own.
    Ref<IStorage> folder;
    ASSERT_EQ(root->OpenStorage(QStringLiteral("Folder"), kRead, out(folder)), S_OK);
    StatStg st;
    ASSERT_EQ(folder->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(st.clsid, kSubClass);
    // FILETIME 132000000000000000 = 1555526400 s after 1970.
    EXPECT_EQ(st.modified.toMSecsSinceEpoch(), 1555526400000LL);
}

INSTANTIATE_TEST_SUITE_P(Versions, RawImageVersions, ::testing::Values(3, 4),
    [](const ::testing::TestParamInfo<int> &i) { return "V" + std::to_string(i.param); });
