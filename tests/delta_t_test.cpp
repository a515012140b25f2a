// SPDX-License-Identifier: MIT
// ΔT by the Espenak–Meeus polynomials: the values the pieces are built on,
// no jump where one piece hands over to the next, and nothing outside them.

#include "ephemeris/delta_t.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DeltaT, ThePublishedValuesAtEachPiecesOrigin)
{
    struct Row
    {
        double year;
        double seconds;
    };
    // Each piece's constant term is ΔT at its own origin year.
    const Row rows[] = {
        {1860.0, 7.62}, {1900.0, -2.79}, {1920.0, 21.20}, {1950.0, 29.07},
        {1975.0, 45.45}, {2000.0, 63.86},
        {2150.0, -20.0 + 32.0 * 3.3 * 3.3}, // the long-term parabola alone from 2150
    };
    for (const Row &row : rows)
        EXPECT_NEAR(DeltaTSeconds(row.year), row.seconds, 1e-9) << row.year;
}

TEST(DeltaT, NoJumpWhereOnePieceHandsOver)
{
    // The pieces were fitted to meet to within a second or so.
    constexpr double JOIN = 1.0;
    constexpr double EPSILON = 1e-9;
    for (const double year : {1900.0, 1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2050.0, 2150.0})
        EXPECT_NEAR(DeltaTSeconds(year - EPSILON), DeltaTSeconds(year), JOIN) << year;
}

TEST(DeltaT, MovesSmoothlyOverTheSkyYears)
{
    // ΔT fell a little in the 1930s and grows ever faster later on, but no
    // year of the sky's moves it by four seconds: a wrong coefficient would.
    constexpr double MOST_PER_YEAR = 4.0;
    double previous = DeltaTSeconds(1900.0);
    for (double year = 1900.25; year <= 2201.0; year += 0.25) {
        const double value = DeltaTSeconds(year);
        EXPECT_LT(std::fabs(value - previous), MOST_PER_YEAR / 4) << year;
        previous = value;
    }
    // Near a minute at the turn of the millennium, some seven by 2200.
    EXPECT_NEAR(DeltaTSeconds(2200.0), 442.0, 1.0);
}

TEST(DeltaT, NothingOutsideThePieces)
{
    for (const double year : {DELTA_T_FIRST_YEAR - 1e-6, DELTA_T_END_YEAR, 1000.0, 3000.0, std::nan("")})
        EXPECT_TRUE(std::isnan(DeltaTSeconds(year))) << year;
    EXPECT_FALSE(std::isnan(DeltaTSeconds(DELTA_T_FIRST_YEAR)));
}

} // namespace
