// SPDX-License-Identifier: MIT
// The fonts by style number that the links, the picture and the dialogs share.

#include "controls/styled_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// ---- CreateStyledFont ------------------------------------------------------

struct FontCase
{
    const char *name;
    unsigned style;
    bool bold;
    bool italic;
    bool underline;
};

class StyledFont : public ::testing::TestWithParam<FontCase>
{
};

// Style 1 adds bold, 2 italic, 3 both and 4 underline. 5 and 1000 give a plain font, so styles are
// not combined as bit flags: 5 is not bold plus underline.
TEST_P(StyledFont, HasTheStylesAttributes)
{
    const FontCase &c = GetParam();
    // A negative size is taken as pixels, so -11 must give a pixel size of 11.
    const QFont font = CreateStyledFont(c.style, -11, QStringLiteral("Tahoma"));
    EXPECT_EQ(font.bold(), c.bold);
    EXPECT_EQ(font.italic(), c.italic);
    EXPECT_EQ(font.underline(), c.underline);
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(font.pixelSize(), 11);
    // Every style is drawn in the one face the default face stands for.
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(CreateStyledFont(0, -11, QStringLiteral("Tahoma"))).family());
}

// The name generator turns each case's name into the test name, such as Table/StyledFont.bold/1.
INSTANTIATE_TEST_SUITE_P(Table, StyledFont,
                         ::testing::Values(FontCase{"normal", 0, false, false, false},
                                           FontCase{"bold", 1, true, false, false},
                                           FontCase{"italic", 2, false, true, false},
                                           FontCase{"bold_italic", 3, true, true, false},
                                           FontCase{"underline", 4, false, false, true},
                                           FontCase{"unknown_is_normal", 5, false, false, false},
                                           FontCase{"large_unknown_is_normal", 1000, false, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StyledFontFace, MissingTahomaFallsBackToANarrowSans)
{
    const QFont font = CreateStyledFont(0, -10, QStringLiteral("Tahoma"));
    const QString family = QFontInfo(font).family();
    const std::set<QString> acceptable{QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                                       QStringLiteral("DejaVu Sans")};
    // Whichever face the system resolves must be one of these three, at the requested pixel size.
    EXPECT_TRUE(acceptable.count(family)) << family.toStdString();
    EXPECT_EQ(QFontInfo(font).pixelSize(), 10);
    // If Tahoma is installed, no fallback is accepted.
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        EXPECT_EQ(family, QStringLiteral("Tahoma"));
    }
}

TEST(StyledFontFace, AnInstalledFaceIsUsedAsNamed)
{
    // Taking the first installed family requires at least one; the assertion fails on a system
    // with no fonts.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_EQ(QFontInfo(CreateStyledFont(1, -12, installed)).family(), installed);
}

} // namespace
