// Throughput of the compressed stream coder beside zlib on the same bytes.
//
// A mixed corpus (text, binary records, already-compressed data; 16 MB by
// default) is made in the run; it is written through COXCompressedFile into
// memory and read back, and deflated at level 1 and inflated by zlib. Each
// step runs a few times, the two coders' rounds in turn, and the best time
// counts. Prints MB/s of data (the uncompressed bytes) and the ratios; the
// exit status is 1 when a round trip does not give the same bytes back.
// Times are the processor time of all the process's threads (a long stream's
// blocks are coded on several), so that other work on the machine (builds,
// tests) does not shift the comparison; the compress steps' elapsed times
// are printed too, and the wall time of the whole run at the end.
//   coder_bench [megabytes] [repeats]

#include "desktop/file/OXCompressedFile.h"
#include "platform/serial/MemFile.h"

#include <QByteArray>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Prose-like text from a vocabulary of desktop words, with markup and numbers.
std::string makeText(std::size_t size, std::mt19937 &rng)
{
    static const char *const words[]
        = { "the", "desktop", "drawer", "cabinet", "link", "section", "of", "and", "a", "to", "panel",
              "filter", "news", "feed", "archive", "folder", "note", "in", "is", "for", "with", "Velunor",
              "organiser", "window", "shortcut", "document", "report", "meeting", "project", "mail" };
    std::string out;
    out.reserve(size + 64);
    std::geometric_distribution<int> sentence(0.08);
    while (out.size() < size) {
        const int kind = int(rng() % 10);
        if (kind == 0) {
            out += "<item id=\"" + std::to_string(rng() % 100000) + "\" href=\"http://host/"
                + words[rng() % 30] + "/" + std::to_string(rng() % 1000) + ".html\"/>\r\n";
            continue;
        }
        const int n = 3 + sentence(rng);
        for (int i = 0; i < n; ++i) {
            if (i)
                out += ' ';
            out += words[std::min<unsigned>(rng() % 30, rng() % 30)];
        }
        out += kind < 8 ? ". " : ".\r\n";
    }
    out.resize(size);
    return out;
}

// Records as programs store them: small integers, flags, times, padding,
// and a stretch of machine-code-like bytes.
std::string makeBinary(std::size_t size, std::mt19937 &rng)
{
    std::string out;
    out.reserve(size + 64);
    std::uint32_t time = 0x5F000000;
    std::uint32_t id = 1000;
    while (out.size() < size) {
        if (rng() % 4 == 0) {
            for (int i = 0; i < 48; ++i) {
                static const unsigned char ops[]
                    = { 0x48, 0x89, 0x8B, 0xE8, 0x0F, 0x85, 0xC3, 0x55, 0x5D, 0x90 };
                out += char(rng() % 3 ? ops[rng() % sizeof ops] : rng());
            }
            continue;
        }
        struct
        {
            std::uint32_t id, time;
            std::uint16_t kind, flags;
            std::uint32_t size;
            std::uint8_t pad[8];
        } record {};
        record.id = id++;
        time += rng() % 600;
        record.time = time;
        record.kind = std::uint16_t(rng() % 12);
        record.flags = std::uint16_t(1u << (rng() % 5));
        record.size = rng() % 65536;
        out.append(reinterpret_cast<const char *>(&record), sizeof record);
    }
    out.resize(size);
    return out;
}

// Deflated text and photo-like noise: bytes that no longer compress.
std::string makeCompressed(std::size_t size, std::mt19937 &rng)
{
    std::string out;
    out.reserve(size + 65536);
    while (out.size() < size) {
        const std::string text = makeText(256 * 1024, rng);
        std::vector<Bytef> z(compressBound(uLong(text.size())));
        uLongf zlen = uLongf(z.size());
        compress2(z.data(), &zlen, reinterpret_cast<const Bytef *>(text.data()), uLong(text.size()), 9);
        out.append(reinterpret_cast<const char *>(z.data()), zlen);
        for (int i = 0; i < 64 * 1024; ++i)
            out += char(rng());
    }
    out.resize(size);
    return out;
}

