// ZIP jobs with members compressed on worker threads: the same calls,
// questions, results and files as on one thread; bytes that do not depend on
// the worker count; large members cut into blocks that every reader takes.

#include "tests/archive/engine/zip/ZipArchiveSupport.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WaitFor.h"

#include "bench/support/ProcStatus.h"

#include "archive/engine/zip/ahead/ALZipWorkAhead.h"

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace ziptest;

namespace {

// Everything the job tells or asks its monitor, in order.
class RecordingMonitor : public ALMonitor
{
public:
    RecordingMonitor()
        : ALMonitor(AL_MONITOR_WHOLE_JOB)
    {
    }
    int ArchiveOperation(ALArchiveOperation code, ALArchive *archive, ALEntry *entry) override
    {
        log.push_back("op " + std::to_string(code)
            + (entry ? std::string(" ") + entry->m_storage->m_name.GetSafeName() : ""));
        return ALMonitor::ArchiveOperation(code, archive, entry);
    }
    int Progress(long position, ALStorage &storage) override
    {
        ALMonitor::Progress(position, storage);
        log.push_back("progress " + std::to_string(position) + " " + std::to_string(m_percent));
        if (cancelAtPercent >= 0 && m_percent >= cancelAtPercent)
            SetContinue(0);
        return OperationContinue();
    }
    int ReplaceExistingFile(ALEntry *existing, ALEntry *replacement) override
    {
        log.push_back(std::string("replace ") + existing->m_storage->m_name.GetSafeName());
        return 1;
    }
    int OverwriteExistingFile(ALStorage *target, int readOnly) override
    {
        log.push_back(std::string("overwrite ") + target->m_name.GetSafeName());
        return 1;
    }
    std::vector<std::string> log;
    int cancelAtPercent = -1;
};

// Text with numbers: packs, and deflate finds matches across block ends.
QByteArray text(qsizetype size, unsigned seed)
{
    QByteArray out;
    out.reserve(size);
    std::uint32_t s = seed * 2654435761u + 1;
    while (out.size() < size) {
        s = s * 1103515245u + 12345u;
        out += "line " + QByteArray::number(s >> 20) + " of the member with words alpha beta gamma\n";
    }
    out.truncate(size);
    return out;
}

QByteArray noise(qsizetype size, unsigned seed)
{
    QByteArray out(size, Qt::Uninitialized);
    std::uint32_t s = seed | 1;
    for (qsizetype i = 0; i < size; ++i) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        out[i] = char(s);
    }
    return out;
}

const qsizetype kBlock = qsizetype(alzip::kBlockSize);

struct Outcome
{
    std::vector<std::string> log;
    int result = 0;
    int status = 0;
    std::string detail;
    std::vector<std::string> members; // name, size, CRC, method of each member read back
    std::vector<QString> files; // every file below the run's folder afterwards
    QByteArray bytes;
};

struct Scenario
{
    const char *name;
    // Makes the sources and runs one job in dir with the archive's thread count.
    std::function<void(const QString &dir, int threads, RecordingMonitor &monitor, Outcome &out)> run;
    bool sameBytes; // no member above one block: the one-thread bytes exactly
};

std::vector<std::string> listing(const QString &zip)
{
    ALPkArchive archive(zip.toStdString().c_str());
    ALEntryList list;
    std::vector<std::string> out;
    if (archive.ReadDirectory(list) < 0)
        return { "<unreadable>" };
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        out.push_back(std::string(e->m_storage->m_name.GetSafeName()) + " "
            + std::to_string(e->m_storage->GetSize()) + " " + std::to_string(e->GetCrc32()) + " "
            + std::to_string(e->m_decompressor->m_compressionType));
    return out;
}

std::vector<QString> filesBelow(const QString &dir)
{
    std::vector<QString> out;
    for (const auto &[name, bytes] : treeOf(dir))
        out.push_back(name);
    return out;
}

