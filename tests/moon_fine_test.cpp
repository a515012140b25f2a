// SPDX-License-Identifier: MIT
// The picture on fine screens and at every ratio: the fine textures, smooth
// edges, the fills' bands, and the prepared layer a paint reuses.

#include "moon_picture_fixture.h"

namespace {

// ---- Fine screens -----------------------------------------------------------

// The textures' own colours; anything else inside the rim is a blend of two of them.
std::set<QRgb> TextureColours()
{
    std::set<QRgb> colours;
    for (MoonTexture which : {MoonTexture::Dark, MoonTexture::Lit}) {
        for (int scale : TEXTURE_SCALES) {
            const QImage texture = MoonTextureImage(which, scale);
            for (int y = 0; y < texture.height(); ++y)
                for (int x = 0; x < texture.width(); ++x)
                    colours.insert(texture.pixel(x, y));
        }
    }
    return colours;
}

TEST_F(MoonPicture, AboveRatioOneTheDiscTakesTheFineTextures)
{
    const QImage fine = MoonTextureImage(MoonTexture::Lit, FINE_TEXTURE_SCALE);
    for (qreal ratio : {1.5, 2.0}) {
        QImage image = Canvas(ratio, SKY);
        {
            QPainter painter(&image);
            m_image.DrawMoonShape(painter, 14, true);
        }
        // The same geometry in picture pixels: the disc's square at the ratio.
        EXPECT_EQ(image.pixel(static_cast<int>(60 * ratio), static_cast<int>(2 * ratio)), SKY);
        EXPECT_NE(image.pixel(static_cast<int>(67 * ratio), static_cast<int>(60 * ratio)), SKY);
        if (ratio == 2.0) {
            // One fine texture pixel per device pixel, anchored at the corner.
            int checked = 0;
            for (int y = 20; y < 220; y += 13)
                for (int x = 30; x < 240; x += 11) {
                    if (DistanceFromCentre(x / 2, y / 2) > DISC_RADIUS - 2)
                        continue;
                    ASSERT_EQ(image.pixel(x, y), fine.pixel(x, y)) << x << "," << y;
                    ++checked;
                }
            EXPECT_GT(checked, 150);
        }
    }
}

TEST_F(MoonPicture, EdgesAreSmoothAboveRatioOneAndCrispAtOne)
{
    const std::set<QRgb> textures = TextureColours();
    const QRgb outline = qRgb(30, 30, 80);
    for (qreal ratio : {1.0, 2.0}) {
        QImage image = Canvas(ratio, SKY);
        {
            QPainter painter(&image);
            m_image.DrawMoonShape(painter, 3, true);
        }
        int blended = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel != SKY && pixel != outline && !textures.count(pixel))
                    ++blended;
            }
        if (ratio == 1.0)
            EXPECT_EQ(blended, 0);
        else
            EXPECT_GT(blended, 400) << "the rim and the terminator are drawn smooth";
    }
}

// ---- Figures at every ratio -----------------------------------------------------

struct FigureCase
{
    const char *name;
    qreal ratio;
    int phase;
    bool northern;
};

// Every kind of figure (whole disc dark, crescents lit and dark, half discs,
// full), on the crisp screen, fine screens of whole ratios and fractional ones,
// where a band's edge falls inside a device row.
const FigureCase FIGURE_CASES[] = {
    {"new_ratio_1", 1.0, 0, true},
    {"waxing_crescent_ratio_1", 1.0, 3, true},
    {"first_quarter_ratio_1", 1.0, 7, true},
    {"waxing_gibbous_south_ratio_1", 1.0, 11, false},
    {"waning_gibbous_ratio_1", 1.0, 18, true},
    {"waning_crescent_south_ratio_1", 1.0, 25, false},
    {"end_of_cycle_ratio_1", 1.0, 28, true},
    {"waxing_gibbous_south_ratio_1_1", 1.1, 10, false},
    {"waxing_crescent_ratio_1_25", 1.25, 3, true},
    {"new_ratio_1_5", 1.5, 0, true},
    {"waning_crescent_ratio_1_5", 1.5, 25, true},
    {"waxing_gibbous_ratio_1_75", 1.75, 11, true},
    {"waxing_crescent_south_ratio_2", 2.0, 3, false},
    {"full_ratio_2", 2.0, 14, true},
    {"new_ratio_2_25", 2.25, 0, true},
    {"last_quarter_ratio_2_5", 2.5, 21, true},
    {"waning_gibbous_ratio_3", 3.0, 18, true},
    {"first_quarter_south_ratio_4", 4.0, 7, false},
};

void PrintTo(const FigureCase &figure, std::ostream *os)
{
    *os << figure.name;
}

