// SPDX-License-Identifier: MIT
// The three lines under the Moon, by the mean month.
#pragma once

#include "dates/ole_date.h"

#include <array>
#include <string>

// The decimals the lines write of the age and of the lit share.
inline constexpr int AGE_DECIMALS = 2;
inline constexpr int ILLUMINATION_DECIMALS = 1;

// "19.96 day, Waning Gibbous"
std::string AgeText(const OleDate &date);
// "64.8% illuminated"
std::string IlluminationText(const OleDate &date);
// "Today: 10 Mar, Tuesday", "Future: ...", "History: ..."
std::string DayLabelText(const OleDate &date);
std::string DayLabelText(const OleDate &date, const OleDate &now);

// The three lines the picture writes under the Moon, top to bottom; the window
// reads them to screen readers and the command line prints them.
inline constexpr int PICTURE_LINE_COUNT = 3;
std::array<std::string, PICTURE_LINE_COUNT> PictureLines(const OleDate &date, const OleDate &now);
