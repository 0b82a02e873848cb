// Fuzz target for the folder view's state record read from a view-state
// stream: any input is refused or accepted without a fault, and an accepted
// record written back reads as the same state and the same bytes. Built with
// -fsanitize=fuzzer,address,undefined.

#include "platform/shell/views/state/ViewState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto state = pf::shell::ViewState::fromBytes(bytes);
    if (!state)
        return 0;
    if (state->mode < 1 || state->mode > 5 || state->widths.size() > pf::shell::ViewState::MaxColumns)
        std::abort();
    const QByteArray back = state->toBytes();
    const auto again = pf::shell::ViewState::fromBytes(back);
    if (!again || !(*again == *state) || back != bytes)
        std::abort();
    return 0;
}
