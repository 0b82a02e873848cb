/*
 * Checks how colour text becomes a colour value and how a label turns simple markup into words,
 * colours, fonts and clickable links. The label tests share one path: set the text, run the layout
 * without painting, then read the resulting words or link rectangles. Colours in the markup follow
 * the rules that the first two tests fix for CHtmlColor, including black for text it cannot read.
 * Links are tested by clicking the centre of a rectangle, so a layout must come before any click.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlHtmlStatic.h"
#include "desktop/controls/HtmlColor.h"
#include "platform/ui/ColorRef.h"

#include <QColor>
#include <QSet>

namespace {

TEST(HtmlColor, TheNamesAreSvgsWithTheirValues)
{
    const auto &names = CHtmlColor::names();
    ASSERT_EQ(names.size(), 140);
    QSet<QString> svg;
    for (const QString &n : QColor::colorNames())
        svg.insert(n);
    // Qt's own table of names is the reference. The name must be found there first, since an
    // unknown one would give an invalid colour to compare with.
    for (const auto &n : names) {
        const QString name = QString::fromLatin1(n.name);
        ASSERT_TRUE(svg.contains(name.toLower())) << n.name;
        const QColor q = QColor::fromString(name.toLower());
        EXPECT_EQ(CHtmlColor(name).value(), colorToRef(q)) << n.name;
        EXPECT_EQ(CHtmlColor(name.toUpper()).value(), colorToRef(q)) << n.name;
    }
    // These spellings are outside the table and fall back to 0, although Qt knows them.
    for (const char *left :
        { "DarkGrey", "DarkSlateGrey", "DimGrey", "Grey", "LightSlateGrey", "SlateGrey", "LightGray" })
        EXPECT_EQ(CHtmlColor(QString::fromLatin1(left)).value(), 0u) << left;
}

TEST(HtmlColor, NumbersAndHash)
{
    // Red sits in the lowest byte, so "255,0,0" gives 0x0000FF. A missing part counts as 0: "1,2"
    // is 1 + 2 * 256 = 0x000201. Each part keeps its low byte, so 257 becomes 1. The result 0
    // stands for black as well as for unreadable text.
    EXPECT_EQ(CHtmlColor(QStringLiteral("255,0,0")).value(), 0x0000FFu);
    EXPECT_EQ(CHtmlColor(QStringLiteral("1,2")).value(), 0x000201u);
    EXPECT_EQ(CHtmlColor(QStringLiteral("257,0,0")).value(), 0x000001u);
    EXPECT_EQ(CHtmlColor(QStringLiteral("#00FF00")).value(), 0x00FF00u);
    EXPECT_EQ(CHtmlColor(QStringLiteral("#0F0")).value(), 0u);
    EXPECT_EQ(CHtmlColor(QStringLiteral("nosuch")).value(), 0u);
}

class HtmlStatic : public testing::Test
{
protected:
    void SetUp() override { label.resize(400, 300); }
    QList<CCtrlHtmlStatic::Word> layout(const QString &text)
    {
        label.SetText(text);
        // The words exist after the layout, not after SetText; no painter is needed for that.
        label.Layout(nullptr);
        return label.words();
    }
    // Joins without adding spaces, so a comparison also proves that the words carry their own.
    QString all(const QList<CCtrlHtmlStatic::Word> &words)
    {
        QString s;
        for (const auto &w : words)
            s += w.text;
        return s;
    }
    CCtrlHtmlStatic label;
};

TEST_F(HtmlStatic, TagsInAnyCaseAndUnknownOnesAsText)
{
    auto w = layout(QStringLiteral("a <b>bold</B> <x>c"));
    ASSERT_GE(w.size(), 3);
    EXPECT_FALSE(w[0].bold);
    EXPECT_TRUE(w[1].bold);
    EXPECT_EQ(all(w), QStringLiteral("a bold <x>c"));
    // An end tag without a start must not disturb the text that follows.
    w = layout(QStringLiteral("</b>plain"));
    EXPECT_FALSE(w[0].bold);
    // Entities are decoded once and after the tags are found: "&lt;b&gt;" shows as text without
    // turning bold, and "&amp;lt;" ends as "&lt;".
    w = layout(QStringLiteral("&lt;b&gt;x &amp;lt;"));
    EXPECT_EQ(all(w), QStringLiteral("<b>x &lt;"));
    for (const auto &word : w)
        EXPECT_FALSE(word.bold);
}

struct FontRow
{
    const char *name;
    const char *markup;
    QColor color;
};

// GoogleTest finds this by the argument's type and prints the row's name instead of its bytes.
void PrintTo(const FontRow &r, std::ostream *os)
{
    *os << r.name;
}

class HtmlFontColors : public HtmlStatic, public testing::WithParamInterface<FontRow>
{
};

TEST_P(HtmlFontColors, ColourUntilTheEndTag)
{
    const auto w = layout(QString::fromLatin1(GetParam().markup));
    // One word per colour: the one inside the tag, and "after", which must be back at the
    // palette's text colour.
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0].color, GetParam().color);
    EXPECT_EQ(w[1].color, label.palette().color(QPalette::Text));
}

// The names are matched in any case, and the three-digit hash yields black, as CHtmlColor reads it
// as 0.
const FontRow kFontRows[] = {
    { "Decimal", "<FONT COLOR=\"255,0,0\">red </FONT>after", QColor(255, 0, 0) },
    { "Hash", "<font color=\"#00FF00\">green </font>after", QColor(0, 255, 0) },
    { "Name", "<FONT COLOR=\"steelBLUE\">blue </FONT>after", QColor(70, 130, 180) },
    { "ShortHash", "<FONT COLOR=\"#0F0\">black </FONT>after", QColor(0, 0, 0) },
};
INSTANTIATE_TEST_SUITE_P(Rows, HtmlFontColors, testing::ValuesIn(kFontRows), vrtest::RowName());

TEST_F(HtmlStatic, SizeFaceRuleAndReset)
{
    // Sizes are compared with this measured one, so the test does not depend on the system's font.
    const int base = layout(QStringLiteral("x")).first().pixelSize;
    // A size without quotes has no effect, and the quoted colour after it is not applied either.
    EXPECT_EQ(layout(QStringLiteral("<FONT SIZE=3 COLOR=\"red\">x")).first().pixelSize, base);
    EXPECT_EQ(layout(QStringLiteral("<FONT SIZE=3 COLOR=\"red\">x")).first().color,
        label.palette().color(QPalette::Text));
    EXPECT_EQ(layout(QStringLiteral("<FONT SIZE=\"+3\">x")).first().pixelSize, base + 3);
    EXPECT_EQ(layout(QStringLiteral("<BIG>x")).first().pixelSize, base + 1);
    const QString face(40, QLatin1Char('F'));
    // A face name of 40 characters is cut to 31.
    EXPECT_EQ(layout(QStringLiteral("<FONT FACE=\"%1\">x").arg(face)).first().face.size(), 31);
    const auto w = layout(QStringLiteral("one<HR SIZE=3>two"));
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[1].at.x(), 0);
    EXPECT_GT(w[1].at.y(), w[0].at.y());

    // A colour set before SetText does not survive it: the new text starts from the palette again.
    label.SetTextColor(colorToRef(Qt::red));
    label.SetText(QStringLiteral("x"));
    label.Layout(nullptr);
    EXPECT_EQ(label.words().first().color, label.palette().color(QPalette::Text));
    EXPECT_TRUE(layout(QStringLiteral("<FONT COLOR=\"red\"")).isEmpty()); // an unclosed tag ends the layout
}

TEST_F(HtmlStatic, LinksOpenAsOneArgumentOrCallTheProgram)
{
    QStringList opened;
    label.openTarget = [&](const QString &t) {
        opened.append(t);
        return 33;
    };
    QObject window;
    int sent = 0;
    // Links to the program are found by name in any case, so "imm_activateapp" reaches this entry,
    // and its two numbers are handed to the callback.
    label.appLinks().append({ &window, 1549, 1, QStringLiteral("IMM_ACTIVATEAPP"), [&](int m, int w) {
                                 EXPECT_EQ(m, 1549);
                                 EXPECT_EQ(w, 1);
                                 ++sent;
                             } });
    // The first address holds a space and a semicolon and must reach openTarget as one unbroken
    // string.
    layout(
        QStringLiteral("<A HREF=\"http://v.org/a b;rm -rf\">site</A> <A HREF=\"APP:imm_activateapp\">app</A> "
                       "<A HREF=APP:none>none</A>"));
    ASSERT_EQ(label.linkRects().size(), 3);
    EXPECT_TRUE(label.OpenLinkAt(label.linkRects()[0].center()));
    EXPECT_EQ(opened, QStringList { QStringLiteral("http://v.org/a b;rm -rf") });
    EXPECT_TRUE(label.OpenLinkAt(label.linkRects()[1].center()));
    EXPECT_EQ(sent, 1);
    // A name that nobody registered still counts as a link that was hit, but it neither calls the
    // program nor opens anything.
    EXPECT_TRUE(label.OpenLinkAt(label.linkRects()[2].center()));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(label.OpenLinkAt(QPoint(399, 299)));
}

} // namespace
