// Our reader against python3-olefile on files made elsewhere: files written
// by libgsf's gsf tool and raw images of both versions built byte by byte.
// Each element must come out with the names, kinds, classes, times, state
// bits and bytes olefile reports for it.

#include "tests/support/GTestQt.h"

#include "tests/platform/storage/CfbBuilder.h"
#include "tests/platform/storage/OleOracle.h"
#include "tests/platform/storage/StorageTestUtil.h"

#include <QDir>
#include <QJsonObject>

#include <functional>

using namespace pf;
using namespace vrtest;

namespace {

// olefile reports a null class as an empty string, so a null Guid must not turn into a row of
// zeros here. Otherwise the 36 characters between the braces are taken.
QString guidText(const Guid &g)
{
    return g.isNull() ? QString() : g.toRegistryString().mid(1, 36);
}

// "-" stands for an unset time, the same mark olefileLines writes for a null mtime. The two must
// stay the same, or elements without a time would differ.
QString timeText(const QDateTime &t)
{
    return t.isValid() ? QString::number(t.toMSecsSinceEpoch()) : QStringLiteral("-");
}

// Both sides build their lines here, so a plain comparison of string lists covers every field, and
// a failure prints readable text. State bits are passed as 64-bit values, so 0x80000003 prints as
// 2147483651 and not as a negative number.
QString line(const QString &path, const QString &type, const QString &size, const QString &hash,
    const QString &clsid, const QString &mtime, qint64 stateBits)
{
    return QStringList { path, type, size, hash, clsid, mtime, QString::number(stateBits) }.join(u'|');
}

// One line per element: "path|kind|size|sha256|class|time|state bits", sorted.
QStringList olefileLines(const QJsonObject &dump)
{
    QStringList lines;
    // The root is not among the entries, so it gets a line of its own under a fixed label, as in
    // ourLines.
    const QJsonObject root = dump.value(QStringLiteral("root")).toObject();
    const QJsonValue rootTime = root.value(QStringLiteral("mtime"));
    lines << line(QStringLiteral("<root>"), QStringLiteral("storage"), QString(), QString(),
        root.value(QStringLiteral("clsid")).toString(),
        rootTime.isNull() ? QStringLiteral("-") : QString::number(rootTime.toVariant().toLongLong()),
        root.value(QStringLiteral("stateBits")).toVariant().toLongLong());
    const QJsonObject entries = dump.value(QStringLiteral("entries")).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonObject e = it.value().toObject();
        // Size and hash apply to streams only. Storages leave both fields empty, just as
        // collectLines does.
        const bool stream = e.value(QStringLiteral("type")).toString() == QStringLiteral("stream");
        const QJsonValue t = e.value(QStringLiteral("mtime"));
        lines << line(it.key(), e.value(QStringLiteral("type")).toString(),
            stream ? QString::number(e.value(QStringLiteral("size")).toInteger()) : QString(),
            stream ? e.value(QStringLiteral("sha256")).toString() : QString(),
            e.value(QStringLiteral("clsid")).toString(),
            t.isNull() ? QStringLiteral("-") : QString::number(t.toVariant().toLongLong()),
            e.value(QStringLiteral("stateBits")).toVariant().toLongLong());
    }
    // Sorting removes the order in which each side lists elements, so the comparison is about
    // content alone.
    lines.sort();
    return lines;
}

// Adds a line for each element below the given storage and recurses into sub-storages. Streams are
// written with an empty class, so a class that olefile reported for a stream would show as a
// difference.
void collectLines(IStorage *storage, const QString &prefix, QStringList *lines)
{
    Ref<IEnumStatStg> e;
    ASSERT_EQ(storage->EnumElements(out(e)), S_OK);
    StatStg st;
    u32 got = 0;
    while (e->Next(1, &st, &got) == S_OK) {
        const QString path = prefix + st.name;
        if (st.type == STGTY_STORAGE) {
            *lines << line(path, QStringLiteral("storage"), QString(), QString(), guidText(st.clsid),
                timeText(st.modified), st.stateBits);
            Ref<IStorage> sub;
            ASSERT_EQ(storage->OpenStorage(st.name, kRead, out(sub)), S_OK) << path.toStdString();
            collectLines(sub.get(), path + QLatin1Char('/'), lines);
        } else {
            HResult r = E_FAIL;
            const QByteArray bytes = getStream(storage, st.name, &r);
            EXPECT_EQ(r, S_OK) << path.toStdString();
            // The line built below uses the number of bytes read, so the size that the enumeration
            // reports has to be checked separately here.
            EXPECT_EQ(u64(bytes.size()), st.size) << path.toStdString();
            *lines << line(path, QStringLiteral("stream"), QString::number(bytes.size()), sha256(bytes),
                QString(), timeText(st.modified), st.stateBits);
        }
    }
}

