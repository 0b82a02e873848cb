#include "tests/support/GTestQt.h"

#include "desktop/text/HtmlEntityMap.h"
#include "desktop/text/HtmlTokenizer.h"

#include <QElapsedTimer>

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Records every report as one line; may stop at a chosen report.
class Recorder : public IHtmlReaderEvents
{
public:
    QStringList log;
    QString stopAt; // a log line prefix that stops the walk

    void BeginParse(quintptr, bool &stop) override { add(S("begin"), stop); }
    void StartTag(const CHtmlTag &tag, quintptr, bool &stop) override
    {
        QString line = S("start:") + tag.name;
        for (const CHtmlTag::Attribute &a : tag.attributes)
            line += QLatin1Char(' ') + a.first + QLatin1Char('=') + a.second;
        add(line, stop);
    }
    void EndTag(const CHtmlTag &tag, quintptr, bool &stop) override { add(S("end:") + tag.name, stop); }
    void Characters(const QString &text, quintptr, bool &stop) override { add(S("text:") + text, stop); }
    void Comment(const QString &text, quintptr, bool &stop) override { add(S("comment:") + text, stop); }
    void EndParse(quintptr, bool stopped) override { log << (stopped ? S("finish:stopped") : S("finish")); }

private:
    void add(const QString &line, bool &stop)
    {
        log << line;
        stop = !stopAt.isEmpty() && line.startsWith(stopAt);
    }
};

QStringList walk(const QString &html, qsizetype *reached = nullptr, bool decode = true,
    unsigned mask = CHtmlTokenizer::AllEvents, const QString &stopAt = QString())
{
    Recorder sink;
    sink.stopAt = stopAt;
    CHtmlTokenizer tokenizer;
    tokenizer.setSink(&sink);
    tokenizer.setDecodeEntities(decode);
    tokenizer.setEventMask(mask);
    const qsizetype r = tokenizer.Parse(html);
    if (reached)
        *reached = r;
    return sink.log;
}

QStringList text(const char *utf8)
{
    return { S("begin"), S("text:") + S(utf8), S("finish") };
}

} // namespace

TEST(HtmlEntityMap, Table_Holds101NamesWithTheirCodes)
{
    const pf::MfcStringMap<pf::u8> &map = HtmlEntityMap();
    EXPECT_EQ(map.count(), 101);
    EXPECT_EQ(map.bucketCount(), 17);
    struct Row
    {
        const char *name;
        int code;
    };
    const Row rows[] = {
        { "quot", 34 },
        { "amp", 38 },
        { "apos", 39 },
        { "lt", 60 },
        { "gt", 62 },
        { "nbsp", 160 },
        { "curren", 164 },
        { "shy", 173 },
        { "frac34", 190 },
        { "iquest", 191 },
        { "Agrave", 192 },
        { "AElig", 198 },
        { "ETH", 208 },
        { "times", 215 },
        { "Oslash", 216 },
        { "THORN", 222 },
        { "szlig", 223 },
        { "aelig", 230 },
        { "eth", 240 },
        { "divide", 247 },
        { "oslash", 248 },
        { "thorn", 254 },
        { "yuml", 255 },
    };
    for (const Row &r : rows) {
        const pf::u8 *code = map.find(S(r.name));
        ASSERT_NE(code, nullptr) << r.name;
        EXPECT_EQ(int(*code), r.code) << r.name;
    }
    // Names are case-sensitive; the walk brings them to the table's form.
    for (const char *absent : { "Nbsp", "AMP", "eacutE", "Eth", "aElig", "euro" })
        EXPECT_FALSE(map.contains(S(absent))) << absent;
    // Every code from 160 to 255 appears exactly once.
    QList<int> codes;
    map.forEach([&](const QString &, pf::u8 c) { codes << int(c); });
    std::sort(codes.begin(), codes.end());
    QList<int> expected { 34, 38, 39, 60, 62 };
    for (int c = 160; c <= 255; ++c)
        expected << c;
    EXPECT_EQ(codes, expected);
}

