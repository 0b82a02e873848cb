// Times the engine's ZIP jobs against Info-ZIP and 7z (tools/zip-bench):
//   zip_bench run [--mb N] [--big MB] [--files N] [--runs R] [--work DIR] [--threads T]
//       makes a tree of N MB of mixed files, one of N/4 MB, one file of MB and
//       N files of about 100 bytes; creates each with the engine, `zip -6 -r`
//       and `7z a -tzip -mmt=on`, extracts zip's archive with the engine,
//       `unzip` and `7z x`, each in its own process, and prints the median
//       times, their ratios and the engine's peak memory; checks the engine's
//       archive with unzip -t, 7z t and python's zipfile, its extraction
//       against the tree, and that two threads give the same bytes as T
//   zip_bench create <archive.zip> <folder> [--threads T]   every file and folder below folder, level 6
//   zip_bench extract <archive.zip> <folder> [--threads T]  every member into folder
//   T is the engine's worker count: 0 (the default) every core, 1 one thread
//   zip_bench tree <folder> <MB>              only the tree, for profiling one step
//   zip_bench small [--files N] [--runs R] [--work DIR]
//       many small members: N files of about 100 bytes in a few folders, zipped
//       by Info-ZIP, extracted by the engine and by `unzip -q` (best of R runs)

#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/engine/zip/ALPkCompressor.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The engine's worker threads in its create and extract steps (--threads).
int g_threads = 0;

int create(const char *zip, const QString &folder)
{
    ALEntryList list;
    const QString root = QDir(folder).absolutePath();
    QDirIterator it(
        root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray name = path.toUtf8();
        if (it.fileInfo().isDir())
            new ALEntry(list, new ALDir(name.constData()), new ALCopyCompressor, nullptr);
        else
            new ALEntry(list, new ALFile(name.constData()), new ALPkCompressor(6), nullptr);
    }
    list.SetPathRemoveOffset((root + QLatin1Char('/')).toUtf8().constData());
    ALPkArchive archive(zip);
    archive.SetThreadCount(g_threads);
    const int rc = archive.Create(list);
    if (rc < 0)
        std::fprintf(stderr, "create failed: %d %s\n", rc, archive.m_status.GetStatusDetail());
    return rc < 0 ? 1 : 0;
}

int extract(const char *zip, const QString &folder)
{
    ALPkArchive archive(zip);
    ALEntryList list;
    if (archive.ReadDirectory(list) < 0) {
        std::fprintf(stderr, "read failed: %s\n", archive.m_status.GetStatusDetail());
        return 1;
    }
    QDir().mkpath(folder);
    list.SetPathAddOffset(QDir(folder).absolutePath().toUtf8().constData());
    archive.SetThreadCount(g_threads);
    const int rc = archive.Extract(list);
    if (rc < 0)
        std::fprintf(stderr, "extract failed: %d %s\n", rc, archive.m_status.GetStatusDetail());
    return rc < 0 ? 1 : 0;
}

// Deterministic, so every run times the same bytes.
struct Random
{
    std::uint64_t s;
    std::uint64_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
};

struct TreeStats
{
    std::uint64_t bytes = 0;
    unsigned files = 0;
    unsigned folders = 0;
};

// Text of words and numbers, records with counters, random bytes and long
// zero runs: what a desktop user's documents, databases, media and images
// give the deflater.
void fillFile(const fs::path &path, std::uint64_t size, unsigned kind, Random &rnd,
    const std::vector<std::string> &words)
{
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    std::uint64_t written = 0;
    std::uint32_t counter = rnd.below(1000);
    while (written < size) {
        chunk.clear();
        while (chunk.size() < 65536) {
            switch (kind) {
            case 0: // text
                for (int w = 0; w < 12; ++w) {
                    chunk += words[rnd.below(static_cast<unsigned>(words.size()))];
                    chunk += (rnd.below(9) == 0) ? std::to_string(rnd.below(100000)) + ' ' : std::string(" ");
                }
                chunk += '\n';
                break;
            case 1: // records
            {
                unsigned char rec[32] = {};
                std::memcpy(rec, &counter, 4);
                ++counter;
                rec[4 + rnd.below(8)] = static_cast<unsigned char>(rnd.below(256));
                rec[16] = static_cast<unsigned char>(rnd.below(4));
                chunk.append(reinterpret_cast<char *>(rec), sizeof rec);
                break;
            }
            case 2: // incompressible
                for (int i = 0; i < 64; ++i) {
                    const std::uint64_t v = rnd.next();
                    chunk.append(reinterpret_cast<const char *>(&v), 8);
                }
                break;
            default: // mostly zeros
                chunk.append(4000 + rnd.below(4000), '\0');
                chunk.append(1 + rnd.below(64), static_cast<char>(rnd.below(256)));
                break;
            }
        }
        const std::uint64_t n = std::min<std::uint64_t>(chunk.size(), size - written);
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        written += n;
    }
}

