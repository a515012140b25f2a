// SPDX-License-Identifier: MIT
// Notices when the local date changes.

#include "app/day_watch.h"

#include "app/local_day.h"

#include <algorithm>
#include <limits>

CDayWatch::CDayWatch(QObject *parent)
    : QObject(parent), m_clock(&std::chrono::system_clock::now), m_midnightTimer(this)
{
    // A coarse timer may be off by a twentieth of its interval, an hour over a
    // day; a precise one is no dearer when it fires once a day.
    m_midnightTimer.setSingleShot(true);
    m_midnightTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_midnightTimer, &QTimer::timeout, this, &CDayWatch::Check);
    Check();
}

CDayWatch::~CDayWatch() = default;

void CDayWatch::SetClock(Clock clock)
{
    m_clock = std::move(clock);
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

void CDayWatch::Check()
{
    const auto now = Now();
    const auto today = LocalDay(std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(now)));
    const auto previous = m_day;
    m_day = today;
    // A timer that fires a little early finds the same date and is only
    // armed again, for the rest of the day.
    if (previous && today && *previous != *today)
        emit dayChanged(*previous);
    ArmForNextMidnight(now);
}

void CDayWatch::ArmForNextMidnight(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(now));
    const auto midnight = system_clock::from_time_t(NextLocalMidnight(seconds));
    using Rep = milliseconds::rep;
    const Rep wait = ceil<milliseconds>(midnight - now).count();
    const Rep longest = std::numeric_limits<int>::max();
    m_midnightTimer.start(static_cast<int>(std::clamp<Rep>(wait, 0, longest)));
}
