// SPDX-License-Identifier: MIT
// The three lines under the Moon and the coming phases' lines.
#pragma once

#include "lunar/ole_date.h"
#include "lunar/sky_calendar.h"

#include <array>
#include <string>
#include <vector>

// The number with the given count of decimals, rounded half away from zero on
// its 17-significant-digit decimal form, always with a decimal point.
std::string FormatFixed(double value, int decimals);
// The number FormatFixed writes, as a number: for those who give the lines'
// figures to other programs.
double RoundedFigure(double value, int decimals);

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

// The name of the phase an index belongs to ("Waxing Gibbous", "Full Moon"),
// empty for -1.
std::string PhaseName(int index);

// One line per upcoming principal phase after the date's calendar day by the
// picture's rule, the day in the given date format, and beside it the real
// event of the same kind nearest to that day, in local time, for days the sky
// is given for (up to 31 December 2200):
// "Full Moon: 23-Dec-2026, in 8 days (sky: 24-Dec-2026 02:28 CET)".
std::vector<std::string> NextPhaseLines(const OleDate &date, int dateFormat);
// The same lines for coming phases already worked out (ComingPhases).
std::vector<std::string> NextPhaseLines(const std::vector<ComingPhase> &coming, int dateFormat);