// The words of the text files: 600 of 2 to 10 letters.
std::vector<std::string> wordsOf(Random &rnd)
{
    std::vector<std::string> words;
    for (int i = 0; i < 600; ++i) {
        std::string w;
        const unsigned len = 2 + rnd.below(9);
        for (unsigned c = 0; c < len; ++c)
            w += static_cast<char>('a' + rnd.below(26));
        words.push_back(w);
    }
    return words;
}

TreeStats makeTree(const fs::path &root, std::uint64_t totalBytes)
{
    Random rnd { 0x9E3779B97F4A7C15ull ^ totalBytes };
    const std::vector<std::string> words = wordsOf(rnd);
    TreeStats stats;
    std::vector<fs::path> folders { root };
    fs::create_directories(root);
    while (stats.bytes < totalBytes) {
        if (stats.files % 25 == 0) {
            const fs::path parent = folders[rnd.below(static_cast<unsigned>(folders.size()))];
            const fs::path dir = parent / ("folder " + std::to_string(folders.size()));
            if (std::distance(root.begin(), root.end()) + 4 > std::distance(dir.begin(), dir.end())) {
                fs::create_directories(dir);
                folders.push_back(dir);
                ++stats.folders;
            }
        }
        // Sizes spread evenly over 0..22 bits: many small files, a few of several MB.
        const unsigned roll = rnd.below(100);
        std::uint64_t size = roll < 3 ? 0 : static_cast<std::uint64_t>(std::exp2(rnd.below(2200) / 100.0));
        size = std::min(size, totalBytes - stats.bytes);
        const unsigned kind = roll < 45 ? 0 : roll < 65 ? 1 : roll < 90 ? 2 : 3;
        static const char *const ext[] = { ".txt", ".db", ".jpg", ".img" };
        const fs::path dir = folders[rnd.below(static_cast<unsigned>(folders.size()))];
        fillFile(dir / ("file" + std::to_string(stats.files) + ext[kind]), size, kind, rnd, words);
        stats.bytes += size;
        ++stats.files;
    }
    return stats;
}

struct Step
{
    double seconds = 0;
    double cpu = 0; // user and system seconds: steadier than wall time on a busy machine
    double peakMb = 0;
    bool ok = true;
};

double now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs one program in its own process; its wall time and peak resident size
// come from wait4, so no step's memory is counted in another's.
Step runChild(const std::vector<std::string> &argv, const fs::path &cwd)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(nullptr);
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        execvp(args[0], args.data());
        _exit(127);
    }
    Step step;
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        step.ok = false;
        return step;
    }
    step.seconds = now() - start;
    const auto secondsOf = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    step.cpu = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    step.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    step.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!step.ok)
        std::fprintf(stderr, "failed: %s\n", argv[0].c_str());
    return step;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::vector<std::string> withThreads(std::vector<std::string> argv)
{
    argv.push_back("--threads");
    argv.push_back(std::to_string(g_threads));
    return argv;
}

// The three roads timed on the same bytes: the engine, Info-ZIP, and 7z with
// its threads on.
enum Road { Engine, InfoZip, SevenZip, Roads };
const char *const kRoadName[Roads] = { "engine", "zip", "7z" };

Step createWith(Road road, const std::string &self, const fs::path &zip, const fs::path &tree)
{
    switch (road) {
    case Engine:
        return runChild(withThreads({ self, "create", zip.string(), tree.string() }), {});
    case InfoZip:
        return runChild({ "zip", "-q", "-6", "-r", zip.string(), "." }, tree);
    default:
        return runChild({ "7z", "a", "-tzip", "-mmt=on", "-bd", "-bso0", "-bsp0", zip.string(), "." }, tree);
    }
}

Step extractWith(Road road, const std::string &self, const fs::path &zip, const fs::path &out)
{
    switch (road) {
    case Engine:
        return runChild(withThreads({ self, "extract", zip.string(), out.string() }), {});
    case InfoZip:
        return runChild({ "unzip", "-q", zip.string(), "-d", out.string() }, {});
    default:
        return runChild(
            { "7z", "x", "-y", "-mmt=on", "-bd", "-bso0", "-bsp0", "-o" + out.string(), zip.string() }, {});
    }
}

