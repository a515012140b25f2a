// SPDX-License-Identifier: MIT
// The Moon picture: layout, phase shapes in both hemispheres, stars, text
// lines, the whole paint and the mouse signals.
#include "picture/moon_image.h"

#include "lunar/moon.h"
#include "lunar/ole_date.h"
#include "res/moon_textures.h"
#include "settings/app_settings.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <deque>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>

// Reaches what only tests look at: the layout, the prepared layer, the outline's
// pen, and the paint's steps run one by one straight onto the target.
class MoonPictureFixture : public ::testing::Test
{
protected:
    static int Margin(const CMoonImage &image) { return image.m_nMargin; }
    static int Step(const CMoonImage &image) { return image.m_nStep; }
    static const QRect &ClientRect(const CMoonImage &image) { return image.m_rcClient; }
    static const QPoint &TopPoint(const CMoonImage &image) { return image.m_ptTop; }
    static const QPoint &BottomPoint(const CMoonImage &image) { return image.m_ptBottom; }
    static const QImage &Layer(const CMoonImage &image) { return image.m_layer; }
    static void SetOutlineColour(CMoonImage &image, const QColor &colour) { image.m_penOutline.setColor(colour); }
    static void FillInOnePiece(CMoonImage &image) { image.m_nBandRows = 0; }
    static const QRect &TextureArea(const CMoonImage &image) { return image.m_rcTextureArea; }
    // Takes effect at the first fine paint, which unpacks the fine textures.
    static void SetTextureArea(CMoonImage &image, const QRect &area) { image.m_rcTextureArea = area; }

    // The paint as the picture's steps describe it, with nothing kept between paints.
    static void PaintUncached(CMoonImage &image, QPainter &painter, std::time_t clock)
    {
        painter.save();
        painter.setClipRect(image.m_rcClient, Qt::IntersectClip);
        image.PaintSky(painter);
        image.DrawStars(painter, 55, clock);
        image.DrawMoonShape(painter, PhaseIndex(image.m_date), image.IsNorthern());
        image.DrawTextLines(painter, clock);
        painter.restore();
    }
};

namespace {

// The main window makes the frame 137 x 158: a client area of 135 x 156.
const QSize FRAME_SIZE(137, 158);
constexpr int W = 135;
constexpr int H = 156;

// Disc of the 135-pixel layout, edges in pixel-boundary coordinates.
constexpr double DISC_LEFT = 12;
constexpr double DISC_RIGHT = 123;
constexpr double DISC_CENTRE_X = 67.5;
constexpr double DISC_CENTRE_Y = 60.5;
constexpr double DISC_RADIUS = 55.5;
constexpr int EQUATOR_ROW = 60;
constexpr double STEP = 7;

// The textures' tones keep well apart: the lit one starts above 130, the dark
// one ends below 110, the outline is darker still.
constexpr int LIT_GRAY = 120;

const QRgb SKY = qRgb(0, 0, 0);
const QRgb STAR = qRgb(200, 200, 255);

bool IsLit(QRgb pixel)
{
    return qGray(pixel) >= LIT_GRAY;
}

double DistanceFromCentre(int x, int y)
{
    return std::hypot(x + 0.5 - DISC_CENTRE_X, y + 0.5 - DISC_CENTRE_Y);
}

std::time_t LocalClock(int year, int month, int day, int hour)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

std::set<std::pair<int, int>> ExpectedStars(std::time_t clock, int count)
{
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(clock));
    std::set<std::pair<int, int>> stars;
    for (int i = 0; i < count; ++i) {
        const int y = static_cast<int>(generator() % H);
        const int x = static_cast<int>(generator() % W);
        stars.insert({x, y});
    }
    return stars;
}

class MoonPicture : public MoonPictureFixture
{
protected:
    void SetUp() override
    {
        m_image.resize(FRAME_SIZE);
        m_image.PreSubclassWindow();
    }

    QImage Blank() const
    {
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(SKY);
        return image;
    }

    QImage Shape(int phase, bool northern)
    {
        QImage image = Blank();
        QPainter painter(&image);
        m_image.DrawMoonShape(painter, phase, northern);
        return image;
    }

