// SPDX-License-Identifier: MIT
// Following the date: the next local midnight, one timer armed for it, and
// what the window does when the date changes.

#include "main_window_fixture.h"

#include "controls/simple_link.h"
#include "dates/local_day.h"
#include "picture/moon_image.h"
#include "system_watch/day_watch.h"
#include "system_watch/wall_clock_alarm.h"

#include <QAction>
#include <QTest>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>

// Hands an alarm what a read of its timer file would give.
class AlarmProbe
{
public:
    static void Read(CWallClockAlarm &alarm, long result, int error) { alarm.OnRead(result, error); }
};

namespace {

using namespace std::chrono_literals;

// Days of 23 and 25 hours fall on the last Sundays of March and October.
constexpr char BERLIN[] = "Europe/Berlin";

std::string FirstLine(const CSelenarDlg &dlg)
{
    return Parts(dlg).Image()->accessibleDescription().section(QLatin1Char('\n'), 0, 0).toStdString();
}

constexpr int HOUR_MS = 60 * 60 * 1000;

TEST(NextLocalMidnight, MeasuresEachDayByTheClockAsItIs)
{
    struct Row
    {
        const char *name;
        const char *zone;
        WallTime now;
        WallTime midnight;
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
        const std::time_t now = SecondsOf(row.now);
        const std::time_t midnight = NextLocalMidnight(now);
        EXPECT_EQ(midnight, SecondsOf(row.midnight));
        // The date changes there and not a second earlier.
        EXPECT_EQ(LocalDay(midnight - 1), LocalDay(now));
        EXPECT_NE(LocalDay(midnight), LocalDay(now));
    }
}

// What the kernel says of a timer file: its clock, its flags, its time.
QString TimerInfo(int fd)
{
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    return info.open(QIODevice::ReadOnly) ? QString::fromLatin1(info.readAll()) : QString();
}

// The milliseconds left on a timer file; -1 when it is not armed once.
long long Remaining(int fd)
{
    itimerspec setting = {};
    if (timerfd_gettime(fd, &setting) != 0 || setting.it_interval.tv_sec != 0 || setting.it_interval.tv_nsec != 0)
        return -1;
    if (setting.it_value.tv_sec == 0 && setting.it_value.tv_nsec == 0)
        return -1;
    return setting.it_value.tv_sec * 1000LL + setting.it_value.tv_nsec / 1000000;
}

class FollowingTheDay : public MainWindowTest
{
protected:
    static CWallClockAlarm *Alarm(const CSelenarDlg &dlg)
    {
        const auto alarms = dlg.findChildren<CWallClockAlarm *>();
        return alarms.size() == 1 ? alarms.front() : nullptr;
    }

    // What the window waits for, in milliseconds: the time to the next
    // midnight on its clock, provided it waits with one alarm and nothing
    // else, and that alarm has about as long left to go.
    static long long MidnightWait(CSelenarDlg &dlg)
    {
        using namespace std::chrono;
        const CWallClockAlarm *alarm = Alarm(dlg);
        if (alarm == nullptr)
            return -1;
        for (const QTimer *timer : dlg.findChildren<QTimer *>()) {
            if (timer->isActive())
                return -1;
        }
        const long long wait = ceil<milliseconds>(DayWatch(dlg).NextMidnight() - DayWatch(dlg).Now()).count();
        const long long left = Remaining(alarm->Fd());
        if (left > wait || left < wait - 5000)
            return -2;
        return wait;
    }

