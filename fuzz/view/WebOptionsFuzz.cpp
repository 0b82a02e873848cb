// Fuzz target for the web viewer's saved state: any bytes read as the
// 4-byte value and the options block or fail; a block that reads applies
// over the defaults, and what it leaves writes and reads back the same.
#include "view/previewer/ContentViewer.h"
#include "view/previewer/WebViewerRules.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CStateArchive ar(reinterpret_cast<const char *>(data), qsizetype(size));
    pf::u32 reserved = 0;
    ar >> reserved;
    QByteArray bytes(web_options::kBlockSize, '\0');
    std::array<pf::u32, 12> block {};
    if (!ar.Read(bytes.data(), bytes.size()) || !web_options::decode(bytes, &block))
        return 0;
    if (ar.position() > qsizetype(size))
        std::abort();
    web_options::WebOptions options;
    web_options::apply(&options, block);
    std::array<pf::u32, 12> out {};
    out[0] = web_options::kWholeBlock;
    web_options::copyOut(options, &out);
    std::array<pf::u32, 12> again {};
    if (!web_options::decode(web_options::encode(out), &again) || again != out)
        std::abort();
    // Applying the same values again changes nothing.
    if (web_options::apply(&options, out))
        std::abort();
    return 0;
}