    QImage Picture(std::time_t clock)
    {
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        m_image.PaintPicture(painter, clock);
        return image;
    }

    // A target of the picture's size in device pixels of the given ratio.
    static QImage Canvas(qreal ratio, QRgb fill)
    {
        QImage image(static_cast<int>(std::ceil(W * ratio)), static_cast<int>(std::ceil(H * ratio)),
                     QImage::Format_RGB32);
        image.fill(fill);
        image.setDevicePixelRatio(ratio);
        return image;
    }

    QImage PictureAt(qreal ratio, std::time_t clock, bool cached)
    {
        QImage image = Canvas(ratio, QColor(Qt::magenta).rgb());
        QPainter painter(&image);
        if (cached)
            m_image.PaintPicture(painter, clock);
        else
            PaintUncached(m_image, painter, clock);
        return image;
    }

    CMoonImage m_image;
};

// ---- Layout ----------------------------------------------------------------

TEST_F(MoonPicture, LayoutOfA135PixelClient)
{
    EXPECT_EQ(ClientRect(m_image), QRect(0, 0, W, H));
    EXPECT_EQ(Margin(m_image), 12);
    const QRect moon = m_image.MoonRect();
    // Left, top, and the right and bottom edges the disc stops short of.
    EXPECT_EQ(moon.x(), 12);
    EXPECT_EQ(moon.y(), 5);
    EXPECT_EQ(moon.x() + moon.width(), 123);
    EXPECT_EQ(moon.y() + moon.height(), 116);
    EXPECT_EQ(Step(m_image), 7);
    EXPECT_EQ(TopPoint(m_image), QPoint(67, 5));
    EXPECT_EQ(BottomPoint(m_image), QPoint(67, 116));
}

TEST_F(MoonPicture, TheDiscFillsItsSquareAndNoMore)
{
    const QImage image = Shape(14, true);
    QRect painted;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (image.pixel(x, y) != SKY)
                painted |= QRect(x, y, 1, 1);
    EXPECT_EQ(painted, QRect(12, 5, 111, 111));
}

// ---- Phase shapes ----------------------------------------------------------

struct LitStretch
{
    double begin;
    double end;
};

// The lit stretch of the equator for the northern view, as the phase names it.
std::optional<LitStretch> NorthernLitRun(int phase)
{
    const double l = DISC_LEFT, r = DISC_RIGHT, c = DISC_CENTRE_X;
    if (phase == 0 || phase == 28)
        return std::nullopt;
    if (phase < 0 || phase > 28 || phase == 14)
        return LitStretch{l, r};
    if (phase < 7)
        return LitStretch{r - phase * STEP, r};             // lit crescent on the right
    if (phase == 7)
        return LitStretch{c, r};                            // right half
    if (phase < 14)
        return LitStretch{l + (14 - phase) * STEP, r};      // dark crescent on the left
    if (phase < 21)
        return LitStretch{l, r - (phase - 14) * STEP};      // dark crescent on the right
    if (phase == 21)
        return LitStretch{l, c};                            // left half
    return LitStretch{l, l + (28 - phase) * STEP};          // lit crescent on the left
}

std::optional<LitStretch> LitRun(int phase, bool northern)
{
    const std::optional<LitStretch> north = NorthernLitRun(phase);
    if (northern || !north)
        return north;
    return LitStretch{DISC_LEFT + DISC_RIGHT - north->end, DISC_LEFT + DISC_RIGHT - north->begin};
}

struct ShapeCase
{
    int phase;
    bool northern;
};

class PhaseShape : public MoonPicture, public ::testing::WithParamInterface<ShapeCase>
{
};

TEST_P(PhaseShape, LightsTheEquatorAsThePhaseSays)
{
    const auto [phase, northern] = GetParam();
    const QImage image = Shape(phase, northern);

    std::optional<int> first, last;
    int lit = 0;
    for (int x = 0; x < W; ++x) {
        if (!IsLit(image.pixel(x, EQUATOR_ROW)))
            continue;
        if (!first)
            first = x;
        last = x;
        ++lit;
    }

    const std::optional<LitStretch> expected = LitRun(phase, northern);
    if (!expected) {
        EXPECT_EQ(lit, 0);
        return;
    }
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(lit, *last - *first + 1) << "the lit part is one stretch";
    EXPECT_NEAR(*first, expected->begin, 1.0);
    EXPECT_NEAR(*last + 1, expected->end, 1.0);
}

