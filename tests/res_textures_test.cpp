// SPDX-License-Identifier: MIT
// Tests the two crater textures at both scales: size, at most a palette's colours, tones, a
// visibly cratered surface, the fine textures showing the same surface as the others, and a
// fine texture unpacked only under a part of the picture.
#include "res/crater_textures.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QResource>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <set>
#include <unordered_set>
#include <vector>

namespace {

// The picture's disc for a 135-pixel-wide picture; the textures are anchored at the picture's
// corner, so this is the part of each texture that the user sees.
const QRect MOON_RECT(12, 5, 111, 111);
// Channel values may stray this far from the tones asked for.
constexpr double EXTREME_TOLERANCE = 4.0;
constexpr double AVERAGE_TOLERANCE = 3.0;
constexpr double MAX_SEAM_SCORE = 3.0;

using Rgb = std::array<double, 3>;

struct TextureCase
{
    const char *name;
    CraterTexture which;
    int scale;
    Rgb darkest;
    Rgb brightest;
    Rgb average;
};

constexpr Rgb DARK_LOW{10, 11, 13}, DARK_HIGH{90, 99, 109}, DARK_AVERAGE{51, 56, 62};
constexpr Rgb LIT_LOW{131, 148, 167}, LIT_HIGH{255, 255, 255}, LIT_AVERAGE{200, 208, 218};

const TextureCase TEXTURES[] = {
    {"Dark", CraterTexture::Dark, 1, DARK_LOW, DARK_HIGH, DARK_AVERAGE},
    {"Lit", CraterTexture::Lit, 1, LIT_LOW, LIT_HIGH, LIT_AVERAGE},
    {"FineDark", CraterTexture::Dark, FINE_TEXTURE_SCALE, DARK_LOW, DARK_HIGH, DARK_AVERAGE},
    {"FineLit", CraterTexture::Lit, FINE_TEXTURE_SCALE, LIT_LOW, LIT_HIGH, LIT_AVERAGE},
};

double Luminance(QRgb pixel)
{
    return 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
}

// One luminance value per pixel, row by row.
std::vector<double> Luminances(const QImage &image, const QRect &area)
{
    std::vector<double> values;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            values.push_back(Luminance(image.pixel(x, y)));
    return values;
}

struct Structure
{
    double deviation = 0.0;     // standard deviation of the luminance
    double brightTail = 0.0;    // share of pixels more than two deviations above the mean
    double darkTail = 0.0;      // share of pixels more than two deviations below the mean
    double neighbourStep = 0.0; // mean luminance step between neighbours, relative to the deviation
};

Structure MeasureStructure(const QImage &image, const QRect &area)
{
    const std::vector<double> values = Luminances(image, area);
    const double count = static_cast<double>(values.size());
    double mean = 0.0;
    for (double v : values)
        mean += v / count;
    double variance = 0.0;
    for (double v : values)
        variance += (v - mean) * (v - mean) / count;

    Structure s;
    s.deviation = std::sqrt(variance);
    for (double v : values) {
        s.brightTail += (v > mean + 2.0 * s.deviation) ? 1.0 / count : 0.0;
        s.darkTail += (v < mean - 2.0 * s.deviation) ? 1.0 / count : 0.0;
    }
    double steps = 0.0;
    int pairs = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x + 1 < area.width(); ++x) {
            steps += std::abs(values[y * area.width() + x + 1] - values[y * area.width() + x]);
            ++pairs;
        }
    s.neighbourStep = s.deviation > 0.0 ? steps / pairs / s.deviation : 0.0;
    return s;
}

// What a cratered surface shows and a flat or smoothly shaded one does not: a real spread of
// tones, both tails (bright rims and rays, dark floors and plains), and detail from pixel to pixel.
void ExpectCratered(const Structure &s)
{
    EXPECT_GT(s.deviation, 8.0);
    EXPECT_GT(s.brightTail, 0.005);
    EXPECT_GT(s.darkTail, 0.005);
    EXPECT_LT(s.brightTail + s.darkTail, 0.2);
    EXPECT_GT(s.neighbourStep, 0.12);
}