// Each step's best time over its repeats. The coder's and zlib's rounds of a
// step take turns (coder, zlib, coder, zlib...), so that both meet the same
// load on the machine; run one after the other, a short step of one coder
// could fall in a quiet moment and the other's in a busy one.
struct Timed
{
    double seconds = 1e30;
    double elapsed = 1e30;
    void run(const std::function<void()> &step)
    {
        const double t0 = cpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        step();
        seconds = std::min(seconds, cpuSeconds() - t0);
        elapsed
            = std::min(elapsed, std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
    }
};

void alternate(int repeats, Timed &coder, const std::function<void()> &coderStep, Timed &zlib,
    const std::function<void()> &zlibStep)
{
    for (int i = 0; i < repeats; ++i) {
        coder.run(coderStep);
        zlib.run(zlibStep);
    }
}

struct Result
{
    double compressSeconds = 0, expandSeconds = 0;
    // The compress step's elapsed time (the stream codes on several threads).
    double compressElapsed = 0;
    std::size_t packed = 0;
    // CRC-32 of the coded stream: a change of the coder's search must leave
    // it as it was.
    unsigned long digest = 0;
    bool same = true;
};

// The coder through COXCompressedFile in memory, and zlib level 1, on the
// same bytes.
void runBoth(const std::string &data, int repeats, Result &coder, Result &zlib)
{
    QByteArray stream;
    const auto coderCompress = [&] {
        pf::MemFile target(4 << 20);
        COXCompressedFile file;
        file.Attach(&target, COXCompressedFile::modeWrite);
        // Pieces of the size a serialising archive hands down.
        for (std::size_t at = 0; at < data.size(); at += 4096)
            file.Write(data.data() + at, pf::u32(std::min<std::size_t>(4096, data.size() - at)));
        file.Close();
        stream = target.Detach();
    };
    std::vector<Bytef> z(compressBound(uLong(data.size())));
    uLongf zlen = 0;
    const auto zlibCompress = [&] {
        zlen = uLongf(z.size());
        compress2(z.data(), &zlen, reinterpret_cast<const Bytef *>(data.data()), uLong(data.size()), 1);
    };
    Timed coderPack, zlibPack;
    alternate(repeats, coderPack, coderCompress, zlibPack, zlibCompress);
    coder.compressSeconds = coderPack.seconds;
    zlib.compressSeconds = zlibPack.seconds;
    coder.compressElapsed = coderPack.elapsed;
    zlib.compressElapsed = zlibPack.elapsed;
    coder.packed = std::size_t(stream.size());
    coder.digest = crc32(0, reinterpret_cast<const Bytef *>(stream.constData()), uInt(stream.size()));
    zlib.packed = zlen;

    std::string coderBack(data.size(), '\0');
    const auto coderExpand = [&] {
        pf::MemFile source;
        source.Attach(stream);
        COXCompressedFile file;
        file.Attach(&source, COXCompressedFile::modeRead);
        std::size_t at = 0;
        for (;;) {
            const pf::u32 got = file.Read(
                coderBack.data() + at, pf::u32(std::min<std::size_t>(4096, coderBack.size() - at)));
            at += got;
            if (got == 0 || at == coderBack.size())
                break;
        }
        file.Close();
        coderBack.resize(at);
    };
    std::string zlibBack(data.size(), '\0');
    const auto zlibExpand = [&] {
        uLongf outLen = uLongf(zlibBack.size());
        uncompress(reinterpret_cast<Bytef *>(zlibBack.data()), &outLen, z.data(), zlen);
        zlibBack.resize(outLen);
    };
    Timed coderUnpack, zlibUnpack;
    alternate(repeats, coderUnpack, coderExpand, zlibUnpack, zlibExpand);
    coder.expandSeconds = coderUnpack.seconds;
    zlib.expandSeconds = zlibUnpack.seconds;
    coder.same = coderBack == data;
    zlib.same = zlibBack == data;
}

void print(const char *name, const char *coder, std::size_t size, const Result &r)
{
    const double mb = double(size) / (1024.0 * 1024.0);
    std::printf("%-10s %-12s compress %8.1f MB/s  expand %8.1f MB/s  size %5.1f%%", name, coder,
        mb / r.compressSeconds, mb / r.expandSeconds, 100.0 * double(r.packed) / double(size));
    if (r.digest)
        std::printf("  crc %08lx", r.digest);
    std::printf("%s\n", r.same ? "" : "  ROUND TRIP FAILED");
}

} // namespace

int main(int argc, char **argv)
{
    const auto started = std::chrono::steady_clock::now();
    const std::size_t megabytes = argc > 1 ? std::size_t(std::max(1, std::atoi(argv[1]))) : 16;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::size_t size = megabytes << 20;

    std::mt19937 rng(2026);
    // In runs of 64 KB, in turn, as a desktop file's streams mix them.
    const std::string text = makeText(size * 5 / 10, rng);
    const std::string binary = makeBinary(size * 3 / 10, rng);
    const std::string packed = makeCompressed(size - text.size() - binary.size(), rng);
    std::string mixed;
    mixed.reserve(size);
    const std::string *parts[] = { &text, &binary, &packed };
    std::size_t at[3] = { 0, 0, 0 };
    for (int turn = 0; mixed.size() < size; turn = (turn + 1) % 3) {
        const std::size_t take = std::min<std::size_t>(65536, parts[turn]->size() - at[turn]);
        mixed.append(*parts[turn], at[turn], take);
        at[turn] += take;
    }

    std::printf(
        "corpus: %zu MB mixed (50%% text, 30%% binary, 20%% compressed), best of %d\n", megabytes, repeats);
    bool ok = true;
    struct Named
    {
        const char *name;
        const std::string *data;
    } sets[] = { { "text", &text }, { "binary", &binary }, { "compressed", &packed }, { "mixed", &mixed } };
    Result coderText, zlibText, coderMixed, zlibMixed;
    for (const Named &set : sets) {
        Result coder, zlib;
        runBoth(*set.data, repeats, coder, zlib);
        print(set.name, "coder", set.data->size(), coder);
        print(set.name, "zlib -1", set.data->size(), zlib);
        ok = ok && coder.same && zlib.same;
        if (set.data == &text) {
            coderText = coder;
            zlibText = zlib;
        }
        coderMixed = coder;
        zlibMixed = zlib;
    }
    const double compressRatio = zlibMixed.compressSeconds / coderMixed.compressSeconds;
    const double expandRatio = zlibMixed.expandSeconds / coderMixed.expandSeconds;
    std::printf(
        "mixed: coder compress at %.2fx zlib -1 deflate (target >= 0.75), expand at %.2fx zlib inflate "
        "(target >= 2.00)\n",
        compressRatio, expandRatio);
    std::printf("text: coder compress at %.2fx zlib -1 deflate (target >= 0.50)\n",
        zlibText.compressSeconds / coderText.compressSeconds);
    std::printf("elapsed: coder compress at %.2fx zlib -1 deflate (text), %.2fx (mixed)\n",
        zlibText.compressElapsed / coderText.compressElapsed,
        zlibMixed.compressElapsed / coderMixed.compressElapsed);
    std::printf("wall time %.1f s\n",
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return ok ? 0 : 1;
}