// What a job left: its result, its status and the archive.
void takeOutcome(Outcome &out, int result, const ALPkArchive &archive, const QString &zip)
{
    out.result = result;
    out.status = archive.m_status.GetStatusCode();
    out.detail = archive.m_status.GetStatusDetail();
    out.members = listing(zip);
    out.bytes = vrtest::fileBytes(zip);
}

// Every source gets the same time, so archives made apart in time compare.
void sameTimes(const QString &root)
{
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const struct timespec times[2] = { { 1700000000, 0 }, { 1700000000, 0 } };
    while (it.hasNext())
        ::utimensat(AT_FDCWD, QFile::encodeName(it.next()).constData(), times, 0);
}

// Creates zip in dir from items below dir/src with the given thread count.
void createFrom(const QString &dir, const std::vector<Item> &items, int threads, RecordingMonitor &monitor,
    Outcome &out, const std::function<void(ALEntryList &)> &beforeJob = {},
    const QString &zipName = QStringLiteral("t.zip"))
{
    const QString src = makeTree(dir, items);
    sameTimes(src);
    ALEntryList list(&monitor);
    addItems(list, src, items);
    if (beforeJob)
        beforeJob(list);
    const QString zip = dir + QLatin1Char('/') + zipName;
    ALPkArchive archive(zip.toStdString().c_str());
    archive.SetThreadCount(threads);
    const int rc = archive.Create(list);
    takeOutcome(out, rc, archive, zip);
}

std::vector<Item> mixedItems()
{
    return {
        { QStringLiteral("a.txt"), text(10000, 1) },
        { QStringLiteral("sub/"), {} },
        { QStringLiteral("sub/records.bin"), text(200000, 2) },
        { QStringLiteral("empty.txt"), {} },
        { QStringLiteral("stored.txt"), text(70000, 3), Method::Stored },
        { QStringLiteral("sub/noise.bin"), noise(300000, 4) },
        { QStringLiteral("last.txt"), text(65536 * 3, 5) },
    };
}

std::vector<Item> withLargeMember()
{
    std::vector<Item> items = mixedItems();
    items.insert(
        items.begin() + 2, { QStringLiteral("large.txt"), text(3 * kBlock + 777, 6) + noise(kBlock / 3, 7) });
    return items;
}

