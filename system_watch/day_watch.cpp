// SPDX-License-Identifier: MIT
// Notices when the local date changes.

#include "system_watch/day_watch.h"

#include "dates/local_day.h"
#include "system_watch/wall_clock_alarm.h"

CDayWatch::CDayWatch(QObject *parent)
    : QObject(parent), m_clock(&ReadWallClock), m_alarm(new CWallClockAlarm(this)),
      m_zoneWatch(new CTimeZoneWatch(QString::fromLatin1(CTimeZoneWatch::SYSTEM_ZONE_FILE), this))
{
    // The alarm rings at midnight, after a suspend that slept through it, and
    // whenever the clock is set; the zone watch tells when the time zone is
    // set, which moves midnight without touching the clock. Each time the date
    // is looked at again and the alarm armed anew.
    connect(m_alarm, &CWallClockAlarm::rang, this, &CDayWatch::OnAlarm);
    connect(m_zoneWatch, &CTimeZoneWatch::zoneChanged, this, &CDayWatch::OnZoneChanged);
    Check();
}

CDayWatch::~CDayWatch() = default;

void CDayWatch::SetClock(Clock clock)
{
    m_clock = std::move(clock);
    m_bWallClock = false;
    m_day.reset();
    Check();
}

WallTime CDayWatch::Now() const
{
    return m_clock();
}

std::time_t CDayWatch::NowSeconds() const
{
    return SecondsOf(Now());
}

WallTime CDayWatch::NextMidnight() const
{
    return m_nextMidnight;
}

void CDayWatch::Check()
{
    const auto now = Now();
    const auto today = LocalDay(SecondsOf(now));
    const auto previous = m_day;
    m_day = today;
    // An alarm that rings for a clock set backwards finds the same date and
    // is only armed again, for the rest of the day.
    if (previous && today && *previous != *today)
        emit dayChanged(*previous);
    ArmForNextMidnight(now);
}

void CDayWatch::OnZoneChanged()
{
    // Told before the date is looked at again, so that what depends on the
    // zone is dropped before anything is drawn on the new date.
    emit zoneChanged(m_day);
    Check();
}

void CDayWatch::OnAlarm()
{
    Check();
    emit alarmRang();
}

void CDayWatch::ArmForNextMidnight(WallTime now)
{
    m_nextMidnight = WallTime(std::chrono::seconds(NextLocalMidnight(SecondsOf(now))));
    // Another clock runs at another date: the wall clock waits as long.
    m_alarm->ArmAt(m_bWallClock ? m_nextMidnight : ReadWallClock() + (m_nextMidnight - now));
}
