// Times the engine's ZIP jobs against Info-ZIP zip and unzip (tools/zip-bench):
//   zip_bench run [--mb N] [--runs R] [--work DIR]
//       makes a tree of N MB of mixed files (and one of N/4 MB), then creates
//       and extracts it with the engine and with `zip -6 -r` / `unzip`, each in
//       its own process, and prints the median times, their ratios and the
//       peak memory of every step
//   zip_bench create <archive.zip> <folder>   every file and folder below folder, deflate level 6
//   zip_bench extract <archive.zip> <folder>  every member into folder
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
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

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

TreeStats makeTree(const fs::path &root, std::uint64_t totalBytes)
{
    Random rnd { 0x9E3779B97F4A7C15ull ^ totalBytes };
    std::vector<std::string> words;
    for (int i = 0; i < 600; ++i) {
        std::string w;
        const unsigned len = 2 + rnd.below(9);
        for (unsigned c = 0; c < len; ++c)
            w += static_cast<char>('a' + rnd.below(26));
        words.push_back(w);
    }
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

struct Measured
{
    double create[2]; // engine, Info-ZIP
    double extract[2]; // engine, Info-ZIP
    double createCpu; // engine CPU time / Info-ZIP's
    double extractCpu;
    double createMb[2];
    double extractMb[2];
    std::uintmax_t zipBytes[2];
    bool ok = true;
};

Measured measure(const std::string &self, const fs::path &work, const fs::path &tree, int runs)
{
    const fs::path ours = work / "engine.zip", theirs = work / "infozip.zip";
    const fs::path oursOut = work / "engine-out", theirsOut = work / "infozip-out";
    std::vector<double> times[4], cpu[4], mem[4];
    Measured m {};
    for (int r = 0; r < runs; ++r) {
        for (const fs::path &p : { ours, theirs, oursOut, theirsOut })
            fs::remove_all(p);
        // Alternate who goes first so neither always meets a colder cache.
        const bool engineFirst = r % 2 == 0;
        const Step s[4] = {
            engineFirst ? runChild({ self, "create", ours.string(), tree.string() }, {})
                        : runChild({ "zip", "-q", "-6", "-r", theirs.string(), "." }, tree),
            engineFirst ? runChild({ "zip", "-q", "-6", "-r", theirs.string(), "." }, tree)
                        : runChild({ self, "create", ours.string(), tree.string() }, {}),
            engineFirst ? runChild({ self, "extract", ours.string(), oursOut.string() }, {})
                        : runChild({ "unzip", "-q", theirs.string(), "-d", theirsOut.string() }, {}),
            engineFirst ? runChild({ "unzip", "-q", theirs.string(), "-d", theirsOut.string() }, {})
                        : runChild({ self, "extract", ours.string(), oursOut.string() }, {}),
        };
        const int order[4]
            = { engineFirst ? 0 : 1, engineFirst ? 1 : 0, engineFirst ? 2 : 3, engineFirst ? 3 : 2 };
        for (int i = 0; i < 4; ++i) {
            m.ok = m.ok && s[i].ok;
            times[order[i]].push_back(s[i].seconds);
            cpu[order[i]].push_back(s[i].cpu);
            mem[order[i]].push_back(s[i].peakMb);
        }
    }
    // 0 engine create, 1 zip, 2 engine extract, 3 unzip
    m.create[0] = median(times[0]), m.create[1] = median(times[1]);
    m.extract[0] = median(times[2]), m.extract[1] = median(times[3]);
    m.createCpu = median(cpu[0]) / median(cpu[1]);
    m.extractCpu = median(cpu[2]) / median(cpu[3]);
    m.createMb[0] = *std::max_element(mem[0].begin(), mem[0].end());
    m.createMb[1] = *std::max_element(mem[1].begin(), mem[1].end());
    m.extractMb[0] = *std::max_element(mem[2].begin(), mem[2].end());
    m.extractMb[1] = *std::max_element(mem[3].begin(), mem[3].end());
    std::error_code ec;
    m.zipBytes[0] = fs::file_size(ours, ec);
    m.zipBytes[1] = fs::file_size(theirs, ec);
    // The engine's archive must be one unzip accepts, its extraction the tree itself.
    if (runChild({ "unzip", "-tqq", ours.string() }, {}).ok == false
        || runChild({ "diff", "-rq", tree.string(), oursOut.string() }, {}).ok == false) {
        std::fprintf(stderr, "the engine's archive or extraction differs from the tree\n");
        m.ok = false;
    }
    for (const fs::path &p : { oursOut, theirsOut })
        fs::remove_all(p);
    return m;
}

// Many small members: the cost of each member beside its bytes.
bool small(const std::string &self, const fs::path &work, unsigned files, int runs)
{
    const fs::path tree = work / "small-tree";
    const fs::path zip = work / "small.zip";
    fs::remove_all(work / "small-tree");
    fs::create_directories(tree);
    Random rnd { 0x51A11ull };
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
    fs::remove(zip);
    if (!runChild({ "zip", "-q", "-6", "-r", zip.string(), "." }, tree).ok)
        return false;
    // The engine's memory at start: the peak of extracting one member.
    const fs::path one = work / "one-member.zip";
    fs::remove(one);
    bool ok = runChild({ "zip", "-q", one.string(), "member0.txt" }, tree / "folder0").ok;
    const Step start = runChild({ self, "extract", one.string(), (work / "one-member").string() }, {});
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
            const Step s = i == 0 ? runChild({ self, "extract", zip.string(), out.string() }, {})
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
    }
    fs::create_directories(work);
    return small(self, work, files, runs) ? 0 : 1;
}

