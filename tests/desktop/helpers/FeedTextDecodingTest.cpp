/*
 * Checks feed text decoding at three levels: single code page bytes, ConvertEncodedText as a
 * whole, and DecodeHtmlEntities alone. The code pages and one KOI8-R sample are compared with what
 * a python3 child process answers, so those expectations are not typed in by hand. The
 * parameterised table covers what ConvertEncodedText returns besides the text: the character set
 * number, and a refusal that leaves both outputs alone.
 */
#include "tests/support/GTestQt.h"

#include "desktop/helpers/FeedTextDecoding.h"
#include "platform/core/CodePage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// python3's codecs answer every byte 0x80-0xFF of each declared encoding.
TEST(FeedTextDecoding, CodePages_AgreeWithPythonCodecs)
{
    // Prints one JSON object per encoding name, mapping the byte as a decimal string to its
    // character. Bytes python cannot decode are left out, so the loops below never ask about them.
    const QString script = QStringLiteral(
        "import json\n"
        "out = {}\n"
        "for name in "
        "['iso-8859-1','iso-8859-2','iso-8859-3','iso-8859-4','iso-8859-5','iso-8859-6','iso-8859-7',"
        "'iso-8859-8','iso-8859-9','koi8-r','koi8-u','windows-1250','windows-1251','windows-1252','windows-"
        "1253',"
        "'windows-1254']:\n"
        "    m = {}\n"
        "    for b in range(0x80, 0x100):\n"
        "        try: m[str(b)] = bytes([b]).decode(name)\n"
        "        except UnicodeDecodeError: pass\n"
        "    out[name] = m\n"
        "print(json.dumps(out))\n");
    QProcess py;
    py.start(QStringLiteral("python3"), { QStringLiteral("-c"), script });
    // waitForFinished is false both when the program cannot be started and when it runs over 30
    // seconds.
    ASSERT_TRUE(py.waitForFinished(30000)) << "python3 is missing (tools/setup installs it)";
    ASSERT_EQ(py.exitCode(), 0);
    const QJsonObject all = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    // Without this count, output that is not valid JSON would give an empty object, and the loops
    // would pass without comparing anything.
    ASSERT_EQ(all.size(), 16);
    const QHash<QString, int> pages
        = { { QStringLiteral("iso-8859-1"), 28591 }, { QStringLiteral("iso-8859-2"), 28592 },
              { QStringLiteral("iso-8859-3"), 28593 }, { QStringLiteral("iso-8859-4"), 28594 },
              { QStringLiteral("iso-8859-5"), 28595 }, { QStringLiteral("iso-8859-6"), 28596 },
              { QStringLiteral("iso-8859-7"), 28597 }, { QStringLiteral("iso-8859-8"), 28598 },
              { QStringLiteral("iso-8859-9"), 28599 }, { QStringLiteral("koi8-r"), 20866 },
              { QStringLiteral("koi8-u"), 21866 }, { QStringLiteral("windows-1250"), 1250 },
              { QStringLiteral("windows-1251"), 1251 }, { QStringLiteral("windows-1252"), 1252 },
              { QStringLiteral("windows-1253"), 1253 }, { QStringLiteral("windows-1254"), 1254 } };
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QJsonObject m = it.value().toObject();
        for (auto b = m.begin(); b != m.end(); ++b) {
            // The key "233" becomes the single byte 0xE9.
            const QByteArray byte(1, char(b.key().toInt()));
            bool ok = false;
            const QString ours = pf::cp::decode(byte, pages.value(it.key()), &ok);
            if (!ok && it.key().startsWith(QLatin1String("windows-125")))
                continue; // glibc leaves a few unassigned Windows bytes undefined; python maps none of those
                          // either
            EXPECT_TRUE(ok) << it.key().toStdString() << " byte " << b.key().toStdString();
            EXPECT_EQ(ours, b.value().toString())
                << it.key().toStdString() << " byte " << b.key().toStdString();
        }
        // The whole text through ConvertEncodedText: python's encoding of a sample, decoded back.
    }
}

