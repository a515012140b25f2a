// SPDX-License-Identifier: MIT
// The sky view's disc: lit in the share it is given, its bright limb where it
// is given, its face turned, and its two lines in place of the mean month's.
#include "picture/sky_disc.h"

#include "moon_picture_fixture.h"

#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;

// The lit part rasterised on a large grid: its share of the disc and the
// direction of its centroid from the disc's centre, counter-clockwise from up.
struct LitMeasure
{
    double share = 0.0;
    double direction = 0.0;
};

LitMeasure Measure(double litFraction, double brightLimb)
{
    constexpr int SIZE = 600;
    const QRectF disc(0, 0, SIZE, SIZE);
    QImage image(SIZE, SIZE, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.fillPath(LitPart(disc, litFraction, brightLimb), Qt::white);
    }
    double lit = 0, inside = 0, sx = 0, sy = 0;
    const double c = SIZE / 2.0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            if (dx * dx + dy * dy > c * c)
                continue;
            ++inside;
            if (qGray(image.pixel(x, y)) > 127) {
                ++lit;
                sx += dx;
                sy += dy;
            }
        }
    }
    // Up is -y on the screen; counter-clockwise from up turns towards -x.
    double direction = std::atan2(-sx, -sy) / RADIANS_PER_DEGREE;
    if (direction < 0)
        direction += 360;
    return {lit / inside, direction};
}

double AngleBetween(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(LitPart, LightsTheShareItIsGivenOnTheSideOfTheBrightLimb)
{
    for (const double fraction : {0.0, 0.03, 0.25, 0.5, 0.75, 0.97, 1.0}) {
        for (const double limb : {0.0, 45.0, 90.0, 200.0, 270.0, 359.0}) {
            SCOPED_TRACE(testing::Message() << "lit " << fraction << ", limb " << limb);
            const LitMeasure measure = Measure(fraction, limb);
            EXPECT_NEAR(measure.share, fraction, 0.01);
            if (fraction > 0.0 && fraction < 1.0) {
                EXPECT_LT(AngleBetween(measure.direction, limb), 1.0) << measure.direction;
            }
        }
    }
}

TEST(LitPart, GrowsWithTheFractionWithoutSteps)
{
    double previous = -1;
    for (int i = 0; i <= 100; ++i) {
        const double share = Measure(i / 100.0, 300.0).share;
        EXPECT_GT(share, previous) << i;
        EXPECT_NEAR(share, i / 100.0, 0.01) << i;
        previous = share;
    }
}

class SkyPicture : public MoonPicture
{
protected:
    QImage SkyPicture_(const SkyDisc &sky)
    {
        m_image.SetSkyDisc(sky);
        return Picture(LocalClock(2026, 12, 23, 12));
    }
};

TEST_F(SkyPicture, AHalfMoonIsLitOnTheSideItIsGiven)
{
    struct Case
    {
        const char *name;
        double brightLimb;
        int litX, darkX; // columns on the equator, either side of the centre
    };
    const Case cases[] = {
        {"bright limb right", 270, 100, 35},
        {"bright limb left", 90, 35, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = SkyPicture_({0.5, c.brightLimb, 0.0, "a", "b"});
        EXPECT_TRUE(IsLit(picture.pixel(c.litX, EQUATOR_ROW)));
        EXPECT_FALSE(IsLit(picture.pixel(c.darkX, EQUATOR_ROW)));
    }
    // Up and down on the centre column.
    const QImage up = SkyPicture_({0.5, 0.0, 0.0, "a", "b"});
    EXPECT_TRUE(IsLit(up.pixel(67, 20)));
    EXPECT_FALSE(IsLit(up.pixel(67, 100)));
}

TEST_F(SkyPicture, TheFaceTurnsAboutTheDiscsCentre)
{
    const QImage upright = SkyPicture_({1.0, 0.0, 0.0, "a", "b"});
    const QImage turned = SkyPicture_({1.0, 0.0, 180.0, "a", "b"});
    int inside = 0, same = 0, sameUnturned = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (DistanceFromCentre(x, y) > DISC_RADIUS - 2)
                continue;
            ++inside;
            // Pixel (x, y) of the turned face is pixel (134 - x, 120 - y) of the upright one.
            same += turned.pixel(x, y) == upright.pixel(W - 1 - x, 2 * EQUATOR_ROW - y);
            sameUnturned += turned.pixel(x, y) == upright.pixel(x, y);
        }
    }
    EXPECT_GT(same, inside * 95 / 100);
    EXPECT_LT(sameUnturned, inside / 2);
}

TEST_F(SkyPicture, ItsLinesStandInForTheAgeAndTheLitShare)
{
    const QImage mean = Picture(LocalClock(2026, 12, 23, 12));
    const QImage sky = SkyPicture_({0.5, 270.0, 0.0, "12.34 day, Waxing Gibbous", "99.3% illuminated"});
    const QImage other = SkyPicture_({0.5, 270.0, 0.0, "1.00 day, Waxing Crescent", "1.0% illuminated"});
    const auto rowsDiffer = [](const QImage &a, const QImage &b, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < W; ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return true;
        return false;
    };
    // The day line stays; the age and the lit share follow the sky.
    EXPECT_FALSE(rowsDiffer(sky, other, H - 38, H - 27));
    EXPECT_TRUE(rowsDiffer(sky, other, H - 27, H - 15));
    EXPECT_TRUE(rowsDiffer(sky, other, H - 15, H));
    EXPECT_TRUE(rowsDiffer(mean, sky, H - 27, H));
    // Back to the mean month's picture.
    m_image.SetSkyDisc(std::nullopt);
    EXPECT_EQ(Picture(LocalClock(2026, 12, 23, 12)), mean);
}

// A waxing crescent lying on its back, as near the equator, a gibbous Moon
// turned as seen in the south, at both ratios, for a person to look at.
TEST_F(SkyPicture, RendersExamplesToFiles)
{
    const SkyDisc examples[] = {
        {0.15, 180.0, 30.0, "3.10 day, Waxing Crescent", "15.0% illuminated"},
        {0.80, 120.0, 160.0, "10.40 day, Waxing Gibbous", "80.0% illuminated"},
    };
    int i = 0;
    for (const SkyDisc &sky : examples) {
        for (const qreal ratio : {1.0, 2.0}) {
            m_image.SetSkyDisc(sky);
            const QImage picture = PictureAt(ratio, LocalClock(2026, 12, 23, 12), true);
            const QString name = QStringLiteral(SELENAR_PICTURE_OUTPUT_DIR "/sky_disc_%1_x%2.png").arg(i).arg(ratio);
            EXPECT_TRUE(picture.save(name)) << name.toStdString();
        }
        ++i;
    }
}

} // namespace