const Scenario kScenarios[] = {
    { "every_kind_of_member",
        [](const QString &dir, int threads, RecordingMonitor &m, Outcome &out) {
            createFrom(dir, withLargeMember(), threads, m, out);
        },
        false },
    { "a_source_gone_before_the_job",
        [](const QString &dir, int threads, RecordingMonitor &m, Outcome &out) {
            createFrom(dir, mixedItems(), threads, m, out, [&](ALEntryList &) {
                QFile::remove(dir + QStringLiteral("/src/sub/records.bin"));
                // The removal gives its folder the time of now: stamped again, so runs apart compare.
                sameTimes(dir + QStringLiteral("/src"));
            });
        },
        true },
    { "a_folder_in_place_of_a_source",
        [](const QString &dir, int threads, RecordingMonitor &m, Outcome &out) {
            createFrom(dir, mixedItems(), threads, m, out, [&](ALEntryList &) {
                QFile::remove(dir + QStringLiteral("/src/a.txt"));
                QDir().mkpath(dir + QStringLiteral("/src/a.txt"));
                sameTimes(dir + QStringLiteral("/src"));
            });
        },
        true },
    { "sources_of_every_time_and_mode",
        [](const QString &dir, int threads, RecordingMonitor &m, Outcome &out) {
            // Progress of each member: no look at the sources before the job.
            m.m_monitorType = AL_MONITOR_EACH_OBJECT;
            std::vector<Item> items = mixedItems();
            items.push_back({ QStringLiteral(".hidden"), text(500, 11) });
            items.push_back({ QStringLiteral("sub/tool.sh"), text(900, 12) });
            createFrom(dir, items, threads, m, out, [&](ALEntryList &) {
                // A time of its own for each source (odd and even seconds,
                // summer and winter), and modes beside the plain one.
                const QString src = dir + QStringLiteral("/src/");
                long long t = 1080435600 - 3601;
                for (const char *name :
                    { "a.txt", "sub/records.bin", "empty.txt", "stored.txt", ".hidden", "sub/tool.sh" }) {
                    const struct timespec times[2] = { { t, 0 }, { t, 0 } };
                    ::utimensat(AT_FDCWD, QFile::encodeName(src + QLatin1String(name)).constData(), times, 0);
                    t += 86400 * 97 + 61;
                }
                ::chmod(QFile::encodeName(src + QStringLiteral("stored.txt")).constData(), 0444);
                ::chmod(QFile::encodeName(src + QStringLiteral("sub/tool.sh")).constData(), 0755);
            });
        },
        true },
    { "a_member_name_given_twice",
        [](const QString &dir, int threads, RecordingMonitor &m, Outcome &out) {
            std::vector<Item> items = mixedItems();
            items.push_back(items.front());
            createFrom(dir, items, threads, m, out);
        },
        true },
    { "a_full_disk",
        [](const QString &dir, int threads, RecordingMonitor &m, Outcome &out) {
            vrtest::SmallDisk disk(dir + QStringLiteral("/disk"), 256 << 10);
            ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
            std::vector<Item> items = mixedItems();
            items.push_back({ QStringLiteral("big.bin"), noise(kBlock + 4000, 8) });
            createFrom(dir, items, threads, m, out, {}, QStringLiteral("disk/t.zip"));
        },
        false },
    { "a_cancel_at_half_of_the_job",
        [](const QString &dir, int threads, RecordingMonitor &m, Outcome &out) {
            m.cancelAtPercent = 50;
            createFrom(dir, withLargeMember(), threads, m, out);
        },
        false },
    { "an_add_that_asks_to_replace",
        [](const QString &dir, int threads, RecordingMonitor &m, Outcome &out) {
            RecordingMonitor quiet;
            Outcome first;
            createFrom(dir, mixedItems(), 1, quiet, first);
            const std::vector<Item> added = { { QStringLiteral("a.txt"), text(90000, 9) },
                { QStringLiteral("new.bin"), text(2 * kBlock + 5, 10) } };
            const QString src = makeTree(dir, added);
            ALEntryList list(&m);
            addItems(list, src, added);
            const QString zip = dir + QStringLiteral("/t.zip");
            ALPkArchive archive(zip.toStdString().c_str());
            archive.SetThreadCount(threads);
            const int rc = archive.Add(list);
            takeOutcome(out, rc, archive, zip);
        },
        false },
};

class ZipThreadsOrder : public ::testing::TestWithParam<Scenario>
{
};

Outcome runOnce(const QString &dir, const Scenario &s, int threads)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    RecordingMonitor monitor;
    Outcome out;
    s.run(dir, threads, monitor, out);
    out.log = monitor.log;
    out.files = filesBelow(dir);
    QDir(dir).removeRecursively();
    return out;
}

} // namespace