// What we read of the file at path, in olefileLines' form.
QStringList ourLines(const QString &path)
{
    QStringList lines;
    Ref<IStorage> root;
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // open the empty list goes back, which differs from any olefileLines result, since that holds
    // at least the root.
    const HResult r = openCompoundFile(path, kRead, out(root));
    EXPECT_EQ(r, S_OK) << path.toStdString();
    if (failed(r))
        return lines;
    StatStg st;
    // The name is not asked for, because the root appears under its fixed label.
    EXPECT_EQ(root->Stat(&st, STATFLAG_NONAME), S_OK);
    lines << line(QStringLiteral("<root>"), QStringLiteral("storage"), QString(), QString(),
        guidText(st.clsid), timeText(st.modified), st.stateBits);
    collectLines(root.get(), QString(), &lines);
    lines.sort();
    return lines;
}

// --- Files written by gsf createole ---------------------------------------

struct GsfRow
{
    const char *name;
    // Fills the folder; returns the paths (relative to it) handed to the tool.
    std::function<QStringList(const QString &folder)> fill;
    // A lower bound on the elements below the root. It keeps a row from passing when the tool
    // packed little or nothing and both readers merely agree on that.
    int minElements;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of GsfRow.
// Without it, a failure would print the parameter as raw bytes.
void PrintTo(const GsfRow &row, std::ostream *os)
{
    *os << row.name;
}

// Creates the parent folders first, so callers can name deep paths directly. Nothing is written if
// that fails.
bool putFile(const QString &path, const QByteArray &bytes)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeFileBytes(path, bytes);
}

QStringList sizesAroundTheCutoff(const QString &folder)
{
    // Mini-stream sizes, both sides of the cutoff, and a stream whose 16,000
    // sectors need allocation-table sectors beyond the header's 109.
    const qsizetype sizes[] = { 0, 1, 63, 64, 65, 700, 4095, 4096, 4097, 100000, 8 << 20 };
    QStringList names;
    for (const qsizetype size : sizes) {
        // The size is part of the name, as in "s4096.bin", so a differing line tells which case
        // failed. It also seeds the pattern.
        const QString name = QStringLiteral("s%1.bin").arg(size);
        putFile(folder + QLatin1Char('/') + name, patternBytes(size, u32(size)));
        names << name;
    }
    return names;
}

// Builds top/level0/.../level5 with a small and a large file in each of the first six folders and
// "bottom" in the deepest. That makes 14 files and 8 folders with "side", above the 20 the row
// demands.
QStringList nestedStorages(const QString &folder)
{
    QString at = folder + QStringLiteral("/top");
    for (int level = 0; level < 6; ++level) {
        putFile(at + QStringLiteral("/small%1").arg(level), patternBytes(100 + level, u32(level)));
        putFile(at + QStringLiteral("/large%1").arg(level), patternBytes(5000 + level, u32(level + 50)));
        at += QStringLiteral("/level%1").arg(level);
    }
    putFile(at + QStringLiteral("/bottom"), QByteArray("bottom"));
    putFile(folder + QStringLiteral("/side/only"), QByteArray("side"));
    return { QStringLiteral("top"), QStringLiteral("side") };
}

QStringList nonAsciiNames(const QString &folder)
{
    const QString names[] = { QStringLiteral("Ünïcödé"), QStringLiteral("ストリーム"),
        QStringLiteral("Ελληνικά κείμενα"), QStringLiteral("smile \U0001F600"), QStringLiteral("ÆØÅ æøå ß") };
    QStringList top;
    int k = 0;
    for (const QString &n : names) {
        // Sizes grow with the index: 300, 2300, 4300, 6300 and 8300 bytes. The first two stay
        // below the 4096-byte cutoff and the others lie above it, so unusual names occur with both
        // kinds of stream.
        putFile(folder + QLatin1Char('/') + n, patternBytes(300 + 2000 * k, u32(k + 1)));
        ++k;
    }
    for (const QString &n : names)
        top << n;
    putFile(folder + QStringLiteral("/Ordner ä/Datei ö"), QByteArray("inner"));
    top << QStringLiteral("Ordner ä");
    return top;
}

