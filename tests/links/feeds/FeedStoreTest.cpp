/*
 * Exercises the headline list of a CRSS_Feed in memory, without server or disk: adding with a
 * replace question, merging a fresh download, summaries, counts, searches, packed blocks and
 * copies. Small helpers build feeds from titles and read the titles back in order, while a
 * scripted confirmation plays the user. The tests then compare order, flags and return codes after
 * a call. Headlines are held by unique_ptr, so one that moves into a feed leaves a null pointer
 * with its former owner, and several tests rely on that to see who holds it.
 */
#include "links/feeds/FeedCodes.h"
#include "links/feeds/RSS_Feed.h"

#include "tests/support/GTestQt.h"

#include <QStringList>

namespace {

// Flags of zero mean an unread headline that is neither new, old nor important.
std::unique_ptr<CRSS_Item> item(const char *title, const char *description = "", pf::u32 flags = 0)
{
    auto i = std::make_unique<CRSS_Item>();
    i->title() = QString::fromUtf8(title);
    i->description() = QString::fromUtf8(description);
    i->flags = flags;
    return i;
}

// All headlines get the same flags and an empty description, so the title alone tells them apart.
// The loaded mark is set by hand because no download runs here.
CRSS_Feed feedOf(std::initializer_list<const char *> titles, pf::u32 flags = 0)
{
    CRSS_Feed f;
    for (const char *t : titles)
        f.m_items.push_back(item(t, "", flags));
    f.m_loaded = true;
    return f;
}

QStringList titles(const CRSS_Feed &f)
{
    QStringList out;
    // A slot whose headline was moved away is null; it is shown as a marker so that the positions
    // stay visible.
    for (const auto &i : f.m_items)
        out << (i ? i->title() : QStringLiteral("<empty>"));
    return out;
}

// Answers the replace confirmation from a script and records the titles asked.
struct ScriptedConfirm
{
    QList<int> answers;
    QStringList asked;
    // The returned function keeps a pointer to this object, so the object must outlive each call
    // that uses it.
    HeadlineReplaceConfirm fn()
    {
        return [this](QWidget *, const CRSS_Item &existing, const CRSS_Item &) {
            asked << existing.title();
            // Once the script runs out the answer is cancel, so an unexpected extra question
            // replaces nothing and still shows up in asked.
            return answers.isEmpty() ? int(ReplaceCancel) : answers.takeFirst();
        };
    }
};

} // namespace

TEST(FeedStoreAdd, SingleHeadlineAnswers)
{
    struct Row
    {
        int answer;
        int result;
        bool replaced;
    };
    // For a single headline the two "to all" answers act like plain yes and no, and cancel gives
    // the same result as no.
    const Row rows[] = { { ReplaceYes, 1, true }, { ReplaceYesToAll, 1, true }, { ReplaceNo, 0, false },
        { ReplaceNoToAll, 0, false }, { ReplaceCancel, 0, false } };
    for (const Row &r : rows) {
        CRSS_Feed f = feedOf({ "a", "b" });
        f.m_items[1]->flags = kHeadlineRead;
        ScriptedConfirm confirm { { r.answer }, {} };
        auto incoming = item("b");
        // Remembered before the call, which may empty the pointer. Comparing addresses shows that
        // the very object handed in takes the old one's place in the list, not a copy of it.
        CRSS_Item *raw = incoming.get();
        EXPECT_EQ(f.AddItem(incoming, nullptr, confirm.fn()), r.result) << r.answer;
        EXPECT_EQ(confirm.asked, QStringList { QStringLiteral("b") });
        EXPECT_EQ(f.m_items[1].get() == raw, r.replaced) << r.answer;
        // Not taken: the caller still holds it.
        EXPECT_EQ(incoming.get() != nullptr, !r.replaced) << r.answer;
        EXPECT_EQ(f.m_items.size(), 2u);
    }
}

TEST(FeedStoreAdd, NewOrCaseDifferentHeadlineGoesToTheFrontWithoutAsking)
{
    CRSS_Feed f = feedOf({ "a" });
    ScriptedConfirm confirm;
    auto incoming = item("A");
    // Titles are compared with case, so "A" is no duplicate of "a" and no question is asked.
    EXPECT_EQ(f.AddItem(incoming, nullptr, confirm.fn()), 1);
    EXPECT_TRUE(confirm.asked.isEmpty());
    EXPECT_EQ(titles(f), (QStringList { QStringLiteral("A"), QStringLiteral("a") }));
}

