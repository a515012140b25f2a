// SPDX-License-Identifier: MIT
// Following the date: the next local midnight, one timer armed for it, and
// what the window does when the date changes.

#include "main_window_fixture.h"

#include "app/local_day.h"
#include "controls/simple_link.h"
#include "picture/moon_image.h"

#include <QAction>
#include <QTest>
#include <QTimer>

namespace {

using std::chrono::system_clock;
using namespace std::chrono_literals;

// Days of 23 and 25 hours fall on the last Sundays of March and October.
constexpr char BERLIN[] = "Europe/Berlin";

std::string FirstLine(const CSelenarDlg &dlg)
{
    return Parts(dlg).Image()->accessibleDescription().section(QLatin1Char('\n'), 0, 0).toStdString();
}

// The timers of the window that are running.
std::vector<QTimer *> RunningTimers(const CSelenarDlg &dlg)
{
    std::vector<QTimer *> running;
    for (QTimer *timer : dlg.findChildren<QTimer *>()) {
        if (timer->isActive())
            running.push_back(timer);
    }
    return running;
}

// The one timer that runs while the window waits for midnight, in milliseconds.
int MidnightWait(const CSelenarDlg &dlg)
{
    const auto running = RunningTimers(dlg);
    if (running.size() != 1 || !running.front()->isSingleShot())
        return -1;
    return running.front()->interval();
}

constexpr int HOUR_MS = 60 * 60 * 1000;

TEST(NextLocalMidnight, MeasuresEachDayByTheClockAsItIs)
{
    struct Row
    {
        const char *name;
        const char *zone;
        system_clock::time_point now;
        system_clock::time_point midnight;
    };
    const Row rows[] = {
        {"an afternoon in summer time", BERLIN, Utc(2026, 6, 10, 14, 0, 0), Utc(2026, 6, 10, 22, 0, 0)},
        {"one second before the new year", BERLIN, Utc(2026, 12, 31, 22, 59, 59), Utc(2026, 12, 31, 23, 0, 0)},
        {"midnight itself waits for the next", BERLIN, Utc(2027, 1, 1, 23, 0, 0), Utc(2027, 1, 2, 23, 0, 0)},
        {"the 23-hour day", BERLIN, Utc(2026, 3, 28, 23, 0, 0), Utc(2026, 3, 29, 22, 0, 0)},
        {"the 25-hour day", BERLIN, Utc(2026, 10, 24, 22, 0, 0), Utc(2026, 10, 25, 23, 0, 0)},
        {"inside the hour that comes twice", BERLIN, Utc(2026, 10, 25, 0, 30, 0), Utc(2026, 10, 25, 23, 0, 0)},
        {"a midnight the clocks skip", "America/Havana", Utc(2026, 3, 7, 17, 0, 0), Utc(2026, 3, 8, 5, 0, 0)},
        {"the hour before midnight twice", "America/Santiago", Utc(2026, 4, 4, 15, 0, 0),
         Utc(2026, 4, 5, 4, 0, 0)},
        {"UTC", "UTC", Utc(2026, 3, 29, 0, 0, 1), Utc(2026, 3, 30, 0, 0, 0)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TimeZone zone(row.zone);
        const std::time_t now = system_clock::to_time_t(row.now);
        const std::time_t midnight = NextLocalMidnight(now);
        EXPECT_EQ(midnight, system_clock::to_time_t(row.midnight));
        // The date changes there and not a second earlier.
        EXPECT_EQ(LocalDay(midnight - 1), LocalDay(now));
        EXPECT_NE(LocalDay(midnight), LocalDay(now));
    }
}

class FollowingTheDay : public MainWindowTest
{
protected:
    const TimeZone m_zone{BERLIN};
    system_clock::time_point m_now = Utc(2026, 6, 10, 10, 0, 0);
};

TEST_F(FollowingTheDay, OneSingleShotTimerWaitsForTheNextLocalMidnight)
{
    auto dlg = Start();
    struct Row
    {
        const char *name;
        system_clock::time_point now;
        int wait;
    };
    const Row rows[] = {
        {"noon in summer time", Utc(2026, 6, 10, 10, 0, 0), 12 * HOUR_MS},
        {"the start of the 23-hour day", Utc(2026, 3, 28, 23, 0, 0), 23 * HOUR_MS},
        {"the start of the 25-hour day", Utc(2026, 10, 24, 22, 0, 0), 25 * HOUR_MS},
        {"a part of a second before midnight", Utc(2026, 12, 31, 22, 59, 59, 250), 750},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        m_now = row.now;
        UseClock(*dlg, &m_now);
        EXPECT_EQ(MidnightWait(*dlg), row.wait);
    }
}

TEST_F(FollowingTheDay, TodayMovesOnAtMidnightAsTheTodayLinkDoes)
{
    auto dlg = Start();
    // The 23-hour day starts at this midnight.
    m_now = Utc(2026, 3, 28, 22, 59, 59, 900);
    UseClock(*dlg, &m_now);
    QTest::mouseClick(Parts(*dlg).LinkToday(), Qt::LeftButton);
    ASSERT_EQ(PickerDay(*dlg), "2026-03-28 23:59:59");
    ASSERT_EQ(FirstLine(*dlg), "Today: 28 Mar, Saturday");

    // The timer itself, a tenth of a second later, finds the new date.
    PaintCounter paints(Parts(*dlg).Image());
    m_now = Utc(2026, 3, 28, 23, 0, 0);
    QTRY_COMPARE(PickerDay(*dlg), std::string("2026-03-29 00:00:00"));
    EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), "2026-03-29 00:00:00");
    EXPECT_EQ(FormatLabel(*dlg), "29-Mar-2026");
    EXPECT_EQ(FirstLine(*dlg), "Today: 29 Mar, Sunday");
    EXPECT_GE(paints.paints, 1);
    EXPECT_EQ(MidnightWait(*dlg), 23 * HOUR_MS);