// With one thread and with eight the monitor hears the same notices,
// progress and questions in the same order, the job ends the same way, and
// the same files are left (no temporary one among them).
TEST_P(ZipThreadsOrder, OneThreadAndEightTellTheSame)
{
    const Scenario &s = GetParam();
    vrtest::TempDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/run");
    const Outcome one = runOnce(dir, s, 1);
    const Outcome eight = runOnce(dir, s, 8);
    ASSERT_FALSE(one.log.empty());
    EXPECT_EQ(eight.log, one.log);
    EXPECT_EQ(eight.result, one.result);
    EXPECT_EQ(eight.status, one.status);
    EXPECT_EQ(eight.detail, one.detail);
    EXPECT_EQ(eight.members, one.members);
    EXPECT_EQ(eight.files, one.files);
    for (const QString &f : eight.files)
        EXPECT_FALSE(f.contains(QStringLiteral("~a~"))) << f.toStdString();
    if (s.sameBytes) {
        EXPECT_EQ(eight.bytes, one.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, ZipThreadsOrder, ::testing::ValuesIn(kScenarios),
    [](const ::testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });

// A cancel at half of the job stops it where one thread stops, and leaves no
// archive; the failures above end as their one-thread runs do.
TEST(ZipThreads, TheEndsOfTheScenariosAreTheirOwn)
{
    vrtest::TempDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/run");
    const auto outcome = [&](const char *name) {
        for (const Scenario &s : kScenarios) {
            if (std::string(s.name) == name)
                return runOnce(dir, s, 8);
        }
        return Outcome {};
    };
    const Outcome cancel = outcome("a_cancel_at_half_of_the_job");
    EXPECT_EQ(cancel.status, -1100);
    EXPECT_TRUE(cancel.bytes.isEmpty());
    const Outcome gone = outcome("a_source_gone_before_the_job");
    EXPECT_LT(gone.status, 0);
    EXPECT_THAT(gone.detail, ::testing::HasSubstr("records.bin"));
    const Outcome full = outcome("a_full_disk");
    EXPECT_LT(full.status, 0);
    const Outcome added = outcome("an_add_that_asks_to_replace");
    EXPECT_GE(added.result, 0) << added.detail;
    EXPECT_NE(std::find(added.log.begin(), added.log.end(), "replace a.txt"), added.log.end());
}

namespace {

struct SizeRow
{
    const char *name;
    qsizetype size;
};

const SizeRow kSizes[] = {
    { "empty", 0 },
    { "one_byte", 1 },
    { "a_block_less_one", kBlock - 1 },
    { "a_block", kBlock },
    { "a_block_and_one", kBlock + 1 },
    { "blocks_and_a_tail", 3 * kBlock + 4321 },
};

// One member of every size above, text and noise in turn (incompressible
// blocks become stored blocks inside the deflate stream).
std::vector<Item> sizedItems()
{
    std::vector<Item> items;
    unsigned seed = 20;
    for (const SizeRow &r : kSizes) {
        items.push_back({ QString::fromLatin1(r.name) + QStringLiteral(".txt"), text(r.size, ++seed) });
        const qsizetype half = r.size / 2;
        items.push_back({ QString::fromLatin1(r.name) + QStringLiteral(".mix"),
            noise(half, ++seed) + text(r.size - half, ++seed) });
    }
    return items;
}

QByteArray createWith(const QString &dir, int threads)
{
    RecordingMonitor monitor;
    Outcome out;
    createFrom(dir, sizedItems(), threads, monitor, out);
    EXPECT_EQ(out.status, 0) << out.detail;
    return out.bytes;
}

} // namespace

// The bytes with two workers and with eight are the same; a member of up to
// one block is what one thread writes; larger ones cost under half a percent.
TEST(ZipThreads, ArchiveBytesDoNotDependOnTheWorkerCount)
{
    vrtest::TempDir tmp;
    const QByteArray one = createWith(tmp.path() + QStringLiteral("/one"), 1);
    const QByteArray two = createWith(tmp.path() + QStringLiteral("/two"), 2);
    const QByteArray eight = createWith(tmp.path() + QStringLiteral("/eight"), 8);
    ASSERT_FALSE(two.isEmpty());
    EXPECT_EQ(eight, two);
    const std::vector<RawMember> single = rawMembers(one), parallel = rawMembers(two);
    ASSERT_EQ(parallel.size(), single.size());
    for (std::size_t i = 0; i < single.size(); ++i) {
        SCOPED_TRACE(single[i].name.toStdString());
        EXPECT_EQ(parallel[i].crc, single[i].crc);
        EXPECT_EQ(parallel[i].size, single[i].size);
        if (single[i].size <= pf::u32(kBlock)) {
            EXPECT_EQ(parallel[i].data, single[i].data);
        } else {
            EXPECT_LT(double(parallel[i].data.size()), double(single[i].data.size()) * 1.005);
        }
    }
}

// Large members joined from blocks read back in every reader: Info-ZIP, 7z,
// python's zipfile and the engine itself.
TEST(ZipThreads, BlockJoinedMembersReadEverywhere)
{
    vrtest::TempDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/w");
    createWith(dir, 8);
    const QString zip = dir + QStringLiteral("/t.zip");
    expectToolsAccept(zip);
    const std::vector<Item> items = sizedItems();
    std::map<QString, QByteArray> want;
    for (const Item &i : items)
        want[i.name] = i.data;
    const QJsonObject read = pythonRead(zip);
    ASSERT_FALSE(read.contains(QStringLiteral("error")))
        << read.value(QStringLiteral("error")).toString().toStdString();
    std::map<QString, QByteArray> got;
    for (const QJsonValue m : read.value(QStringLiteral("members")).toArray())
        got[m.toObject().value(QStringLiteral("name")).toString()] = hexData(m.toObject());
    EXPECT_TRUE(got == want);

    const ToolRun unzipped = run(QStringLiteral("unzip"),
        { QStringLiteral("-qo"), zip, QStringLiteral("-d"), dir + QStringLiteral("/unzip") });
    EXPECT_EQ(unzipped.code, 0) << unzipped.err.toStdString();
    EXPECT_TRUE(treeOf(dir + QStringLiteral("/unzip")) == want);

    ALPkArchive archive(zip.toStdString().c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), int(items.size()));
    EXPECT_EQ(extractTo(archive, list, dir + QStringLiteral("/engine")), int(items.size()));
    EXPECT_TRUE(treeOf(dir + QStringLiteral("/engine")) == want);
}

namespace {

// The largest resident size the job reaches, looked at as its bytes pass.
class MemoryWatch : public ALMonitor
{
public:
    int Progress(long position, ALStorage &storage) override
    {
        peakKb = std::max(peakKb, bench::statusKb("VmRSS:"));
        return ALMonitor::Progress(position, storage);
    }
    long peakKb = 0;
};

} // namespace

// However large the member, the job holds a few blocks per worker, not the
// member: a 64 MB file passes with far less than 64 MB more.
TEST(ZipThreads, MemoryStaysBoundedWhateverTheMemberSize)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // AddressSanitizer keeps freed blocks in its quarantine, ThreadSanitizer
    // shadows every byte the job touches: resident memory says nothing about
    // what the job holds.
    GTEST_SKIP() << "resident memory is not measured under a sanitizer";
#endif
    vrtest::TempDir tmp;
    const QString src = tmp.path() + QStringLiteral("/src");
    vrtest::writeFileBytes(src + QStringLiteral("/big.txt"), text(64 * kBlock, 30));
    MemoryWatch monitor;
    ALEntryList list(&monitor);
    addItems(list, src, { { QStringLiteral("big.txt"), {} } });
    ALPkArchive archive((tmp.path() + QStringLiteral("/t.zip")).toStdString().c_str());
    archive.SetThreadCount(2);
    const long before = bench::statusKb("VmRSS:");
    ASSERT_EQ(archive.Create(list), 1) << archive.m_status.GetStatusDetail();
    ASSERT_GT(before, 0);
    EXPECT_LT(monitor.peakKb - before, 40 * 1024) << "peak " << monitor.peakKb << " kB, before " << before;
}