    const TimeZone m_zone{BERLIN};
    WallTime m_now = Utc(2026, 6, 10, 10, 0, 0);
};

TEST_F(FollowingTheDay, OneSingleShotTimerWaitsForTheNextLocalMidnight)
{
    auto dlg = Start();
    struct Row
    {
        const char *name;
        WallTime now;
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
        ASSERT_TRUE(ShowDay(*dlg, row.shown));
        Parts(*dlg).Day()->Step(true);
        Parts(*dlg).Day()->Step(false);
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

// The wake-up rides the wall clock itself, so a suspend through midnight
// or a change of the clock wakes it; a timer counting elapsed time would not.
TEST_F(FollowingTheDay, TheAlarmIsOnTheWallClockArmedForAnAbsoluteTime)
{
    auto dlg = Start();
    const CWallClockAlarm *alarm = Alarm(*dlg);
    ASSERT_NE(alarm, nullptr);
    const QString info = TimerInfo(alarm->Fd());
    EXPECT_TRUE(info.contains(QStringLiteral("clockid: 0\n"))) << info.toStdString();
    // TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET
    EXPECT_TRUE(info.contains(QStringLiteral("settime flags: 03\n"))) << info.toStdString();
    // On the wall clock the alarm waits for the midnight itself.
    EXPECT_GT(Remaining(alarm->Fd()), 0);
    EXPECT_EQ(DayWatch(*dlg).NextMidnight(),
              WallTime(std::chrono::seconds(NextLocalMidnight(SecondsOf(ReadWallClock())))));
}

// Setting the wall clock, or the zone, cancels the alarm: the window looks at
// the date again and arms the alarm anew.
TEST_F(FollowingTheDay, ACancelledAlarmLooksAgainAndArmsAnew)
{
    auto dlg = Start();
    m_now = Utc(2026, 6, 10, 10, 0, 0);
    UseClock(*dlg, &m_now);
    QTest::mouseClick(Parts(*dlg).LinkToday(), Qt::LeftButton);
    CWallClockAlarm *alarm = Alarm(*dlg);
    ASSERT_NE(alarm, nullptr);
    // As the kernel leaves it once the clock is set: nothing left to wait for.
    const itimerspec disarmed = {};
    ASSERT_EQ(timerfd_settime(alarm->Fd(), 0, &disarmed, nullptr), 0);
    ASSERT_EQ(Remaining(alarm->Fd()), -1);

    // The clock was set two days on.
    m_now = Utc(2026, 6, 12, 8, 0, 0);
    AlarmProbe::Read(*alarm, -1, ECANCELED);
    EXPECT_EQ(PickerDay(*dlg), "2026-06-12 10:00:00");
    EXPECT_EQ(FirstLine(*dlg), "Today: 12 Jun, Friday");
    EXPECT_EQ(MidnightWait(*dlg), 14 * HOUR_MS);
}

// A clock reads as the date it says however far it is set: past 2262, where
// nanosecond counts run out, and past the calendar, where it reads as the
// calendar's nearest end so that the window starts on its nearest day.
TEST(ClockDate, ReadsEveryClockAsItsDateOrTheCalendarsNearestEnd)
{
    const TimeZone zone("UTC");
    constexpr std::time_t DAY = 24 * 60 * 60;
    struct Row
    {
        const char *name;
        std::time_t clock;
        const char *date;
    };
    const Row rows[] = {
        {"today's kind of clock", SecondsOf(Utc(2026, 12, 17, 9, 30, 5)), "2026-12-17 09:30:05"},
        {"past the end of nanosecond counts", SecondsOf(Utc(2300, 1, 1, 12, 0, 0)), "2300-01-01 12:00:00"},
        {"before the picker's first day", SecondsOf(Utc(1850, 6, 1, 0, 0, 0)), "1850-06-01 00:00:00"},
        {"the calendar's last second", SecondsOf(Utc(9999, 12, 31, 23, 59, 59)), "9999-12-31 23:59:59"},
        {"one second past the calendar", SecondsOf(Utc(9999, 12, 31, 23, 59, 59)) + 1, "9999-12-31 23:59:59"},
        {"far past the calendar", SecondsOf(Utc(12000, 1, 1, 0, 0, 0)) + 7 * DAY, "9999-12-31 23:59:59"},
        {"the calendar's first second", SecondsOf(Utc(100, 1, 1, 0, 0, 0)), "100-01-01 00:00:00"},
        {"before the calendar", SecondsOf(Utc(99, 12, 31, 23, 59, 59)), "100-01-01 00:00:00"},
        {"past what a local time can hold", std::numeric_limits<std::time_t>::max(), "9999-12-31 23:59:59"},
        {"before what a local time can hold", std::numeric_limits<std::time_t>::min(), "100-01-01 00:00:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const OleDate date = ClockDate(row.clock);
        EXPECT_EQ(date.status, OleDateStatus::Valid);
        EXPECT_EQ(Shown(date), row.date);
    }
}

// In 2300 the watch reads the date the clock says, not a day in 1715, and its
// next midnight is that date's.
TEST_F(FollowingTheDay, AClockPastTheYear2262KeepsItsDate)
{
    auto dlg = Start();
    m_now = Utc(2300, 1, 1, 10, 0, 0);
    UseClock(*dlg, &m_now);
    QTest::mouseClick(Parts(*dlg).LinkToday(), Qt::LeftButton);
    EXPECT_EQ(PickerDay(*dlg), "2300-01-01 11:00:00");
    EXPECT_EQ(FirstLine(*dlg), "Today: 01 Jan, Monday");
    EXPECT_EQ(MidnightWait(*dlg), 13 * HOUR_MS);

    m_now = Utc(2300, 1, 1, 23, 0, 0);
    CheckDate(*dlg);
    EXPECT_EQ(PickerDay(*dlg), "2300-01-02 00:00:00");
    EXPECT_EQ(FirstLine(*dlg), "Today: 02 Jan, Tuesday");
}

TEST(WallClockAlarm, RingsAtItsTimeAtOnceForATimePastAndNotForAnEmptyRead)
{
    CWallClockAlarm alarm;
    ASSERT_GE(alarm.Fd(), 0);
    int rings = 0;
    QObject::connect(&alarm, &CWallClockAlarm::rang, [&rings] { ++rings; });

    alarm.ArmAt(ReadWallClock() + std::chrono::milliseconds(50));
    EXPECT_EQ(rings, 0);
    EXPECT_TRUE(QTest::qWaitFor([&rings] { return rings == 1; }));
    // Once: it is not armed again by itself.
    QTest::qWait(100);
    EXPECT_EQ(rings, 1);

    alarm.ArmAt(ReadWallClock() - std::chrono::hours(1));
    EXPECT_TRUE(QTest::qWaitFor([&rings] { return rings == 2; }));

    // A wake-up with nothing to read is no ring.
    AlarmProbe::Read(alarm, -1, EAGAIN);
    EXPECT_EQ(rings, 2);
}

} // namespace
