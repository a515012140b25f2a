// SPDX-License-Identifier: MIT
// The texts under the Moon, built without the C library's locale-dependent printing.

#include "mean_month/moon_texts.h"

#include "basics/fixed_text.h"
#include "basics/phase_names.h"
#include "mean_month/moon.h"

#include <tuple>

// Assembled in the order the lines are shown, top to bottom; `now` comes from the caller, so one
// clock reading can decide "Today" for a whole refresh.
std::array<std::string, PICTURE_LINE_COUNT> PictureLines(const OleDate &date, const OleDate &now)
{
    return {DayLabelText(date, now), AgeText(date), IlluminationText(date)};
}

std::string AgeText(const OleDate &date)
{
    // PhaseIndex gives -1 when no slot rule matches or the date has no calendar fields, and the
    // line then ends after "day".
    const int index = PhaseIndex(date);
    // The age counts whole hours, so 479 hours, 19.958333 days, is written "19.96".
    std::string text = FormatFixed(MoonAge(date), AGE_DECIMALS) + " day";
    if (index >= 0)
        text += ", " + PhaseName(index);
    return text;
}

std::string IlluminationText(const OleDate &date)
{
    return FormatFixed(IlluminatedPercent(date), ILLUMINATION_DECIMALS) + "% illuminated";
}

std::string DayLabelText(const OleDate &date)
{
    // Reads the clock on every call.
    return DayLabelText(date, OleDate::Now());
}

std::string DayLabelText(const OleDate &date, const OleDate &now)
{
    const std::string text = date.Format("%d %b, %A");
    OleDateFields shown;
    OleDateFields today;
    // Without calendar fields on either side there is nothing to compare.
    if (!date.ToFields(shown) || !now.ToFields(today))
        return text;
    // Tuples compare year, then month, then day, so the time of day never matters: 10 Mar at 23:00
    // against 10 Mar at 01:00 is "Today".
    const auto a = std::tie(shown.year, shown.month, shown.day);
    const auto b = std::tie(today.year, today.month, today.day);
    const char *prefix = a == b ? "Today: " : (a > b ? "Future: " : "History: ");
    return prefix + text;
}
