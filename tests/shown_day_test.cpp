// SPDX-License-Identifier: MIT
// The shown day: its range of whole days, the steps that stay inside it, and
// the changes it tells its listeners of.

#include "window/shown_day.h"

#include "mean_month/moon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

OleDate At(int year, int month, int day, int hour, int minute, int second)
{
    return OleDate::FromFields(year, month, day, hour, minute, second);
}

std::string Shown(const OleDate &date)
{
    return date.Format("%Y-%m-%d %H:%M:%S");
}

// The window's range: bounds at 12:59:59, whose whole days count.
const OleDate FIRST = At(1900, 1, 1, 12, 59, 59);
const OleDate LAST = At(9999, 1, 1, 12, 59, 59);

class ShownDay : public ::testing::Test
{
protected:
    CShownDay m_day{FIRST, LAST, At(2015, 3, 10, 12, 0, 0)};
    int m_nChanges = 0;

    void SetUp() override
    {
        QObject::connect(&m_day, &CShownDay::changed, [this] { ++m_nChanges; });
    }
};

TEST_F(ShownDay, TakesAnyTimeOnItsEndDaysAndRefusesTheDaysBeyond)
{
    struct Row
    {
        const char *name;
        OleDate date;
        bool accepted;
    };
    const Row rows[] = {
        {"the first day's first second", At(1900, 1, 1, 0, 0, 0), true},
        {"the first day's morning", At(1900, 1, 1, 8, 15, 0), true},
        {"the first day's evening", At(1900, 1, 1, 23, 59, 59), true},
        {"the last day's first second", At(9999, 1, 1, 0, 0, 0), true},
        {"the last day's afternoon", At(9999, 1, 1, 16, 30, 0), true},
        {"the last day's last second", At(9999, 1, 1, 23, 59, 59), true},
        {"the second before the first day", At(1899, 12, 31, 23, 59, 59), false},
        {"the second after the last day", At(9999, 1, 2, 0, 0, 0), false},
        {"an invalid date", OleDate{1.0, OleDateStatus::Invalid}, false},
        {"no date", OleDate{0.0, OleDateStatus::Null}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_day.Set(At(2015, 3, 10, 12, 0, 0)));
        const int before = m_nChanges;
        EXPECT_EQ(m_day.Set(row.date), row.accepted);
        EXPECT_EQ(m_day.Contains(row.date), row.accepted);
        // A refused date leaves the day as it was: nothing is clamped, and no one is told.
        EXPECT_EQ(Shown(m_day.Date()), row.accepted ? Shown(row.date) : "2015-03-10 12:00:00");
        EXPECT_EQ(m_nChanges - before, row.accepted ? 1 : 0);
    }
}

TEST_F(ShownDay, AStepOrALunationThatWouldLeaveTheRangeDoesNothing)
{
    struct Row
    {
        const char *name;
        OleDate from;
        bool forward;
        bool lunation;
    };
    const Row rows[] = {
        {"back from the first day", At(1900, 1, 1, 8, 0, 0), false, false},
        {"forward from the last day", At(9999, 1, 1, 16, 0, 0), true, false},
        {"a lunation back from the first month", At(1900, 1, 29, 8, 0, 0), false, true},
        {"a lunation forward from the last month", At(9998, 12, 4, 16, 0, 0), true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_day.Set(row.from));
        const int before = m_nChanges;
        EXPECT_FALSE(row.lunation ? m_day.StepLunation(row.forward) : m_day.Step(row.forward));
        EXPECT_EQ(Shown(m_day.Date()), Shown(row.from));
        EXPECT_EQ(m_nChanges, before);
    }
}

// Every day of the range: a step and a step back land where they started,
// keeping the time of day; the first and the last day cannot step out.
TEST_F(ShownDay, EveryDayStepsForwardAndBackToItself)
{
    ASSERT_TRUE(m_day.Set(At(1900, 1, 1, 6, 30, 0)));
    EXPECT_FALSE(m_day.Step(false));
    long long days = 0;
    while (m_day.Step(true)) {
        const OleDate reached = m_day.Date();
        ASSERT_TRUE(m_day.Step(false)) << Shown(reached);
        ASSERT_TRUE(m_day.Step(true)) << Shown(reached);
        ASSERT_EQ(m_day.Date().value, reached.value) << Shown(reached);
        ++days;
    }
    EXPECT_EQ(Shown(m_day.Date()), "9999-01-01 06:30:00");
    // From serial day 2 (1 January 1900) to serial day 2958101 (1 January 9999).
    EXPECT_EQ(days, 2958101 - 2);
}

// Where a phase slot covers two calendar days, a lunation from either of them
// lands on the same day, and the way back on the later of the two.
TEST_F(ShownDay, ALunationKeepsThePhaseAndRoundTripsFromBothEnds)
{
    struct Row
    {
        const char *name;
        OleDate from;
        bool forward;
        const char *there;
        const char *back;
    };
    const Row rows[] = {
        {"forward from the second day", At(1900, 1, 2, 9, 0, 0), true, "1900-01-31 09:00:00", "1900-01-02 09:00:00"},
        {"back from the last day", At(9999, 1, 1, 17, 0, 0), false, "9998-12-02 17:00:00", "9999-01-01 17:00:00"},
        {"forward from the first day, which shares its slot with the second", At(1900, 1, 1, 9, 0, 0), true,
         "1900-01-31 09:00:00", "1900-01-02 09:00:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_day.Set(row.from));
        ASSERT_TRUE(m_day.StepLunation(row.forward));
        EXPECT_EQ(Shown(m_day.Date()), row.there);
        EXPECT_EQ(PhaseIndex(m_day.Date()), PhaseIndex(row.from));
        ASSERT_TRUE(m_day.StepLunation(!row.forward));
        EXPECT_EQ(Shown(m_day.Date()), row.back);
    }
}

TEST_F(ShownDay, TodayGoesToNowOnlyInsideTheRange)
{
    struct Row
    {
        const char *name;
        OleDate now;
        const char *shown;
    };
    const Row rows[] = {
        {"a clock inside the range", At(2026, 12, 17, 10, 0, 0), "2026-12-17 10:00:00"},
        {"a clock after the last day", At(9999, 6, 1, 10, 0, 0), "2015-03-10 12:00:00"},
        {"a clock without calendar fields", OleDate{0.0, OleDateStatus::Invalid}, "2015-03-10 12:00:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_day.Set(At(2015, 3, 10, 12, 0, 0)));
        m_day.Today(row.now);
        EXPECT_EQ(Shown(m_day.Date()), row.shown);
    }
}

// A clock outside the calendar opens the window on the nearest end day.
TEST(ShownDayStart, StartsOnTheNearestDayOfTheRange)
{
    struct Row
    {
        const char *name;
        OleDate start;
        const char *shown;
    };
    const Row rows[] = {
        {"a start inside the range", At(2026, 12, 17, 10, 0, 0), "2026-12-17 10:00:00"},
        {"a start on the last day", At(9999, 1, 1, 23, 0, 0), "9999-01-01 23:00:00"},
        {"a start after the last day", At(9999, 7, 4, 10, 0, 0), "9999-01-01 10:00:00"},
        {"a start before the first day", At(1850, 7, 4, 21, 15, 0), "1900-01-01 21:15:00"},
        {"a start without calendar fields", OleDate{0.0, OleDateStatus::Invalid}, "1900-01-01 12:59:59"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const CShownDay day(FIRST, LAST, row.start);
        EXPECT_EQ(Shown(day.Date()), row.shown);
        EXPECT_TRUE(day.Contains(day.Date()));
    }
}

} // namespace