QStringList thousandsOfSiblings(const QString &folder)
{
    // Numbers are not padded, so name lengths vary and "e10" sorts after "e9". With the second
    // loop and the two folders this gives 1200 + 1100 + 2 = 2302 elements.
    for (int i = 0; i < 1200; ++i)
        putFile(folder + QStringLiteral("/many/e%1").arg(i), QByteArray::number(i * 7));
    for (int i = 0; i < 1100; ++i)
        putFile(folder + QStringLiteral("/many/sub/i%1").arg(i), QByteArray::number(-i));
    return { QStringLiteral("many") };
}

const GsfRow kGsfRows[] = {
    { "SizesAroundTheMiniStreamCutoff", sizesAroundTheCutoff, 11 },
    { "NestedStorages", nestedStorages, 20 },
    { "NonAsciiNames", nonAsciiNames, 7 },
    { "ThousandsOfSiblings", thousandsOfSiblings, 2300 },
};

class GsfToolFile : public ::testing::TestWithParam<GsfRow>
{
};

TEST_P(GsfToolFile, ReadsAsOlefileReadsIt)
{
    const GsfRow &row = GetParam();
    TempDir dir;
    const QString src = dir.file(QStringLiteral("src"));
    ASSERT_TRUE(QDir().mkpath(src));
    QStringList args { QStringLiteral("createole"), dir.file(QStringLiteral("made.ole")) };
    // The row writes its files now, before the tool runs, and returns paths relative to src, which
    // are made absolute here.
    for (const QString &p : row.fill(src))
        args << src + QLatin1Char('/') + p;
    QByteArray err;
    ASSERT_EQ(runTool(QStringLiteral("gsf"), args, nullptr, &err), 0) << err.toStdString();

    const QString ole = dir.file(QStringLiteral("made.ole"));
    const QStringList theirs = olefileLines(olefileDump(ole));
    // The extra one is the root's line. An empty dump still yields that single line, so this check
    // also stops the test when olefile refused the file.
    ASSERT_GE(theirs.size(), row.minElements + 1);
    EXPECT_EQ(ourLines(ole), theirs);
}

INSTANTIATE_TEST_SUITE_P(Rows, GsfToolFile, ::testing::ValuesIn(kGsfRows),
    [](const ::testing::TestParamInfo<GsfRow> &i) { return std::string(i.param.name); });

// --- Raw images of both versions ------------------------------------------

const Guid kRootClass { 0x01020304, 0x0506, 0x0708, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10 };
const Guid kFolderClass { 0xCAFEF00D, 0x1234, 0x5678, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44 };

class RawImageReading : public ::testing::TestWithParam<int>
{
};

