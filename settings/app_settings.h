// SPDX-License-Identifier: MIT
// The choices that persist between runs.
#pragma once

#include "dates/date_formats.h"

#include <cstdint>

inline constexpr std::int32_t SETTINGS_VERSION = 351;
// The window's ten format commands store the indexes 0..9; 6..9 have no menu
// item and show the pattern of the default format.
inline constexpr std::int32_t LAST_STORED_DATE_FORMAT_INDEX = 9;
// X11 keeps a window's place in 16 bits, so no desktop reaches past these edges.
inline constexpr std::int32_t FIRST_WINDOW_EDGE = -32768;
inline constexpr std::int32_t LAST_WINDOW_EDGE = 32767;

struct AppSettings
{
    // A new record already holds the values the defaults would give, so that
    // no field is ever read undefined.
    std::int32_t nVersion = SETTINGS_VERSION;
    std::int32_t nLeft = 0;
    std::int32_t nTop = 0;
    std::int32_t nDateFormat = DEFAULT_DATE_FORMAT;
    bool bNorthern = true;
    bool bFullView = true;
};
