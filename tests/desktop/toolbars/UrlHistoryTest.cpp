/*
 * Drives the URL history drop-down against a registry file in a temporary directory and checks
 * what text it stores, how it caps the list, how the list persists and how a nested popup behaves.
 * The fixture builds registry, profile and history in that order because each is constructed from
 * the one before, then loads the list before giving it a maximum. Expected lists run from the
 * newest entry to the oldest.
 */
#include "desktop/toolbars/UrlHistoryDropDown.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

namespace {

class UrlHistory : public testing::Test
{
protected:
    void SetUp() override
    {
        registry = std::make_unique<pf::Registry>(tmp.file(QStringLiteral("reg")));
        profile = std::make_unique<pf::Profile>(*registry, QStringLiteral("Corvana"), QStringLiteral("Test"));
        history = std::make_unique<CUrlHistoryDropDown>(profile.get());
        ASSERT_TRUE(history->Load());
        history->SetMaxCount(30);
    }
    QStringList add(std::initializer_list<const char *> texts)
    {
        for (const char *t : texts)
            history->AddUrl(QString::fromUtf8(t));
        return history->entries();
    }

    // Members are destroyed in reverse order, so the history goes before the profile it points to,
    // and the directory goes last.
    vrtest::TempDir tmp;
    std::unique_ptr<pf::Registry> registry;
    std::unique_ptr<pf::Profile> profile;
    std::unique_ptr<CUrlHistoryDropDown> history;
};

struct AddCase
{
    const char *name;
    std::vector<const char *> typed;
    std::vector<const char *> stored;
};

TEST_F(UrlHistory, AddUrlStoresWhatABrowserWouldGo)
{
    const AddCase cases[] = {
        { "bare host", { "example.org" }, { "http://example.org/" } },
        { "bare host then with slash", { "example.org", "example.org/" }, { "http://example.org/" } },
        { "scheme without path kept", { "http://a.org" }, { "http://a.org" } },
        { "older form with slash replaced", { "http://a.org/", "http://b.org/", "http://a.org" },
            { "http://a.org", "http://b.org/" } },
        { "letter case is one entry", { "http://Example.org/x", "http://example.org/X" },
            { "http://example.org/X" } },
        { "host with path", { "example.org/a/b" }, { "http://example.org/a/b" } },
        { "home path as typed", { "/home/u/x" }, { "/home/u/x" } },
        { "tilde path as typed", { "~/notes" }, { "~/notes" } },
        { "file URL as typed", { "file:///tmp/a b" }, { "file:///tmp/a b" } },
        { "empty ignored", { "" }, {} },
    };
    for (const AddCase &c : cases) {
        // Rebuilds the history for every row, so entries typed in one row can't show up in the
        // next; nothing here calls Save.
        SetUp();
        QStringList expected;
        for (const char *s : c.stored)
            expected << QString::fromUtf8(s);
        for (const char *t : c.typed)
            history->AddUrl(QString::fromUtf8(t));
        EXPECT_EQ(history->entries(), expected) << c.name;
    }
}

TEST_F(UrlHistory, NothingIsKeptBeforeTheMaximumIsSet)
{
    CUrlHistoryDropDown fresh(profile.get());
    ASSERT_TRUE(fresh.Load());
    fresh.AddUrl(QStringLiteral("a.org"));
    EXPECT_TRUE(fresh.entries().isEmpty());
    // Zero doesn't count as a maximum: the list stays not ready until a positive count arrives.
    fresh.SetMaxCount(0);
    EXPECT_FALSE(fresh.isReady());
    fresh.SetMaxCount(2);
    fresh.AddUrl(QStringLiteral("a.org"));
    EXPECT_EQ(fresh.entries(), QStringList { QStringLiteral("http://a.org/") });
}

TEST_F(UrlHistory, TheOldestGoesAtTheMaximumAndTheListSurvivesARestart)
{
    // One more than the maximum of 30: adding h31 pushes out h1, leaving h31 at the front and h2
    // at the back.
    for (int i = 1; i <= 31; ++i)
        history->AddUrl(QStringLiteral("http://h%1.org/").arg(i));
    ASSERT_EQ(history->entries().size(), 30);
    EXPECT_EQ(history->entries().first(), QStringLiteral("http://h31.org/"));
    EXPECT_EQ(history->entries().last(), QStringLiteral("http://h2.org/"));
    ASSERT_TRUE(history->Save());
    EXPECT_EQ(profile->GetProfileString(QStringLiteral("URL History"), QStringLiteral("URL1")),
        QStringLiteral("http://h31.org/"));

    CUrlHistoryDropDown again(profile.get());
    ASSERT_TRUE(again.Load());
    again.SetMaxCount(30);
    EXPECT_EQ(again.entries(), history->entries());
    again.Release(false);
    EXPECT_FALSE(again.Save()) << "no list after Release";
}

TEST_F(UrlHistory, ASecondTrackPopupCancelsTheFirst)
{
    int cancelled = 0;
    QString inner;
    CUrlHistoryDropDown::setPopupRunner([&](CUrlHistoryDropDown &h, QWidget *, const QRect &box) {
        // The arguments are edges, not sizes: 310 - 10 gives the width 300 and 42 - 20 the height
        // 22.
        EXPECT_EQ(box, QRect(10, 20, 300, 22));
        h.cancelPopup = [&] { ++cancelled; };
        // Re-enters while the outer popup is open. The inner call must fire cancelPopup and return
        // an empty string without running this runner again.
        inner = h.TrackPopup(nullptr, 0, 0, 10, 10);
        return QStringLiteral("http://chosen/");
    });
    EXPECT_EQ(history->TrackPopup(nullptr, 10, 20, 310, 42), QStringLiteral("http://chosen/"));
    EXPECT_EQ(inner, QString());
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(history->isPopupOpen());
    // The runner is shared by all instances and captures locals by reference, so it must be
    // cleared before the test returns. With no runner, TrackPopup gives an empty string.
    CUrlHistoryDropDown::setPopupRunner({});
    EXPECT_EQ(history->TrackPopup(nullptr, 0, 0, 1, 1), QString());
}

} // namespace