std::vector<ShapeCase> AllShapeCases()
{
    std::vector<ShapeCase> cases;
    for (bool northern : {true, false}) {
        for (int phase = -1; phase <= 30; ++phase)
            cases.push_back({phase, northern});
        cases.push_back({100, northern});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, PhaseShape, ::testing::ValuesIn(AllShapeCases()),
                         [](const auto &info) {
                             const int phase = info.param.phase;
                             return std::string(info.param.northern ? "north_" : "south_") +
                                    (phase < 0 ? "minus_" + std::to_string(-phase) : std::to_string(phase));
                         });

TEST_F(MoonPicture, CrescentsGrowInWholeSteps)
{
    // The worked example: nPhase 3 in the north is lit 21 pixels on the right.
    const QImage image = Shape(3, true);
    int lit = 0;
    for (int x = 0; x < W; ++x)
        lit += IsLit(image.pixel(x, EQUATOR_ROW)) ? 1 : 0;
    EXPECT_NEAR(lit, 21, 1);
    EXPECT_TRUE(IsLit(image.pixel(110, EQUATOR_ROW)));
    EXPECT_FALSE(IsLit(image.pixel(95, EQUATOR_ROW)));
}

TEST_F(MoonPicture, NewAndEndOfCycleAreDarkFullAndBeyondAreLit)
{
    for (int phase : {0, 28}) {
        const QImage image = Shape(phase, true);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_FALSE(IsLit(image.pixel(x, y))) << phase << " at " << x << "," << y;
    }
    for (int phase : {14, 29, 1000, -1}) {
        const QImage image = Shape(phase, false);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                if (DistanceFromCentre(x, y) < DISC_RADIUS - 1.5) {
                    ASSERT_TRUE(IsLit(image.pixel(x, y))) << phase << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(MoonPicture, NewMoonKeepsItsOutline)
{
    const QImage image = Shape(0, true);
    // The outline colour on the disc's edge at the equator, both sides.
    EXPECT_EQ(image.pixel(12, EQUATOR_ROW), qRgb(30, 30, 80));
    EXPECT_EQ(image.pixel(122, EQUATOR_ROW), qRgb(30, 30, 80));
    EXPECT_EQ(image.pixel(11, EQUATOR_ROW), SKY);
    EXPECT_EQ(image.pixel(123, EQUATOR_ROW), SKY);
}

TEST_F(MoonPicture, TheSouthernViewMirrorsTheLitPartNotTheTexture)
{
    for (int phase = -1; phase <= 29; ++phase) {
        const QImage north = Shape(phase, true);
        const QImage south = Shape(phase, false);
        int mismatches = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const int mx = static_cast<int>(DISC_LEFT + DISC_RIGHT) - 1 - x;
                // The outline's ring is neither lit nor dark part, and its
                // rasterising need not be symmetric to the pixel.
                if (mx < 0 || mx >= W || DistanceFromCentre(x, y) > DISC_RADIUS - 1.5)
                    continue;
                const bool southLit = IsLit(south.pixel(x, y));
                if (IsLit(north.pixel(mx, y)) == southLit)
                    continue;
                // A boundary may land one pixel either way.
                bool nearBoundary = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (north.valid(mx + dx, y + dy) && IsLit(north.pixel(mx + dx, y + dy)) == southLit)
                            nearBoundary = true;
                if (!nearBoundary)
                    ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << "phase " << phase;
        if (phase > 0 && phase < 28 && phase != 14) {
            EXPECT_NE(north, south) << "phase " << phase;
        }
    }
}

TEST_F(MoonPicture, TexturesAreAnchoredAtThePicturesCorner)
{
    const QImage lit = MoonTextureImage(MoonTexture::Lit, 1);
    const QImage dark = MoonTextureImage(MoonTexture::Dark, 1);
    ASSERT_EQ(lit.size(), QSize(193, 183));
    ASSERT_EQ(dark.size(), QSize(193, 183));

    // In the south a waxing crescent is lit on the left; its texture is the
    // same as the north's, pixel for pixel.
    const QImage south = Shape(3, false);
    for (int x = 14; x < 30; ++x)
        EXPECT_EQ(south.pixel(x, EQUATOR_ROW), lit.pixel(x, EQUATOR_ROW)) << x;
    for (int x = 60; x < 110; ++x)
        EXPECT_EQ(south.pixel(x, EQUATOR_ROW), dark.pixel(x, EQUATOR_ROW)) << x;

    const QImage full = Shape(14, true);
    for (int y = 20; y < 100; y += 7) {
        for (int x = 20; x < 110; x += 7) {
            if (DistanceFromCentre(x, y) > DISC_RADIUS - 1.5)
                continue;
            ASSERT_EQ(full.pixel(x, y), lit.pixel(x, y)) << x << "," << y;
            EXPECT_GE(qGray(full.pixel(x, y)), 130);
        }
    }
}

TEST_F(MoonPicture, DrawingAPhaseAgainGivesTheSamePicture)
{
    const QImage fresh = Shape(18, true);
    QImage reused = Shape(5, true);
    {
        QPainter painter(&reused);
        m_image.DrawMoonShape(painter, 18, true);
    }
    EXPECT_EQ(reused, fresh);
}

using MoonPictureSmall = MoonPictureFixture;

TEST_F(MoonPictureSmall, ADiscBelowFourteenPixelsHasNoCrescents)
{
    CMoonImage image;
    image.resize(36, 60); // client 34 wide: diameter 10, step 0
    image.PreSubclassWindow();
    ASSERT_EQ(Step(image), 0);
    const QRect moon = image.MoonRect();
    const int row = moon.y() + moon.height() / 2;

    auto litOnRow = [&](int phase) {
        QImage canvas(34, 58, QImage::Format_RGB32);
        canvas.fill(SKY);
        QPainter painter(&canvas);
        image.DrawMoonShape(painter, phase, true);
        painter.end();
        int lit = 0;
        for (int x = 0; x < canvas.width(); ++x)
            lit += IsLit(canvas.pixel(x, row)) ? 1 : 0;
        return lit;
    };
    for (int phase : {1, 3, 6, 22, 25, 27})
        EXPECT_EQ(litOnRow(phase), 0) << phase;
    for (int phase : {8, 10, 13, 15, 17, 20})
        EXPECT_GE(litOnRow(phase), moon.width() - 2) << phase;
}

// ---- The rim ----------------------------------------------------------------

// The outline drawn in a colour no texture has, so that its pixels (and the
// pixels it mostly covers, where edges are smooth) are told apart from the disc.
const QRgb RIM_MARKER = qRgb(0, 255, 0);

bool IsMostlyRim(QRgb pixel)
{
    return qGreen(pixel) - std::max(qRed(pixel), qBlue(pixel)) > 100;
}

// Anything of the disc's textures in a pixel shows in its red and blue; the
// sky and the marker have none.
bool HasDiscColour(QRgb pixel)
{
    return qRed(pixel) > 2 || qBlue(pixel) > 2;
}

struct RimCase
{
    int phase;
    bool northern;
    qreal ratio;
};

class Rim : public MoonPicture, public ::testing::WithParamInterface<RimCase>
{
};

// Walks in from the picture's border without crossing the rim and counts the
// pixels of disc colour it meets: every one of them sticks out past the rim.
TEST_P(Rim, EnclosesEveryPixelOfTheDisc)
{
    const auto [phase, northern, ratio] = GetParam();
    SetOutlineColour(m_image, QColor(RIM_MARKER));
    QImage image = Canvas(ratio, SKY);
    {
        QPainter painter(&image);
        m_image.DrawMoonShape(painter, phase, northern);
    }

    const int width = image.width();
    const int height = image.height();
    std::vector<bool> seen(static_cast<std::size_t>(width) * height, false);
    std::deque<QPoint> queue;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        const std::size_t cell = static_cast<std::size_t>(y) * width + x;
        if (seen[cell] || IsMostlyRim(image.pixel(x, y)))
            return;
        seen[cell] = true;
        queue.emplace_back(x, y);
    };
    for (int x = 0; x < width; ++x) {
        visit(x, 0);
        visit(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        visit(0, y);
        visit(width - 1, y);
    }
    int outside = 0;
    int sky = 0;
    while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop_front();
        if (HasDiscColour(image.pixel(p))) {
            ++outside;
            ADD_FAILURE_AT(__FILE__, __LINE__) << "disc pixel outside the rim at " << p.x() << "," << p.y();
            if (outside > 5)
                break;
        }
        ++sky;
        visit(p.x() + 1, p.y());
        visit(p.x() - 1, p.y());
        visit(p.x(), p.y() + 1);
        visit(p.x(), p.y() - 1);
    }
    EXPECT_EQ(outside, 0);

    // The walk reached the sky around the disc but not the disc inside the rim.
    const QRect device(QPoint(0, 0), image.size());
    const QPoint centre(static_cast<int>(DISC_CENTRE_X * ratio), static_cast<int>(DISC_CENTRE_Y * ratio));
    EXPECT_FALSE(seen[static_cast<std::size_t>(centre.y()) * width + centre.x()]);
    EXPECT_GT(sky, device.width() * device.height() / 3);
}

std::vector<RimCase> RimCases()
{
    std::vector<RimCase> cases;
    for (qreal ratio : {1.0, 1.5, 2.0, 3.0})
        for (bool northern : {true, false})
            for (int phase : {0, 3, 7, 11, 14, 18, 21, 25})
                cases.push_back({phase, northern, ratio});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PhasesAndRatios, Rim, ::testing::ValuesIn(RimCases()), [](const auto &info) {
    return std::string(info.param.northern ? "north_" : "south_") + std::to_string(info.param.phase) +
           "_ratio_" + std::to_string(static_cast<int>(info.param.ratio * 10));
});

// The check itself sees a disc that spills past its rim: the lit texture
// filled over the whole square after the outline.
TEST_F(MoonPicture, TheRimCheckSeesASpilledDisc)
{
    QImage image = Blank();
    {
        QPainter painter(&image);
        painter.setPen(QPen(QColor(RIM_MARKER), 1));
        painter.drawEllipse(QRectF(12.5, 5.5, 110, 110));
        QPainterPath disc;
        disc.addEllipse(QRectF(12, 5, 111, 111));
        painter.fillPath(disc, QBrush(MoonTextureImage(MoonTexture::Lit, 1)));
    }
    int spilled = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (HasDiscColour(image.pixel(x, y)) && DistanceFromCentre(x, y) > 55.0)
                ++spilled;
    EXPECT_GT(spilled, 40);
}

TEST_F(MoonPicture, TheRimKeepsItsColourAllRound)
{
    // The dark part no longer covers the rim on its side of the disc.
    for (int phase : {0, 7, 21}) {
        const QImage image = Shape(phase, true);
        EXPECT_EQ(image.pixel(12, EQUATOR_ROW), qRgb(30, 30, 80)) << phase;
        EXPECT_EQ(image.pixel(122, EQUATOR_ROW), qRgb(30, 30, 80)) << phase;
        EXPECT_EQ(image.pixel(67, 5), qRgb(30, 30, 80)) << phase;
        EXPECT_EQ(image.pixel(67, 115), qRgb(30, 30, 80)) << phase;
    }
}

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

// ---- Stars -----------------------------------------------------------------

TEST_F(MoonPicture, StarsAreTheDrawsOfTheSecondsGenerator)
{
    const std::time_t clock = LocalClock(2015, 3, 10, 12);
    QImage image = Blank();
    {
        QPainter painter(&image);
        m_image.DrawStars(painter, 55, clock);
    }
    const auto expected = ExpectedStars(clock, 55);
    int lit = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool star = expected.count({x, y}) > 0;
            ASSERT_EQ(image.pixel(x, y), star ? STAR : SKY) << x << "," << y;
            lit += star ? 1 : 0;
        }
    }
    EXPECT_GE(lit, 50);
}

TEST_F(MoonPicture, TheSkyKeepsItsStarsOutsideTheDiscAndText)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    const std::time_t clock = LocalClock(2015, 3, 10, 12);
    const QImage image = Picture(clock);
    const auto stars = ExpectedStars(clock, 55);

    int checked = 0;
    for (int y = 0; y < H - 38; ++y) {
        for (int x = 0; x < W; ++x) {
            if (DistanceFromCentre(x, y) < DISC_RADIUS + 1.5)
                continue;
            ASSERT_EQ(image.pixel(x, y), stars.count({x, y}) ? STAR : SKY) << x << "," << y;
            checked += stars.count({x, y}) ? 1 : 0;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(MoonPicture, TheSkyChangesOnlyFromOneSecondToTheNext)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    const std::time_t clock = LocalClock(2015, 3, 10, 12);
    EXPECT_EQ(Picture(clock), Picture(clock));
    EXPECT_NE(Picture(clock), Picture(clock + 1));
}

// ---- Text lines ------------------------------------------------------------

bool IsWhiteText(QRgb pixel)
{
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) >= 160;
}

// The text-coloured pixels of rows [top, bottom).
std::set<std::pair<int, int>> WhiteIn(const QImage &image, int top, int bottom)
{
    std::set<std::pair<int, int>> white;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < W; ++x)
            if (IsWhiteText(image.pixel(x, y)))
                white.insert({x, y});
    return white;
}

