// The tests' wait stretches its deadline by the time scale the sanitizer
// builds set, and only by a sound one.

#include "tests/support/GTestQt.h"

#include "tests/support/WaitFor.h"

#include <QTimer>

#include <optional>

namespace {

// Sets VR_TEST_TIME_SCALE for a scope (unset for none), then puts back what
// was there.
class TimeScale
{
public:
    explicit TimeScale(const char *value)
        : m_had(qEnvironmentVariableIsSet(kName))
        , m_before(qgetenv(kName))
    {
        if (value)
            qputenv(kName, value);
        else
            qunsetenv(kName);
    }
    ~TimeScale()
    {
        if (m_had)
            qputenv(kName, m_before);
        else
            qunsetenv(kName);
    }

private:
    static constexpr const char *kName = "VR_TEST_TIME_SCALE";
    bool m_had;
    QByteArray m_before;
};

TEST(WaitFor, TheDeadlineFollowsASoundTimeScale)
{
    struct Case
    {
        const char *scale;
        int ms, expected;
    };
    const Case cases[] = {
        { nullptr, 5000, 5000 }, { "10", 5000, 50000 }, { "1", 20000, 20000 }, { "0", 5000, 5000 },
        { "-4", 5000, 5000 }, { "slow", 5000, 5000 }, { "1000", 20000000, 2147483647 }, // no overflow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale ? c.scale : "unset");
        const TimeScale scope(c.scale);
        EXPECT_EQ(vrtest::scaledMs(c.ms), c.expected);
    }
}

TEST(WaitFor, AStretchedWaitSeesWhatComesAfterTheNormalDeadline)
{
    for (const char *scale : { static_cast<const char *>(nullptr), "40" }) {
        SCOPED_TRACE(scale ? scale : "unset");
        const TimeScale scope(scale);
        bool done = false;
        QTimer::singleShot(400, [&] { done = true; });
        EXPECT_EQ(vrtest::waitUntil([&] { return done; }, 50), scale != nullptr);
        // The timer has ended before the next case starts.
        EXPECT_TRUE(vrtest::waitUntil([&] { return done; }, 5000));
    }
}

} // namespace
