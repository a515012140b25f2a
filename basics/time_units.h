// SPDX-License-Identifier: MIT
// The clock's units, as time_t and the calendar count them: no leap seconds.
#pragma once

inline constexpr long long SECONDS_PER_MINUTE = 60;
inline constexpr long long SECONDS_PER_HOUR = 60 * SECONDS_PER_MINUTE;
inline constexpr long long SECONDS_PER_DAY = 24 * SECONDS_PER_HOUR;
