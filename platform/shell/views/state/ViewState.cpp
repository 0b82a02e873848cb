#include "platform/shell/views/state/ViewState.h"

namespace pf::shell {

namespace {
constexpr char Magic[4] = { 'F', 'V', 'S', '1' };
constexpr qsizetype HeaderSize = 8;
} // namespace

QByteArray ViewState::toBytes() const
{
    QByteArray b(Magic, 4);
    b.append(char(mode));
    b.append(char((autoArrange ? 1 : 0) | (descending ? 2 : 0)));
    b.append(char(sortColumn));
    const int n = int(std::min<qsizetype>(widths.size(), MaxColumns));
    b.append(char(n));
    for (int i = 0; i < n; ++i) {
        const int w = std::clamp(widths[i], 0, MaxWidth);
        b.append(char(w & 0xFF));
        b.append(char(w >> 8));
    }
    return b;
}

std::optional<ViewState> ViewState::fromBytes(QByteArrayView bytes)
{
    if (bytes.size() < HeaderSize || !bytes.startsWith(QByteArrayView(Magic, 4)))
        return std::nullopt;
    const auto *p = reinterpret_cast<const u8 *>(bytes.data());
    ViewState s;
    s.mode = p[4];
    if (s.mode < 1 || s.mode > 5 || (p[5] & ~3u) != 0)
        return std::nullopt;
    s.autoArrange = p[5] & 1;
    s.descending = p[5] & 2;
    s.sortColumn = p[6];
    const int n = p[7];
    if (s.sortColumn >= MaxColumns || n > MaxColumns || bytes.size() != HeaderSize + 2 * n)
        return std::nullopt;
    for (int i = 0; i < n; ++i) {
        const int w = p[HeaderSize + 2 * i] | (p[HeaderSize + 2 * i + 1] << 8);
        if (w > MaxWidth)
            return std::nullopt;
        s.widths.append(w);
    }
    return s;
}

} // namespace pf::shell
