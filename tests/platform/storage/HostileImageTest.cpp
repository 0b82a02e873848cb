// Hostile images given straight to the reader: loops, cross-links, sizes
// past the file's end, huge sibling chains. Each row runs in a child process
// whose address space is capped near the image's size and whose time is
// limited, so reading too much memory or never finishing fails the row
// instead of the machine.

#include "tests/support/GTestQt.h"

#include "platform/storage/CompoundReader_p.h"
#include "tests/platform/storage/CfbBuilder.h"
#include "tests/platform/storage/StorageTestUtil.h"

#include <QFile>

#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pf;
using namespace vrtest;

namespace {

enum : u32 { kRoot, kSmall, kLarge, kFolder, kInner, kOther, kEntries };

std::vector<RawEntry> entries(int version = 3)
{
    std::vector<RawEntry> e(kEntries);
    e[kRoot] = rawEntry(QStringLiteral("Root Entry"), 5);
    e[kSmall] = rawEntry(QStringLiteral("Small"), 2);
    e[kSmall].data = patternBytes(700, 1);
    e[kLarge] = rawEntry(QStringLiteral("Large"), 2);
    e[kLarge].data = patternBytes(version == 4 ? 60000 : 20000, 2);
    e[kFolder] = rawEntry(QStringLiteral("Folder"), 1);
    e[kInner] = rawEntry(QStringLiteral("Inner"), 2);
    e[kInner].data = QByteArray("inner");
    e[kOther] = rawEntry(QStringLiteral("Other"), 2);
    e[kOther].data = patternBytes(9000, 3);
    linkChildren(e, kRoot, { kSmall, kLarge, kFolder, kOther });
    linkChildren(e, kFolder, { kInner });
    return e;
}

void put32(QByteArray &b, qsizetype at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
u32 get32(const QByteArray &b, qsizetype at)
{
    u32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | u8(b[at + i]);
    return v;
}

QByteArray changed(const std::function<void(RawImage &)> &change, int version = 3)
{
    RawImage img = buildCfb(entries(version), version);
    change(img);
    return img.bytes;
}

// The first sector of the mini stream, from the root entry.
u32 miniStart(const RawImage &i)
{
    return get32(i.bytes, i.entryOffset(kRoot) + 116);
}

QByteArray siblingChain(u32 count)
{
    // Each entry the right sibling of the one before, in name order: a
    // valid tree that is one long path.
    std::vector<RawEntry> e(count + 1);
    e[0] = rawEntry(QStringLiteral("Root Entry"), 5);
    for (u32 i = 1; i <= count; ++i)
        e[i] = rawEntry(QStringLiteral("s%1").arg(i, 6, 10, QLatin1Char('0')), 2);
    e[0].child = 1;
    for (u32 i = 1; i < count; ++i)
        e[i].right = i + 1;
    e[count].data = QByteArray("last");
    return buildCfb(e).bytes;
}

QByteArray withDifat()
{
    // An 8 MB stream needs more allocation-table sectors than the header's 109.
    std::vector<RawEntry> e(2);
    e[0] = rawEntry(QStringLiteral("Root Entry"), 5);
    e[1] = rawEntry(QStringLiteral("Big"), 2);
    e[1].data = QByteArray(8 << 20, 'b');
    e[0].child = 1;
    return buildCfb(e).bytes;
}

// The sound image with its allocation table moved to a new last sector,
// then cut cutBytes before that sector's end (0: whole).
QByteArray tableAtTheEnd(qsizetype cutBytes)
{
    RawImage img = buildCfb(entries());
    const qsizetype table = img.sectorOffset(img.firstFatSector);
    const u32 last = u32(img.bytes.size() / img.sectorSize - 1);
    img.bytes += img.bytes.mid(table, img.sectorSize);
    img.firstFatSector = last;
    img.setFatEntry(0, 0xFFFFFFFF);
    img.setFatEntry(last, 0xFFFFFFFD);
    img.setHeaderWord(0x4C, last);
    img.bytes.chop(cutBytes);
    return img.bytes;
}

struct HostileRow
{
    const char *name;
    std::function<QByteArray()> make;
    HResult expected;
    int rootChildren = -1; // on success: elements in the root
};

void PrintTo(const HostileRow &row, std::ostream *os)
{
    *os << row.name;
}

const HostileRow kRows[] = {
    { "Sound", [] { return changed([](RawImage &) {}); }, S_OK, 4 },
    { "SoundVersion4", [] { return changed([](RawImage &) {}, 4); }, S_OK, 4 },
    { "FatLoopBackInsideAStream",
        [] {
            return changed(
                [](RawImage &i) { i.setFatEntry(i.startSectors[kLarge] + 5, i.startSectors[kLarge] + 1); });
        },
        STG_E_DOCFILECORRUPT },
    { "FatLoopInTheDirectoryChain",
        [] { return changed([](RawImage &i) { i.setFatEntry(i.directorySector + 1, i.directorySector); }); },
        STG_E_DOCFILECORRUPT },
    { "DirectoryLoopThroughSiblings",
        [] {
            return changed([](RawImage &i) {
                // Folder's subtree: Inner's left sibling is Folder again.
                put32(i.bytes, i.entryOffset(kInner) + 68, kFolder);
            });
        },
        STG_E_DOCFILECORRUPT },
    { "DirectoryLoopToTheRoot",
        [] { return changed([](RawImage &i) { put32(i.bytes, i.entryOffset(kInner) + 72, kRoot); }); },
        STG_E_DOCFILECORRUPT },
    { "SiblingChainOf100000Entries", [] { return siblingChain(100000); }, S_OK, 100000 },
    { "StreamSizePastTheFileEnd",
        [] {
            return changed(
                [](RawImage &i) { put32(i.bytes, i.entryOffset(kLarge) + 120, u32(i.bytes.size() + 1)); });
        },
        STG_E_DOCFILECORRUPT },
    { "StreamSizeOfATerabyteVersion4",
        [] { return changed([](RawImage &i) { put32(i.bytes, i.entryOffset(kLarge) + 124, 0x100); }, 4); },
        STG_E_DOCFILECORRUPT },
    { "MiniStreamSizePastTheFileEnd",
        [] { return changed([](RawImage &i) { put32(i.bytes, i.entryOffset(kRoot) + 120, 0x7FFFFFC0); }); },
        STG_E_DOCFILECORRUPT },
    { "DifatPointsOutsideTheFile",
        [] {
            QByteArray b = withDifat();
            put32(b, 0x44, 0x00FFFFF0);
            return b;
        },
        STG_E_DOCFILECORRUPT },
    { "DifatLoopsToItself",
        [] {
            QByteArray b = withDifat();
            // Claim one index sector more than there is and let the last
            // one name itself as the next.
            const u32 difat = get32(b, 0x44);
            put32(b, 0x2C, get32(b, 0x2C) + 200);
            put32(b, 0x48, 2);
            put32(b, (qsizetype(difat) + 1) * 512 + 508, difat);
            return b;
        },
        STG_E_DOCFILECORRUPT },
    { "DifatSound", [] { return withDifat(); }, S_OK, 1 },
    { "MiniStreamOnACutChain",
        [] { return changed([](RawImage &i) { i.setFatEntry(miniStart(i), kEndOfChain); }); },
        STG_E_DOCFILECORRUPT },
    { "MiniStreamChainLeavesTheFile",
        [] { return changed([](RawImage &i) { i.setFatEntry(miniStart(i), 0x00FFFFF0); }); },
        STG_E_DOCFILECORRUPT },
    { "MiniFatChainLoops",
        [] {
            return changed([](RawImage &i) { i.setFatEntry(i.firstMiniFatSector, i.firstMiniFatSector); });
        },
        STG_E_DOCFILECORRUPT },
    { "TwoStreamsShareSectors",
        [] {
            return changed(
                [](RawImage &i) { put32(i.bytes, i.entryOffset(kOther) + 116, i.startSectors[kLarge]); });
        },
        STG_E_DOCFILECORRUPT },
    { "StreamRunsThroughTheDirectory",
        [] {
            return changed(
                [](RawImage &i) { put32(i.bytes, i.entryOffset(kLarge) + 116, i.directorySector); });
        },
        STG_E_DOCFILECORRUPT },
    { "StreamRunsThroughTheAllocationTable",
        [] {
            return changed(
                [](RawImage &i) { put32(i.bytes, i.entryOffset(kOther) + 116, i.firstFatSector); });
        },
        STG_E_DOCFILECORRUPT },
    { "TwoSmallStreamsShareMiniSectors",
        [] {
            return changed(
                [](RawImage &i) { put32(i.bytes, i.entryOffset(kInner) + 116, i.startSectors[kSmall] + 2); });
        },
        STG_E_DOCFILECORRUPT },
    { "AllocationTableAsTheLastSector", [] { return tableAtTheEnd(0); }, S_OK, 4 },
    { "AllocationTableCutShort",
        [] {
            // What is left still covers every sector in use: a cut table is
            // damage even so.
            return tableAtTheEnd(100);
        },
        STG_E_DOCFILECORRUPT },
    { "AllocationTableSectorListedTwice",
        [] {
            return changed([](RawImage &i) {
                i.setHeaderWord(0x2C, 2);
                i.setHeaderWord(0x50, i.firstFatSector);
            });
        },
        STG_E_DOCFILECORRUPT },
};

struct Outcome
{
    bool finished = false;
    HResult result = S_OK;
    int rootChildren = -1;
    QString trouble;
};

qsizetype addressSpaceNow()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// Reads the image in a child whose address space may grow by budget bytes.
Outcome readBounded(const QByteArray &image, qsizetype budget, unsigned seconds)
{
    Outcome o;
    const qsizetype now = addressSpaceNow();
    int fds[2];
    if (now < 0 || ::pipe(fds) != 0) {
        o.trouble = QStringLiteral("no pipe or no /proc");
        return o;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const rlimit limit { rlim_t(now + budget), rlim_t(now + budget) };
        ::setrlimit(RLIMIT_AS, &limit);
        ::alarm(seconds);
        std::unique_ptr<storage::StorageNode> root;
        const HResult r = storage::readCompoundImage(image, &root);
        const u32 report[2] = { u32(r), root ? u32(root->children.size()) : 0 };
        const bool sent = ::write(fds[1], report, sizeof report) == ssize_t(sizeof report);
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    u32 report[2] = {};
    const ssize_t got = pid > 0 ? ::read(fds[0], report, sizeof report) : -1;
    ::close(fds[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    if (got != ssize_t(sizeof report)) {
        o.trouble = WIFSIGNALED(status) ? QStringLiteral("child ended by signal %1").arg(WTERMSIG(status))
                                        : QStringLiteral("child exited with %1").arg(WEXITSTATUS(status));
        return o;
    }
    o.finished = true;
    o.result = HResult(report[0]);
    o.rootChildren = int(report[1]);
    return o;
}

class HostileImage : public ::testing::TestWithParam<HostileRow>
{
};

TEST_P(HostileImage, ReadsToItsResultInBoundedTimeAndMemory)
{
    const HostileRow &row = GetParam();
    const QByteArray image = row.make();
    // The tree may take a few times the image (a node per directory entry),
    // never what a stated size or a loop asks for.
    const qsizetype budget = (64 << 20) + 4 * image.size();
    const Outcome o = readBounded(image, budget, 30);
    ASSERT_TRUE(o.finished) << o.trouble.toStdString();
    EXPECT_EQ(o.result, row.expected) << "0x" << std::hex << u32(o.result);
    if (row.rootChildren >= 0) {
        EXPECT_EQ(o.rootChildren, row.rootChildren);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileImage, ::testing::ValuesIn(kRows),
    [](const ::testing::TestParamInfo<HostileRow> &i) { return std::string(i.param.name); });

TEST(HostileImageBudget, ReadingMoreThanTheBudget_IsSeen)
{
    // The harness itself: a budget below what a sound 8 MB stream needs is
    // reported as lack of memory, so the rows above would notice a reader
    // that allocates what a hostile size asks for.
    const Outcome o = readBounded(withDifat(), 4 << 20, 30);
    ASSERT_TRUE(o.finished) << o.trouble.toStdString();
    EXPECT_EQ(o.result, STG_E_INSUFFICIENTMEMORY);
}

} // namespace