TEST(HtmlTokenizer, Entities_DecodeIntoTheSurroundingRun)
{
    struct Row
    {
        const char *html;
        const char *text;
    };
    const Row rows[] = {
        { "a &amp; b", "a & b" },
        { "&#233;|&#xE9;|&#XE9;|&#321;|&#65x;", "\u00e9|\u00e9|\u00e9|A|A" },
        { "&Eacute;&EACUTE;&eacute;", "\u00c9\u00c9\u00e9" },
        { "&ETH;&Eth;&eth;&THORN;&Thorn;&thorn;", "\u00d0\u00d0\u00f0\u00de\u00de\u00fe" },
        { "&oslash;&Oslash;&OSLASH;&AELIG;&aelig;", "\u00f8\u00d8\u00d8\u00c6\u00e6" },
        { "&NBSP;&curren;&Uuml;&uUML;&AMP;", "\u00a0\u00a4\u00dc\u00fc&" },
        { "&ARING;&aRING;&CCEDIL;&ntilde;&OCIRC;&AGRAVE;&Yacute;",
            "\u00c5\u00e5\u00c7\u00f1\u00d4\u00c0\u00dd" },
        // No entity: unknown names, one-letter names, no ";" at all, "&#" without digits.
        { "&euro; &a; &; &#; &#x; &#y1; & no semicolon", "&euro; &a; &; &#; &#x; &#y1; & no semicolon" },
        // The first ";" after the "&" ends the name, wherever it is.
        { "Tom & Jerry; &lt;", "Tom & Jerry; <" },
        // A reference whose low byte is zero would end the text: kept as written.
        { "x&#256;y", "x&#256;y" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(walk(S(r.html)), text(r.text)) << r.html;
    EXPECT_EQ(walk(S("a &amp; b"), nullptr, false), text("a &amp; b")) << "decoding off";
}

TEST(HtmlTokenizer, Scan_ReportsTextTagsAndCommentsInOrder)
{
    struct Row
    {
        const char *html;
        QStringList events;
    };
    const Row rows[] = {
        { "  <p><br/>   ", { S("begin"), S("start:p"), S("start:br"), S("end:br"), S("finish") } },
        { "\r\n one <b>two</b> three \r\n",
            { S("begin"), S("text:one "), S("start:b"), S("text:two"), S("end:b"), S("text: three"),
                S("finish") } },
        { "a < b", text("a < b") },
        { "<>x", { S("begin"), S("text:>x"), S("finish") } },
        { "<b>x</b><!----><i>",
            { S("begin"), S("start:b"), S("text:x"), S("end:b"), S("start:i"), S("finish") } },
        { "<!-- hi -->word", { S("begin"), S("comment: hi "), S("text:word"), S("finish") } },
        { "<!-- hi -- >word", { S("begin"), S("comment: hi "), S("text:word"), S("finish") } },
        { "x<!-- open", { S("begin"), S("text:x"), S("comment: open"), S("finish") } },
        { "<!-- a --x> <b>", { S("begin"), S("text:<!-- a --x> "), S("start:b"), S("finish") } },
        { "<a href=\"x>y\" b='1' c=d>t</a>",
            { S("begin"), S("start:a href=x>y b=1 c=d"), S("text:t"), S("end:a"), S("finish") } },
        { "<a href=http://x/>t</a>", { S("begin"), S("text:<a href=http://x/>t"), S("end:a"), S("finish") } },
        { "<br />x", { S("begin"), S("start:br"), S("end:br"), S("text:x"), S("finish") } },
        { "</ p>x</p >y", text("</ p>x</p >y") },
        { "<1a>", text("<1a>") },
        { "<a title=\"open>", text("<a title=\"open>") },
        { "<h1 class=x>T</h1>",
            { S("begin"), S("start:h1 class=x"), S("text:T"), S("end:h1"), S("finish") } },
    };
    for (const Row &r : rows) {
        qsizetype reached = -1;
        EXPECT_EQ(walk(S(r.html), &reached), r.events) << r.html;
        EXPECT_EQ(reached, S(r.html).size()) << r.html;
    }
}

TEST(HtmlTokenizer, Sink_StopEndsTheWalkAndEndStillFollows)
{
    qsizetype reached = -1;
    EXPECT_EQ(walk(S("one <p>two</p> three"), &reached, true, CHtmlTokenizer::AllEvents, S("start:")),
        (QStringList { S("begin"), S("text:one "), S("start:p"), S("finish:stopped") }));
    EXPECT_EQ(reached, 7);
    EXPECT_EQ(walk(S("<p>two"), &reached, true, CHtmlTokenizer::AllEvents, S("begin")),
        (QStringList { S("begin"), S("finish:stopped") }));
    EXPECT_EQ(reached, 0);
}

TEST(HtmlTokenizer, Mask_SelectsTheReportedEvents)
{
    const QString html = S("<!--c--><p>x</p>");
    struct Row
    {
        unsigned mask;
        QStringList events;
    };
    const Row rows[] = {
        { CHtmlTokenizer::TextEvents, { S("text:x") } },
        { CHtmlTokenizer::StartTagEvents | CHtmlTokenizer::EndTagEvents, { S("start:p"), S("end:p") } },
        { CHtmlTokenizer::CommentEvents | CHtmlTokenizer::DocumentEvents,
            { S("begin"), S("comment:c"), S("finish") } },
        { 0, {} },
    };
    for (const Row &r : rows)
        EXPECT_EQ(walk(html, nullptr, true, r.mask), r.events) << r.mask;
}

TEST(HtmlTokenizer, Parse_EmptyTextOrNoSinkReportsNothing)
{
    qsizetype reached = -1;
    EXPECT_EQ(walk(QString(), &reached), QStringList());
    EXPECT_EQ(reached, 0);
    CHtmlTokenizer noSink;
    EXPECT_EQ(noSink.Parse(S("<p>a &amp; b</p>")), 16);
    // The text is not kept after the walk: a second scan walks nothing.
    EXPECT_EQ(noSink.Scan(), 0);
}

// The text hook may rewrite a run before it is reported.
TEST(HtmlTokenizer, TextHook_RewritesRunsBeforeTheyAreReported)
{
    class Upper : public CHtmlTokenizer
    {
    protected:
        void OnText(QString &text) override { text = text.toUpper(); }
    };
    Recorder sink;
    Upper tokenizer;
    tokenizer.setSink(&sink);
    tokenizer.Parse(S("ab<i>cd &amp; "));
    EXPECT_EQ(
        sink.log, (QStringList { S("begin"), S("text:AB"), S("start:i"), S("text:CD &"), S("finish") }));
}

// Searches for ";" and "/>" that fail again and again must not make the walk
// quadratic: a megabyte of such text walks at once.
TEST(HtmlTokenizer, Walk_StaysLinearOnUnendedEntitiesAndTags)
{
    QString html = QString(500000, u'&');
    for (int i = 0; i < 100000; ++i)
        html += S("<a <b ");
    QElapsedTimer timer;
    timer.start();
    qsizetype reached = -1;
    const QStringList events = walk(html, &reached);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(reached, html.size());
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[1].size(), 5 + html.trimmed().size());
}