    // A day later the next midnight comes after 24 hours again.
    m_now = Utc(2026, 3, 29, 22, 0, 0);
    CheckDate(*dlg);
    EXPECT_EQ(PickerDay(*dlg), "2026-03-30 00:00:00");
    EXPECT_EQ(MidnightWait(*dlg), 24 * HOUR_MS);
}

TEST_F(FollowingTheDay, AnotherDayStaysAndItsFirstLineFollowsTheDate)
{
    auto dlg = Start();
    struct Row
    {
        const char *name;
        OleDate shown;
        const char *before;
        const char *after;
    };
    // Midnight between Saturday 24 and Sunday 25 October, the 25-hour day.
    const Row rows[] = {
        {"tomorrow becomes today", OleDate::FromFields(2026, 10, 25, 12, 0, 0), "Future: 25 Oct, Sunday",
         "Today: 25 Oct, Sunday"},
        {"the day after stays ahead", OleDate::FromFields(2026, 10, 26, 12, 0, 0), "Future: 26 Oct, Monday",
         "Future: 26 Oct, Monday"},
        {"yesterday stays behind", OleDate::FromFields(2026, 10, 23, 12, 0, 0), "History: 23 Oct, Friday",
         "History: 23 Oct, Friday"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        m_now = Utc(2026, 10, 24, 21, 0, 0);
        UseClock(*dlg, &m_now);
        ASSERT_TRUE(dlg->WritePicker(row.shown));
        dlg->StepDay(true);
        dlg->StepDay(false);
        ASSERT_EQ(FirstLine(*dlg), row.before);

        PaintCounter paints(Parts(*dlg).Image());
        m_now = Utc(2026, 10, 24, 22, 0, 0);
        CheckDate(*dlg);
        EXPECT_EQ(PickerDay(*dlg), Shown(row.shown));
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), Shown(row.shown));
        EXPECT_EQ(FirstLine(*dlg), row.after);
        QTRY_VERIFY(paints.paints >= 1);
        EXPECT_EQ(MidnightWait(*dlg), 25 * HOUR_MS);
    }
}

TEST_F(FollowingTheDay, ATimerThatFiresEarlyOnlyWaitsForTheRest)
{
    auto dlg = Start();
    m_now = Utc(2026, 6, 10, 21, 59, 59, 600);
    UseClock(*dlg, &m_now);
    QTest::mouseClick(Parts(*dlg).LinkToday(), Qt::LeftButton);
    PaintCounter paints(Parts(*dlg).Image());
    CheckDate(*dlg);
    EXPECT_EQ(PickerDay(*dlg), "2026-06-10 23:59:59");
    EXPECT_EQ(paints.paints, 0);
    EXPECT_EQ(MidnightWait(*dlg), 400);
}

TEST_F(FollowingTheDay, ShowingOrActivatingTheWindowCatchesUpWithALateTimer)
{
    auto dlg = Start();
    QWidget other;
    other.show();
    for (const bool activate : {false, true}) {
        SCOPED_TRACE(activate ? "activated" : "shown");
        m_now = Utc(2026, 6, 10, 10, 0, 0);
        UseClock(*dlg, &m_now);
        QTest::mouseClick(Parts(*dlg).LinkToday(), Qt::LeftButton);
        ASSERT_EQ(MidnightWait(*dlg), 12 * HOUR_MS);

        // A suspend of three days and a half: the timer has not fired.
        m_now = Utc(2026, 6, 13, 22, 30, 0);
        if (activate) {
            other.activateWindow();
            QTRY_VERIFY(other.isActiveWindow());
            dlg->activateWindow();
            QTRY_VERIFY(dlg->isActiveWindow());
        } else {
            dlg->hide();
            dlg->show();
        }
        EXPECT_EQ(PickerDay(*dlg), "2026-06-14 00:30:00");
        EXPECT_EQ(FormatLabel(*dlg), "14-Jun-2026");
        EXPECT_EQ(MidnightWait(*dlg), 23 * HOUR_MS + 30 * 60 * 1000);
    }
}

} // namespace