TEST(FeedStoreAdd, NoConfirmationInstalledAnswersCancel)
{
    CRSS_Feed f = feedOf({ "a" });
    auto incoming = item("a");
    // An empty callback must not count as consent: nothing is replaced and the caller keeps the
    // headline.
    EXPECT_EQ(f.AddItem(incoming, nullptr, {}), 0);
    EXPECT_TRUE(incoming);
}

TEST(FeedStoreAddItems, AnswersOverSeveralDuplicates)
{
    struct Row
    {
        const char *name;
        QList<int> answers;
        int result;
        QStringList stored;
        QStringList left; // still in the other store
        int asked;
    };
    // Store: d1 d2 x; incoming: d1 n1 d2 n2 (d = duplicate, n = new).
    const Row rows[] = {
        { "yes to all asks once", { ReplaceYesToAll }, 4, { "d1", "d2", "x", "n1", "n2" }, {}, 1 },
        { "no keeps duplicates", { ReplaceNo, ReplaceNo }, 2, { "d1", "d2", "x", "n1", "n2" }, { "d1", "d2" },
            2 },
        { "no to all stops asking", { ReplaceNoToAll }, 2, { "d1", "d2", "x", "n1", "n2" }, { "d1", "d2" },
            1 },
        { "cancel leaves the rest", { ReplaceYes, ReplaceCancel }, 1, { "d1", "d2", "x" },
            { "n1", "d2", "n2" }, 2 },
    };
    for (const Row &r : rows) {
        CRSS_Feed f = feedOf({ "d1", "d2", "x" });
        CRSS_Feed other = feedOf({ "d1", "n1", "d2", "n2" }, kHeadlineNew | kHeadlineImportant);
        ScriptedConfirm confirm { r.answers, {} };
        // The second argument names the flags to clear on the way in: the incoming headlines carry
        // new and important, and only important remains on n1 and n2.
        EXPECT_EQ(f.AddItems(&other, kHeadlineNew, nullptr, confirm.fn()), r.result) << r.name;
        EXPECT_EQ(titles(f), r.stored) << r.name;
        QStringList left;
        // Headlines that were taken leave null slots in the other feed, so the list must be read
        // with a check.
        for (const auto &i : other.m_items)
            if (i)
                left << i->title();
        EXPECT_EQ(left, r.left) << r.name;
        EXPECT_EQ(confirm.asked.size(), r.asked) << r.name;
        for (const auto &i : f.m_items)
            if (i->title().startsWith(u'n')) {
                EXPECT_EQ(i->flags, kHeadlineImportant) << r.name;
            }
    }
    CRSS_Feed f;
    EXPECT_EQ(f.AddItems(nullptr, 0, nullptr, {}), FeedMissingArgument);
}

TEST(FeedStoreMerge, IdenticalFeedFindsNothingNew)
{
    CRSS_Feed stored = feedOf({ "a", "b" }, kHeadlineRead);
    CRSS_Feed fresh = feedOf({ "a", "b" });
    // A merge without any change has its own code, distinct from a count of zero, and leaves the
    // read flags alone although the fresh copies are unread.
    EXPECT_EQ(stored.MergeItems(&fresh), FeedNothingNew);
    for (const auto &i : stored.m_items)
        EXPECT_EQ(i->flags, kHeadlineRead);
    EXPECT_EQ(stored.MergeItems(nullptr), FeedMissingArgument);
}

TEST(FeedStoreMerge, ChangedHeadlineIsNewUnreadAndKeepsImportant)
{
    CRSS_Feed stored = feedOf({ "a", "b" }, kHeadlineRead | kHeadlineImportant);
    CRSS_Feed fresh = feedOf({ "a", "b" });
    // The title still matches, so this is a change to a stored headline and not an addition.
    fresh.m_items[1]->description() = QStringLiteral("changed");
    EXPECT_EQ(stored.MergeItems(&fresh), 1);
    EXPECT_EQ(stored.m_items[1]->description(), QStringLiteral("changed"));
    // Changed content has to be read again, so the read flag is dropped, but the user's important
    // mark survives.
    EXPECT_EQ(stored.m_items[1]->flags, kHeadlineNew | kHeadlineImportant);
    // Unchanged ones lose their state when something changed.
    EXPECT_EQ(stored.m_items[0]->flags, kHeadlineRead | kHeadlineImportant);
}