struct Measured
{
    double create[Roads] {};
    double extract[Roads] {};
    double createMb[Roads] {};
    double extractMb[Roads] {};
    std::uintmax_t zipBytes[Roads] {};
    bool ok = true;
};

// Every road creates the tree; every road extracts Info-ZIP's archive of it
// (the same bytes for all). Medians of the runs; the order turns each run so
// that no road always meets a colder cache.
Measured measure(const std::string &self, const fs::path &work, const fs::path &tree, int runs)
{
    std::vector<double> times[2][Roads];
    Measured m {};
    const auto zipOf = [&](int road) { return work / (std::string(kRoadName[road]) + ".zip"); };
    const auto outOf = [&](int road) { return work / (std::string(kRoadName[road]) + "-out"); };
    for (int r = 0; r < runs; ++r) {
        for (int i = 0; i < Roads; ++i) {
            const Road road = static_cast<Road>((i + r) % Roads);
            fs::remove(zipOf(road));
            const Step s = createWith(road, self, zipOf(road), tree);
            m.ok = m.ok && s.ok;
            times[0][road].push_back(s.seconds);
            m.createMb[road] = std::max(m.createMb[road], s.peakMb);
        }
        for (int i = 0; i < Roads; ++i) {
            const Road road = static_cast<Road>((i + r) % Roads);
            fs::remove_all(outOf(road));
            const Step s = extractWith(road, self, zipOf(InfoZip), outOf(road));
            m.ok = m.ok && s.ok;
            times[1][road].push_back(s.seconds);
            m.extractMb[road] = std::max(m.extractMb[road], s.peakMb);
            if (r + 1 < runs || road != Engine)
                fs::remove_all(outOf(road));
        }
    }
    for (int road = 0; road < Roads; ++road) {
        m.create[road] = median(times[0][road]);
        m.extract[road] = median(times[1][road]);
        std::error_code ec;
        m.zipBytes[road] = fs::file_size(zipOf(road), ec);
    }
    // The engine's archive passes every outside test and gives the tree back;
    // so does its extraction of Info-ZIP's archive.
    const std::string ours = zipOf(Engine).string();
    const fs::path back = work / "engine-own";
    const bool checked = runChild({ "unzip", "-tqq", ours }, {}).ok
        && runChild({ "7z", "t", "-bd", "-bso0", "-bsp0", ours }, {}).ok
        && runChild(
            { "python3", "-c",
                "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nsys.exit(z.testzip() is not None)",
                ours },
            {})
               .ok
        && runChild({ "diff", "-rq", tree.string(), outOf(Engine).string() }, {}).ok
        && runChild(withThreads({ self, "extract", ours, back.string() }), {}).ok
        && runChild({ "diff", "-rq", tree.string(), back.string() }, {}).ok;
    if (!checked) {
        std::fprintf(stderr, "the engine's archive or extraction differs from the tree\n");
        m.ok = false;
    }
    // With two threads or more the bytes do not depend on the count.
    if (g_threads != 1) {
        const fs::path two = work / "engine-2.zip";
        const int kept = g_threads;
        g_threads = 2;
        const bool same = runChild(withThreads({ self, "create", two.string(), tree.string() }), {}).ok
            && runChild({ "cmp", "-s", two.string(), ours }, {}).ok;
        g_threads = kept;
        if (!same) {
            std::fprintf(stderr, "the archive made with two threads differs\n");
            m.ok = false;
        }
        fs::remove(two);
    }
    for (const fs::path &p : { back, outOf(Engine) })
        fs::remove_all(p);
    return m;
}

// One large file of every kind of content, 4 MB of each kind at a time.
void makeBigFile(const fs::path &path, std::uint64_t size)
{
    Random rnd { 0xB16F11Eull ^ size };
    const std::vector<std::string> words = wordsOf(rnd);
    fs::create_directories(path.parent_path());
    const fs::path part = path.parent_path() / "part";
    std::ofstream out(path, std::ios::binary);
    for (std::uint64_t done = 0; done < size;) {
        const unsigned roll = rnd.below(100);
        const unsigned kind = roll < 45 ? 0 : roll < 65 ? 1 : roll < 90 ? 2 : 3;
        const std::uint64_t n = std::min<std::uint64_t>(4u << 20, size - done);
        fillFile(part, n, kind, rnd, words);
        std::ifstream in(part, std::ios::binary);
        out << in.rdbuf();
        done += n;
    }
    fs::remove(part);
}

