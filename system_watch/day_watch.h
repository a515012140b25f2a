// SPDX-License-Identifier: MIT
// Notices when the local date changes, with one alarm that wakes the gadget
// once a day and at no other time.
#pragma once

#include "system_watch/time_zone_watch.h"
#include "system_watch/wall_clock_alarm.h"

#include <QObject>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

class CDayWatch : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<WallTime()>;

    // Starts watching at once, on the system clock.
    explicit CDayWatch(QObject *parent = nullptr);
    ~CDayWatch() override;

    // The clock read for "now". Replacing it starts the watch anew from the
    // new clock's date; the alarm then waits as long as that clock has to go
    // to its next midnight.
    void SetClock(Clock clock);
    WallTime Now() const;
    // Now in whole seconds, as the C library's time functions take it.
    std::time_t NowSeconds() const;
    // The midnight the alarm waits for, on the watch's clock.
    WallTime NextMidnight() const;

    // Compares the local date with the one seen last, tells of a change and
    // arms the alarm for the next local midnight.
    void Check();

signals:
    // The local date is no longer `previous`, the date seen at the last check.
    void dayChanged(const std::chrono::year_month_day &previous);
    // The time zone is another now; `previous` is the date seen last, on the
    // old zone's clock. dayChanged follows when the date is another too.
    void zoneChanged(const std::optional<std::chrono::year_month_day> &previous);
    // The alarm rang: local midnight came, the wall clock was set, or the
    // machine woke from a suspend (which sets it). Told after the date is
    // looked at again, whether or not it changed: a clock set within the day
    // moves the present instant all the same.
    void alarmRang();

private:
    void OnZoneChanged();
    void OnAlarm();
    void ArmForNextMidnight(WallTime now);

    Clock m_clock;
    // False while a clock other than the wall clock is read.
    bool m_bWallClock = true;
    std::optional<std::chrono::year_month_day> m_day;
    WallTime m_nextMidnight;
    CWallClockAlarm *m_alarm;
    CTimeZoneWatch *m_zoneWatch;
};