TEST(FeedStoreMerge, MissingHeadlineTurnsOldOnce)
{
    CRSS_Feed stored = feedOf({ "a", "gone" });
    CRSS_Feed fresh = feedOf({ "a" });
    // Zero, not FeedNothingNew: no headline arrived, but the missing one changed to old. It stays
    // in the list, and the second merge finds it already old and so has nothing to do.
    EXPECT_EQ(stored.MergeItems(&fresh), 0);
    EXPECT_EQ(stored.m_items[1]->flags & kHeadlineStateMask, kHeadlineOld);
    CRSS_Feed again = feedOf({ "a" });
    EXPECT_EQ(stored.MergeItems(&again), FeedNothingNew);
}

TEST(FeedStoreMerge, AddedHeadlinesGoToTheFrontNewestFirst)
{
    CRSS_Feed stored = feedOf({ "a" }, kHeadlineRead);
    CRSS_Feed fresh = feedOf({ "n1", "n2", "a" }, kHeadlineRead);
    EXPECT_EQ(stored.MergeItems(&fresh), 2);
    // Each new headline is put at the front in turn, n1 first and then n2, which reverses their
    // order in the feed.
    EXPECT_EQ(
        titles(stored), (QStringList { QStringLiteral("n2"), QStringLiteral("n1"), QStringLiteral("a") }));
    // The fresh copy was marked read, yet an added headline starts with the new flag alone.
    EXPECT_EQ(stored.m_items[0]->flags, kHeadlineNew);
    EXPECT_EQ(stored.m_items[2]->flags, kHeadlineRead);
    EXPECT_TRUE(stored.m_loaded);
}

TEST(FeedStoreMerge, EmptyTitleIsKeyedByDescription)
{
    CRSS_Feed stored;
    stored.m_items.push_back(item("", "same text", kHeadlineRead));
    stored.m_items.push_back(item("", "other text", kHeadlineRead));
    CRSS_Feed fresh;
    fresh.m_items.push_back(item("", "same text"));
    // With the title as the only key both stored headlines would look alike. By description the
    // first is matched and the second is missing, so just that one turns old.
    EXPECT_EQ(stored.MergeItems(&fresh), 0);
    EXPECT_EQ(stored.m_items.size(), 2u);
    EXPECT_EQ(stored.m_items[0]->flags, kHeadlineRead);
    EXPECT_EQ(stored.m_items[1]->flags, kHeadlineRead | kHeadlineOld);
}

TEST(FeedStoreMerge, TwoFreshWithOneKeyNeverShareAStoredHeadline)
{
    CRSS_Feed stored = feedOf({ "k" });
    CRSS_Feed fresh = feedOf({ "k", "k" });
    fresh.m_items[1]->link() = QStringLiteral("second");
    // The first "k" claims the stored headline. The second finds it taken and is added at the
    // front, which makes one new headline and two in total.
    EXPECT_EQ(stored.MergeItems(&fresh), 1);
    ASSERT_EQ(stored.m_items.size(), 2u);
    EXPECT_EQ(stored.m_items[0]->link(), QStringLiteral("second"));
}

TEST(FeedStoreSummary, TitleOrCutDescription)
{
    struct Row
    {
        const char *title;
        const char *description;
        int limit;
        const char *summary;
    };
    // A title wins over the description and loses its tags and outer blanks. Without one, the
    // limit sets how many words are kept, and zero gives nothing. The cut can come earlier: three
    // words with a limit of 5 keep two and the mark, while a lone word comes back whole.
    const Row rows[] = {
        { "  <b>Bold</b> title ", "ignored", 0, "Bold title" },
        { "", "one two three four", 0, "" },
        { "", "one two three four", 2, "one two (...)" },
        { "", "one\r\ntwo  three", 5, "one two (...)" },
        { "", "<p>one &amp; two</p>", 1, "one (...)" },
        { "", "single", 3, "single" },
    };
    for (const Row &r : rows) {
        const auto i = item(r.title, r.description);
        EXPECT_EQ(i->GetSummary(r.limit), QString::fromUtf8(r.summary)) << r.title << "/" << r.description;
    }
}