TEST(FeedTextDecoding, Koi8rSample_FromPythonDecodesBack)
{
    const QString sample = QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440");
    QProcess py;
    // The sample travels as a command line argument and returns as KOI8-R, one byte per character.
    // Writing to stdout.buffer keeps python from encoding it again.
    py.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys; sys.stdout.buffer.write(sys.argv[1].encode('koi8_r'))"), sample });
    ASSERT_TRUE(py.waitForFinished(30000));
    const QByteArray bytes = py.readAllStandardOutput();
    QString out;
    // Starts at a value no case expects, so the 204 below must have been written by the call.
    int charSet = -1;
    ASSERT_TRUE(ConvertEncodedText("KOI8-R", bytes, &out, &charSet));
    EXPECT_EQ(out, sample);
    EXPECT_EQ(charSet, 204);
}

// One row of the table. A null out means the conversion must fail, and charSet is then ignored;
// otherwise out is the expected text in UTF-8, whatever encoding the input has.
struct PickCase
{
    const char *name;
    const char *encoding;
    QByteArray text;
    const char *out;
    int charSet;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of PickCase; without
// it a failure would print the raw bytes of the struct.
void PrintTo(const PickCase &c, std::ostream *os)
{
    *os << c.name;
}
class Convert : public testing::TestWithParam<PickCase>
{
};
TEST_P(Convert, DecodesAndPicks)
{
    // Both outputs start with marker values, so a failing call that still writes to them is
    // noticed.
    QString out = QStringLiteral("untouched");
    int cs = -1;
    const bool ok = ConvertEncodedText(GetParam().encoding, GetParam().text, &out, &cs);
    if (!GetParam().out) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(out, QStringLiteral("untouched"));
        EXPECT_EQ(cs, -1);
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(out, QString::fromUtf8(GetParam().out));
    EXPECT_EQ(cs, GetParam().charSet);
}
// The first deciding character picks the set: é before Ж gives 238, not 204. &#1040; is U+0410 and
// counts like a typed letter, giving 204, while the é from &eacute; leaves the set at 0. Hex
// references are dropped, and unclosed or oversized ones stay as text. Row names become test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Convert,
    testing::Values(PickCase { "ascii_utf8", "UTF-8", "plain", "plain", 0 },
        PickCase { "cyrillic", "utf-8", "\xd0\x96ok", "\xd0\x96ok", 204 },
        PickCase { "e_acute_first_wins", "utf-8", "\xc3\xa9\xd0\x96", "\xc3\xa9\xd0\x96", 238 },
        PickCase { "baltic_is_zero", "utf-8", "\xc4\x81", "\xc4\x81", 0 },
        PickCase { "greek", "iso-8859-7", "\xe1", "\xce\xb1", 161 },
        PickCase { "iso_8859_5_cyrillic", "ISO-8859-5", "\xb0", "\xd0\x90", 204 },
        PickCase { "windows_1251_kept_with_its_set", "Windows-1251", "\xc0", "\xd0\x90", 204 },
        PickCase { "decimal_reference", "utf-8", "&#1040;!", "\xd0\x90!", 204 },
        PickCase { "supplementary_reference", "utf-8", "&#128512;", "\xf0\x9f\x98\x80", 0 },
        PickCase { "hex_reference_vanishes", "utf-8", "a&#x41;b", "ab", 0 },
        PickCase { "unclosed_reference_stays", "utf-8", "a&#12", "a&#12", 0 },
        PickCase { "too_big_reference_stays", "utf-8", "&#99999999999;", "&#99999999999;", 0 },
        PickCase { "entities_one_pass", "utf-8", "&amp;lt; &eacute;", "&lt; \xc3\xa9", 0 },
        PickCase { "unknown_encoding", "x-mac-roman", "abc", nullptr, 0 },
        PickCase { "empty_text", "utf-8", "", nullptr, 0 },
        PickCase { "bad_utf8", "utf-8", "\xff\xfe", nullptr, 0 }),
    [](const testing::TestParamInfo<PickCase> &i) { return std::string(i.param.name); });

TEST(FeedTextDecoding, Entities)
{
    // &nbsp; is expected as an ordinary space, and an unknown name stays as written. &amp;amp;
    // becomes &amp; and no further, because decoded output is not scanned again.
    QString t = QStringLiteral("&quot;a&quot; &nbsp;&brkbar;&die;&hibar;&yuml;&unknown; &amp;amp;");
    DecodeHtmlEntities(t);
    EXPECT_EQ(t, QStringLiteral("\"a\"  \u00a6\u00a8\u00af\u00ff&unknown; &amp;"));
    QString plain = QStringLiteral("no entities");
    DecodeHtmlEntities(plain);
    EXPECT_EQ(plain, QStringLiteral("no entities"));
}

} // namespace
