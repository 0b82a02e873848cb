// Fuzz target for the splitter's layout record. The first byte picks the
// panes the splitter already has and its size, the rest is the record:
//   - a record that throws must leave the state exactly as it was;
//   - a record that reads, once its layout has settled, writes a record
//     that reads back to the same bytes;
//   - the layout arithmetic over what was read (fitting, hit tests, pane
//     rectangles, bar moves) must not overflow or crash.
// Built with clang's -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "desktop/controls/splitter/SplitterState.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

#define check(ok) checkAt(ok, #ok, __LINE__)
void checkAt(bool ok, const char *what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
        std::abort();
    }
}

class Host : public SplitterHost
{
public:
    explicit Host(SplitterState &s)
        : m_s(s)
    {
    }
    bool floatPane(int cell) override
    {
        // A pane made from the record has no window to float.
        if (!m_windows[cell])
            return false;
        m_s.panes[cell]->floating = true;
        return true;
    }
    void removePane(int cell) override
    {
        m_windows[cell] = false;
        m_s.panes[cell].reset();
    }
    bool m_windows[4] = { false, false, false, false };

private:
    SplitterState &m_s;
};

QByteArray write(SplitterState &s)
{
    pf::MemFile f;
    pf::Archive ar(&f, pf::Archive::store);
    s.Serialize(ar, nullptr);
    ar.Close();
    return f.Detach();
}

bool read(SplitterState &s, const QByteArray &bytes, SplitterHost *host)
{
    pf::MemFile f;
    f.Attach(bytes);
    pf::Archive ar(&f, pf::Archive::load);
    try {
        s.Serialize(ar, host);
    } catch (const pf::ArchiveException &) {
        return false;
    }
    return true;
}

void exercise(SplitterState &s)
{
    s.RecalcLayout();
    for (int y = -3; y < s.clientHeight() + 3; y += 7) {
        for (int x = -3; x < s.clientWidth() + 3; x += 7)
            s.HitTest(x, y);
    }
    for (int c = 0; c < 4; ++c) {
        s.GetPaneContentRect(c);
        s.captionButtons(s.GetCaptionRect(c));
    }
    for (int code = 5; code <= 11; ++code) {
        s.GetBarRect(code);
        s.MoveBar(code, s.clientWidth() / 3, s.clientHeight() / 3);
    }
    s.MinimizePane(s.FirstPaneIndex());
    s.InitBarPositions();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > 1 << 12)
        return 0;
    const int mask = data[0] & 0x0F;
    const int width = 40 + (data[0] >> 4) * 97;
    SplitterState s;
    s.setClientSize(width, width * 3 / 4);
    Host host(s);
    for (int c = 0; c < 4; ++c) {
        if (mask & (1 << c)) {
            s.panes[c] = SplitterPane {};
            s.panes[c]->cell = c;
            host.m_windows[c] = true;
        }
    }
    s.UpdateCaptionHeight();
    s.InitBarPositions();
    const QByteArray before = write(s);
    const QByteArray record(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (!read(s, record, &host)) {
        check(write(s) == before);
        return 0;
    }
    // Once the layout has settled (defaulting one position can change the
    // division the next layout picks), the state round-trips exactly.
    for (int i = 0; i < 4; ++i) {
        const auto x = s.X;
        const auto y = s.Y;
        s.UpdateLayout();
        if (s.X == x && s.Y == y)
            break;
    }
    const QByteArray once = write(s);
    SplitterState second;
    second.setClientSize(s.clientWidth(), s.clientHeight());
    second.panes = s.panes;
    check(read(second, once, nullptr));
    check(write(second) == once);
    exercise(s);
    return 0;
}
