// ALTimeDate conversions and ALFileAttributes packing.
#include "tests/support/GTestQt.h"

#include "archive/engine/ALFileAttributes.h"
#include "archive/engine/ALTimeDate.h"

#include <ctime>

namespace {

// Fills the fields directly, without any conversion or range check, so that expected values do not
// rest on the setters under test. The time defaults to midnight.
ALTimeDate at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    ALTimeDate t;
    t.m_year = short(y), t.m_month = short(mo), t.m_day = short(d);
    t.m_hour = short(h), t.m_minute = short(mi), t.m_second = short(s);
    return t;
}

// Pins the process's time zone for one test.
class ZoneFixture : public ::testing::Test
{
protected:
    // The C library keeps its own copy of the zone rules, so tzset must follow each change of TZ.
    void pin(const char *zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
    void SetUp() override
    {
        m_saved = qgetenv("TZ");
        m_had = qEnvironmentVariableIsSet("TZ");
    }
    void TearDown() override
    {
        // An unset TZ and an empty one can mean different zones, so the variable is removed again
        // if it was not there before.
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_saved;
    // Needed beside m_saved, because qgetenv gives an empty array for an unset variable too.
    bool m_had = false;
};

} // namespace

TEST(ALTimeDate, Julian_RoundTripsAndKnownDays)
{
    EXPECT_EQ(at(1970, 1, 1).ToJulian(), 2440588);
    EXPECT_EQ(at(2000, 1, 1).ToJulian(), 2451545);
    EXPECT_EQ(at(1600, 3, 1).ToJulian(), 2305508);
    // Among these days are 2000-02-29, the leap day of a century year, and 2100-01-01.
    for (long jd : { 2305508L, 2440588L, 2451604L, 2453124L, 2488070L }) {
        ALTimeDate t;
        t.FromJulian(jd);
        EXPECT_EQ(t.ToJulian(), jd);
    }
    ALTimeDate leap;
    leap.FromJulian(at(2004, 2, 29).ToJulian());
    EXPECT_EQ(leap.m_month, 2);
    EXPECT_EQ(leap.m_day, 29);
}

TEST(ALTimeDate, UnixAndDosForms_WorkedValues)
{
    const ALTimeDate t = at(2004, 4, 28, 8, 5, 53);
    // The fields are taken as they stand, with no zone applied, so this test needs no pinned zone.
    EXPECT_EQ(t.GetUnixTime(), 1083139553);
    // (2004 - 1980) << 9 is 0x3000, 4 << 5 is 0x80 and the day is 0x1C, together 0x309C.
    EXPECT_EQ(t.GetDosDate(), 0x309C);
    // 8 << 11 is 0x4000, 5 << 5 is 0xA0 and 53 / 2 is 0x1A, together 0x40BA. DOS time counts in
    // steps of two seconds, so the odd second is lost.
    EXPECT_EQ(t.GetDosTime(), 0x40BA);
    // One second before the epoch would be -1; times before 1970 give 0 instead.
    EXPECT_EQ(at(1969, 12, 31, 23, 59, 59).GetUnixTime(), 0);
    EXPECT_EQ(at(2040, 1, 1).GetUnixTime(), 2208988800L); // past 2038: no wrap

    ALTimeDate back;
    back.SetTimeDate(1083139553L);
    EXPECT_EQ(back.Compare(t), 0);

    struct tm tm
    {
    };
    t.GetTimeDate(&tm);
    // A struct tm counts years from 1900 and months from 0, hence 104 and 3 for April 2004.
    EXPECT_EQ(tm.tm_year, 104);
    EXPECT_EQ(tm.tm_mon, 3);
    EXPECT_EQ(tm.tm_wday, 3); // a Wednesday
    EXPECT_EQ(tm.tm_isdst, 0);
    ALTimeDate fromTm;
    fromTm.SetTimeDate(&tm);
    EXPECT_EQ(fromTm.Compare(t), 0);

    ALSystemTime st;
    t.GetTimeDate(&st);
    EXPECT_EQ(st.wDayOfWeek, 3);
    EXPECT_EQ(st.wMilliseconds, 0);
    ALTimeDate fromSt;
    fromSt.SetTimeDate(&st);
    EXPECT_EQ(fromSt.Compare(t), 0);
}

TEST(ALTimeDate, Compare_FieldOrder)
{
    // The year decides first, although every other field on the right is larger.
    EXPECT_EQ(at(2004, 1, 1).Compare(at(2003, 12, 31, 23, 59, 59)), 1);
    // Minutes outrank seconds, so 00:00:01 comes before 00:01:00.
    EXPECT_EQ(at(2004, 1, 1, 0, 0, 1).Compare(at(2004, 1, 1, 0, 1, 0)), -1);
    EXPECT_EQ(at(2004, 1, 1).Compare(at(2004, 1, 1)), 0);
    EXPECT_FALSE(ALTimeDate().Valid());
    EXPECT_TRUE(at(2004, 1, 1).Valid());
}

TEST_F(ZoneFixture, FileTime_UtcZone)
{
    pin("UTC");
    ALTimeDate t;
    ALFileTime ft;
    // File times count steps of 100 ns from 1601. The sum adds the 11644473600 seconds between
    // 1601 and 1970, and the factor turns seconds into ticks.
    ft.ticks = (1083139553ULL + 11644473600ULL) * 10000000ULL;
    t.SetTimeDate(ft);
    EXPECT_EQ(t.Compare(at(2004, 4, 28, 8, 5, 53)), 0);
    ALFileTime back;
    t.GetTimeDate(&back);
    EXPECT_EQ(back.ticks, ft.ticks);
}

TEST_F(ZoneFixture, LocalTime_UsesTheRulesOfThatDate)
{
    // Berlin: +1 h in winter, +2 h in summer, whatever the date of today.
    pin("Europe/Berlin");
    // GetUnixTime applies no zone, so the right side is simply 11:00 UTC in seconds, which is noon
    // in Berlin in winter.
    EXPECT_EQ(at(2004, 1, 15, 12, 0, 0).ToUtcSeconds(), at(2004, 1, 15, 11, 0, 0).GetUnixTime());
    EXPECT_EQ(at(2004, 7, 15, 12, 0, 0).ToUtcSeconds(), at(2004, 7, 15, 10, 0, 0).GetUnixTime());
    ALTimeDate summer;
    summer.SetFromUtcSeconds(at(2004, 7, 15, 10, 0, 0).GetUnixTime());
    EXPECT_EQ(summer.Compare(at(2004, 7, 15, 12, 0, 0)), 0);
    // A zone two hours east with no daylight time.
    pin("<+02>-2");
    EXPECT_EQ(at(2004, 4, 28, 10, 0, 0).ToUtcSeconds(), at(2004, 4, 28, 8, 0, 0).GetUnixTime());
}

// Second by second across changes of a zone's offset, the local time is the
// C library's: the per-minute cache never carries a minute over a change, a
// minute of an offset with seconds, or another zone.
TEST_F(ZoneFixture, LocalTimeFromUtc_FollowsEveryOffsetChange)
{
    const struct
    {
        const char *zone;
        long long change; // UTC seconds
    } rows[] = {
        { "Europe/Berlin", 1080435600 }, // 2004-03-28 01:00 UTC: summer time begins
        { "Europe/Berlin", 1099184400 }, // 2004-10-31 01:00 UTC: it ends
        { "Africa/Monrovia", 63593070 }, // 1972-01-07 00:44:30 UTC: -0:44:30 becomes 0
        { "<+0530>-5:30", 1700000000 }, // a half-hour zone, no change
    };
    for (const auto &row : rows) {
        pin(row.zone);
        // The 251 seconds take in whole minutes on both sides of the change, so the walk sees
        // values reused within a minute as well as the step from one minute to the next.
        for (long long utc = row.change - 125; utc <= row.change + 125; ++utc) {
            const time_t t = static_cast<time_t>(utc);
            struct tm expected
            {
            };
            // Relies on the tzset call in pin, since localtime_r need not look at TZ by itself.
            ASSERT_TRUE(localtime_r(&t, &expected));
            ALTimeDate got;
            got.SetFromUtcSeconds(utc);
            ALTimeDate want;
            want.SetTimeDate(&expected);
            ASSERT_EQ(got.Compare(want), 0) << row.zone << " at " << utc << ": " << got.m_hour << ":"
                                            << got.m_minute << ":" << got.m_second;
        }
    }
    // The same second in another zone is not taken from the last one.
    pin("Europe/Berlin");
    ALTimeDate berlin;
    berlin.SetFromUtcSeconds(1700000000);
    pin("UTC");
    ALTimeDate utc;
    // The same second as before, 22:13:20 UTC, so a cache that compared only the minute would
    // repeat Berlin's 23.
    utc.SetFromUtcSeconds(1700000000);
    EXPECT_EQ(berlin.m_hour, 23);
    EXPECT_EQ(utc.m_hour, 22);
}

TEST(ALFileAttributes, Packing_WorkedValues)
{
    ALFileAttributes a;
    // Windows 0x21 is read-only (0x01) and archive (0x20); packed, these are bits 0x0001 and
    // 0x0008.
    a.SetFromWinOSAttributes(0x21);
    EXPECT_EQ(a.PackedAttributes(), 0x0009);
    // The predicates give -1 for a set bit, not 1, so code must not compare them with 1.
    EXPECT_EQ(a.ReadOnly(), -1);
    EXPECT_EQ(a.Archive(), -1);
    EXPECT_EQ(a.Hidden(), 0);

    a.SetFromPackedAttributes(0x4006);
    // Packed 0x4006 is directory, hidden (0x4) and system (0x2). Windows has the last two the
    // other way round, system 0x04 and hidden 0x02, and with directory 0x10 this makes 0x16.
    EXPECT_EQ(a.GetWinOSAttributes(), 0x16ul);
    EXPECT_EQ(a.System(), -1);
    EXPECT_EQ(a.Hidden(), -1);
    EXPECT_EQ(a.Directory(), -1);

    // Windows bits move, the Unix bits stay.
    a.SetFromPackedAttributes(short(ALFileAttributes::UnixBitsPresentBit | ALFileAttributes::UserReadBit
        | ALFileAttributes::GroupExecuteBit));
    a.SetFromWinOSAttributes(0x02);
    EXPECT_EQ(a.PackedAttributes(), 0x0010 | 0x0020 | 0x2000 | 0x0004);
    EXPECT_EQ(a.UnixBitsPresent(), -1);
    EXPECT_EQ(a.UserRead(), -1);
    EXPECT_EQ(a.GroupExecute(), -1);
    EXPECT_EQ(a.OtherExecute(), 0);

    a.SetFromPackedAttributes(short(0xFFFF));
    // The top bit stands for no attribute and is dropped.
    EXPECT_EQ(a.PackedAttributes(), 0x7FFF);
}

TEST(ALFileAttributes, EachBit_HasItsPredicate)
{
    using A = ALFileAttributes;
    // The rows must stay in bit order, because the loop expects row i to hold the value 1 << i.
    const std::vector<std::pair<unsigned, int (A::*)() const>> rows = {
        { A::ReadOnlyBit, &A::ReadOnly },
        { A::SystemBit, &A::System },
        { A::HiddenBit, &A::Hidden },
        { A::ArchiveBit, &A::Archive },
        { A::UnixBitsPresentBit, &A::UnixBitsPresent },
        { A::UserReadBit, &A::UserRead },
        { A::UserWriteBit, &A::UserWrite },
        { A::UserExecuteBit, &A::UserExecute },
        { A::OtherReadBit, &A::OtherRead },
        { A::OtherWriteBit, &A::OtherWrite },
        { A::OtherExecuteBit, &A::OtherExecute },
        { A::GroupReadBit, &A::GroupRead },
        { A::GroupWriteBit, &A::GroupWrite },
        { A::GroupExecuteBit, &A::GroupExecute },
        { A::DirectoryBit, &A::Directory },
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, 1u << i);
        A a;
        a.SetFromPackedAttributes(short(rows[i].first));
        // With one bit set, all fifteen predicates are asked: its own must give -1 and the others
        // 0, which catches two predicates testing the same bit.
        for (std::size_t j = 0; j < rows.size(); ++j)
            EXPECT_EQ((a.*rows[j].second)(), i == j ? -1 : 0) << i << "," << j;
    }
}