TEST_F(MoonPicture, ThreeWhiteLinesOnBlackBoxesAtTheirRows)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    // A clock of the same day whose sky puts stars under the lines.
    std::time_t clock = LocalClock(2015, 3, 10, 12);
    auto underText = [](const std::set<std::pair<int, int>> &stars) {
        int count = 0;
        for (const auto &[x, y] : stars)
            count += (x >= 8 && x < 80 && y >= H - 36 && y < H - 4) ? 1 : 0;
        return count;
    };
    while (underText(ExpectedStars(clock, 55)) < 2)
        ++clock;
    const QImage image = Picture(clock);

    const int tops[] = {H - 38, H - 27, H - 15, H};
    for (int line = 0; line < 3; ++line) {
        const auto white = WhiteIn(image, tops[line], tops[line + 1]);
        EXPECT_GT(white.size(), 40u) << "line " << line;
        for (const auto &[x, y] : white)
            EXPECT_GE(x, 5) << "line " << line;
    }
    // Under the words the boxes are black: no star shows through.
    for (int y = H - 36; y < H - 4; ++y)
        for (int x = 8; x < 80; ++x)
            ASSERT_NE(image.pixel(x, y), STAR) << x << "," << y;
    // Nothing white above the lines but the Moon.
    for (int y = 0; y < H - 38; ++y) {
        for (int x = 0; x < W; ++x) {
            if (DistanceFromCentre(x, y) > DISC_RADIUS + 1) {
                ASSERT_FALSE(IsWhiteText(image.pixel(x, y))) << x << "," << y;
            }
        }
    }
    // The whole picture is painted.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_NE(image.pixel(x, y), QColor(Qt::magenta).rgb());
}

