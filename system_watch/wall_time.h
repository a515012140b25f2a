// SPDX-License-Identifier: MIT
// Readings of the wall clock.
#pragma once

#include <chrono>
#include <ctime>

// A reading of the wall clock to the millisecond. system_clock counts
// nanoseconds in 64 bits and runs out in April 2262; a clock set later than
// that (or earlier than 1677) must still read as the date it says.
using WallTime = std::chrono::sys_time<std::chrono::milliseconds>;

// The wall clock now, read in whole seconds and milliseconds so that no date
// a clock can be set to wraps around.
WallTime ReadWallClock();

// A reading in whole seconds, as the C library's time functions take it.
std::time_t SecondsOf(WallTime time);
