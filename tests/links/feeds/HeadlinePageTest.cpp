// The headline page: the template filled from the store and the headline,
// and the sanitiser that descriptions from feeds pass.

#include "tests/support/GTestQt.h"

#include "links/feeds/HeadlinePage.h"
#include "links/feeds/RSS_Feed.h"

namespace {

// The description is optional because some rows care about the link alone. Fields without a
// parameter here, such as PubDate and Guid, are set afterwards by the tests through item.texts.
CRSS_Item headline(const QString &title, const QString &link, const QString &description = {})
{
    CRSS_Item item;
    item.title() = title;
    item.link() = link;
    item.description() = description;
    return item;
}

} // namespace

// The whole output is compared, so the rows pin the normal form as well as what is dropped: <br/>
// becomes <br>, single quotes become double, a bare & in an address becomes &amp;, and a link gets
// target="_blank" even when its own address was refused.
TEST(HeadlinePage, TheSanitiserKeepsFormattingAndDropsCode)
{
    struct Row
    {
        const char *name;
        const char *in;
        const char *out;
    };
    // Two kinds of dropped element differ: script, style, iframe and form go with what they hold,
    // while blink and a stray </td> lose just their tags. Nesting is repaired on the way. In
    // "<b><i>x</b>y</i>" the </b> first closes the open <i>, y then stands outside both, and the
    // late </i> finds nothing open and is dropped.
    const Row rows[] = {
        { "plain text", "Plain &amp; simple", "Plain &amp; simple" },
        { "formatting", "<p>One <b>two</b><br/>three</p>", "<p>One <b>two</b><br>three</p>" },
        { "script with its content", "a<script>alert(1)</script>b", "ab" },
        { "script in upper case", "a<SCRIPT type=x>alert(1)</SCRIPT >b", "ab" },
        { "event attribute", "<img src=\"http://x/i.png\" onerror=\"alert(1)\">",
            "<img src=\"http://x/i.png\">" },
        { "image from a file", "<img src=\"file:///etc/passwd\">", "<img>" },
        { "script address", "<a href=\"javascript:alert(1)\">go</a>", "<a target=\"_blank\">go</a>" },
        { "web address", "<a href='https://x/a?b=1&c=2' onclick=x>go</a>",
            "<a href=\"https://x/a?b=1&amp;c=2\" target=\"_blank\">go</a>" },
        { "frames and forms go", "<iframe src=\"http://x\">in</iframe><form action=x><input></form>", "" },
        { "styles go", "<style>body{}</style><span style=\"x\">s</span>", "<span>s</span>" },
        { "comments go", "a<!-- <script>x</script> -->b", "ab" },
        { "a tag never closed is text", "a <b", "a &lt;b" },
        { "unknown element keeps its text", "<blink>hi</blink>", "hi" },
        { "a quote cannot break out", "<a title='\"><script>x</script>'>t</a>",
            "<a title=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\" target=\"_blank\">t</a>" },
        { "the page's cell cannot be closed", "a</td></tr></table>b", "ab" },
        { "an end tag closes what is inside", "<b><i>x</b>y</i>", "<b><i>x</i></b>y" },
        { "what stays open is closed", "<table><tr><td>x", "<table><tr><td>x</td></tr></table>" },
        { "empty elements need no end", "<p>a<br><img src=\"http://x/i.png\">b",
            "<p>a<br><img src=\"http://x/i.png\">b</p>" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(SanitizeHeadlineHtml(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.name;
}

TEST(HeadlinePage, TheTemplateTakesTheChannelAndTheHeadline)
{
    CRSS_Feed store;
    store.m_channel.texts[CRSS_Channel::Title] = QStringLiteral("Channel <One>");
    store.m_encoding = QStringLiteral("windows-1252");
    // The title carries the name of one of the template's own placeholders. It must reach the page
    // literally, so text that has been filled in may not be searched for placeholders again.
    CRSS_Item item = headline(
        QStringLiteral("Title %RSS_TITLE%"), QStringLiteral("http://x/1"), QStringLiteral("<i>body</i>"));
    item.texts[CRSS_Item::PubDate] = QStringLiteral("Sat, 19 Dec 2026 10:00:00 GMT");
    QString page = FillHeadlinePage(store, item);
    EXPECT_TRUE(page.contains(QLatin1String("charset=windows-1252")));
    EXPECT_TRUE(page.contains(QLatin1String("Channel &lt;One&gt;")));
    EXPECT_TRUE(page.contains(QLatin1String("<b>Title %RSS_TITLE%</b>")))
        << "a feed's text is never a placeholder";
    // The description is HTML and keeps its tags, whereas the channel title above is plain text
    // and has its brackets escaped.
    EXPECT_TRUE(page.contains(QLatin1String("<i>body</i>")));
    EXPECT_TRUE(page.contains(QLatin1String("<a href=\"http://x/1\" target=\"_blank\">Read more ...</a>")));
    EXPECT_TRUE(page.contains(QLatin1String("Published Date: Sat, 19 Dec 2026 10:00:00 GMT")));
    EXPECT_FALSE(page.contains(QLatin1String("<img"))) << "no image row without a channel image";
    EXPECT_FALSE(page.contains(QLatin1String("%IMAGE")));

    store.m_channel.texts[CRSS_Channel::ImageUrl] = QStringLiteral("http://x/logo.png");
    store.m_channel.texts[CRSS_Channel::ImageLink] = QStringLiteral("http://x/");
    store.m_channel.texts[CRSS_Channel::ImageTitle] = QStringLiteral("Logo \"X\"");
    // The encoding name lands inside the page's charset. A name with a quote or brackets is
    // replaced as a whole by ISO-8859-1, not escaped.
    store.m_encoding = QStringLiteral("bad\"><script>");
    // Without a date the page still has its date line, which then reads "Unknown".
    item.texts[CRSS_Item::PubDate].clear();
    page = FillHeadlinePage(store, item);
    EXPECT_TRUE(
        page.contains(QLatin1String("<a href=\"http://x/\" target=\"_blank\"><img src=\"http://x/logo.png\" "
                                    "border=\"0\" alt=\"Logo &quot;X&quot;\"></a>")));
    EXPECT_TRUE(page.contains(QLatin1String("charset=ISO-8859-1")));
    EXPECT_TRUE(page.contains(QLatin1String("Published Date: Unknown")));
}

TEST(HeadlinePage, TheLinkIsTheHeadlinesOrAWebGuid)
{
    const auto expand = [](const QString &link) {
        // replace() changes the string in place, so it works on a copy of the const link.
        return QString(link).replace(QLatin1String("%HOME%"), QLatin1String("/home/u"));
    };
    struct Row
    {
        const char *name;
        const char *link;
        const char *guid;
        bool container;
        const char *expected;
    };
    const Row rows[] = {
        { "the link", "http://x/1", "http://g/1", false, "http://x/1" },
        { "a web guid", "", "HTTP://g/1", false, "HTTP://g/1" },
        { "a guid that is no address", "", "urn:1", false, "" },
        { "a placeholder of a downloaded feed opens nothing", "%HOME%/x", "", false, "" },
        { "a container's placeholder is expanded", "%HOME%/x", "", true, "/home/u/x" },
    };
    for (const Row &r : rows) {
        CRSS_Item item = headline(QStringLiteral("t"), QString::fromLatin1(r.link));
        item.texts[CRSS_Item::Guid] = QString::fromLatin1(r.guid);
        HeadlinePageLink link;
        // A default HeadlinePageLink has no expander, and then "%HOME%/x" yields no link at all.
        // With the expander the same text becomes "/home/u/x".
        if (r.container)
            link.expandLink = expand;
        EXPECT_EQ(HeadlineLinkOf(item, link), QString::fromLatin1(r.expected)) << r.name;
    }
    CRSS_Feed store;
    // No link argument is passed, so the default applies and the placeholder is not expanded.
    const QString page = FillHeadlinePage(store, headline(QStringLiteral("t"), QStringLiteral("%HOME%/x")));
    EXPECT_TRUE(page.contains(QLatin1String("<td>Read more ...</td>"))) << "no link: plain text";
}