TEST_F(MoonPicture, TheDayLineFollowsTheClockTheOthersTheDate)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    const QImage today = Picture(LocalClock(2015, 3, 10, 12));
    const QImage dayAfter = Picture(LocalClock(2015, 3, 11, 12));
    EXPECT_NE(WhiteIn(today, H - 38, H - 27), WhiteIn(dayAfter, H - 38, H - 27));
    EXPECT_EQ(WhiteIn(today, H - 27, H), WhiteIn(dayAfter, H - 27, H));
}

TEST_F(MoonPicture, TheHemisphereMirrorsTheDiscOnly)
{
    // 10 March 2015: phase 19, a dark crescent of five steps on the right.
    m_image.SetDate(OleDate::FromFields(2015, 3, 10, 12, 0, 0));
    ASSERT_EQ(PhaseIndex(m_image.Date()), 19);
    const std::time_t clock = LocalClock(2015, 3, 10, 12);

    const QImage unset = Picture(clock);
    AppSettings settings;
    settings.bNorthern = true;
    m_image.SetSettings(&settings);
    const QImage north = Picture(clock);
    settings.bNorthern = false;
    const QImage south = Picture(clock);

    EXPECT_EQ(unset, north);
    EXPECT_TRUE(IsLit(north.pixel(20, EQUATOR_ROW)));
    EXPECT_FALSE(IsLit(north.pixel(110, EQUATOR_ROW)));
    EXPECT_FALSE(IsLit(south.pixel(20, EQUATOR_ROW)));
    EXPECT_TRUE(IsLit(south.pixel(110, EQUATOR_ROW)));
    EXPECT_EQ(WhiteIn(north, H - 38, H), WhiteIn(south, H - 38, H));
}