TEST_P(RawImageReading, StreamsAroundTheCutoff_ReadAsOlefileReadsThem)
{
    const int version = GetParam();
    // Sizes just under, at and over the mini-stream cutoff, and over one
    // 4096-byte sector.
    const qsizetype sizes[] = { 0, 1, 63, 64, 65, 4095, 4096, 4097, 8191, 8193, 12289 };
    // The index in this vector is the entry's directory number, so the order of the push_back
    // calls decides which numbers are linked below.
    std::vector<RawEntry> e;
    e.push_back(rawEntry(QStringLiteral("Root Entry"), 5));
    e[0].clsid = kRootClass;
    // 13350000000 s after 1601, less the 11644473600 s up to 1970, is 1705526400 s: 2024-01-17
    // 21:20 UTC.
    e[0].modified = 133500000000000000ULL;
    std::vector<u32> top;
    for (const qsizetype size : sizes) {
        RawEntry s = rawEntry(QStringLiteral("Stream %1").arg(size), 2);
        s.data = patternBytes(size, u32(size + version));
        // Taken before the push_back, when the size still equals the index the new entry will get.
        // Swapping the two lines would link each number one too high.
        top.push_back(u32(e.size()));
        e.push_back(s);
    }
    RawEntry folder = rawEntry(QStringLiteral("Folder Ü"), 1);
    folder.clsid = kFolderClass;
    folder.modified = 132000000000000000ULL;
    const u32 folderId = u32(e.size());
    top.push_back(folderId);
    e.push_back(folder);
    std::vector<u32> inner;
    // One byte under the cutoff and exactly on it: inside the folder, the first stream lies in the
    // mini stream and the second in ordinary sectors.
    for (const qsizetype size : { 4095, 4096 }) {
        RawEntry s = rawEntry(QStringLiteral("Inner %1").arg(size), 2);
        s.data = patternBytes(size, u32(size * 3));
        inner.push_back(u32(e.size()));
        e.push_back(s);
    }
    // Linking comes after the last entry is added and before buildCfb turns the entries into
    // bytes.
    linkChildren(e, 0, top);
    linkChildren(e, folderId, inner);
    RawImage img = buildCfb(e, version);
    // State bits on the root, a storage and a stream.
    auto put32 = [&](qsizetype at, u32 v) {
        for (int i = 0; i < 4; ++i)
            img.bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(img.entryOffset(0) + 96, 0x00000001);
    // Offset 96 of a directory entry holds the state bits. This value has the top bit set, so
    // treating it as signed would show.
    put32(img.entryOffset(folderId) + 96, 0x80000003);
    put32(img.entryOffset(top[3]) + 96, 0x0000BEEF);
    // top[6] is the 4096-byte stream, and offset 124 is the upper half of its size. A reader that
    // took all 64 bits would see 0xDEADBEEF00001000, so in version 3 the upper half has to be
    // ignored.
    if (version == 3) {
        // Old writers left the upper half of a version 3 size uninitialised.
        put32(img.entryOffset(top[6]) + 124, 0xDEADBEEF);
    }
    TempDir dir;
    const QString path = dir.file(QStringLiteral("raw.cfb"));
    ASSERT_TRUE(writeFileBytes(path, img.bytes));

    const QJsonObject dump = olefileDump(path);
    ASSERT_EQ(dump.value(QStringLiteral("version")).toInt(), version);
    const QStringList theirs = olefileLines(dump);
    // The root, eleven streams, the folder and its two streams make 15 on both sides, so no entry
    // was lost when the tree was linked.
    ASSERT_EQ(theirs.size(), qsizetype(e.size()));
    EXPECT_EQ(ourLines(path), theirs);
}

INSTANTIATE_TEST_SUITE_P(Versions, RawImageReading, ::testing::Values(3, 4),
    [](const ::testing::TestParamInfo<int> &i) { return std::string(i.param == 4 ? "V4" : "V3"); });

TEST(CompoundFileReader, StateBits_SurviveACommit)
{
    std::vector<RawEntry> e(3);
    e[0] = rawEntry(QStringLiteral("Root Entry"), 5);
    e[1] = rawEntry(QStringLiteral("Keep"), 1);
    e[2] = rawEntry(QStringLiteral("Data"), 2);
    e[2].data = QByteArray("data");
    linkChildren(e, 0, { 1, 2 });
    RawImage img = buildCfb(e);
    // Sets the lowest byte of the state bits of "Keep", which is entry 1 in the vector.
    img.bytes[img.entryOffset(1) + 96] = char(0x5A);
    TempDir dir;
    const QString path = dir.file(QStringLiteral("bits.cfb"));
    ASSERT_TRUE(writeFileBytes(path, img.bytes));
    {
        // Adds an unrelated stream and commits without opening "Keep". Its state bits must
        // therefore be carried over from the file as read.
        Ref<IStorage> root;
        ASSERT_EQ(openCompoundFile(path, kReadWrite, out(root)), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("New"), QByteArray("n")), S_OK);
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    const QJsonObject entries = olefileDump(path).value(QStringLiteral("entries")).toObject();
    EXPECT_EQ(entries[QStringLiteral("Keep")][QStringLiteral("stateBits")].toInt(), 0x5A);
    // Checks the committed file again with our own reader, after olefile has confirmed what is on
    // disk.
    Ref<IStorage> root;
    ASSERT_EQ(openCompoundFile(path, kRead, out(root)), S_OK);
    Ref<IStorage> keep;
    ASSERT_EQ(root->OpenStorage(QStringLiteral("Keep"), kRead, out(keep)), S_OK);
    StatStg st;
    ASSERT_EQ(keep->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(st.stateBits, 0x5Au);
}

} // namespace
