// SPDX-License-Identifier: MIT
// Tests the Moon's two textures at both scales as a person sees them in the picture's disc: size,
// at most a palette's colours, the tones, the near side's own features where they belong and
// sharp, the fine textures showing the same face as the others, and a fine texture unpacked only
// under a part of the picture.
#include "res/moon_textures.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QResource>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The picture's disc for a 135-pixel-wide picture; the textures are anchored at the picture's
// corner, so this is the part of each texture that the user sees.
const QRect MOON_RECT(12, 5, 111, 111);
constexpr double DISC_CENTRE_X = 67.5;
constexpr double DISC_CENTRE_Y = 60.5;
constexpr double DISC_RADIUS = 55.5;
// Channel values may stray this far from the tones asked for.
constexpr double EXTREME_TOLERANCE = 4.0;
constexpr double AVERAGE_TOLERANCE = 3.0;
// A sharp face changes from pixel to pixel by at least this share of its spread; a blurred or
// smoothly shaded one does not.
constexpr double MIN_NEIGHBOUR_STEP = 0.12;

using Rgb = std::array<double, 3>;

struct TextureCase
{
    const char *name;
    MoonTexture which;
    int scale;
    Rgb darkest;
    Rgb brightest;
    Rgb average;
};

constexpr Rgb DARK_LOW{10, 11, 13}, DARK_HIGH{90, 99, 109}, DARK_AVERAGE{51, 56, 62};
constexpr Rgb LIT_LOW{131, 148, 167}, LIT_HIGH{255, 255, 255}, LIT_AVERAGE{200, 208, 218};

const TextureCase TEXTURES[] = {
    {"Dark", MoonTexture::Dark, 1, DARK_LOW, DARK_HIGH, DARK_AVERAGE},
    {"Lit", MoonTexture::Lit, 1, LIT_LOW, LIT_HIGH, LIT_AVERAGE},
    {"FineDark", MoonTexture::Dark, FINE_TEXTURE_SCALE, DARK_LOW, DARK_HIGH, DARK_AVERAGE},
    {"FineLit", MoonTexture::Lit, FINE_TEXTURE_SCALE, LIT_LOW, LIT_HIGH, LIT_AVERAGE},
};

void PrintTo(const TextureCase &texture, std::ostream *os)
{
    *os << texture.name;
}

double Luminance(QRgb pixel)
{
    return 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
}

double Luminance(const Rgb &colour)
{
    return 0.299 * colour[0] + 0.587 * colour[1] + 0.114 * colour[2];
}

// A texture as the eye reads it: each pixel's place in the tone range, 0 at the darkest colour
// and 1 at the brightest, and where the picture's disc lies on it.
class Face
{
public:
    Face(const QImage &texture, int scale, const Rgb &darkest, const Rgb &brightest)
        : m_texture(texture)
        , m_scale(scale)
        , m_low(Luminance(darkest))
        , m_high(Luminance(brightest))
    {
    }

    double Level(int x, int y) const { return (Luminance(m_texture.pixel(x, y)) - m_low) / (m_high - m_low); }

    // Where a place of the near side lies in the texture: seen from afar on the line through
    // longitude 0, latitude 0, north up, east to the right, the limb on the disc's outline.
    QPointF Place(double latitude, double longitude) const
    {
        const double lat = latitude * std::numbers::pi / 180.0;
        const double lon = longitude * std::numbers::pi / 180.0;
        return QPointF(DISC_CENTRE_X + DISC_RADIUS * std::cos(lat) * std::sin(lon),
                       DISC_CENTRE_Y - DISC_RADIUS * std::sin(lat)) * m_scale;
    }

    // The levels of the pixels whose centres lie between two distances (in picture pixels) from
    // a point, and inside the disc.
    std::vector<double> Levels(const QPointF &centre, double from, double to) const
    {
        std::vector<double> levels;
        const QPointF disc = QPointF(DISC_CENTRE_X, DISC_CENTRE_Y) * m_scale;
        for (int y = 0; y < m_texture.height(); ++y)
            for (int x = 0; x < m_texture.width(); ++x) {
                const QPointF pixel(x + 0.5, y + 0.5);
                const double distance = std::hypot(pixel.x() - centre.x(), pixel.y() - centre.y()) / m_scale;
                const double fromDisc = std::hypot(pixel.x() - disc.x(), pixel.y() - disc.y()) / m_scale;
                if (distance >= from && distance < to && fromDisc < DISC_RADIUS)
                    levels.push_back(Level(x, y));
            }
        return levels;
    }