TEST(FeedStoreCounts, FourCountsAndTotal)
{
    CRSS_Feed empty;
    // Nonzero start values show that an empty feed writes its zeros instead of leaving the
    // arguments untouched.
    int n = 9, u = 9, o = 9, imp = 9;
    EXPECT_EQ(empty.GetCounts(&n, &u, &o, &imp), 0);
    EXPECT_EQ(n + u + o + imp, 0);
    CRSS_Feed f;
    f.m_items.push_back(item("1", "", kHeadlineNew));
    f.m_items.push_back(item("2", "", kHeadlineOld | kHeadlineRead));
    f.m_items.push_back(item("3", "", kHeadlineImportant | kHeadlineRead));
    f.m_items.push_back(item("4", "", 3)); // both state bits
    // The result is the number of headlines, not the sum of the counts, which overlap: the fourth
    // is new, old and unread at once, so the four counts add up to 7.
    EXPECT_EQ(f.GetCounts(&n, &u, &o, &imp), 4);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(u, 2);
    EXPECT_EQ(o, 2);
    EXPECT_EQ(imp, 1);
    EXPECT_EQ(f.GetUnreadCount(), 2);
    // Returns how many headlines changed, so repeating the call gives 0.
    EXPECT_EQ(f.SetAllRead(1), 2);
    EXPECT_EQ(f.SetAllRead(1), 0);
    // True only when some headline changed, hence false the second time.
    EXPECT_TRUE(f.MarkAllNew());
    EXPECT_FALSE(f.MarkAllNew());
}

TEST(FeedStoreFind, DateKindsAndFieldMasks)
{
    CRSS_Feed f;
    f.m_encoding = QStringLiteral("UTF-8");
    const double day = 46000; // a day at midnight
    const struct
    {
        const char *title;
        double received;
        pf::u32 flags;
    } stored[]
        = { { "early", day + 0.25, 0 }, { "late", day + 0.75, kHeadlineRead }, { "next", day + 1.5, 0 } };
    for (const auto &s : stored) {
        auto i = item(s.title, "body text", s.flags);
        i->link() = QStringLiteral("http://x/") + i->title();
        i->texts[CRSS_Item::Author] = QStringLiteral("ann");
        i->received = CRSS_Date(s.received);
        f.m_items.push_back(std::move(i));
    }
    // Zero means a match, as with a string comparison. This one accepts any text, so the rows
    // below test the date and unread filters alone.
    const HeadlineMatcher any = [](const QString &, int) { return 0; };
    struct Row
    {
        const char *name;
        HeadlineSearchCriteria criteria;
        QStringList found;
    };
    auto crit = [](int kind, int cmp, double d1, double d2 = 0) {
        HeadlineSearchCriteria c;
        c.dateKind = kind;
        c.comparison = cmp;
        c.date1 = d1;
        c.date2 = d2;
        c.text = QStringLiteral("x");
        return c;
    };
    HeadlineSearchCriteria unread = crit(0, 0, 0);
    unread.unreadOnly = true;
    // Kind 1 compares exact moments and kind 2 whole days. So day + 0.9 finds both headlines of
    // that day, and "days after" skips "late" although it was received after midnight. The range
    // from day + 1 to day + 1.9 covers a single day, both ends included.
    const Row rows[] = {
        { "moment at or before", crit(1, 0, day + 0.5), { "early" } },
        { "moment at or after", crit(1, 1, day + 0.5), { "late", "next" } },
        { "same day", crit(2, 0, day + 0.9), { "early", "late" } },
        { "days before", crit(2, 1, day + 1.2), { "early", "late" } },
        { "days after", crit(2, 2, day), { "next" } },
        { "day range", crit(2, 3, day + 1, day + 1.9), { "next" } },
        { "other comparison keeps all", crit(2, 9, day), { "early", "late", "next" } },
        { "unread only", unread, { "early", "next" } },
    };
    for (const Row &r : rows) {
        QList<QByteArray> out;
        EXPECT_EQ(f.FindHeadlines(r.criteria, any, &out, QStringLiteral("node")), r.found.size()) << r.name;
        QStringList got;
        for (const QByteArray &block : out) {
            // Results come back as packed blocks, so each is unpacked to read its title.
            CRSS_Item back;
            back.UnpackHeadline(block);
            got << back.title();
        }
        EXPECT_EQ(got, r.found) << r.name;
    }

    // The joined text: title, description, link, author by the mask.
    struct MaskRow
    {
        pf::u32 mask;
        const char *joined;
    };
    // The blank goes before each field after the title, even when the title is left out; that is
    // why the third text begins with one.
    const MaskRow masks[] = {
        { HeadlineSearchCriteria::Title, "early" },
        { HeadlineSearchCriteria::Title | HeadlineSearchCriteria::Author, "early ann" },
        { HeadlineSearchCriteria::Description | HeadlineSearchCriteria::Link, " body text http://x/early" },
        { 0, "" },
    };
    for (const MaskRow &m : masks) {
        QStringList seen;
        const HeadlineMatcher record = [&](const QString &text, int) {
            seen << text;
            return 1; // no match
        };
        HeadlineSearchCriteria c;
        c.fields = m.mask;
        c.text = QStringLiteral("x");
        QList<QByteArray> out;
        EXPECT_EQ(f.FindHeadlines(c, record, &out, QString()), 0);
        EXPECT_EQ(seen.value(0), QString::fromUtf8(m.joined)) << m.mask;
    }
}

