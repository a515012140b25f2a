// SPDX-License-Identifier: MIT
// The panel's icon: every size a panel asks for, at both device pixel
// ratios, lit in the share and towards the limb the sky's figures give, its
// face at the larger sizes, and its dark part seen on black and on white.
#include "panel/panel_icon.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;
// Lit pixels are the bright ones: the lit face's darkest maria lie well above
// the earthshine's brightest ground.
constexpr int LIT_GREY = 128;
// Device pixels at the rim, where the edge's smoothing mixes everything, are
// left out of the measures.
constexpr double RIM_DEVICE_PIXELS = 1.5;

struct Measure
{
    double share = 0.0;
    double direction = 0.0; // of the lit pixels' centroid, counter-clockwise from up
    double darkGreyOnBlack = 0.0;
    double darkGreyOnWhite = 0.0;
};

QImage Over(const QImage &icon, const QColor &background)
{
    QImage image(icon.size(), QImage::Format_RGB32);
    // Pixel for pixel: the icon keeps its ratio and lies over as many pixels.
    image.setDevicePixelRatio(icon.devicePixelRatio());
    image.fill(background);
    QPainter painter(&image);
    painter.drawImage(0, 0, icon);
    return image;
}

Measure Read(const QImage &icon)
{
    const QImage onBlack = Over(icon, Qt::black);
    const QImage onWhite = Over(icon, Qt::white);
    const double c = icon.width() / 2.0;
    const double inner = c - RIM_DEVICE_PIXELS;
    double inside = 0, lit = 0, sx = 0, sy = 0, darkBlack = 0, darkWhite = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            if (dx * dx + dy * dy > inner * inner)
                continue;
            ++inside;
            // Lit on both backgrounds: the lit part is opaque.
            if (qGray(onBlack.pixel(x, y)) >= LIT_GREY && qGray(onWhite.pixel(x, y)) >= LIT_GREY) {
                ++lit;
                sx += dx;
                sy += dy;
            } else {
                darkBlack += qGray(onBlack.pixel(x, y));
                darkWhite += qGray(onWhite.pixel(x, y));
            }
        }
    }
    Measure measure;
    measure.share = lit / inside;
    double direction = std::atan2(-sx, -sy) / RADIANS_PER_DEGREE;
    measure.direction = direction < 0 ? direction + 360 : direction;
    const double dark = inside - lit;
    measure.darkGreyOnBlack = dark > 0 ? darkBlack / dark : 0;
    measure.darkGreyOnWhite = dark > 0 ? darkWhite / dark : 255;
    return measure;
}

double AngleBetween(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// The lit share a disc of `side` device pixels can show, rim left out: its
// pixels are few at 16 pixels.
double ShareOff(int side)
{
    return side < 40 ? 0.09 : 0.05;
}

double DirectionOff(int side)
{
    return side < 40 ? 12.0 : 6.0;
}

struct DiscCase
{
    const char *name;
    SkyDisc sky;
};

const DiscCase CASES[] = {
    {"thin waxing crescent, limb to the right", {0.12, 270.0, 0.0, {}, {}}},
    {"first quarter tilted", {0.5, 300.0, 20.0, {}, {}}},
    {"waxing gibbous, face turned", {0.76, 250.0, 35.0, {}, {}}},
    {"waning gibbous, limb to the left", {0.8, 90.0, 340.0, {}, {}}},
    {"last quarter, limb up", {0.5, 0.0, 0.0, {}, {}}},
    {"waning crescent, limb down-left", {0.2, 135.0, 190.0, {}, {}}},
    {"full moon", {1.0, 0.0, 0.0, {}, {}}},
    {"new moon", {0.0, 90.0, 0.0, {}, {}}},
};

} // namespace

TEST(PanelIcon, EachSizeIsLitInTheSkysShareTowardsItsBrightLimb)
{
    for (const DiscCase &row : CASES) {
        for (const int size : PANEL_ICON_SIZES) {
            for (const int ratio : PANEL_ICON_RATIOS) {
                SCOPED_TRACE(testing::Message() << row.name << ", " << size << " px at ratio " << ratio);
                const QImage icon = PanelIconImage(row.sky, size, ratio);
                ASSERT_EQ(icon.size(), QSize(size * ratio, size * ratio));
                EXPECT_EQ(icon.devicePixelRatio(), ratio);
                const Measure measure = Read(icon);
                EXPECT_NEAR(measure.share, row.sky.litFraction, ShareOff(size * ratio));
                if (row.sky.litFraction > 0.05 && row.sky.litFraction < 0.95) {
                    EXPECT_LT(AngleBetween(measure.direction, row.sky.brightLimb), DirectionOff(size * ratio))
                        << measure.direction;
                }
            }
        }
    }
}

TEST(PanelIcon, TheDarkPartShowsOnBlackAndOnWhitePanels)
{
    // Far enough from either background for the eye: a fifth of the range.
    constexpr double SEEN = 50.0;
    for (const double lit : {0.0, 0.3}) {
        for (const int size : PANEL_ICON_SIZES) {
            for (const int ratio : PANEL_ICON_RATIOS) {
                SCOPED_TRACE(testing::Message() << "lit " << lit << ", " << size << " px at ratio " << ratio);
                const Measure measure = Read(PanelIconImage(SkyDisc{lit, 270.0, 0.0, {}, {}}, size, ratio));
                EXPECT_GT(measure.darkGreyOnBlack, 0.0 + SEEN / 2) << measure.darkGreyOnBlack;
                EXPECT_LT(measure.darkGreyOnWhite, 255.0 - SEEN) << measure.darkGreyOnWhite;
            }
        }
    }
}

TEST(PanelIcon, TheCornersStayTransparent)
{
    for (const int size : PANEL_ICON_SIZES) {
        const QImage icon = PanelIconImage(SkyDisc{1.0, 0.0, 0.0, {}, {}}, size, 1);
        for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << size << " px at " << corner.x() << "," << corner.y();
    }
}

TEST(PanelIcon, TheFaceShowsFromItsSmallestSizeAndNotBelow)
{
    // A full Moon's lit pixels: one tone on the plain disc, the maria and the
    // highlands of the face above it.
    for (const int size : PANEL_ICON_SIZES) {
        SCOPED_TRACE(testing::Message() << size << " px");
        const QImage icon = PanelIconImage(SkyDisc{1.0, 0.0, 0.0, {}, {}}, size, 1);
        const double c = size / 2.0, inner = c - 2;
        int lowest = 255, highest = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double dx = x + 0.5 - c, dy = y + 0.5 - c;
                if (dx * dx + dy * dy > inner * inner)
                    continue;
                lowest = std::min(lowest, qGray(icon.pixel(x, y)));
                highest = std::max(highest, qGray(icon.pixel(x, y)));
            }
        }
        if (size >= PANEL_FACE_SMALLEST)
            EXPECT_GT(highest - lowest, 40);
        else
            EXPECT_LE(highest - lowest, 2);
    }
}

TEST(PanelIcon, TheIconHoldsEverySizeDrawnForItsRatio)
{
    const SkyDisc sky{0.3, 270.0, 0.0, {}, {}};
    const QIcon icon = PanelIcon(sky);
    for (const int size : PANEL_ICON_SIZES) {
        for (const int ratio : PANEL_ICON_RATIOS) {
            SCOPED_TRACE(testing::Message() << size << " px at ratio " << ratio);
            const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
            ASSERT_EQ(pixmap.size(), QSize(size * ratio, size * ratio));
            EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      PanelIconImage(sky, size, ratio));
        }
    }
}