// The disc alone, as the day's layer holds it at the case's ratio.
QImage DrawnDisc(CMoonImage &image, const FigureCase &figure)
{
    QImage layer(static_cast<int>(std::ceil(W * figure.ratio)), static_cast<int>(std::ceil(H * figure.ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(figure.ratio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    image.DrawMoonShape(painter, figure.phase, figure.northern);
    painter.end();
    return layer;
}

// A picture laid out as the fixture's, before its first paint.
void LayOut(CMoonImage &image)
{
    image.resize(FRAME_SIZE);
    image.PreSubclassWindow();
}

class Figures : public MoonPicture, public ::testing::WithParamInterface<FigureCase>
{
};

// Pixels that differ between two drawings of one size, the first few reported.
int DifferingPixels(const QImage &drawn, const QImage &expected)
{
    EXPECT_EQ(drawn.size(), expected.size());
    if (drawn.size() != expected.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (drawn.pixel(x, y) != expected.pixel(x, y) && ++differing <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y;
    return differing;
}

// Bands only keep Qt's fill threads idle: the disc, as the layer holds it,
// is the disc filled in one piece, to the last bit.
TEST_P(Figures, BandsLeaveTheDiscAsOnePieceWouldBe)
{
    CMoonImage onePiece;
    LayOut(onePiece);
    FillInOnePiece(onePiece);
    EXPECT_EQ(DifferingPixels(DrawnDisc(m_image, GetParam()), DrawnDisc(onePiece, GetParam())), 0);
}

// The fine textures are unpacked only where the disc's fills read them: the
// disc is the one drawn from the whole textures, to the last bit.
TEST_P(Figures, ReadTheTexturesOnlyWhereTheyAreUnpacked)
{
    CMoonImage whole;
    LayOut(whole);
    SetTextureArea(whole, QRect(0, 0, TEXTURE_WIDTH, TEXTURE_HEIGHT));
    EXPECT_EQ(DifferingPixels(DrawnDisc(m_image, GetParam()), DrawnDisc(whole, GetParam())), 0);
}

INSTANTIATE_TEST_SUITE_P(RatiosAndFigures, Figures, ::testing::ValuesIn(FIGURE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The comparison above sees a texture unpacked short of the disc's edge.
TEST_F(MoonPicture, TheAreaCheckSeesATextureCutShort)
{
    const FigureCase full{"full_ratio_2", 2.0, FULL_MOON, true};
    CMoonImage whole;
    LayOut(whole);
    SetTextureArea(whole, QRect(0, 0, TEXTURE_WIDTH, TEXTURE_HEIGHT));
    const QImage expected = DrawnDisc(whole, full);

    CMoonImage cut;
    LayOut(cut);
    // Two picture pixels inside the disc's square on every side: the rim
    // covers the outermost one.
    SetTextureArea(cut, TextureArea(cut).adjusted(3, 3, -3, -3));
    const QImage drawn = DrawnDisc(cut, full);
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += drawn.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 100);
}

// ---- The prepared layer ----------------------------------------------------

struct CachedCase
{
    int year;
    int month;
    int day;
};

// A new moon, a waxing crescent, first quarter, full moon, a waning gibbous and last quarter.
const CachedCase CACHED_DAYS[] = {{2015, 3, 20}, {2015, 3, 24}, {2015, 3, 27}, {2015, 3, 5},
                                  {2015, 3, 10}, {2015, 3, 13}};

TEST_F(MoonPicture, TheCachedPaintIsThePaintStepByStep)
{
    AppSettings settings;
    m_image.SetSettings(&settings);
    // Clocks of the shown day and of another, so that stars fall on the disc,
    // under the lines and in the open sky, and the first line varies.
    for (const CachedCase &day : CACHED_DAYS) {
        for (bool northern : {true, false}) {
            settings.bNorthern = northern;
            m_image.SetDate(OleDate::FromFields(day.year, day.month, day.day, 12, 0, 0));
            for (std::time_t clock : {LocalClock(day.year, day.month, day.day, 9),
                                      LocalClock(day.year, day.month, day.day, 9) + 1,
                                      LocalClock(2020, 7, 1, 18)}) {
                SCOPED_TRACE(std::to_string(day.day) + (northern ? " north " : " south ") + std::to_string(clock));
                const QImage uncached = PictureAt(1.0, clock, false);
                EXPECT_EQ(PictureAt(1.0, clock, true), uncached);
                // And again from the kept layer.
                EXPECT_EQ(PictureAt(1.0, clock, true), uncached);
            }
        }
    }
}

// Where edges are smooth the layer's blend may round a level differently.
TEST_F(MoonPicture, AboveRatioOneTheCachedPaintMatchesWithinRounding)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 24, 12, 0, 0));
    for (qreal ratio : {1.5, 2.0}) {
        const std::time_t clock = LocalClock(2015, 3, 24, 9);
        const QImage cached = PictureAt(ratio, clock, true);
        const QImage uncached = PictureAt(ratio, clock, false);
        ASSERT_EQ(cached.size(), uncached.size());
        int worst = 0;
        for (int y = 0; y < cached.height(); ++y)
            for (int x = 0; x < cached.width(); ++x) {
                const QRgb a = cached.pixel(x, y);
                const QRgb b = uncached.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 2) << "ratio " << ratio;
    }
}

TEST_F(MoonPicture, TheLayerIsDrawnAgainOnlyWhenTheDayHemisphereOrTodayChanges)
{
    AppSettings settings;
    m_image.SetSettings(&settings);
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    const std::time_t morning = LocalClock(2015, 3, 10, 9);
    (void)Picture(morning);
    const qint64 first = Layer(m_image).cacheKey();

    // Another second, another sky: the same layer.
    (void)Picture(morning + 1);
    (void)Picture(morning + 3600);
    EXPECT_EQ(Layer(m_image).cacheKey(), first);

    settings.bNorthern = false;
    (void)Picture(morning);
    const qint64 south = Layer(m_image).cacheKey();
    EXPECT_NE(south, first);

    m_image.SetDate(OleDate::FromFields(2015, 3, 11, 12, 0, 0));
    (void)Picture(morning);
    const qint64 nextDay = Layer(m_image).cacheKey();
    EXPECT_NE(nextDay, south);

    // Midnight passes: today's date moves, and the first line with it.
    (void)Picture(LocalClock(2015, 3, 11, 9));
    EXPECT_NE(Layer(m_image).cacheKey(), nextDay);
}

} // namespace
