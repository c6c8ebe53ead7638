// The local clock (formatting, date parsing, rollover of days, months and years) and the
// seeded random generator.
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace aha {
namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return {y, mo, d, h, mi, s};
}

TEST(DateTime, FormatFillsTokensAndKeepsTheRest) {
    const DateTime t = At(2026, 3, 7, 9, 5, 3);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    for (const Case& c : {Case{"yyyy-MM-dd HH:mm:ss", "2026-03-07 09:05:03"}, Case{"MM/dd", "03/07"},
                          Case{"yyyyMMdd", "20260307"}, Case{"Day dd, HH h", "Day 07, 09 h"}, Case{"", ""}}) {
        EXPECT_EQ(t.Format(c.pattern), c.expected) << c.pattern;
    }
    EXPECT_EQ(At(987, 12, 31, 23, 59, 58).Format("yyyy-MM-dd HH:mm:ss"), "0987-12-31 23:59:58");
}

TEST(Clock, ParseDateChecksTheCalendar) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2026-01-01", true},  {"2024-02-29", true},  {"2000-02-29", true},   {"2026-12-31", true},
        {"2026-04-30", true},  {"2023-02-29", false}, {"1900-02-29", false},  {"2026-04-31", false},
        {"2026-13-01", false}, {"2026-00-10", false}, {"2026-01-00", false},  {"2026-1-01", false},
        {"2026/01/01", false}, {"abcd-01-01", false}, {"2026-01-01x", false}, {"", false},
        {"2026-0a-01", false}, {"0000-01-01", false},
    };
    for (const auto& c : cases) {
        int y = -1, m = -1, d = -1;
        EXPECT_EQ(Clock::ParseDate(c.text, y, m, d), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(y, -1) << c.text;  // nothing written on failure
        }
    }
    int y, m, d;
    ASSERT_TRUE(Clock::ParseDate("2024-02-29", y, m, d));
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
}

TEST(Clock, AdvanceRollsOverDaysMonthsAndYears) {
    struct Case {
        DateTime from;
        double seconds;
        DateTime to;
    };
    const Case cases[] = {
        {At(2026, 5, 10, 23, 59, 59), 1, At(2026, 5, 11)},
        {At(2026, 12, 31, 23, 59, 59), 1, At(2027, 1, 1)},
        {At(2024, 2, 28, 23, 0, 0), 3600, At(2024, 2, 29)},
        {At(2023, 2, 28, 23, 0, 0), 3600, At(2023, 3, 1)},
        {At(2026, 4, 30, 12, 0, 0), 43200, At(2026, 5, 1)},
        {At(2026, 1, 31, 6, 0, 0), 86400 * 29.5, At(2026, 3, 1, 18, 0, 0)},
        {At(2026, 1, 1), -1, At(2025, 12, 31, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        Clock clock;
        clock.Set(c.from);
        clock.Advance(c.seconds);
        EXPECT_EQ(clock.Now(), c.to) << c.from.Format("yyyy-MM-dd HH:mm:ss") << " + " << c.seconds;
    }
}

TEST(Clock, FramesAddUpToWholeSecondsAndDays) {
    Clock clock;
    clock.Set(At(2026, 6, 1, 23, 59, 58));
    for (int i = 0; i < 59; ++i) clock.Advance(1.0f / 60.0f);
    EXPECT_EQ(clock.Now().second, 58);
    clock.Advance(1.0f / 60.0f);
    EXPECT_EQ(clock.Now().second, 59);
    for (int i = 0; i < 60 * 86400; ++i) clock.Advance(1.0f / 60.0f);  // a day of frames
    EXPECT_EQ(clock.Now(), At(2026, 6, 2, 23, 59, 59));
}

TEST(Clock, StartsAtTheMachinesLocalTime) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    DateTime t = Clock().Now();
    EXPECT_EQ(t.year, local.tm_year + 1900);
    EXPECT_EQ(t.month, local.tm_mon + 1);
    EXPECT_NEAR(t.hour * 3600 + t.minute * 60 + t.second,
                local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 5);
}

class ClockSetTest : public test::EngineTest {};

TEST_F(ClockSetTest, SetDateKeepsTheTimeOfDayAndRefusesImpossibleDates) {
    Boot();
    Clock clock;
    clock.Set(At(2026, 7, 14, 8, 30, 15));
    clock.SetDate(2028, 2, 29);
    EXPECT_EQ(clock.Now(), At(2028, 2, 29, 8, 30, 15));
    clock.SetDate(2027, 2, 29);
    clock.Set(At(2026, 1, 1, 24, 0, 0));
    EXPECT_EQ(clock.Now(), At(2028, 2, 29, 8, 30, 15));
    EXPECT_TRUE(LogHas("clock: ignored an impossible date 2027-02-29"));
    EXPECT_TRUE(LogHas("clock: ignored*2026-01-01 24:00:00"));
}

TEST_F(ClockSetTest, EngineDateOptionSetsTheLocalDate) {
    test::BootOptions o;
    o.date = "2030-10-05";
    Boot(o);
    DateTime t = engine().clock().Now();
    EXPECT_EQ(t.Format("yyyy-MM-dd"), "2030-10-05");
}

// ---- random ----------------------------------------------------------------------------------
TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 50; ++i) {
        sa.push_back(a.Range(0, 1000000));
        sb.push_back(b.Range(0, 1000000));
        sc.push_back(c.Range(0, 1000000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    a.Seed(42);
    EXPECT_EQ(a.Range(0, 1000000), sa[0]);
}

TEST(Random, RangeStaysInBoundsAndIsEven) {
    Random r(7);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) {
        int v = r.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        ++counts[v + 2];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);

    EXPECT_EQ(r.Range(5, 5), 5);  // empty ranges give their minimum
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(3, 4), 3);
    bool low = false, high = false;
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(INT_MIN, INT_MAX);  // the widest range does not overflow
        ASSERT_LT(v, INT_MAX);
        low |= v < -1000000000;
        high |= v > 1000000000;
    }
    EXPECT_TRUE(low && high);
}

TEST(Random, ValueIsInTheUnitInterval) {
    Random r(3);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

}  // namespace
}  // namespace aha
