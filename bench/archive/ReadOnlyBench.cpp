// Times the extraction of the read-only formats against their peers
// (tools/archive-bench):
//   archive_bench run [--tar-mb N] [--arj-mb N] [--lzh-mb N] [--runs R] [--work DIR]
//                     [--baseline EARLIER-ARCHIVE-BENCH]
//       makes a tree of mixed files per format (and one a quarter its size),
//       packs it with GNU tar, arj -m1 and lha, then extracts each archive
//       with the engine and with tar / arj / lhasa, each in its own process,
//       and prints the best times, their ratios and the peak memory; with a
//       baseline, also that build's time, its ratio and ours against it
//   archive_bench extract <tar|arj|lzh> <archive> <folder>   every member into folder

#include "archive/engine/ALEntryList.h"
#include "archive/engine/arj/ALArjArchive.h"
#include "archive/engine/lzh/ALLzhArchive.h"
#include "archive/engine/tar/ALTarArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Serves as both driver and subject of the benchmark: the run mode builds and packs the trees,
// then starts this same executable again in extract mode, so that the engine is measured as a
// separate process just as its peers are. Each format passes through makeTree, packCommand, the
// timed extractions and sameTrees in that order, and every external step goes through runChild,
// which turns a process into a Step. The work folder is the shared state: the archive packed there
// is the input of all the extractors, and the output folders are emptied before each run. A failed
// pack ends the run at once, while a failed full-size extraction or a differing tree lets the
// table go on and shows in the exit code.
int extract(const std::string &format, const char *archivePath, const char *folder)
{
    std::unique_ptr<ALArchive> archive;
    // A name other than tar or arj ends up with the LZH reader, since main passes the argument on
    // unchecked.
    if (format == "tar")
        archive = std::make_unique<ALTarArchive>(archivePath);
    else if (format == "arj")
        archive = std::make_unique<ALArjArchive>(archivePath);
    else
        archive = std::make_unique<ALLzhArchive>(archivePath);
    ALEntryList list;
    // Extract works from the entries that this call puts in the list, so it has to come first. A
    // negative result means failure; zero still goes on to the extraction.
    const int n = archive->ReadDirectory(list);
    if (n < 0) {
        std::fprintf(stderr, "listing: %d\n", n);
        return 1;
    }
    fs::create_directories(folder);
    // Has to be set before Extract, so that members land below folder. The absolute form keeps the
    // target independent of the current directory.
    list.SetPathAddOffset(fs::absolute(folder).c_str());
    const int rc = archive->Extract(list);
    if (rc < 0) {
        std::fprintf(stderr, "extract: %d\n", rc);
        return 1;
    }
    return 0;
}

// Files of 64 KB to 2 MB: words in a shifting order (they pack about 3:1)
// with one file in five random bytes.
void makeTree(const fs::path &root, std::uintmax_t bytes)
{
    // Files left from an earlier run would be packed too and change the size being timed.
    fs::remove_all(root);
    fs::create_directories(root);
    static const char *words[] = { "archive ", "member ", "header ", "folder ", "desktop ", "velunor ",
        "extract ", "\n", "list ", "table ", "code ", "bits ", "window ", "match " };
    // A fixed seed makes a tree of a given size identical in each run, so times can be compared.
    std::uint32_t seed = 12345;
    std::uintmax_t made = 0;
    for (int i = 0; made < bytes; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Between 65536 and 2162687 bytes, with the last file cut to what is left, so the tree
        // totals exactly the bytes asked for.
        const std::uintmax_t size = std::min<std::uintmax_t>(65536 + seed % (2u << 20), bytes - made);
        char folder[16], file[32];
        std::snprintf(folder, sizeof folder, "d%d", i % 7);
        std::snprintf(file, sizeof file, "f%d.dat", i);
        const fs::path dir = root / folder;
        fs::create_directories(dir);
        std::string data;
        data.reserve(size);
        // Files 4, 9, 14 and so on. The content is taken from the top byte of seed, because the
        // low bits of such a generator repeat after short periods.
        const bool random = i % 5 == 4;
        while (data.size() < size) {
            seed = seed * 1664525u + 1013904223u;
            if (random)
                data.push_back(static_cast<char>(seed >> 24));
            else
                data += words[(seed >> 24) % 14];
        }
        // Cuts off the part of the last word that ran past size.
        data.resize(size);
        std::ofstream(dir / file, std::ios::binary) << data;
        made += size;
    }
}