    std::vector<double> Disc() const
    {
        return Levels(QPointF(DISC_CENTRE_X, DISC_CENTRE_Y) * m_scale, 0.0, DISC_RADIUS);
    }

    // The disc's pixels below its horizontal diameter.
    std::vector<double> LowerHalf() const
    {
        std::vector<double> levels;
        for (int y = static_cast<int>(DISC_CENTRE_Y * m_scale); y < m_texture.height(); ++y)
            for (int x = 0; x < m_texture.width(); ++x)
                if (std::hypot(x + 0.5 - DISC_CENTRE_X * m_scale, y + 0.5 - DISC_CENTRE_Y * m_scale) <
                    DISC_RADIUS * m_scale)
                    levels.push_back(Level(x, y));
        return levels;
    }

private:
    QImage m_texture;
    int m_scale;
    double m_low;
    double m_high;
};

double Mean(const std::vector<double> &values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// The value that this share of the values lies below.
double Quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// The mean step in luminance between horizontal neighbours of a square area, relative to the
// area's spread: the detail of craters and rims that a blurred face loses.
double NeighbourStep(const QImage &image, const QRect &area)
{
    double sum = 0.0;
    double squares = 0.0;
    double steps = 0.0;
    int count = 0;
    int pairs = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double value = Luminance(image.pixel(x, y));
            sum += value;
            squares += value * value;
            ++count;
            if (x < area.right()) {
                steps += std::abs(Luminance(image.pixel(x + 1, y)) - value);
                ++pairs;
            }
        }
    const double mean = sum / count;
    const double deviation = std::sqrt(std::max(0.0, squares / count - mean * mean));
    return deviation > 0.0 ? steps / pairs / deviation : 0.0;
}

// The square inside the disc, in texture pixels of a scale.
QRect InnerSquare(int scale)
{
    const int half = static_cast<int>(DISC_RADIUS / std::numbers::sqrt2 * scale);
    const QPoint centre(static_cast<int>(DISC_CENTRE_X * scale), static_cast<int>(DISC_CENTRE_Y * scale));
    return QRect(centre - QPoint(half, half), QSize(2 * half, 2 * half));
}

class Texture : public ::testing::TestWithParam<TextureCase>
{
protected:
    void SetUp() override
    {
        m_image = MoonTextureImage(GetParam().which, GetParam().scale);
        ASSERT_FALSE(m_image.isNull());
    }

    Face ReadFace() const { return Face(m_image, GetParam().scale, GetParam().darkest, GetParam().brightest); }

    QImage m_image;
};

TEST_P(Texture, HasTheTextureSizeAndAtMostAPalettesColours)
{
    EXPECT_EQ(m_image.width(), TEXTURE_WIDTH * GetParam().scale);
    EXPECT_EQ(m_image.height(), TEXTURE_HEIGHT * GetParam().scale);
    EXPECT_EQ(m_image.format(), QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x)
            colours.insert(m_image.pixel(x, y));
    EXPECT_LE(colours.size(), 256u);
    EXPECT_GT(colours.size(), 64u);
}

// Measured where the picture shows the texture: inside its disc.
TEST_P(Texture, SpansItsToneRangeWithItsAverageInsideTheDisc)
{
    const int scale = GetParam().scale;
    Rgb low{255, 255, 255};
    Rgb high{0, 0, 0};
    Rgb sum{0, 0, 0};
    double count = 0;
    for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x) {
            if (std::hypot(x + 0.5 - DISC_CENTRE_X * scale, y + 0.5 - DISC_CENTRE_Y * scale) >= DISC_RADIUS * scale)
                continue;
            const QRgb pixel = m_image.pixel(x, y);
            const Rgb channels{double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel))};
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], channels[c]);
                high[c] = std::max(high[c], channels[c]);
                sum[c] += channels[c];
            }
            ++count;
        }
    ASSERT_GT(count, 0);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        EXPECT_NEAR(low[c], GetParam().darkest[c], EXTREME_TOLERANCE);
        EXPECT_NEAR(high[c], GetParam().brightest[c], EXTREME_TOLERANCE);
        EXPECT_NEAR(sum[c] / count, GetParam().average[c], AVERAGE_TOLERANCE);
    }
}

