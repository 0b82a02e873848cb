// Fuzz target for the Glenvar decoder: the first byte picks the level (0 to
// 4, or stored), the rest is the coded stream. The output goes to a memory
// storage that refuses to grow past 1 MB, so a stream that claims huge
// output ends at a short write.
//
// With VR_FUZZ_MAKE_SEEDS=<folder> in the environment the target writes
// streams of the compressor there (every level, a few kinds of data) and
// exits: tools/fuzz seeds the corpus with them. Built by tools/fuzz.

#include "archive/engine/ALGlCompressor.h"
#include "archive/engine/ALGlDecompressor.h"
#include "archive/engine/ALMemory.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Memory that fails a write beyond its limit.
class CappedMemory : public ALMemory
{
public:
    CappedMemory()
        : ALMemory("out")
    {
    }
    int FlushBuffer() override
    {
        if (m_bufferPosition + m_writeIndex > (1l << 20)) {
            m_writeIndex = 0;
            return m_status.SetError(-1992, "output limit");
        }
        return ALMemory::FlushBuffer();
    }
};

void makeSeeds(const std::string &folder)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "line " + std::to_string(i % 37) + " of the seed text, again and again\n";
    std::string noise;
    unsigned v = 12345;
    for (int i = 0; i < 3000; ++i) {
        v = v * 1103515245u + 12345u;
        noise += static_cast<char>(v >> 24);
    }
    const std::string samples[] = { "", "abc", std::string(1000, 'z'), text, noise + text };
    int n = 0;
    for (const std::string &sample : samples) {
        for (short level = 0; level <= 4; ++level) {
            std::string data = sample;
            ALMemory in("in", data.data(), static_cast<unsigned>(data.size()));
            ALMemory out("out");
            ALGlCompressor coder(level, 0);
            coder.Compress(in, out);
            out.Close();
            const std::string name = folder + "/seed" + std::to_string(n++);
            if (std::FILE *f = std::fopen(name.c_str(), "wb")) {
                std::fputc(level, f);
                if (out.GetSize() > 0)
                    std::fwrite(out.GetBlock(), 1, static_cast<std::size_t>(out.GetSize()), f);
                std::fclose(f);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vr.archive*=false"));
    if (const char *seeds = std::getenv("VR_FUZZ_MAKE_SEEDS")) {
        makeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const short level = data[0] % 6 == 5 ? short(-1) : static_cast<short>(data[0] % 6);
    ALMemory in("in", reinterpret_cast<char *>(const_cast<std::uint8_t *>(data + 1)),
        static_cast<unsigned>(size - 1));
    CappedMemory out;
    ALGlDecompressor decoder(level);
    decoder.Decompress(in, out, static_cast<long>(size - 1));
    return 0;
}