TEST(FeedStoreBlock, PackUnpackRoundTrip)
{
    CRSS_Item i;
    // Neither of the two special characters exists in windows-1251, so the round trip also shows
    // that the texts don't depend on the encoding named to PackHeadline.
    for (int t = 0; t < CRSS_Item::TextCount; ++t)
        i.texts[t] = QStringLiteral("text %1 \u00e9\u4e2d").arg(t);
    i.received.setDateTime(QDateTime(QDate(2026, 12, 15), QTime(13, 5, 7)));
    // The top bit is set to check that all 32 bits of the flags survive.
    i.flags = 0x80000302;
    const QString extra = QStringLiteral("Cabinet/Feed");
    const QByteArray block = i.PackHeadline(QStringLiteral("windows-1251"), &extra);
    // Zeros fill the block to twice the texts' size.
    EXPECT_TRUE(block.endsWith(QByteArray(8, '\0')));
    CRSS_Item back;
    EXPECT_FALSE(back.UnpackHeadline(block));
    EXPECT_TRUE(back.IsEqual(i));
    EXPECT_EQ(back.flags, i.flags);
    EXPECT_EQ(back.received.toDateTime(), i.received.toDateTime());

    CRSS_Item plain;
    EXPECT_TRUE(back.UnpackHeadline(plain.PackHeadline(QString())));
}

TEST(FeedStoreBlock, CutOrDamagedBlocksGiveEmptyFields)
{
    // The blocks are empty, without a terminator, made of zeros alone, or not valid text. The last
    // needs its length spelled out because it contains a zero byte.
    const QByteArray blocks[] = { QByteArray(), QByteArray("only a title"), QByteArray(5, '\0'),
        QByteArray("\xff\xfe\x00garbage", 10) };
    for (const QByteArray &b : blocks) {
        // A new headline for each block, so that no field can be left over from the one before.
        CRSS_Item back;
        back.UnpackHeadline(b);
        EXPECT_TRUE(back.texts[CRSS_Item::PubDate].isEmpty());
        EXPECT_FALSE(back.received.isValid());
        EXPECT_EQ(back.flags, 0u);
    }
}

TEST(FeedStoreCopy, AssignmentCopiesAllButTitleAndModified)
{
    CRSS_Feed a = feedOf({ "x", "y" }, kHeadlineImportant);
    a.m_title = QStringLiteral("title");
    a.m_modified = true;
    a.m_encoding = QStringLiteral("UTF-8");
    a.m_channel.texts[CRSS_Channel::Title] = QStringLiteral("ch");
    CRSS_Feed b;
    EXPECT_EQ(b.CopyFrom(&a), 1);
    // A null source changes nothing; the checks below still find the first copy.
    EXPECT_EQ(b.CopyFrom(nullptr), 0);
    EXPECT_EQ(titles(b), titles(a));
    // The copy owns its own headlines, so removing from b can't touch a.
    EXPECT_NE(b.m_items[0].get(), a.m_items[0].get());
    EXPECT_TRUE(b.m_title.isEmpty());
    EXPECT_FALSE(b.m_modified);
    EXPECT_TRUE(b.m_channel.IsEqual(a.m_channel));
    EXPECT_EQ(b.m_items[1]->flags, kHeadlineImportant);
    EXPECT_EQ(b.RemoveItemAt(5), FeedMissingArgument);
    EXPECT_EQ(b.RemoveItemAt(0), 0);
    EXPECT_TRUE(b.m_modified);
    // Headlines are matched by content, since b holds copies at other addresses. "x" went with the
    // removal by index and is no longer found, while "y" still is.
    EXPECT_EQ(b.RemoveItem(*a.m_items[0]), FeedMissingArgument);
    EXPECT_EQ(b.RemoveItem(*a.m_items[1]), 0);
    EXPECT_TRUE(b.m_items.empty());
}
