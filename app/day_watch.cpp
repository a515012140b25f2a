// SPDX-License-Identifier: MIT
// Notices when the local date changes.

#include "app/day_watch.h"

#include "app/local_day.h"
#include "app/wall_clock_alarm.h"

CDayWatch::CDayWatch(QObject *parent)
    : QObject(parent), m_clock(&std::chrono::system_clock::now), m_alarm(new CWallClockAlarm(this))
{
    // The alarm rings at midnight, after a suspend that slept through it, and
    // whenever the clock or the zone is set: each time the date is looked at
    // again and the alarm armed anew.
    connect(m_alarm, &CWallClockAlarm::rang, this, &CDayWatch::Check);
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

std::chrono::system_clock::time_point CDayWatch::Now() const
{
    return m_clock();
}

std::time_t CDayWatch::NowSeconds() const
{
    return std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(Now()));
}

std::chrono::system_clock::time_point CDayWatch::NextMidnight() const
{
    return m_nextMidnight;
}

void CDayWatch::Check()
{
    const auto now = Now();
    const auto today = LocalDay(std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(now)));
    const auto previous = m_day;
    m_day = today;
    // An alarm that rings for a clock set backwards finds the same date and
    // is only armed again, for the rest of the day.
    if (previous && today && *previous != *today)
        emit dayChanged(*previous);
    ArmForNextMidnight(now);
}

void CDayWatch::ArmForNextMidnight(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(now));
    m_nextMidnight = system_clock::from_time_t(NextLocalMidnight(seconds));
    // Another clock runs at another date: the wall clock waits as long.
    m_alarm->ArmAt(m_bWallClock ? m_nextMidnight : system_clock::now() + (m_nextMidnight - now));
}