// Files of about 100 bytes in 20 folders.
void makeSmallTree(const fs::path &tree, unsigned files)
{
    Random rnd { 0x51A11ull };
    fs::create_directories(tree);
    for (unsigned i = 0; i < files; ++i) {
        const fs::path dir = tree / ("folder" + std::to_string(i % 20));
        if (i < 20)
            fs::create_directories(dir);
        std::ofstream out(dir / ("member" + std::to_string(i) + ".txt"), std::ios::binary);
        std::string text = "member " + std::to_string(i) + ":";
        while (text.size() < 90 + rnd.below(20))
            text += static_cast<char>('a' + rnd.below(26));
        out << text << '\n';
    }
}

// Many small members: the cost of each member beside its bytes.
bool small(const std::string &self, const fs::path &work, unsigned files, int runs)
{
    const fs::path tree = work / "small-tree";
    const fs::path zip = work / "small.zip";
    fs::remove_all(work / "small-tree");
    makeSmallTree(tree, files);
    fs::remove(zip);
    if (!runChild({ "zip", "-q", "-6", "-r", zip.string(), "." }, tree).ok)
        return false;
    // The engine's memory at start: the peak of extracting one member.
    const fs::path one = work / "one-member.zip";
    fs::remove(one);
    bool ok = runChild({ "zip", "-q", one.string(), "member0.txt" }, tree / "folder0").ok;
    const Step start
        = runChild(withThreads({ self, "extract", one.string(), (work / "one-member").string() }), {});
    ok = ok && start.ok;
    fs::remove_all(work / "one-member");
    fs::remove(one);
    double best[2] = { 1e9, 1e9 };
    double bestCpu[2] = { 1e9, 1e9 };
    double peakMb[2] = { 0, 0 };
    for (int r = 0; r < runs; ++r) {
        for (int who = 0; who < 2; ++who) {
            // Alternate who goes first so neither always meets a colder cache.
            const int i = r % 2 == 0 ? who : 1 - who;
            const fs::path out = work / (i == 0 ? "small-engine" : "small-unzip");
            fs::remove_all(out);
            const Step s = i == 0 ? runChild(withThreads({ self, "extract", zip.string(), out.string() }), {})
                                  : runChild({ "unzip", "-q", zip.string(), "-d", out.string() }, {});
            ok = ok && s.ok;
            best[i] = std::min(best[i], s.seconds);
            bestCpu[i] = std::min(bestCpu[i], s.cpu);
            peakMb[i] = std::max(peakMb[i], s.peakMb);
        }
    }
    ok = ok && runChild({ "diff", "-rq", tree.string(), (work / "small-engine").string() }, {}).ok;
    std::printf(
        "%u members of ~100 bytes: engine %.3fs (%.1f us each), unzip -q %.3fs (%.1f us each): x %.3f, "
        "cpu x %.3f (best of %d)\n",
        files, best[0], best[0] / files * 1e6, best[1], best[1] / files * 1e6, best[0] / best[1],
        bestCpu[0] / bestCpu[1], runs);
    std::printf("  peak memory: engine %.1f MB, %.1f MB above its one-member extraction (target at most 8), "
                "unzip %.1f MB\n",
        peakMb[0], peakMb[0] - start.peakMb, peakMb[1]);
    for (const char *d : { "small-tree", "small-engine", "small-unzip" })
        fs::remove_all(work / d);
    fs::remove(zip);
    return ok;
}

int runSmall(const std::string &self, int argc, char **argv)
{
    unsigned files = 10000;
    int runs = 3;
    fs::path work = fs::temp_directory_path() / "zip-bench";
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--files") == 0)
            files = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--work") == 0)
            work = argv[i + 1];
        else if (std::strcmp(argv[i], "--threads") == 0)
            g_threads = std::atoi(argv[i + 1]);
    }
    fs::create_directories(work);
    return small(self, work, files, runs) ? 0 : 1;
}