// ---- The widget ------------------------------------------------------------

TEST_F(MoonPicture, HasASunkenFrameAroundItsClient)
{
    EXPECT_EQ(m_image.frameStyle(), QFrame::Panel | QFrame::Sunken);
    EXPECT_EQ(m_image.lineWidth(), 1);
    EXPECT_EQ(m_image.contentsRect(), QRect(1, 1, W, H));
}

TEST_F(MoonPicture, TheWidgetPaintsThePictureInsideItsFrame)
{
    m_image.SetDate(OleDate::FromFields(2015, 3, 24, 12, 0, 0));
    const QImage widget = m_image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = Picture(std::time(nullptr));
    ASSERT_EQ(widget.size(), FRAME_SIZE);
    // The disc holds no stars or text, so it must match whatever the second.
    for (int y = 6; y < 115; ++y) {
        for (int x = 13; x < 122; ++x) {
            if (DistanceFromCentre(x, y) < DISC_RADIUS - 1) {
                ASSERT_EQ(widget.pixel(x + 1, y + 1), picture.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(MoonPicture, AttachingShowsNowAndSetDateKeepsValueAndStatus)
{
    const OleDate before = OleDate::Now();
    CMoonImage image;
    image.resize(FRAME_SIZE);
    image.PreSubclassWindow();
    const OleDate after = OleDate::Now();
    EXPECT_GE(image.Date().value, before.value);
    EXPECT_LE(image.Date().value, after.value);

    OleDate invalid;
    invalid.value = 1234.5;
    invalid.status = OleDateStatus::Invalid;
    image.SetDate(invalid);
    EXPECT_EQ(image.Date().value, 1234.5);
    EXPECT_EQ(image.Date().status, OleDateStatus::Invalid);
}

TEST_F(MoonPicture, DoubleClickAndRightReleaseAreSignalledAClickIsNot)
{
    QSignalSpy doubles(&m_image, &CMoonImage::doubleClicked);
    QSignalSpy menus(&m_image, &CMoonImage::rightButtonReleased);

    QTest::mouseClick(&m_image, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mousePress(&m_image, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_EQ(doubles.count(), 0);
    EXPECT_EQ(menus.count(), 0);

    // Client point (5, 10) lies one frame pixel further in the widget.
    const QPoint widgetPoint = m_image.contentsRect().topLeft() + QPoint(5, 10);
    QTest::mouseRelease(&m_image, Qt::RightButton, {}, widgetPoint);
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.front().front().toPoint(), m_image.mapToGlobal(widgetPoint));

    QTest::mouseClick(&m_image, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseDClick(&m_image, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseRelease(&m_image, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(menus.count(), 1);
}

// ---- Pictures for a person to look at --------------------------------------

TEST_F(MoonPicture, RendersTheExamplePicturesToFiles)
{
    struct Example
    {
        const char *file;
        int day;
        int phase;
    } examples[] = {{"moon_picture_2015-03-10", 10, 19}, {"moon_picture_2015-03-24", 24, 4}};

    for (const Example &example : examples) {
        m_image.SetDate(OleDate::FromFields(2015, 3, example.day, 12, 0, 0));
        ASSERT_EQ(PhaseIndex(m_image.Date()), example.phase);
        const QImage image = Picture(LocalClock(2015, 3, example.day, 12));
        const QString base = QStringLiteral(SELENAR_PICTURE_OUTPUT_DIR "/") + QString::fromLatin1(example.file);
        EXPECT_TRUE(image.save(base + QStringLiteral(".png")));
        EXPECT_TRUE(image.scaled(image.size() * 4).save(base + QStringLiteral("_x4.png")));
    }
}

} // namespace
