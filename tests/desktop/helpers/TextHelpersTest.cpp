/*
 * Checks the text helpers for sizes, wrapping, fonts, encodings and URL zones by comparing exact
 * results. Sizes and wrapping run as tables of named rows, since their interest lies in the limits
 * between cases. The font tests cover both the loose comparison of two LogFont values and the byte
 * layout they are stored in.
 */
#include "tests/support/GTestQt.h"

#include "desktop/helpers/TextHelpers.h"

namespace {

struct SizeCase
{
    const char *name;
    qint64 bytes;
    const char *text;
};
void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.name;
}
class ByteSize : public testing::TestWithParam<SizeCase>
{
};
TEST_P(ByteSize, CutsDigits)
{
    EXPECT_EQ(FormatByteSize(GetParam().bytes), QString::fromLatin1(GetParam().text));
}
// Digits beyond the third are cut: 2047 / 1024 is 1.999 and gives "1.99kB", and 11240 / 1024 is
// 10.97 and gives "10.9kB". A three-digit kB value gets a leading blank where the point is
// dropped. Exactly 1024 bytes is already kB, but exactly 1048576 is not yet MB.
INSTANTIATE_TEST_SUITE_P(Table, ByteSize,
    testing::Values(SizeCase { "small", 512, "512 bytes" }, SizeCase { "below_k", 1023, "1023 bytes" },
        SizeCase { "exact_k", 1024, "1.00kB" }, SizeCase { "one_and_half", 1536, "1.50kB" },
        SizeCase { "cut_not_rounded", 2047, "1.99kB" }, SizeCase { "tens", 10 * 1024 + 1000, "10.9kB" },
        SizeCase { "hundred_padded", 102400, " 100kB" }, SizeCase { "exact_mb_stays_k", 1048576, "1024kB" },
        SizeCase { "just_over_mb", 1048577, "1.00MB" },
        SizeCase { "gb", 5LL * 1024 * 1024 * 1024 + 1, "5.00GB" }),
    [](const testing::TestParamInfo<SizeCase> &i) { return std::string(i.param.name); });

struct WrapCase
{
    const char *name;
    const char *in;
    int width;
    const char *out;
    // One more than the number of breaks put in. Line feeds already in the text are not counted,
    // so the last row has three lines and a result of 2.
    int result;
};
void PrintTo(const WrapCase &c, std::ostream *os)
{
    *os << c.name;
}
class Wrap : public testing::TestWithParam<WrapCase>
{
};
TEST_P(Wrap, BreaksAtBlanks)
{
    QString t = QString::fromLatin1(GetParam().in);
    EXPECT_EQ(WrapTextLines(t, GetParam().width), GetParam().result);
    EXPECT_EQ(t, QString::fromLatin1(GetParam().out));
}
// "abc def ghi" would be 11 characters against a width of 10, so the blank before "ghi" becomes
// the break. A word longer than the width is left whole.
INSTANTIATE_TEST_SUITE_P(Table, Wrap,
    testing::Values(WrapCase { "four_words", "abc def ghi jkl", 10, "abc def\nghi jkl", 2 },
        WrapCase { "short", "abc def", 10, "abc def", 1 },
        WrapCase { "long_word", "abcdefghijkl xy", 5, "abcdefghijkl\nxy", 2 },
        WrapCase { "existing_line_feed", "abc\ndefgh ijk lm", 6, "abc\ndefgh\nijk lm", 2 }),
    [](const testing::TestParamInfo<WrapCase> &i) { return std::string(i.param.name); });

TEST(TextHelpers, SmallOnes)
{
    EXPECT_EQ(DoubleAmpersands(QStringLiteral("a&b")), QStringLiteral("a&&b"));
    EXPECT_EQ(DoubleAmpersands(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_TRUE(GetSystemErrorText(0).isEmpty());
    EXPECT_EQ(GetSystemErrorText(5), QStringLiteral("Access is denied."));
    pf::ui::LogFont a, b;
    a.height = -12;
    b.height = 12;
    a.setFace(QStringLiteral("DejaVu Sans"));
    b.setFace(QStringLiteral("DejaVu Sans"));
    b.width = 7;
    // The sign of the height and the width do not matter here, but the case of the face name does.
    EXPECT_TRUE(CompareLogFonts(a, b));
    b.setFace(QStringLiteral("dejavu sans"));
    EXPECT_FALSE(CompareLogFonts(a, b));
    EXPECT_EQ(AnsiToWide(WideToAnsi(QStringLiteral("\u00e9t\u00e9"))), QStringLiteral("\u00e9t\u00e9"));
    int zone = -1;
    EXPECT_EQ(GetUrlZone(QStringLiteral("file:///home/u/x.html"), &zone), pf::S_OK);
    EXPECT_EQ(zone, 0);
    GetUrlZone(QStringLiteral("http://intranet/x"), &zone);
    EXPECT_EQ(zone, 1);
    GetUrlZone(QStringLiteral("http://192.168.1.4/"), &zone);
    EXPECT_EQ(zone, 1);
    GetUrlZone(QStringLiteral("https://example.org/"), &zone);
    EXPECT_EQ(zone, 3);
}

TEST(LogFont, SixtyBytesRoundTrip)
{
    pf::ui::LogFont f;
    f.height = -13;
    f.weight = 700;
    f.italic = 1;
    f.charSet = 204;
    f.setFace(QStringLiteral("Arial"));
    const QByteArray b = f.toBytes();
    ASSERT_EQ(b.size(), 60);
    // Numbers are stored low byte first: -13 is F3 FF FF FF, and 700 is 0x2BC, hence BC 02 00 00
    // at offset 16.
    EXPECT_EQ(b.left(4), QByteArray("\xF3\xFF\xFF\xFF", 4));
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xBC\x02\0\0", 4));
    EXPECT_EQ(b.mid(28, 6), QByteArray("Arial\0", 6));
    pf::ui::LogFont g;
    ASSERT_TRUE(pf::ui::LogFont::fromBytes(b, &g));
    EXPECT_EQ(g, f);
    EXPECT_FALSE(pf::ui::LogFont::fromBytes(b.left(59), &g));
}

} // namespace