int run(const std::string &self, int argc, char **argv)
{
    std::uint64_t mb = 200, bigMb = 1024;
    unsigned files = 10000;
    int runs = 3;
    fs::path work = fs::temp_directory_path() / "zip-bench";
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mb") == 0)
            mb = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--big") == 0)
            bigMb = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--files") == 0)
            files = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--work") == 0)
            work = argv[i + 1];
        else if (std::strcmp(argv[i], "--threads") == 0)
            g_threads = std::atoi(argv[i + 1]);
    }
    bool ok = true;
    std::printf("%-17s %6s | %7s %7s %7s %6s %6s %7s | %7s %7s %7s %6s %6s | %6s %6s\n", "data", "files",
        "create", "zip -6", "7z", "x zip", "x 7z", "size x", "extract", "unzip", "7z x", "x unz", "x 7z",
        "MB cre", "MB ext");
    struct Set
    {
        std::string name;
        std::function<unsigned(const fs::path &)> make; // the file count
    };
    const std::uint64_t quarter = std::max<std::uint64_t>(1, mb / 4);
    const std::vector<Set> sets = {
        { std::to_string(quarter) + " MB tree",
            [&](const fs::path &t) { return makeTree(t, quarter << 20).files; } },
        { std::to_string(mb) + " MB tree", [&](const fs::path &t) { return makeTree(t, mb << 20).files; } },
        { std::to_string(bigMb) + " MB file",
            [&](const fs::path &t) {
                makeBigFile(t / "one.bin", bigMb << 20);
                return 1u;
            } },
        { std::to_string(files) + " small files",
            [&](const fs::path &t) {
                makeSmallTree(t, files);
                return files;
            } },
    };
    for (const Set &set : sets) {
        const fs::path dir = work / "set";
        fs::remove_all(dir);
        fs::create_directories(dir);
        const unsigned count = set.make(dir / "tree");
        const Measured m = measure(self, dir, dir / "tree", runs);
        ok = ok && m.ok;
        const double zipSize = static_cast<double>(std::max<std::uintmax_t>(1, m.zipBytes[InfoZip]));
        std::printf("%-17s %6u | %6.2fs %6.2fs %6.2fs %6.3f %6.3f %7.4f | %6.2fs %6.2fs %6.2fs %6.3f %6.3f | "
                    "%6.1f %6.1f\n",
            set.name.c_str(), count, m.create[Engine], m.create[InfoZip], m.create[SevenZip],
            m.create[Engine] / m.create[InfoZip], m.create[Engine] / m.create[SevenZip],
            static_cast<double>(m.zipBytes[Engine]) / zipSize, m.extract[Engine], m.extract[InfoZip],
            m.extract[SevenZip], m.extract[Engine] / m.extract[InfoZip],
            m.extract[Engine] / m.extract[SevenZip], m.createMb[Engine], m.extractMb[Engine]);
        std::fflush(stdout);
        fs::remove_all(dir);
    }
    double load[3] = {};
    if (getloadavg(load, 3) < 0)
        load[0] = -1;
    std::printf(
        "engine threads %d (0: every core, %d here); medians of %d runs; x: the engine's wall time / the "
        "other's; size x: the engine's archive / zip -6's; extraction of zip -6's archive by all three; "
        "MB: the engine's peak resident memory; load average at the end %.1f\n",
        g_threads, alResolveThreadCount(0), runs, load[0]);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "run") == 0 || std::strcmp(argv[1], "small") == 0)) {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            return 2;
        self[n] = '\0';
        return std::strcmp(argv[1], "run") == 0 ? run(self, argc, argv) : runSmall(self, argc, argv);
    }
    if (argc == 4 && std::strcmp(argv[1], "tree") == 0) {
        const TreeStats t = makeTree(argv[2], std::strtoull(argv[3], nullptr, 10) << 20);
        std::printf("%u files, %u folders, %llu bytes\n", t.files, t.folders,
            static_cast<unsigned long long>(t.bytes));
        return 0;
    }
    QCoreApplication app(argc, argv);
    if (argc == 6 && std::strcmp(argv[4], "--threads") == 0) {
        g_threads = std::atoi(argv[5]);
        argc = 4;
    }
    if (argc != 4 || (std::strcmp(argv[1], "create") != 0 && std::strcmp(argv[1], "extract") != 0)) {
        std::fprintf(stderr,
            "usage: zip_bench run [--mb N] [--big MB] [--files N] [--runs R] [--work DIR] [--threads N]\n"
            "       zip_bench create|extract <archive.zip> <folder> [--threads N]\n"
            "       zip_bench tree <folder> <MB>\n"
            "       zip_bench small [--files N] [--runs R] [--work DIR]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[3]);
    return std::strcmp(argv[1], "create") == 0 ? create(argv[2], folder) : extract(argv[2], folder);
}