double now()
{
    // The monotonic clock does not jump when the system time is set, so differences between two
    // readings hold.
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Step
{
    double seconds = 0;
    double peakMb = 0;
    bool ok = true;
};

Step runChild(const std::vector<std::string> &argv, const fs::path &cwd = {})
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // Writes out pending output before the fork, so the child holds no copy of it and table lines
    // stay ahead of the child's messages.
    std::fflush(nullptr);
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        // Drops the child's standard output to keep the table readable; its error output still
        // reaches the terminal.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, 1);
        execvp(args[0], args.data());
        _exit(127);
    }
    Step step;
    int status = 0;
    rusage usage {};
    // A failed fork has to be caught before wait4, where a pid of -1 would mean any child. The
    // usage returned belongs to this child and the descendants it waited for.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        step.ok = false;
        return step;
    }
    step.seconds = now() - start;
    // Linux reports ru_maxrss in kilobytes, so 51200 becomes 50 MB.
    step.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // Death by a signal counts as failure, as do the codes 126 (no working folder) and 127
    // (program not started) from above.
    step.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!step.ok)
        std::fprintf(stderr, "failed: %s\n", argv[0].c_str());
    return step;
}

struct Format
{
    std::string name; // tar, arj, lzh
    std::uintmax_t megabytes;
};

std::vector<std::string> packCommand(const std::string &format, const fs::path &archive)
{
    if (format == "tar")
        return { "tar", "-cf", archive.string(), "." };
    // The inner quotes keep the shell from expanding the star, leaving the matching to arj itself.
    if (format == "arj")
        return { "/bin/sh", "-c", "arj a -m1 -r -y '" + archive.string() + "' '*' >/dev/null" };
    // Here the shell does expand d*, which matches the folders d0 to d6 of makeTree, so the
    // command must run inside the tree.
    return { "/bin/sh", "-c", "jlha aq1 '" + archive.string() + "' d* >/dev/null" };
}

std::vector<std::string> peerExtract(const std::string &format, const fs::path &archive, const fs::path &out)
{
    if (format == "tar")
        return { "tar", "-xf", archive.string(), "-C", out.string() };
    if (format == "arj")
        return { "arj", "x", "-y", archive.string(), out.string() + "/" };
    return { "lhasa", "xfqw=" + out.string(), archive.string() };
}

bool sameTrees(const fs::path &a, const fs::path &b)
{
    // diff exits with 0 only when both trees hold the same files with the same contents; a file
    // missing on one side fails too.
    return runChild({ "diff", "-r", "-q", a.string(), b.string() }).ok;
}

