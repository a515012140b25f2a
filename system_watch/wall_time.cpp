// SPDX-License-Identifier: MIT
// Readings of the wall clock.

#include "system_watch/wall_time.h"

#include <time.h>

WallTime ReadWallClock()
{
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    using namespace std::chrono;
    // Seconds go straight to milliseconds, and only the sub-second part passes through
    // nanoseconds, truncated, so 999999999 ns adds 999 ms.
    return WallTime(seconds(now.tv_sec) + duration_cast<milliseconds>(nanoseconds(now.tv_nsec)));
}

std::time_t SecondsOf(WallTime time)
{
    // floor rounds toward the past: half a second before the epoch gives -1, not 0.
    return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
}