// The largest mean luminance step across one column or row boundary of the area the picture
// shows (from its corner to the disc's far edge), relative to the median step: a seam is a
// boundary that stands out from all the others.
double SeamScore(const QImage &image)
{
    const int extent = MOON_RECT.right() + 1;
    std::vector<double> columnSteps;
    std::vector<double> rowSteps;
    for (int k = 0; k + 1 < extent; ++k) {
        double acrossColumn = 0.0;
        double acrossRow = 0.0;
        for (int n = 0; n < extent; ++n) {
            acrossColumn += std::abs(Luminance(image.pixel(k + 1, n)) - Luminance(image.pixel(k, n)));
            acrossRow += std::abs(Luminance(image.pixel(n, k + 1)) - Luminance(image.pixel(n, k)));
        }
        columnSteps.push_back(acrossColumn / extent);
        rowSteps.push_back(acrossRow / extent);
    }
    double score = 0.0;
    for (std::vector<double> &steps : {std::ref(columnSteps), std::ref(rowSteps)}) {
        std::sort(steps.begin(), steps.end());
        score = std::max(score, steps.back() / steps[steps.size() / 2]);
    }
    return score;
}

class Texture : public ::testing::TestWithParam<TextureCase>
{
protected:
    void SetUp() override
    {
        m_image = CraterTextureImage(GetParam().which, GetParam().scale);
        ASSERT_FALSE(m_image.isNull());
        // The structure checks look at the area the picture shows, in texture pixels.
        m_moonRect = QRect(MOON_RECT.topLeft() * GetParam().scale, MOON_RECT.size() * GetParam().scale);
    }

    QImage m_image;
    QRect m_moonRect;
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

TEST_P(Texture, SpansItsToneRangeWithItsAverage)
{
    Rgb low{255, 255, 255};
    Rgb high{0, 0, 0};
    Rgb sum{0, 0, 0};
    for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x) {
            const QRgb pixel = m_image.pixel(x, y);
            const Rgb channels{double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel))};
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], channels[c]);
                high[c] = std::max(high[c], channels[c]);
                sum[c] += channels[c];
            }
        }
    const double count = double(m_image.width()) * m_image.height();
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        EXPECT_NEAR(low[c], GetParam().darkest[c], EXTREME_TOLERANCE);
        EXPECT_NEAR(high[c], GetParam().brightest[c], EXTREME_TOLERANCE);
        EXPECT_NEAR(sum[c] / count, GetParam().average[c], AVERAGE_TOLERANCE);
    }
}

TEST_P(Texture, ShowsCratersOnTheWholeTextureAndOnTheDisc)
{
    {
        SCOPED_TRACE("whole texture");
        ExpectCratered(MeasureStructure(m_image, m_image.rect()));
    }
    {
        SCOPED_TRACE("disc square");
        ExpectCratered(MeasureStructure(m_image, m_moonRect));
    }
}

TEST_P(Texture, HasNoSeamWhereThePictureShowsIt)
{
    if (GetParam().scale != 1)
        GTEST_SKIP() << "the seam check measures the scale-1 picture area";
    EXPECT_LT(SeamScore(m_image), MAX_SEAM_SCORE);
}

TEST_P(Texture, NeverRepeatsInsideTheDisc)
{
    // Every 12 x 12 patch of the disc square is different from every other one: no small tile
    // repeated to fill the texture.
    constexpr int patch = 12;
    std::unordered_set<std::string> patches;
    for (int y = m_moonRect.top(); y + patch <= m_moonRect.bottom() + 1; y += GetParam().scale)
        for (int x = m_moonRect.left(); x + patch <= m_moonRect.right() + 1; x += GetParam().scale) {
            std::string key;
            for (int b = 0; b < patch; ++b)
                key.append(reinterpret_cast<const char *>(m_image.constScanLine(y + b)) + x * 4, patch * 4);
            EXPECT_TRUE(patches.insert(key).second) << "patch at " << x << ", " << y << " repeats";
        }
}

INSTANTIATE_TEST_SUITE_P(Textures, Texture, ::testing::ValuesIn(TEXTURES),
                         [](const ::testing::TestParamInfo<TextureCase> &info) { return info.param.name; });