namespace {

// What an extracting job told and left: the folder's files with their bytes,
// modes and times.
struct Unpacked
{
    std::vector<std::string> log;
    int result = 0;
    int status = 0;
    std::string detail;
    std::map<QString, QByteArray> tree;
    std::map<QString, std::string> stamps;
};

class ExtractMonitor : public RecordingMonitor
{
public:
    int ArchiveOperation(ALArchiveOperation code, ALArchive *archive, ALEntry *entry) override
    {
        if (code == AL_OP_EXTRACT_BEGIN && atFirstMember) {
            atFirstMember();
            atFirstMember = {};
        }
        return RecordingMonitor::ArchiveOperation(code, archive, entry);
    }
    int OverwriteExistingFile(ALStorage *target, int readOnly) override
    {
        const int yes = RecordingMonitor::OverwriteExistingFile(target, readOnly);
        return std::string(target->m_name.GetSafeName()) == keep ? 0 : yes;
    }
    // Run once, where the job reaches its first member.
    std::function<void()> atFirstMember;
    std::string keep; // the one file the answer keeps
};

struct ExtractScenario
{
    const char *name;
    // The archive's bytes, made once in work and extracted with each count.
    std::function<QByteArray(const QString &work)> archive;
    // Run in the destination before the job.
    std::function<void(const QString &dest, ExtractMonitor &monitor)> prepare;
    qint64 disk = 0; // a destination of that many bytes
};

std::vector<Item> unpackItems()
{
    std::vector<Item> items = mixedItems();
    items.push_back({ QStringLiteral("sub/deep/large.bin"), noise(kBlock + kBlock / 2, 40) });
    items.push_back({ QStringLiteral("read-only.txt"), text(5000, 41) });
    for (int i = 0; i < 40; ++i)
        items.push_back({ QStringLiteral("many/f%1.txt").arg(i), text(100 + i * 37, 50 + unsigned(i)),
            i % 3 ? Method::Deflated : Method::Stored });
    // Enough small members, a folder's together, that each worker takes runs
    // of them.
    for (int i = 0; i < 320; ++i)
        items.push_back({ QStringLiteral("more%1/g%2.txt").arg(i / 80).arg(i),
            text(60 + i % 50, 90 + unsigned(i)), i % 5 ? Method::Deflated : Method::Stored });
    return items;
}

QByteArray engineArchive(const QString &work)
{
    const std::vector<Item> items = unpackItems();
    const QString src = makeTree(work, items);
    QFile::setPermissions(src + QStringLiteral("/read-only.txt"), QFile::ReadOwner | QFile::ReadGroup);
    sameTimes(src);
    RecordingMonitor quiet;
    ALEntryList list(&quiet);
    addItems(list, src, items);
    const QString zip = work + QStringLiteral("/made.zip");
    ALPkArchive archive(zip.toStdString().c_str());
    archive.SetThreadCount(1);
    EXPECT_EQ(archive.Create(list), int(items.size())) << archive.m_status.GetStatusDetail();
    return vrtest::fileBytes(zip);
}

QByteArray rawArchive(const std::vector<std::pair<const char *, QByteArray>> &members)
{
    std::vector<RawEntry> entries;
    for (const auto &[name, data] : members)
        entries.push_back({ QByteArray(name), data });
    return buildZip(entries);
}

const ExtractScenario kExtractScenarios[] = {
    { "every_kind_of_member", engineArchive, {} },
    { "a_damaged_member",
        [](const QString &work) {
            QByteArray zip = engineArchive(work);
            for (const RawMember &m : rawMembers(zip)) {
                if (m.name == "stored.txt")
                    zip[m.localOffset + 30 + m.name.size() + 100] ^= 0x55;
            }
            return zip;
        },
        {} },
    { "a_target_that_exists", engineArchive,
        [](const QString &dest, ExtractMonitor &) {
            vrtest::writeFileBytes(dest + QStringLiteral("/sub/records.bin"), "old bytes");
        } },
    { "every_target_there_already", engineArchive,
        [](const QString &dest, ExtractMonitor &monitor) {
            for (const Item &i : unpackItems()) {
                if (!i.name.endsWith(QLatin1Char('/')))
                    vrtest::writeFileBytes(dest + QLatin1Char('/') + i.name, "old " + i.name.toUtf8());
            }
            // The kept target keeps its own time: the runs compared are made apart in time.
            sameTimes(dest);
            monitor.keep = "many/f7.txt";
        } },
    { "a_member_name_given_twice",
        [](const QString &) {
            return rawArchive({ { "x.txt", "first" }, { "y/z.txt", "between" }, { "x.txt", "second" } });
        },
        {} },
    { "a_file_where_a_folder_goes",
        [](const QString &) {
            return rawArchive({ { "p", "a file" }, { "q.txt", "q" }, { "p/r.txt", "under" } });
        },
        {} },
    { "a_name_that_leads_outside",
        [](const QString &) {
            return rawArchive({ { "a.txt", "a" }, { "../outside.txt", "no" }, { "b.txt", "b" } });
        },
        {} },
    { "a_full_disk", engineArchive, {}, 256 << 10 },
    { "a_cancel_at_half_of_the_job", engineArchive,
        [](const QString &, ExtractMonitor &monitor) { monitor.cancelAtPercent = 50; } },
};

Unpacked unpackOnce(const QString &dir, const QByteArray &zipBytes, const ExtractScenario &s, int threads)
{
    QDir(dir).removeRecursively();
    const QString dest = dir + QStringLiteral("/out");
    QDir().mkpath(dest);
    std::unique_ptr<vrtest::SmallDisk> disk;
    if (s.disk) {
        disk = std::make_unique<vrtest::SmallDisk>(dest, s.disk);
        EXPECT_TRUE(disk->isMounted()) << disk->error().toStdString();
    }
    const QString zip = dir + QStringLiteral("/t.zip");
    vrtest::writeFileBytes(zip, zipBytes);
    ExtractMonitor monitor;
    if (s.prepare)
        s.prepare(dest, monitor);
    Unpacked out;
    {
        ALPkArchive archive(zip.toStdString().c_str());
        ALEntryList list(&monitor);
        EXPECT_GT(archive.ReadDirectory(list), 0);
        monitor.log.clear();
        archive.SetThreadCount(threads);
        out.result = extractTo(archive, list, dest);
        out.status = archive.m_status.GetStatusCode();
        out.detail = archive.m_status.GetStatusDetail();
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
            out.log.push_back(std::string("entry ") + e->m_storage->m_name.GetSafeName() + " "
                + std::to_string(e->m_storage->m_status.GetStatusCode()) + " "
                + e->m_storage->m_status.GetStatusDetail());
    }
    out.log.insert(out.log.begin(), monitor.log.begin(), monitor.log.end());
    out.tree = treeOf(dest);
    for (const auto &[name, bytes] : out.tree) {
        struct stat st
        {
        };
        ::lstat(QFile::encodeName(dest + QLatin1Char('/') + name).constData(), &st);
        if (S_ISREG(st.st_mode))
            out.stamps[name] = std::to_string(st.st_mode & 07777) + " " + std::to_string(st.st_mtime);
    }
    disk.reset();
    QDir(dir).removeRecursively();
    return out;
}

class ZipThreadsExtractOrder : public ::testing::TestWithParam<ExtractScenario>
{
};

} // namespace

