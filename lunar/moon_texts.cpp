// SPDX-License-Identifier: MIT
// The texts under the Moon, built without the C library's locale-dependent printing.

#include "lunar/moon_texts.h"

#include "lunar/date_formats.h"
#include "lunar/moon.h"
#include "lunar/sky_calendar.h"
#include "lunar/sky_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <tuple>

namespace {

// Seventeen significant digits are enough for any double to read back exactly; to_chars counts
// precision after the point, so it is given 16.
constexpr int SIGNIFICANT_DIGITS = 17;

// Adds one to a string of decimal digits.
void Increment(std::string &digits)
{
    // Carries from the right, so "199" becomes "200"; an all-nines string turns to zeros and gets
    // a leading one, so "999" becomes "1000".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    // 17 significant digits, d.dddddddddddddddde±x; to_chars ignores the locale.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, SIGNIFICANT_DIGITS - 1);
    const std::string_view printed(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // The scientific form always has one digit before the point, so the mantissa is that digit
    // plus the 16 after it, skipping the point at index 1.
    const std::size_t e = printed.find('e');
    std::string mantissa(printed.substr(0, 1));
    mantissa += printed.substr(2, e - 2);
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' exponent is read as
    // it stands.
    std::from_chars(printed.data() + e + 1 + (printed[e + 1] == '+'), printed.data() + printed.size(),
                    exponent);

    // The mantissa is an integer M with value = M * 10^(exponent - 16); we want
    // M * 10^shift rounded half away from zero.
    const int shift = exponent - (SIGNIFICANT_DIGITS - 1) + decimals;
    std::string scaled;
    if (shift >= 0) {
        scaled = mantissa + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        const int keep = SIGNIFICANT_DIGITS + shift;
        scaled = keep > 0 ? mantissa.substr(0, static_cast<std::size_t>(keep)) : "0";
        // The first dropped digit decides the rounding; because the magnitude was printed, this
        // rounds half away from zero. For 2.5 at 0 decimals, shift is -16 and keep is 1, so scaled
        // is "2" and the dropped '5' makes it "3". With keep 0, as for 0.6, scaled starts as "0"
        // and becomes "1".
        if (keep >= 0 && keep < SIGNIFICANT_DIGITS && mantissa[static_cast<std::size_t>(keep)] >= '5')
            Increment(scaled);
    }

    // Padding leaves at least one digit before the point: "5" at two decimals becomes "005", and
    // so "0.05".
    if (scaled.size() <= static_cast<std::size_t>(decimals))
        scaled.insert(0, static_cast<std::size_t>(decimals) + 1 - scaled.size(), '0');
    // The sign comes from the value itself, so a negative value that rounds to zero keeps its
    // minus, as in "-0.00".
    std::string text = std::signbit(value) ? "-" : "";
    const std::size_t point = scaled.size() - static_cast<std::size_t>(decimals);
    std::size_t first = 0;
    // Leading zeros are dropped, but the digit just before the point is always kept.
    while (first + 1 < point && scaled[first] == '0')
        ++first;
    text.append(scaled, first, point - first);
    if (decimals > 0) {
        text += '.';
        text.append(scaled, point);
    }
    return text;
}

double RoundedFigure(double value, int decimals)
{
    // The figure is read back from the text, so it is the number the text shows, rounded the same
    // way.
    const std::string text = FormatFixed(value, decimals);
    double figure = 0.0;
    // from_chars, like to_chars above, ignores the locale; "nan" and "inf" read back too.
    std::from_chars(text.data(), text.data() + text.size(), figure);
    return figure;
}

std::array<std::string, PICTURE_LINE_COUNT> PictureLines(const OleDate &date, const OleDate &now)
{
    // The lines are, in order, the day's label, the age and the illuminated share.
    return {DayLabelText(date, now), AgeText(date), IlluminationText(date)};
}

std::string PhaseName(int index)
{
    // The checks rely on NEW_MOON < FIRST_QUARTER < FULL_MOON < LAST_QUARTER; any index past
    // LAST_QUARTER is a waning crescent.
    if (index < 0)
        return "";
    if (index == NEW_MOON)
        return "New Moon";
    if (index < FIRST_QUARTER)
        return "Waxing Crescent";
    if (index == FIRST_QUARTER)
        return "First Quarter";
    if (index < FULL_MOON)
        return "Waxing Gibbous";
    if (index == FULL_MOON)
        return "Full Moon";
    if (index < LAST_QUARTER)
        return "Waning Gibbous";
    if (index == LAST_QUARTER)
        return "Last Quarter";
    return "Waning Crescent";
}

std::string AgeText(const OleDate &date)
{
    const int index = PhaseIndex(date);
    std::string text = FormatFixed(MoonAge(date), AGE_DECIMALS) + " day";
    // The name is left off when PhaseIndex returns -1, which it does for a date without calendar
    // fields.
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
    // Compares with the clock at each call.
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
    // Tuples compare year first, then month, then day, so the time of day plays no part.
    const auto a = std::tie(shown.year, shown.month, shown.day);
    const auto b = std::tie(today.year, today.month, today.day);
    const char *prefix = a == b ? "Today: " : (a > b ? "Future: " : "History: ");
    return prefix + text;
}

std::vector<std::string> NextPhaseLines(const OleDate &date, int dateFormat)
{
    return NextPhaseLines(ComingPhases(date), dateFormat);
}

std::vector<std::string> NextPhaseLines(const std::vector<ComingPhase> &coming, int dateFormat)
{
    std::vector<std::string> lines;
    const std::string pattern = DateFormatPattern(dateFormat, false);
    for (const ComingPhase &phase : coming) {
        std::string line = PhaseName(phase.day.index) + ": " + phase.day.day.Format(pattern) + ", in " +
                           std::to_string(phase.inDays) + (phase.inDays == 1 ? " day" : " days");
        if (phase.sky) {
            const std::string sky = SkyClockText(phase.sky->seconds, dateFormat);
            // The sky instant is added only when the phase has one and it formats to non-empty
            // text.
            if (!sky.empty())
                line += " (sky: " + sky + ")";
        }
        lines.push_back(line);
    }
    return lines;
}
