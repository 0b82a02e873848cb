// The snapshot reader and the decisions taken on snapshots, without an engine.

#include "platform/web/dom/DomSnapshot.h"
#include "tests/support/GTestQt.h"

using namespace pf::web;

TEST(DomSnapshot, Reader_RefusesWhatIsNotASnapshotObject)
{
    for (const char *bad : { "", "[]", "42", "{", "\"text\"", "{\"url\":" }) {
        PageSnapshot s;
        // A value from an earlier read, which a failed read must clear too.
        s.title = QStringLiteral("old");
        QString error;
        EXPECT_FALSE(readSnapshot(bad, &s, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
        EXPECT_TRUE(s.title.isEmpty()) << "no stale values: " << bad;
    }
}

TEST(DomSnapshot, Reader_SkipsFieldsOfTheWrongType)
{
    PageSnapshot s;
    // The links 1 and "x" are not objects and are dropped, so four entries give two. The index "3"
    // is text and 1e300 does not fit an int, so both fall back to -1.
    ASSERT_TRUE(readSnapshot(R"({"url":7,"title":"T","links":[1,"x",{"href":"h","index":"3"},{"index":1e300}],
        "forms":{"not":"a list"},"frames":[{"src":"f","reachable":"yes"}]})",
        &s));
    EXPECT_TRUE(s.url.isEmpty());
    EXPECT_EQ(s.title, QStringLiteral("T"));
    ASSERT_EQ(s.links.size(), 2);
    EXPECT_EQ(s.links[0].href, QStringLiteral("h"));
    EXPECT_EQ(s.links[0].index, -1);
    EXPECT_EQ(s.links[1].index, -1);
    EXPECT_TRUE(s.forms.isEmpty());
    ASSERT_EQ(s.frames.size(), 1);
    EXPECT_FALSE(s.frames[0].reachable);
}

TEST(DomSnapshot, Reader_CapsLongLists)
{
    QByteArray json = "{\"links\":[";
    // Five more than the cap: the surplus is dropped and the read still succeeds.
    for (int i = 0; i < kMaxSnapshotEntries + 5; ++i)
        json += i ? ",{}" : "{}";
    json += "]}";
    PageSnapshot s;
    ASSERT_TRUE(readSnapshot(json, &s));
    EXPECT_EQ(s.links.size(), kMaxSnapshotEntries);
}

namespace {

// One page and the icon address expected for it. A null rel means a page without link elements; an
// empty expected means no address is offered.
struct IconCase
{
    const char *name;
    const char *url;
    const char *rel;
    const char *href;
    const char *expected;
};

class SiteIcon : public ::testing::TestWithParam<IconCase>
{
};

} // namespace

TEST_P(SiteIcon, AddressIsResolvedAndChecked)
{
    const IconCase c = GetParam();
    PageSnapshot s;
    s.url = QString::fromLatin1(c.url);
    if (c.rel) {
        // A link of another kind comes first, so taking the first link in the list would give
        // /style.css.
        SnapshotLink other;
        other.kind = QStringLiteral("link");
        other.rel = QStringLiteral("stylesheet");
        other.rawHref = QStringLiteral("/style.css");
        s.links.append(other);
        SnapshotLink link;
        link.kind = QStringLiteral("link");
        link.rel = QString::fromLatin1(c.rel);
        link.rawHref = QString::fromLatin1(c.href);
        // Must not be used: the address is resolved from rawHref against the page's own, as
        // img/i.ico on /dir/page.html gives /dir/img/i.ico.
        link.href = QStringLiteral("http://engine.invalid/ignored");
        s.links.append(link);
    }
    EXPECT_EQ(siteIconAddress(s), QString::fromLatin1(c.expected));
}

// Without an icon link an http page falls back to /favicon.ico at its root. A javascript: or file:
// href gives nothing, not that fallback, and file: and about: pages give nothing either.
INSTANTIATE_TEST_SUITE_P(Cases, SiteIcon,
    ::testing::Values(
        IconCase { "noLink", "http://a.test/dir/page.html", nullptr, nullptr, "http://a.test/favicon.ico" },
        IconCase { "relative", "http://a.test/dir/page.html", "shortcut icon", "img/i.ico",
            "http://a.test/dir/img/i.ico" },
        IconCase { "rootRelative", "https://a.test:8443/x/", "Shortcut  Icon", "/i.ico",
            "https://a.test:8443/i.ico" },
        IconCase { "plainIcon", "http://a.test/", "icon", "//cdn.test/i.png", "http://cdn.test/i.png" },
        IconCase {
            "otherHost", "http://a.test/", "shortcut icon", "https://b.test/i.ico", "https://b.test/i.ico" },
        IconCase { "scriptHref", "http://a.test/", "shortcut icon", "javascript:alert(1)", "" },
        IconCase { "fileHref", "http://a.test/", "icon", "file:///etc/passwd", "" },
        IconCase { "filePage", "file:///home/u/page.html", nullptr, nullptr, "" },
        IconCase { "blankPage", "about:blank", nullptr, nullptr, "" }),
    [](const auto &info) { return std::string(info.param.name); });