// Extracting with one thread and with eight: the same notices, progress,
// questions and entry errors in the same order, the same end, and the same
// files with the same bytes, modes and times (nothing past a stop).
TEST_P(ZipThreadsExtractOrder, OneThreadAndEightTellAndLeaveTheSame)
{
    const ExtractScenario &s = GetParam();
    vrtest::TempDir tmp;
    const QByteArray zip = s.archive(tmp.path() + QStringLiteral("/make"));
    ASSERT_FALSE(zip.isEmpty());
    const QString dir = tmp.path() + QStringLiteral("/run");
    const Unpacked one = unpackOnce(dir, zip, s, 1);
    const Unpacked eight = unpackOnce(dir, zip, s, 8);
    ASSERT_FALSE(one.log.empty());
    EXPECT_EQ(eight.log, one.log);
    EXPECT_EQ(eight.result, one.result);
    EXPECT_EQ(eight.status, one.status);
    EXPECT_EQ(eight.detail, one.detail);
    EXPECT_TRUE(eight.tree == one.tree);
    EXPECT_EQ(eight.stamps, one.stamps);
    for (const auto &[name, bytes] : eight.tree)
        EXPECT_FALSE(name.contains(QStringLiteral("~a~"))) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Jobs, ZipThreadsExtractOrder, ::testing::ValuesIn(kExtractScenarios),
    [](const ::testing::TestParamInfo<ExtractScenario> &info) { return std::string(info.param.name); });

