#include "tests/support/GTestQt.h"

#include "desktop/controls/splitter/SplitterState.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <cstring>
#include <set>

namespace {

// Little-endian bytes, field by field, as the layout record lists them.
struct Bytes
{
    QByteArray b;
    Bytes &l(qint32 v)
    {
        for (int i = 0; i < 4; ++i)
            b.append(char(quint32(v) >> (8 * i)));
        return *this;
    }
    Bytes &w(quint16 v)
    {
        b.append(char(v & 0xFF)).append(char(v >> 8));
        return *this;
    }
    Bytes &c(quint8 v)
    {
        b.append(char(v));
        return *this;
    }
    Bytes &d(double v)
    {
        quint64 u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            b.append(char(u >> (8 * i)));
        return *this;
    }
    Bytes &s(const char *text)
    {
        b.append(char(std::strlen(text))).append(text);
        return *this;
    }
};

// Fields 7 to 27 of the two golden records.
void middle(Bytes &r)
{
    r.l(7).l(7).l(2).l(2).l(2).l(2).l(17); // bars, borders, margins, fixed caption
    r.l(1).l(1).l(0).l(17); // captions, from font, icons, status band
    r.w(50).w(50); // percentages
    r.l(2).l(11).l(12).l(1).l(0).l(0); // frame, create values, proportions kept, rows, not initial
    r.w(100).w(120).w(80).w(90); // X0 X1 Y0 Y1
    r.w(100).w(100).w(0xFFFF).w(0); // effective: top-left and bottom-right in columns
    r.w(100).w(120).w(80).w(90); // last user positions
    r.d(0.25).d(0.3).d(0.5).d(0.3);
    r.l(1).l(1).l(0).l(0); // close, maximize, help, minimize
    r.l(-1).l(0); // no maximized pane, nested flag
}

QByteArray goldenPlain()
{
    Bytes r;
    r.c(2).l(7).l(0);
    middle(r);
    r.l(1).l(0).l(0).l(0).l(0).l(0).l(0).l(0).l(1).l(17); // cell 0
    r.l(0).l(0); // cells 1 and 2 absent
    r.l(1).l(0).l(0).l(0).l(0).l(0).l(0).l(3).l(0).l(22); // cell 3, own caption height
    r.l(1); // pane dragging allowed
    return r.b;
}

QByteArray goldenWithFontAndFloat()
{
    Bytes r;
    r.c(2).l(7).l(1);
    r.l(-13).l(0).l(0).l(0).l(700).c(1).c(0).c(0).c(0).c(3).c(2).c(1).c(34).s("Sans");
    middle(r);
    r.l(1).l(0).l(0).l(0).l(0).l(0).l(0).l(0).l(1).l(17);
    // cell 1 floats: left, right, top, bottom
    r.l(1).l(1).l(10).l(310).l(20).l(220).l(0).l(1).l(1).l(17);
    r.l(0);
    r.l(1).l(0).l(0).l(0).l(0).l(0).l(0).l(3).l(0).l(22);
    r.l(1);
    return r.b;
}

SplitterState sample(bool withFont)
{
    SplitterState s;
    s.setClientSize(407, 324);
    s.SplitterId = 7;
    s.CreateValue1 = 11;
    s.CreateValue2 = 12;
    s.BarsAtInitial = 0;
    for (int c : { 0, 3 }) {
        s.panes[c] = SplitterPane {};
        s.panes[c]->cell = c;
    }
    s.panes[3]->followsCommonHeight = false;
    s.panes[3]->ownCaptionHeight = 22;
    if (withFont) {
        pf::ui::LogFont f;
        f.height = -13;
        f.weight = 700;
        f.italic = 1;
        f.outPrecision = 3;
        f.clipPrecision = 2;
        f.quality = 1;
        f.pitchAndFamily = 34;
        f.setFace(QStringLiteral("Sans"));
        s.CaptionFont = f;
        s.panes[1] = SplitterPane {};
        s.panes[1]->cell = 1;
        s.panes[1]->floating = true;
        s.panes[1]->floatRect = { 10, 20, 310, 220 };
    }
    s.X = { 100, 120 };
    s.Y = { 80, 90 };
    s.PX = { 0.25, 0.3 };
    s.PY = { 0.5, 0.3 };
    s.UpdateCaptionHeight();
    s.UpdateLayout();
    return s;
}

QByteArray write(SplitterState &s)
{
    pf::MemFile f;
    {
        pf::Archive ar(&f, pf::Archive::store);
        s.Serialize(ar, nullptr);
        ar.Close();
    }
    return f.Detach();
}

// Floats and removes in the record's name, as the splitter window would.
class FakeHost : public SplitterHost
{
public:
    explicit FakeHost(SplitterState &s)
        : m_state(s)
    {
    }
    bool floatPane(int cell) override
    {
        floated.insert(cell);
        m_state.panes[cell]->floating = true;
        return true;
    }
    void removePane(int cell) override
    {
        removed.insert(cell);
        m_state.panes[cell].reset();
    }
    std::set<int> floated;
    std::set<int> removed;

private:
    SplitterState &m_state;
};

void read(SplitterState &s, const QByteArray &bytes, SplitterHost *host)
{
    pf::MemFile f;
    f.Attach(bytes);
    pf::Archive ar(&f, pf::Archive::load);
    s.Serialize(ar, host);
}

TEST(SplitterRecord, WritesTheGoldenBytes)
{
    SplitterState plain = sample(false);
    EXPECT_EQ(write(plain), goldenPlain());
    SplitterState font = sample(true);
    EXPECT_EQ(write(font), goldenWithFontAndFloat());
}

TEST(SplitterRecord, ReadsBackTheSameState)
{
    for (bool withFont : { false, true }) {
        const QByteArray golden = withFont ? goldenWithFontAndFloat() : goldenPlain();
        SplitterState target;
        target.setClientSize(407, 324);
        for (int c : { 0, 3 })
            target.panes[c] = SplitterPane {};
        FakeHost host(target);
        read(target, golden, &host);
        EXPECT_EQ(write(target), golden) << withFont;
        EXPECT_EQ(host.floated, withFont ? std::set<int> { 1 } : std::set<int> {});
        EXPECT_TRUE(host.removed.empty());
        EXPECT_EQ(target.panes[3]->captionHeight, 22);
        if (withFont) {
            EXPECT_EQ(target.panes[1]->floatRect, (WinRect { 10, 20, 310, 220 }));
            EXPECT_EQ(target.captionLogFont().face(), QStringLiteral("Sans"));
            EXPECT_EQ(target.panes[0]->captionHeight, 19); // 13 + 6
        }
    }
}

TEST(SplitterRecord, CloseButtonComesBackOn)
{
    SplitterState s = sample(false);
    s.ShowCloseButton = 0;
    const QByteArray bytes = write(s);
    SplitterState target = sample(false);
    target.ShowCloseButton = 0;
    read(target, bytes, nullptr);
    EXPECT_EQ(target.ShowCloseButton, 1);
}

TEST(SplitterRecord, VersionOneKeepsPaneDraggingAndVersionZeroChangesNothing)
{
    QByteArray v1 = goldenPlain();
    v1[0] = 1;
    v1.chop(4);
    SplitterState target = sample(false);
    target.AllowPaneDrag = 0;
    read(target, v1, nullptr);
    EXPECT_EQ(target.AllowPaneDrag, 0);

    SplitterState after = sample(true);
    after.BarWidth = 9;
    const QByteArray expect = write(after);
    read(after, QByteArray(1, '\0'), nullptr);
    EXPECT_EQ(write(after), expect);
}

TEST(SplitterRecord, AMissingCellRemovesThatPane)
{
    SplitterState target = sample(false);
    target.panes[2] = SplitterPane {};
    FakeHost host(target);
    read(target, goldenPlain(), &host);
    EXPECT_EQ(host.removed, std::set<int> { 2 });
    EXPECT_FALSE(target.panes[2].has_value());
}

TEST(SplitterRecord, DamagedRecordsThrowAndChangeNothing)
{
    const QByteArray golden = goldenWithFontAndFloat();
    std::vector<std::pair<std::string, QByteArray>> bad;
    for (int n = 1; n < golden.size(); n += 7)
        bad.emplace_back("short " + std::to_string(n), golden.left(n));
    auto patch = [&](const char *name, int offset, qint32 value) {
        QByteArray b = golden;
        for (int i = 0; i < 4; ++i)
            b[offset + i] = char(quint32(value) >> (8 * i));
        bad.emplace_back(name, b);
    };
    // Offsets in the font record: version 1, id 4, flag 4, font 20 + 8 + 5.
    const int afterFont = 1 + 4 + 4 + 20 + 8 + 5;
    patch("negative bar width", afterFont, -1);
    patch("huge margin", afterFont + 16, 0x10000);
    const int maximized = afterFont + 44 + 4 + 24 + 24 + 32 + 16;
    patch("maximized 4", maximized, 4);
    patch("maximized -2", maximized, -2);
    const int cell0 = maximized + 8;
    patch("cell index 4", cell0 + 4 + 4 + 16 + 4, 4);
    patch("cell index -1", cell0 + 4 + 4 + 16 + 4, -1);
    for (const auto &[name, bytes] : bad) {
        SplitterState target = sample(false);
        const QByteArray before = write(target);
        FakeHost host(target);
        EXPECT_THROW(read(target, bytes, &host), pf::ArchiveException) << name;
        EXPECT_EQ(write(target), before) << name;
        EXPECT_TRUE(host.floated.empty() && host.removed.empty()) << name;
    }
}

} // namespace