TEST_P(Texture, ShowsASharpFaceNotABlur)
{
    EXPECT_GT(NeighbourStep(m_image, InnerSquare(GetParam().scale)), MIN_NEIGHBOUR_STEP);
}

// ---- The near side's features -------------------------------------------------

// How a feature stands out, in the share of the tone range between the darkest and the brightest
// colour.
enum class Contrast {
    DarkerThanTheDisc,       // a sea, against the disc's mean
    BrighterThanTheDisc,     // highlands, against the disc's mean
    DarkerThanItsSurround,   // a sea ringed by highlands, against a ring round it
    BrighterThanItsSurround, // a young crater and its rays, against a ring round it
    AmongTheLowerHalfsBrightest, // brighter than this share of the disc's lower half
};

struct Feature
{
    const char *name;
    double latitude;  // degrees north
    double longitude; // degrees east
    double radius;    // picture pixels of the patch measured
    Contrast contrast;
    // The least contrast wanted; for AmongTheLowerHalfsBrightest, the share of the lower half
    // that the patch must outshine.
    double margin;
};

// Places from the IAU's gazetteer of planetary nomenclature; the margins keep well short of what
// the face shows, and far above what a face turned or mirrored would.
const Feature FEATURES[] = {
    {"MareImbriumInTheUpperLeft", 32.8, -15.6, 6, Contrast::DarkerThanTheDisc, 0.2},
    {"MareSerenitatisInTheUpperRight", 27.3, 17.4, 5, Contrast::DarkerThanTheDisc, 0.2},
    {"MareCrisiumByTheRightLimb", 16.2, 59.1, 3, Contrast::DarkerThanItsSurround, 0.3},
    {"SouthernHighlands", -25.0, 15.0, 6, Contrast::BrighterThanTheDisc, 0.15},
    {"CopernicusInTheSeas", 9.6, -20.1, 2, Contrast::BrighterThanItsSurround, 0.15},
    {"TychoInTheLowerHalf", -43.3, -11.2, 2, Contrast::AmongTheLowerHalfsBrightest, 0.9},
};

void PrintTo(const Feature &feature, std::ostream *os)
{
    *os << feature.name;
}

// Whether a face shows a feature; the message says what it saw.
::testing::AssertionResult ShowsFeature(const Face &face, const Feature &feature)
{
    const QPointF place = face.Place(feature.latitude, feature.longitude);
    const double spot = Mean(face.Levels(place, 0.0, feature.radius));
    double against = 0.0;
    bool darker = false;
    switch (feature.contrast) {
    case Contrast::DarkerThanTheDisc:
        darker = true;
        against = Mean(face.Disc());
        break;
    case Contrast::BrighterThanTheDisc:
        against = Mean(face.Disc());
        break;
    case Contrast::DarkerThanItsSurround:
        darker = true;
        against = Mean(face.Levels(place, feature.radius + 3, feature.radius + 8));
        break;
    case Contrast::BrighterThanItsSurround:
        against = Mean(face.Levels(place, feature.radius + 3, feature.radius + 8));
        break;
    case Contrast::AmongTheLowerHalfsBrightest:
        if (spot > Quantile(face.LowerHalf(), feature.margin))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << feature.name << " at level " << spot << " is below the "
                                             << feature.margin << " quantile of the lower half, "
                                             << Quantile(face.LowerHalf(), feature.margin);
    }
    const double contrast = darker ? against - spot : spot - against;
    if (contrast > feature.margin)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << feature.name << " at level " << spot << " against " << against
                                         << ": contrast " << contrast << ", wanted above " << feature.margin;
}

class NearSide : public ::testing::TestWithParam<std::tuple<TextureCase, Feature>>
{
};

TEST_P(NearSide, ShowsTheFeatureWhereTheSkyHasIt)
{
    const auto &[texture, feature] = GetParam();
    const QImage image = MoonTextureImage(texture.which, texture.scale);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(ShowsFeature(Face(image, texture.scale, texture.darkest, texture.brightest), feature));
}

