// SPDX-License-Identifier: MIT
// Dialog units to pixels: 6 by 13 pixels per 4 by 8 units, halves away from zero.
#include "controls/dialog_units.h"

#include <gtest/gtest.h>

namespace {

// One row of a table: `name` becomes the suffix of the test's name through CaseName, so it may
// hold only letters, digits and underscores and must differ from every other name in the same
// table.
struct Conversion
{
    const char *name;
    int units;
    int pixels;
};

// The two axes scale differently, so each has its own fixture and table, and both instantiations
// can share the prefix "Table".
class DialogUnitsX : public ::testing::TestWithParam<Conversion>
{
};
class DialogUnitsY : public ::testing::TestWithParam<Conversion>
{
};

TEST_P(DialogUnitsX, GivesPixels)
{
    // DluX gives units × 6 / 4 rounded. For example, 7 units are 10.5 pixels, which rounds to 11.
    EXPECT_EQ(DluX(GetParam().units), GetParam().pixels);
}

TEST_P(DialogUnitsY, GivesPixels)
{
    // DluY gives units × 13 / 8 rounded. For example, 95 units are 154.375 pixels, which rounds to
    // 154.
    EXPECT_EQ(DluY(GetParam().units), GetParam().pixels);
}

std::string CaseName(const ::testing::TestParamInfo<Conversion> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, DialogUnitsX,
                         ::testing::Values(Conversion{"zero", 0, 0},
                                           Conversion{"one_half_rounds_up", 1, 2},     // 1.5
                                           Conversion{"whole", 2, 3},                  // 3.0
                                           Conversion{"four_and_a_half", 3, 5},        // 4.5
                                           Conversion{"icon_left", 7, 11},             // 10.5
                                           Conversion{"version_left", 49, 74},         // 73.5
                                           Conversion{"link_left", 98, 147},           // 147.0
                                           Conversion{"about_width", 187, 281},        // 280.5
                                           Conversion{"negative_half_away", -1, -2},   // -1.5
                                           Conversion{"negative_whole", -2, -3},       // -3.0
                                           Conversion{"negative_four_and_a_half", -3, -5}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Table, DialogUnitsY,
                         ::testing::Values(Conversion{"zero", 0, 0},
                                           Conversion{"above_half_rounds_up", 1, 2},   // 1.625
                                           Conversion{"half_rounds_up", 4, 7},         // 6.5
                                           Conversion{"label_height", 8, 13},          // 13.0
                                           Conversion{"icon_top", 13, 21},             // 21.125
                                           Conversion{"button_height", 15, 24},        // 24.375
                                           Conversion{"about_height", 95, 154},        // 154.375
                                           Conversion{"three_eighths_down", 3, 5},     // 4.875
                                           Conversion{"negative_half_away", -4, -7},   // -6.5
                                           Conversion{"negative_fraction", -1, -2}),   // -1.625
                         CaseName);

TEST(DialogUnitsRect, ConvertsPositionAndSizeSeparately)
{
    // 98 x 36 and 42 x 8 units: the About box's contact link.
    EXPECT_EQ(DluRect(98, 36, 42, 8), QRect(147, 59, 63, 13));
    // The width is rounded by itself, 1.5 to 2, and is not taken as a rounded right edge minus the
    // rounded left edge.
    EXPECT_EQ(DluRect(1, 1, 1, 1), QRect(2, 2, 2, 2));
    // The width goes through the X scale and the height through the Y scale.
    EXPECT_EQ(DluSize(187, 95), QSize(281, 154));
}

} // namespace