// The scenarios end as they should, and eight threads do run: a stop leaves
// only what came before it, a damaged member alone is refused.
TEST(ZipThreads, ExtractingScenariosEndTheirOwnWay)
{
    vrtest::TempDir tmp;
    const auto outcome = [&](const char *name) {
        for (const ExtractScenario &s : kExtractScenarios) {
            if (std::string(s.name) == name)
                return unpackOnce(tmp.path() + QStringLiteral("/run"),
                    s.archive(tmp.path() + QStringLiteral("/make")), s, 8);
        }
        return Unpacked {};
    };
    const std::vector<Item> items = unpackItems();
    const Unpacked all = outcome("every_kind_of_member");
    EXPECT_EQ(all.status, 0) << all.detail;
    for (const Item &i : items) {
        if (!i.name.endsWith(QLatin1Char('/'))) {
            EXPECT_EQ(all.tree.at(i.name), i.data) << i.name.toStdString();
        }
    }
    EXPECT_EQ(all.stamps.at(QStringLiteral("read-only.txt")).substr(0, 4), std::to_string(0440) + " ");
    const Unpacked damaged = outcome("a_damaged_member");
    EXPECT_EQ(damaged.tree.count(QStringLiteral("stored.txt")), 0u);
    EXPECT_EQ(damaged.tree.count(QStringLiteral("last.txt")), 1u);
    const Unpacked cancel = outcome("a_cancel_at_half_of_the_job");
    EXPECT_EQ(cancel.status, -1100);
    EXPECT_LT(cancel.tree.size(), all.tree.size());
    EXPECT_GT(cancel.tree.size(), 0u);
    const Unpacked full = outcome("a_full_disk");
    EXPECT_LT(full.status, 0);
    const Unpacked there = outcome("every_target_there_already");
    EXPECT_EQ(there.status, 0) << there.detail;
    EXPECT_EQ(there.tree.at(QStringLiteral("many/f7.txt")), "old many/f7.txt");
    EXPECT_EQ(there.tree.at(QStringLiteral("last.txt")), all.tree.at(QStringLiteral("last.txt")));
    const Unpacked twice = outcome("a_member_name_given_twice");
    EXPECT_NE(std::find(twice.log.begin(), twice.log.end(), "overwrite x.txt"), twice.log.end());
    EXPECT_EQ(twice.tree.at(QStringLiteral("x.txt")), "second");
}

