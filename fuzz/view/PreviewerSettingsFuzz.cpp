// Fuzz target for the previewer's settings stream: any bytes read or fail;
// what reads writes again and reads back the same.
#include "view/previewer/PreviewerSettings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PreviewerSettings settings;
    qsizetype used = 0;
    if (pf::succeeded(previewer_settings::decode(
            QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), &settings, &used))) {
        if (used > qsizetype(size))
            std::abort();
        PreviewerSettings again;
        if (!settings.oldForm
            && (pf::failed(previewer_settings::decode(previewer_settings::encode(settings), &again))
                || !(again == settings)))
            std::abort();
    }
    return 0;
}