INSTANTIATE_TEST_SUITE_P(Features, NearSide,
                         ::testing::Combine(::testing::ValuesIn(TEXTURES), ::testing::ValuesIn(FEATURES)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The feature checks must be able to fail: the lit face turned upside down, or mirrored as a
// southern sky would wrongly show it, misses most of them.
TEST(NearSideCheck, RejectsATurnedOrMirroredFace)
{
    const QImage lit = MoonTextureImage(MoonTexture::Lit, 1);
    ASSERT_FALSE(lit.isNull());
    // About the disc's centre, within the texture: the disc lands on itself.
    const QTransform turned = QTransform::fromTranslate(DISC_CENTRE_X, DISC_CENTRE_Y)
                                  .rotate(180)
                                  .translate(-DISC_CENTRE_X, -DISC_CENTRE_Y);
    const QTransform mirrored = QTransform::fromTranslate(DISC_CENTRE_X, 0).scale(-1, 1).translate(-DISC_CENTRE_X, 0);
    for (const QTransform &move : {turned, mirrored}) {
        QImage moved(lit.size(), QImage::Format_RGB32);
        for (int y = 0; y < moved.height(); ++y)
            for (int x = 0; x < moved.width(); ++x) {
                const QPointF from = move.map(QPointF(x + 0.5, y + 0.5));
                const int u = std::clamp(static_cast<int>(std::floor(from.x())), 0, lit.width() - 1);
                const int v = std::clamp(static_cast<int>(std::floor(from.y())), 0, lit.height() - 1);
                moved.setPixel(x, y, lit.pixel(u, v));
            }
        const Face face(moved, 1, LIT_LOW, LIT_HIGH);
        int shown = 0;
        for (const Feature &feature : FEATURES)
            shown += ShowsFeature(face, feature) ? 1 : 0;
        EXPECT_LE(shown, 2);
    }
}

// A flat texture and a smooth ramp have no detail from pixel to pixel.
TEST(SharpnessCheck, RejectsFlatAndSmoothImages)
{
    QImage flat(TEXTURE_WIDTH, TEXTURE_HEIGHT, QImage::Format_RGB32);
    flat.fill(QColor(51, 56, 62));
    EXPECT_EQ(NeighbourStep(flat, InnerSquare(1)), 0.0);

    QImage ramp(TEXTURE_WIDTH, TEXTURE_HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x) {
            const int v = 10 + 80 * x / (TEXTURE_WIDTH - 1);
            ramp.setPixel(x, y, qRgb(v, v, v));
        }
    EXPECT_LT(NeighbourStep(ramp, InnerSquare(1)), MIN_NEIGHBOUR_STEP);
}

INSTANTIATE_TEST_SUITE_P(Textures, Texture, ::testing::ValuesIn(TEXTURES),
                         [](const ::testing::TestParamInfo<TextureCase> &info) { return info.param.name; });

// The fine textures are the same face drawn finer: each 2 x 2 block of a fine texture averages to
// about its pixel in the ordinary one, so a screen's scale changes sharpness, not the Moon.
TEST(FineTexture, ShowsTheSameFaceAsTheOrdinaryOne)
{
    for (MoonTexture which : {MoonTexture::Dark, MoonTexture::Lit}) {
        const QImage coarse = MoonTextureImage(which, 1);
        const QImage fine = MoonTextureImage(which, FINE_TEXTURE_SCALE);
        double difference = 0.0;
        double spread = 0.0;
        const double mean = [&] {
            double sum = 0.0;
            for (int y = MOON_RECT.top(); y <= MOON_RECT.bottom(); ++y)
                for (int x = MOON_RECT.left(); x <= MOON_RECT.right(); ++x)
                    sum += Luminance(coarse.pixel(x, y));
            return sum / (MOON_RECT.width() * MOON_RECT.height());
        }();
        for (int y = MOON_RECT.top(); y <= MOON_RECT.bottom(); ++y)
            for (int x = MOON_RECT.left(); x <= MOON_RECT.right(); ++x) {
                double block = 0.0;
                for (int b = 0; b < FINE_TEXTURE_SCALE; ++b)
                    for (int a = 0; a < FINE_TEXTURE_SCALE; ++a)
                        block += Luminance(fine.pixel(FINE_TEXTURE_SCALE * x + a, FINE_TEXTURE_SCALE * y + b));
                block /= FINE_TEXTURE_SCALE * FINE_TEXTURE_SCALE;
                difference += std::abs(block - Luminance(coarse.pixel(x, y)));
                spread += std::abs(Luminance(coarse.pixel(x, y)) - mean);
            }
        // Far closer to its own coarse pixels than the texture's pixels are to its mean.
        EXPECT_LT(difference, 0.25 * spread);
    }
}

} // namespace
