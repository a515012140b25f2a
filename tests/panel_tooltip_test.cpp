// SPDX-License-Identifier: MIT
// The panel icon's tooltip against the PyEphem references in tests/data: the
// phase and lit share, the next principal phase, the moonrise line.
#include "panel/panel_tooltip.h"

#include "almanac/sky_texts.h"
#include "dates/date_formats.h"
#include "moon_fixture.h"
#include "time_zone_scope.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <map>

namespace {

// The line's rounding and the method, as the sky view's lines allow.
constexpr double PERCENT_OFF = 0.05 + 0.02;


OleDate LocalDate(double seconds)
{
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm local{};
    localtime_r(&t, &local);
    return OleDate::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
}

double NumberAfter(const std::string &text, std::size_t from)
{
    double value = 0.0;
    std::from_chars(text.data() + from, text.data() + text.size(), value);
    return value;
}

} // namespace

TEST(PanelTooltip, ThePhaseAndLitShareOfEveryReferenceMoment)
{
    const TimeZoneScope utc("UTC");
    const std::vector<SkyReference> rows = ReadSkyReference(MOON_SKY_FIXTURE);
    ASSERT_GE(rows.size(), 400u);
    for (const SkyReference &row : rows) {
        SCOPED_TRACE(row.at);
        const std::vector<std::string> lines = PanelTooltipLines(LocalDate(row.at), std::nullopt, DEFAULT_DATE_FORMAT);
        // Without a place, no moonrise line: the phase and the next phase.
        ASSERT_EQ(lines.size(), 2u);
        const std::string name = REFERENCE_PHASE_NAMES.at(row.name) + ", ";
        ASSERT_TRUE(lines[0].starts_with(name)) << lines[0];
        EXPECT_TRUE(lines[0].ends_with("% illuminated")) << lines[0];
        EXPECT_NEAR(NumberAfter(lines[0], name.size()), row.illuminated, PERCENT_OFF) << lines[0];
    }
}

TEST(PanelTooltip, TheNextPhaseAndTheMoonriseLineInBerlin)
{
    const TimeZoneScope berlin("Europe/Berlin");
    const NamedPlace city{"Berlin", {52.52, 13.40}, "Europe/Berlin"};
    struct Row
    {
        const char *name;
        OleDate now;
        std::string nextPhase; // a prefix of the line
        std::string rise;
    };
    // The full moon of 24 December 2026 at 01:28 UT, a supermoon; the
    // moonrise and moonset of 3 January 1901 at 13:51:19 and 05:35:08 UT.
    const Row rows[] = {
        {"the eve of a full moon", OleDate::FromFields(2026, 12, 23, 12, 0, 0),
         "Full Moon (supermoon): 24-Dec-2026 02:28 CET, in 1 day", "(Berlin)"},
        {"a day of 1901", OleDate::FromFields(1901, 1, 3, 12, 0, 0), "", "Moonrise 14:51, moonset 06:35 (Berlin)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> lines = PanelTooltipLines(row.now, city, DEFAULT_DATE_FORMAT);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_TRUE(lines[1].starts_with(row.nextPhase)) << lines[1];
        EXPECT_TRUE(lines[1].find(" CET, in ") != std::string::npos) << lines[1];
        EXPECT_TRUE(lines[2].ends_with(row.rise)) << lines[2];
        EXPECT_TRUE(lines[2].starts_with("Moonrise ") || lines[2].starts_with("No moonrise")) << lines[2];
    }
}

TEST(PanelTooltip, OutsideTheSkysYearsOneLineSaysSo)
{
    const TimeZoneScope utc("UTC");
    for (const OleDate &now : {OleDate::FromFields(1899, 12, 31, 23, 0, 0), OleDate::FromFields(2201, 1, 1, 1, 0, 0)})
        EXPECT_EQ(PanelTooltipLines(now, std::nullopt, DEFAULT_DATE_FORMAT),
                  std::vector<std::string>{SkyOutsideRangeLine()});
}