// With a baseline (an earlier build of this program), its extraction runs
// in the same loop, so the two engines meet the same machine load.
int runAll(const std::string &self, const std::string &baseline, const std::vector<Format> &formats, int runs,
    const fs::path &work)
{
    std::printf("%-4s %8s %10s %10s %7s %12s %12s %10s", "fmt", "MB", "engine s", "peer s", "ratio",
        "engine MB", "quarter MB", "peer MB");
    if (!baseline.empty())
        std::printf(" %10s %7s %7s", "base s", "b ratio", "vs base");
    std::printf("\n");
    bool allOk = true;
    for (const Format &f : formats) {
        const fs::path base = work / f.name;
        // Slots are engine, peer and baseline. The large start value lets the first run replace
        // it.
        double best[3] = { 1e9, 1e9, 1e9 }, peak[2] = { 0, 0 }, quarterPeak = 0;
        for (const bool quarter : { false, true }) {
            const fs::path tree = base / (quarter ? "tree-quarter" : "tree");
            // The += joins without a separator, giving full.tar rather than full./tar.
            const fs::path archive = base / (quarter ? "quarter." : "full.") += f.name;
            // The division is whole: 50 MB gives a quarter of 12 MB. The shift turns megabytes
            // into bytes.
            makeTree(tree, (quarter ? f.megabytes / 4 : f.megabytes) << 20);
            // arj and lha add to an archive that already exists, so an old one must go first.
            fs::remove(archive);
            if (!runChild(packCommand(f.name, archive), tree).ok)
                return 1;
            for (int r = 0; r < (quarter ? 1 : runs); ++r) {
                const fs::path ours = base / "engine-out", theirs = base / "peer-out";
                fs::remove_all(ours);
                fs::remove_all(theirs);
                // tar -C needs an existing folder; the engine's extract mode creates its own.
                fs::create_directories(theirs);
                const Step a = runChild({ self, "extract", f.name, archive.string(), ours.string() });
                // The quarter tree is extracted once and for its peak memory alone, which beside
                // the full peak shows whether memory grows with the archive.
                if (quarter) {
                    quarterPeak = a.peakMb;
                    continue;
                }
                const Step b = runChild(peerExtract(f.name, archive, theirs));
                allOk &= a.ok && b.ok;
                best[0] = std::min(best[0], a.seconds);
                best[1] = std::min(best[1], b.seconds);
                if (!baseline.empty()) {
                    const fs::path earlier = base / "baseline-out";
                    fs::remove_all(earlier);
                    const Step c
                        = runChild({ baseline, "extract", f.name, archive.string(), earlier.string() });
                    allOk &= c.ok;
                    best[2] = std::min(best[2], c.seconds);
                    fs::remove_all(earlier);
                }
                peak[0] = std::max(peak[0], a.peakMb);
                peak[1] = std::max(peak[1], b.peakMb);
                // Compared after the first run only, outside the timed steps.
                if (r == 0 && !sameTrees(ours, theirs)) {
                    std::fprintf(stderr, "%s: the engine's files differ from the peer's\n", f.name.c_str());
                    allOk = false;
                }
            }
            fs::remove_all(tree);
        }
        // A ratio below 1 means the engine was faster: 0.5 s against 0.25 s prints 2.00.
        std::printf("%-4s %8ju %10.3f %10.3f %7.2f %12.1f %12.1f %10.1f", f.name.c_str(), f.megabytes,
            best[0], best[1], best[0] / best[1], peak[0], quarterPeak, peak[1]);
        if (!baseline.empty())
            std::printf(" %10.3f %7.2f %7.2f", best[2], best[2] / best[1], best[0] / best[2]);
        std::printf("\n");
        std::fflush(stdout);
        fs::remove_all(base);
    }
    return allOk ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "extract") == 0)
        return extract(argv[2], argv[3], argv[4]);
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) {
        // The options below address these entries by position, so their order must stay.
        std::vector<Format> formats { { "tar", 100 }, { "arj", 50 }, { "lzh", 50 } };
        int runs = 3;
        fs::path work = fs::temp_directory_path() / "vr-archive-bench";
        std::string baseline;
        // Options come in pairs: an unknown key is skipped with its value, and a last key without
        // a value is ignored. A run count below 1 becomes 1, so the best times get at least one
        // measurement.
        for (int i = 2; i + 1 < argc; i += 2) {
            const std::string key = argv[i];
            if (key == "--tar-mb")
                formats[0].megabytes = std::strtoull(argv[i + 1], nullptr, 10);
            else if (key == "--arj-mb")
                formats[1].megabytes = std::strtoull(argv[i + 1], nullptr, 10);
            else if (key == "--lzh-mb")
                formats[2].megabytes = std::strtoull(argv[i + 1], nullptr, 10);
            else if (key == "--runs")
                runs = std::max(1, std::atoi(argv[i + 1]));
            else if (key == "--work")
                work = argv[i + 1];
            else if (key == "--baseline")
                baseline = argv[i + 1];
        }
        fs::create_directories(work);
        // The resolved path starts this same binary even when it was called by a relative name or
        // found through PATH.
        return runAll(fs::canonical("/proc/self/exe").string(), baseline, formats, runs, work);
    }
    std::fprintf(stderr,
        "usage: archive_bench run [--tar-mb N] [--arj-mb N] [--lzh-mb N] [--runs R] [--work DIR]\n"
        "                         [--baseline EARLIER-ARCHIVE-BENCH]\n"
        "       archive_bench extract <tar|arj|lzh> <archive> <folder>\n");
    return 2;
}