int run(const std::string &self, int argc, char **argv)
{
    std::uint64_t mb = 200;
    int runs = 3;
    fs::path work = fs::temp_directory_path() / "zip-bench";
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mb") == 0)
            mb = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--work") == 0)
            work = argv[i + 1];
    }
    bool ok = true;
    std::printf("%-10s %7s %6s %7s | %8s %8s %6s %6s | %8s %8s %6s %6s | %7s %7s %7s %7s\n", "tree", "files",
        "ratio", "zip MB", "create", "zip -6", "x", "cpu x", "extract", "unzip", "x", "cpu x", "MB cre",
        "MB zip", "MB ext", "MB unz");
    for (const std::uint64_t size : { std::max<std::uint64_t>(1, mb / 4), std::max<std::uint64_t>(1, mb) }) {
        const fs::path dir = work / ("size-" + std::to_string(size));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const TreeStats tree = makeTree(dir / "tree", size << 20);
        const Measured m = measure(self, dir, dir / "tree", runs);
        ok = ok && m.ok;
        std::printf(
            "%7.1f MB %7u %6.3f %7.1f | %7.2fs %7.2fs %6.3f %6.3f | %7.2fs %7.2fs %6.3f %6.3f | %7.1f %7.1f "
            "%7.1f %7.1f\n",
            static_cast<double>(tree.bytes) / (1 << 20), tree.files,
            static_cast<double>(m.zipBytes[0]) / static_cast<double>(m.zipBytes[1]),
            static_cast<double>(m.zipBytes[0]) / (1 << 20), m.create[0], m.create[1],
            m.create[0] / m.create[1], m.createCpu, m.extract[0], m.extract[1], m.extract[0] / m.extract[1],
            m.extractCpu, m.createMb[0], m.createMb[1], m.extractMb[0], m.extractMb[1]);
        fs::remove_all(dir);
    }
    fs::create_directories(work);
    ok = small(self, work, 10000, std::max(3, runs)) && ok;
    std::printf(
        "x: engine wall time / Info-ZIP's, cpu x: the same for user + system time (medians of %d runs); "
        "ratio: engine archive size / Info-ZIP's; MB: peak resident memory of each process\n",
        runs);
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
    if (argc != 4 || (std::strcmp(argv[1], "create") != 0 && std::strcmp(argv[1], "extract") != 0)) {
        std::fprintf(stderr,
            "usage: zip_bench run [--mb N] [--runs R] [--work DIR]\n"
            "       zip_bench create|extract <archive.zip> <folder>\n"
            "       zip_bench tree <folder> <MB>\n"
            "       zip_bench small [--files N] [--runs R] [--work DIR]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[3]);
    return std::strcmp(argv[1], "create") == 0 ? create(argv[2], folder) : extract(argv[2], folder);
}
