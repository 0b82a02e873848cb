// The body of a mail of headline links, by the layout mail clients get.

#include "tests/support/GTestQt.h"

#include "links/feeds/HeadlineMail.h"

TEST(HeadlineMail, TheBodyFollowsTheLayout)
{
    const QString intro = QStringLiteral("News");
    // The third title is escaped twice and must be decoded just once, giving &lt;b&gt; and not a
    // tag. The second is not selected, so it must leave no trace in the body, not even a blank
    // line.
    const std::vector<CHeadlineMailItem> two {
        { QStringLiteral("One &amp; two"), QStringLiteral("http://x/1"),
            QStringLiteral("<p>Body <b>one</b></p>"), true },
        { QStringLiteral("Skipped"), QStringLiteral("http://x/s"), QString(), false },
        { QStringLiteral("Three &amp;lt;b&amp;gt;"), QStringLiteral("http://x/3"), QString(), true },
    };
    struct Row
    {
        const char *name;
        const QString *introduction;
        std::vector<CHeadlineMailItem> items;
        bool descriptions;
        QString expected;
    };
    // Line ends are a mixture of \n\r and \n\n, and the order of the characters matters. Without
    // an introduction the title loses its tab and the link drops from two tabs to one.
    const Row rows[] = {
        { "several, with descriptions", &intro, two, true,
            QStringLiteral("News\n\r\n\r\tOne & two\n\n\tBody one\n\r\t\thttp://x/1\n\r\n\r\n\r"
                           "\tThree &lt;b&gt;\n\n\t\thttp://x/3\n\r\n\r\n\r") },
        { "one, without descriptions", &intro, { two.front() }, false,
            QStringLiteral("News\n\r\n\r\tOne & two\n\n\t\thttp://x/1\n\r\n\r\n\r") },
        { "none selected: the introduction only", &intro, { two[1] }, true, QStringLiteral("News\n\r\n\r") },
        { "no introduction: no first tab", nullptr, { two.front() }, false,
            QStringLiteral("One & two\n\n\thttp://x/1\n\r\n\r\n\r") },
    };
    for (const Row &r : rows) {
        // Existing text in the body shows that an introduction replaces it instead of being
        // appended. Without an introduction the body starts out empty.
        QString body = r.introduction ? QStringLiteral("replaced") : QString();
        BuildHeadlinesMailText(r.introduction, r.items, &body, r.descriptions);
        EXPECT_EQ(body, r.expected) << r.name;
    }
    EXPECT_EQ(HeadlinesMailSubject(), QStringLiteral("RSS Headline Links"));
}