// The fine textures are the same surface drawn finer: each 2 x 2 block of a fine texture averages
// to about its pixel in the ordinary one, so a screen's scale changes sharpness, not the Moon.
TEST(FineTexture, ShowsTheSameSurfaceAsTheOrdinaryOne)
{
    for (CraterTexture which : {CraterTexture::Dark, CraterTexture::Lit}) {
        const QImage coarse = CraterTextureImage(which, 1);
        const QImage fine = CraterTextureImage(which, FINE_TEXTURE_SCALE);
        double difference = 0.0;
        double spread = 0.0;
        const double mean = [&] {
            double sum = 0.0;
            for (int y = 0; y < coarse.height(); ++y)
                for (int x = 0; x < coarse.width(); ++x)
                    sum += Luminance(coarse.pixel(x, y));
            return sum / (coarse.width() * coarse.height());
        }();
        for (int y = 0; y < coarse.height(); ++y)
            for (int x = 0; x < coarse.width(); ++x) {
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

// ---- Unpacking a part of a fine texture ---------------------------------------

struct AreaCase
{
    const char *name;
    QRect area; // in picture pixels
};

// The texture repeats across the picture from its corner, so an area past an edge wraps round.
const AreaCase AREAS[] = {
    {"whole_texture", QRect(0, 0, TEXTURE_WIDTH, TEXTURE_HEIGHT)},
    {"disc_square", MOON_RECT},
    {"disc_square_with_a_pixel_round", MOON_RECT.adjusted(-1, -1, 1, 1)},
    {"one_pixel", QRect(40, 30, 1, 1)},
    {"across_the_right_edge", QRect(TEXTURE_WIDTH - 20, 50, 45, 30)},
    {"across_the_bottom_edge", QRect(70, TEXTURE_HEIGHT - 10, 25, 40)},
    {"left_of_and_above_the_corner", QRect(-15, -8, 30, 20)},
    {"one_texture_further_on", MOON_RECT.translated(TEXTURE_WIDTH, TEXTURE_HEIGHT)},
    {"wider_than_the_texture", QRect(10, 20, TEXTURE_WIDTH + 40, 12)},
    {"empty", QRect()},
};

void PrintTo(const AreaCase &area, std::ostream *os)
{
    *os << area.name;
}

// The embedded fine texture as Qt itself converts its palette image: the pixels the program
// showed before it unpacked textures in part.
QImage QtConvertedFineTexture(CraterTexture which)
{
    const QResource resource(QStringLiteral(":/selenar/") +
                             QLatin1String(CraterTextureFile(which, FINE_TEXTURE_SCALE)));
    const auto *palette = reinterpret_cast<const QRgb *>(resource.data());
    const uchar *indices = resource.data() + TEXTURE_PALETTE_SIZE * sizeof(QRgb);
    const int width = TEXTURE_WIDTH * FINE_TEXTURE_SCALE;
    const int height = TEXTURE_HEIGHT * FINE_TEXTURE_SCALE;
    QImage indexed(indices, width, height, width, QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(palette, palette + TEXTURE_PALETTE_SIZE));
    return indexed.convertToFormat(QImage::Format_RGB32);
}

class FineTextureArea : public ::testing::TestWithParam<AreaCase>
{
};

// Under the area, every fine texture pixel a picture pixel of it covers is Qt's conversion to the
// bit; everywhere else the pixel is 0, never unpacked.
TEST_P(FineTextureArea, UnpacksTheAreaAloneByteForByte)
{
    const QRect area = GetParam().area;
    constexpr int width = TEXTURE_WIDTH * FINE_TEXTURE_SCALE;
    constexpr int height = TEXTURE_HEIGHT * FINE_TEXTURE_SCALE;
    std::vector<bool> covered(std::size_t(width) * height, false);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            for (int b = 0; b < FINE_TEXTURE_SCALE; ++b)
                for (int a = 0; a < FINE_TEXTURE_SCALE; ++a) {
                    const int u = ((FINE_TEXTURE_SCALE * x + a) % width + width) % width;
                    const int v = ((FINE_TEXTURE_SCALE * y + b) % height + height) % height;
                    covered[std::size_t(v) * width + u] = true;
                }

    for (CraterTexture which : {CraterTexture::Dark, CraterTexture::Lit}) {
        const QImage reference = QtConvertedFineTexture(which);
        const QImage part = CraterTextureImage(which, FINE_TEXTURE_SCALE, area);
        ASSERT_FALSE(part.isNull());
        ASSERT_EQ(part.size(), reference.size());
        ASSERT_EQ(part.format(), QImage::Format_RGB32);
        int wrong = 0;
        int zeroInside = 0;
        // The stored words, not QImage::pixel, which reports every Format_RGB32 pixel opaque.
        const auto word = [](const QImage &image, int x, int y) {
            return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inside = covered[std::size_t(y) * width + x];
                const QRgb expected = inside ? word(reference, x, y) : 0;
                zeroInside += inside && expected == 0 ? 1 : 0;
                if (word(part, x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside");
            }
        EXPECT_EQ(wrong, 0);
        // Qt's pixels are opaque, never 0, so the check tells an unpacked pixel from one left out.
        EXPECT_EQ(zeroInside, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, FineTextureArea, ::testing::ValuesIn(AREAS),
                         [](const auto &info) { return std::string(info.param.name); });

// The scale-1 textures are used in place whole, whatever the area.
TEST(TextureArea, ScaleOneSharesTheWholeEmbeddedTexture)
{
    for (CraterTexture which : {CraterTexture::Dark, CraterTexture::Lit}) {
        const QImage whole = CraterTextureImage(which, 1);
        const QImage part = CraterTextureImage(which, 1, MOON_RECT);
        ASSERT_FALSE(part.isNull());
        EXPECT_EQ(part.constBits(), whole.constBits());
        EXPECT_EQ(part.size(), whole.size());
    }
}

// The structure checks must be able to fail: a flat texture and a smooth ramp, drawn in the
// dark tones, are both rejected.
TEST(StructureCheck, RejectsFlatAndSmoothImages)
{
    QImage flat(TEXTURE_WIDTH, TEXTURE_HEIGHT, QImage::Format_RGB32);
    flat.fill(QColor(51, 56, 62));
    const Structure flatStructure = MeasureStructure(flat, flat.rect());
    EXPECT_NEAR(flatStructure.deviation, 0.0, 1e-9);

    QImage ramp(TEXTURE_WIDTH, TEXTURE_HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x) {
            const int v = 10 + 80 * x / (TEXTURE_WIDTH - 1);
            ramp.setPixel(x, y, qRgb(v, v, v));
        }
    const Structure rampStructure = MeasureStructure(ramp, ramp.rect());
    EXPECT_GT(rampStructure.deviation, 8.0);
    EXPECT_EQ(rampStructure.brightTail + rampStructure.darkTail, 0.0);
    EXPECT_LT(rampStructure.neighbourStep, 0.12);
}

// Shifting the texture beyond a column and below a row puts two seams into the area the
// picture shows; the seam check must see them.
TEST(SeamCheck, FindsASeamMadeByCuttingTheTexture)
{
    const QImage texture = CraterTextureImage(CraterTexture::Lit, 1);
    ASSERT_FALSE(texture.isNull());
    constexpr int cutX = 61;
    constexpr int cutY = 47;
    QImage cut(texture.size(), QImage::Format_RGB32);
    for (int y = 0; y < cut.height(); ++y)
        for (int x = 0; x < cut.width(); ++x) {
            const int sourceX = x < cutX ? x : (x + 70) % TEXTURE_WIDTH;
            const int sourceY = y < cutY ? y : (y + 90) % TEXTURE_HEIGHT;
            cut.setPixel(x, y, texture.pixel(sourceX, sourceY));
        }
    EXPECT_GT(SeamScore(cut), MAX_SEAM_SCORE);
}

// Paints the discs as the picture does (lit disc with the outline, dark texture over the unlit
// part, both anchored at the picture's corner) and leaves the result for a person to look at:
// a full Moon, a new Moon in earthshine and a first quarter, side by side.
TEST(DiscPreview, ShowsTheTexturesWhereThePicturePutsThem)
{
    const QImage lit = CraterTextureImage(CraterTexture::Lit, 1);
    const QImage dark = CraterTextureImage(CraterTexture::Dark, 1);
    constexpr int pictureWidth = 135;
    constexpr int pictureHeight = 156;
    QImage preview(3 * pictureWidth, pictureHeight, QImage::Format_RGB32);
    preview.fill(Qt::black);

    for (int panel = 0; panel < 3; ++panel) {
        QImage picture(pictureWidth, pictureHeight, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.setPen(QPen(QColor(30, 30, 80), 1));
        painter.setBrush(QBrush(lit));
        painter.drawEllipse(MOON_RECT);
        painter.setBrush(QBrush(dark));
        if (panel == 1) {
            painter.drawEllipse(MOON_RECT);
        } else if (panel == 2) {
            QPainterPath left;
            left.moveTo(MOON_RECT.center().x() + 1, MOON_RECT.top());
            left.arcTo(QRectF(MOON_RECT), 90.0, 180.0);
            left.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.drawPath(left);
        }
        painter.end();

        // Inside the disc, the picture shows texture pixel (x mod 193, y mod 183).
        const QPoint probe = MOON_RECT.center() + QPoint(20, 9);
        const QImage &shown = panel == 1 ? dark : lit;
        EXPECT_EQ(picture.pixel(probe), shown.pixel(probe.x() % TEXTURE_WIDTH, probe.y() % TEXTURE_HEIGHT));

        QPainter sheet(&preview);
        sheet.drawImage(panel * pictureWidth, 0, picture);
    }
    EXPECT_TRUE(preview.save(QStringLiteral(SELENAR_DISC_PREVIEW)));
}

} // namespace
