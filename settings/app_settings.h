// SPDX-License-Identifier: MIT
// The choices that persist between runs.
#pragma once

#include <cstdint>

inline constexpr std::int32_t SETTINGS_VERSION = 351;
inline constexpr std::int32_t DEFAULT_DATE_FORMAT_INDEX = 5;

struct AppSettings
{
    // A new record already holds the values the defaults would give, so that
    // no field is ever read undefined.
    std::int32_t nVersion = SETTINGS_VERSION;
    std::int32_t nLeft = 0;
    std::int32_t nTop = 0;
    std::int32_t nDateFormat = DEFAULT_DATE_FORMAT_INDEX;
    bool bNorthern = true;
    bool bFullView = true;
};