// The workers do run ahead: while the job waits at its first member, the
// last one takes its name; with one thread nothing is written meanwhile.
TEST(ZipThreads, ExtractingWorkersGoAheadOfTheJob)
{
    vrtest::TempDir tmp;
    const QString zip = tmp.path() + QStringLiteral("/t.zip");
    vrtest::writeFileBytes(zip, engineArchive(tmp.path() + QStringLiteral("/make")));
    for (const int threads : { 1, 8 }) {
        SCOPED_TRACE(threads);
        const QString dest = tmp.path() + QStringLiteral("/out%1").arg(threads);
        const QString last = dest + QStringLiteral("/many/f39.txt");
        ExtractMonitor monitor;
        bool aheadOfTheJob = false;
        monitor.atFirstMember = [&] {
            // One thread: a short wait, in which nothing may come.
            aheadOfTheJob
                = vrtest::waitUntil([&] { return QFileInfo::exists(last); }, threads == 1 ? 200 : 10000);
        };
        ALPkArchive archive(zip.toStdString().c_str());
        ALEntryList list(&monitor);
        ASSERT_GT(archive.ReadDirectory(list), 0);
        archive.SetThreadCount(threads);
        EXPECT_GT(extractTo(archive, list, dest), 0) << archive.m_status.GetStatusDetail();
        EXPECT_EQ(aheadOfTheJob, threads > 1);
        EXPECT_TRUE(QFileInfo::exists(last));
    }
}
