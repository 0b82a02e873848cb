// Damaged, foreign and hostile files: each gets the result Windows gives,
// none crashes, hangs or is changed by the attempt.

#include "tests/support/GTestQt.h"

#include "tests/platform/storage/CfbBuilder.h"
#include "tests/platform/storage/StorageTestUtil.h"

#include <QRandomGenerator>

#include <functional>

using namespace pf;
using namespace vrtest;

namespace {

// The values are directory indexes, in the order the entries are stored. kEntries is their count
// and so also the first index after them, which LinkToUnusedEntry uses as a link to a slot with no
// entry in it.
enum : u32 { kRoot, kSmall, kLarge, kFolder, kInner, kEntries };

// The sizes choose where the data is kept. Streams under 4096 bytes go to the mini stream: Small
// takes 11 mini sectors of 64 bytes for its 700. Large, with 20000 bytes, takes 40 ordinary
// sectors of 512. The rows can thus damage both kinds of chain.
std::vector<RawEntry> soundEntries()
{
    std::vector<RawEntry> e(kEntries);
    e[kRoot] = rawEntry(QStringLiteral("Root Entry"), 5);
    e[kSmall] = rawEntry(QStringLiteral("Small"), 2);
    e[kSmall].data = patternBytes(700, 1);
    e[kLarge] = rawEntry(QStringLiteral("Large"), 2);
    e[kLarge].data = patternBytes(20000, 2);
    e[kFolder] = rawEntry(QStringLiteral("Folder"), 1);
    e[kInner] = rawEntry(QStringLiteral("Inner"), 2);
    e[kInner].data = QByteArray("inner");
    linkChildren(e, kRoot, { kSmall, kLarge, kFolder });
    linkChildren(e, kFolder, { kInner });
    return e;
}

RawImage soundImage()
{
    return buildCfb(soundEntries());
}

// Writes the lowest byte first, as the format does: 0x7FFFFFF0 becomes F0 FF FF 7F. The caller
// must make sure that four bytes exist from at onwards.
void put32At(QByteArray &b, qsizetype at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

struct DamageRow
{
    const char *name;
    // A function and not the bytes, so that an image is built when its row runs and not for the
    // whole table at program start.
    std::function<QByteArray()> make;
    HResult expected;
};

// Rows print as their names in test listings.
void PrintTo(const DamageRow &row, std::ostream *os)
{
    *os << row.name;
}

// Each call builds a new image, so one row's damage cannot reach another. The change gets the
// RawImage and not just its bytes, because it needs the recorded sector numbers and entry offsets
// to hit its target.
QByteArray damaged(const std::function<void(RawImage &)> &change)
{
    RawImage img = soundImage();
    change(img);
    return img.bytes;
}

// The result tells how far the reader got. Without the signature the file is not a compound file
// at all: STG_E_FILEALREADYEXISTS. With the signature but a short or wrong header it is
// STG_E_INVALIDHEADER. With a good header but broken tables, chains or directory links it is
// STG_E_DOCFILECORRUPT. In an entry, offset 64 is the name length, 66 the kind, 68, 72 and 76 the
// left, right and child links, and 120 the size. A name length of 200, for example, exceeds the 64
// bytes of the name field.
const DamageRow kDamageRows[] = {
    { "EmptyFile", [] { return QByteArray(); }, STG_E_FILEALREADYEXISTS },
    { "PlainText", [] { return QByteArray("Velunor Desktop Ver.\t5 0\tBB\n").repeated(40); },
        STG_E_FILEALREADYEXISTS },
    { "ZipArchive", [] { return QByteArray("PK\x03\x04", 4) + QByteArray(600, '\0'); },
        STG_E_FILEALREADYEXISTS },
    { "MagicOnly", [] { return soundImage().bytes.left(8); }, STG_E_INVALIDHEADER },
    { "HeaderCutShort", [] { return soundImage().bytes.left(300); }, STG_E_INVALIDHEADER },
    { "GarbageHeader",
        [] { return soundImage().bytes.left(8) + patternBytes(504, 42) + soundImage().bytes.mid(512); },
        STG_E_INVALIDHEADER },
    { "ByteOrderMark", [] { return damaged([](RawImage &i) { i.setHeaderHalf(0x1C, 0xFEFF); }); },
        STG_E_INVALIDHEADER },
    { "SectorShift", [] { return damaged([](RawImage &i) { i.setHeaderHalf(0x1E, 16); }); },
        STG_E_INVALIDHEADER },
    { "VersionWithoutItsSectorSize", [] { return damaged([](RawImage &i) { i.setHeaderHalf(0x1A, 4); }); },
        STG_E_INVALIDHEADER },
    { "MiniStreamCutoff", [] { return damaged([](RawImage &i) { i.setHeaderWord(0x38, 512); }); },
        STG_E_INVALIDHEADER },
    { "CutAfterHeader", [] { return soundImage().bytes.left(512); }, STG_E_DOCFILECORRUPT },
    { "CutInsideLargeStream", [] { return soundImage().bytes.left(soundImage().bytes.size() - 9000); },
        STG_E_DOCFILECORRUPT },
    { "FatChainLoops",
        [] {
            // The first sector of Large names itself as the next one, so a reader that only waits
            // for the end mark would never stop.
            return damaged(
                [](RawImage &i) { i.setFatEntry(i.startSectors[kLarge], i.startSectors[kLarge]); });
        },
        STG_E_DOCFILECORRUPT },
    { "FatChainLeavesFile",
        [] { return damaged([](RawImage &i) { i.setFatEntry(i.startSectors[kLarge], 0x00FFFFF0); }); },
        STG_E_DOCFILECORRUPT },
    { "FatChainEndsEarly",
        [] { return damaged([](RawImage &i) { i.setFatEntry(i.startSectors[kLarge], kEndOfChain); }); },
        STG_E_DOCFILECORRUPT },
    { "DirectoryChainLoops",
        [] { return damaged([](RawImage &i) { i.setFatEntry(i.directorySector, i.directorySector); }); },
        STG_E_DOCFILECORRUPT },
    { "DirectoryOutsideFile", [] { return damaged([](RawImage &i) { i.setHeaderWord(0x30, 0x00FFFFFF); }); },
        STG_E_DOCFILECORRUPT },
    { "FatCountHuge", [] { return damaged([](RawImage &i) { i.setHeaderWord(0x2C, 0x7FFFFFFF); }); },
        STG_E_DOCFILECORRUPT },
    { "FatIndexChainMissing", [] { return damaged([](RawImage &i) { i.setHeaderWord(0x2C, 200); }); },
        STG_E_DOCFILECORRUPT },
    { "StreamLargerThanFile",
        [] {
            // The stated size is just under 2 GiB while the chain still holds 20000 bytes. The
            // size has to be checked before memory is set aside for it.
            return damaged([](RawImage &i) { put32At(i.bytes, i.entryOffset(kLarge) + 120, 0x7FFFFFF0); });
        },
        STG_E_DOCFILECORRUPT },
    { "MiniFatLoops",
        [] {
            // The same loop as in FatChainLoops, but in the mini table, which has a chain walk of
            // its own to guard.
            return damaged(
                [](RawImage &i) { i.setMiniFatEntry(i.startSectors[kSmall], i.startSectors[kSmall]); });
        },
        STG_E_DOCFILECORRUPT },
    { "SiblingPointsToItself",
        [] { return damaged([](RawImage &i) { put32At(i.bytes, i.entryOffset(kLarge) + 68, kLarge); }); },
        STG_E_DOCFILECORRUPT },
    { "ChildSharedWithSibling",
        [] { return damaged([](RawImage &i) { put32At(i.bytes, i.entryOffset(kFolder) + 76, kSmall); }); },
        STG_E_DOCFILECORRUPT },
    { "ChildLoopsToParent",
        [] { return damaged([](RawImage &i) { put32At(i.bytes, i.entryOffset(kInner) + 72, kFolder); }); },
        STG_E_DOCFILECORRUPT },
    { "LinkOutOfRange",
        [] { return damaged([](RawImage &i) { put32At(i.bytes, i.entryOffset(kFolder) + 76, 1000); }); },
        STG_E_DOCFILECORRUPT },
    { "LinkToUnusedEntry",
        [] { return damaged([](RawImage &i) { put32At(i.bytes, i.entryOffset(kInner) + 68, kEntries); }); },
        STG_E_DOCFILECORRUPT },
    { "RootEntryKind", [] { return damaged([](RawImage &i) { i.bytes[i.entryOffset(kRoot) + 66] = 1; }); },
        STG_E_DOCFILECORRUPT },
    { "NameLengthBeyondField",
        [] { return damaged([](RawImage &i) { i.bytes[i.entryOffset(kSmall) + 64] = char(200); }); },
        STG_E_DOCFILECORRUPT },
    { "TwoNamesAlikeButForCase",
        [] {
            // The format compares names without regard to case, so Small and SMALL are the same
            // name twice in one storage. The links are made anew after the rename, and the image
            // is sound in all other respects.
            std::vector<RawEntry> e = soundEntries();
            e[kLarge].name = QStringLiteral("SMALL");
            linkChildren(e, kRoot, { kSmall, kLarge, kFolder });
            return buildCfb(e).bytes;
        },
        STG_E_DOCFILECORRUPT },
};

class DamagedFile : public ::testing::TestWithParam<DamageRow>
{
};

TEST_P(DamagedFile, Open_GivesItsResultAndLeavesTheFile)
{
    const DamageRow &row = GetParam();
    TempDir dir;
    const QString path = dir.file(QStringLiteral("damaged.zrd"));
    const QByteArray bytes = row.make();
    ASSERT_TRUE(writeFileBytes(path, bytes));
    for (const u32 mode : { kRead, kReadWrite }) {
        // Starts as a pointer that is not null, so the null seen afterwards must have been set by
        // the failed open. It is never dereferenced.
        IStorage *root = reinterpret_cast<IStorage *>(0x1);
        EXPECT_EQ(openCompoundFile(path, mode, &root), row.expected) << "mode " << mode;
        EXPECT_EQ(root, nullptr);
    }
    // kReadWrite was among the modes, so this also shows that a refused open does not try to
    // repair or rewrite the file.
    EXPECT_EQ(fileBytes(path), bytes);
    // Nothing stays locked after a refused open.
    Ref<IStorage> again;
    // A lock left behind would give STG_E_SHAREVIOLATION here instead of the row's result.
    EXPECT_EQ(openCompoundFile(path, kRead, out(again)), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedFile, ::testing::ValuesIn(kDamageRows), vrtest::RowName());

TEST(DamagedFile, SoundImage_Opens)
{
    // The rows above damage this image; whole, it reads.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("sound.cfb"));
    // If the builder made images that cannot be read, many rows above would pass for the wrong
    // reason. Small and Large check both ways of storing a stream.
    const std::vector<RawEntry> e = soundEntries();
    ASSERT_TRUE(writeFileBytes(path, buildCfb(e).bytes));
    Ref<IStorage> root;
    ASSERT_EQ(openCompoundFile(path, kRead, out(root)), S_OK);
    EXPECT_EQ(getStream(root.get(), QStringLiteral("Small")), e[kSmall].data);
    EXPECT_EQ(getStream(root.get(), QStringLiteral("Large")), e[kLarge].data);
}

TEST(DamagedFile, RandomDamage_NeverCrashesAndGivesAKnownResult)
{
    const QByteArray sound = soundImage().bytes;
    TempDir dir;
    const QString path = dir.file(QStringLiteral("fuzzed.cfb"));
    // The fixed seed gives the same damage on each run, so the round number in a failure message
    // is enough to find the case again.
    QRandomGenerator rng(20261216);
    int opened = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray b = sound;
        // One to six changes: few enough that some images still open and the code behind the
        // header checks is reached.
        const int changes = 1 + int(rng.bounded(6));
        for (int k = 0; k < changes; ++k) {
            const qsizetype at = qsizetype(rng.bounded(quint32(b.size())));
            switch (rng.bounded(3)) {
            case 0:
                b[at] = char(rng.bounded(256));
                break;
            case 1:
                b[at] = char(0xFF);
                break;
            default:
                // Rounds down to a multiple of four, where the table entries and links lie: 1027
                // becomes 1024. Values from 0 to 63 are likely to name a sector or entry that
                // exists, which makes loops and shared chains and not just links out of range.
                if (at + 4 <= b.size())
                    put32At(b, at & ~qsizetype(3), rng.bounded(64u));
            }
        }
        // About one round in eight also cuts the file, at times down to nothing.
        if (rng.bounded(8) == 0)
            b.truncate(qsizetype(rng.bounded(quint32(b.size()))));
        ASSERT_TRUE(writeFileBytes(path, b));
        Ref<IStorage> root;
        const HResult r = openCompoundFile(path, kRead, out(root));
        ASSERT_TRUE(r == S_OK || r == STG_E_FILEALREADYEXISTS || r == STG_E_INVALIDHEADER
            || r == STG_E_DOCFILECORRUPT)
            << "round " << round << " gave 0x" << std::hex << u32(r);
        if (r == S_OK) {
            ++opened;
            Ref<IEnumStatStg> e;
            ASSERT_EQ(root->EnumElements(out(e)), S_OK);
            StatStg items[8];
            u32 got = 0;
            // The return value is not checked, since fewer than eight elements is a normal end
            // here; got tells how many items are filled, and it is 0 beforehand.
            e->Next(8, items, &got);
            for (u32 i = 0; i < got; ++i) {
                if (items[i].type == STGTY_STREAM) {
                    // A stream cannot hold more bytes than the file it came from. A longer one
                    // would mean that a damaged size had been believed.
                    EXPECT_LE(getStream(root.get(), items[i].name).size(), b.size());
                }
            }
        }
    }
    // Damage to unused bytes leaves a readable file now and then.
    EXPECT_GT(opened, 0);
}

TEST(HostileFile, DeepNesting_OpensWithoutExhaustingTheStack)
{
    // 60000 storages inside one another: far deeper than any stack frame per
    // level allows on a normal thread.
    constexpr u32 depth = 60000;
    // Index 0 is the root, 1 to 60000 are the nested storages, and 60001 is the stream at the
    // bottom.
    std::vector<RawEntry> e(depth + 2);
    e[0] = rawEntry(QStringLiteral("Root Entry"), 5);
    for (u32 i = 1; i <= depth; ++i) {
        e[i] = rawEntry(QStringLiteral("d%1").arg(i), 1);
        // Each storage is the only child of the one before, so there are no siblings and the tree
        // is as deep as its entries allow.
        e[i - 1].child = i;
    }
    e[depth + 1] = rawEntry(QStringLiteral("Bottom"), 2);
    e[depth + 1].data = QByteArray("found");
    e[depth].child = depth + 1;
    TempDir dir;
    const QString path = dir.file(QStringLiteral("deep.cfb"));
    ASSERT_TRUE(writeFileBytes(path, buildCfb(e).bytes));

    Ref<IStorage> root;
    ASSERT_EQ(openCompoundFile(path, kReadWrite, out(root)), S_OK);
    Ref<IStorage> first;
    ASSERT_EQ(root->OpenStorage(QStringLiteral("d1"), kRead, out(first)), S_OK);
    first.reset();
    // A change makes the release write the deep tree back.
    ASSERT_EQ(putStream(root.get(), QStringLiteral("Top"), QByteArray("t")), S_OK);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    // Freeing the tree must do without one stack frame per level as well. It also gives up the
    // lock, which the next open needs.
    root.reset();
    // Reads back what the commit wrote, so writer and reader have both dealt with the full depth.
    ASSERT_EQ(openCompoundFile(path, kRead, out(root)), S_OK);
    EXPECT_EQ(getStream(root.get(), QStringLiteral("Top")), QByteArray("t"));
}

TEST(HostileFile, LongSiblingChain_Opens)
{
    // One storage of 15000 streams linked as a single chain, the way libgsf's
    // own writer links siblings: a recursive reader would go 15000 links deep.
    constexpr u32 count = 15000;
    std::vector<RawEntry> e(count + 1);
    e[0] = rawEntry(QStringLiteral("Root Entry"), 5);
    for (u32 i = 1; i <= count; ++i)
        e[i] = rawEntry(QStringLiteral("s%1").arg(i, 5, 10, QLatin1Char('0')), 2);
    // Equal lengths: the names sort as numbers; each is the right sibling of the one before.
    e[0].child = 1;
    // Stops one short of count: the last entry has no right sibling, which ends the chain.
    for (u32 i = 1; i < count; ++i)
        e[i].right = i + 1;
    e[count].data = QByteArray("last");
    TempDir dir;
    const QString path = dir.file(QStringLiteral("chain.cfb"));
    ASSERT_TRUE(writeFileBytes(path, buildCfb(e).bytes));

    Ref<IStorage> root;
    ASSERT_EQ(openCompoundFile(path, kRead, out(root)), S_OK);
    Ref<IEnumStatStg> en;
    ASSERT_EQ(root->EnumElements(out(en)), S_OK);
    // Skipping exactly 15000 succeeds and one more does not, so no entry was lost or listed twice.
    EXPECT_EQ(en->Skip(count), S_OK);
    EXPECT_EQ(en->Skip(1), S_FALSE);
    // No padding is needed, as 15000 already has five digits. This entry is the far end of the
    // chain and the only one with data.
    EXPECT_EQ(getStream(root.get(), QStringLiteral("s%1").arg(count)), QByteArray("last"));
}

} // namespace
