// SPDX-License-Identifier: MIT
// The Moon's lit part for every phase in both hemispheres, and the rim
// around the disc.

#include "moon_picture_fixture.h"

namespace {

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

} // namespace
