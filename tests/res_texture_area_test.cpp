// SPDX-License-Identifier: MIT
// The fine textures unpacked only where the disc reads them, the ordinary ones
// shared as embedded, and a preview of the textures under the picture's disc.
#include "res/moon_textures.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QResource>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

namespace {

// The picture's disc for a 135-pixel-wide picture; the textures are anchored at the picture's
// corner, so this is the part of each texture that the user sees.
const QRect MOON_RECT(12, 5, 111, 111);

using Rgb = std::array<double, 3>;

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
QImage QtConvertedFineTexture(MoonTexture which)
{
    const QResource resource(QStringLiteral(":/selenar/") +
                             QLatin1String(MoonTextureFile(which, FINE_TEXTURE_SCALE)));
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

    for (MoonTexture which : {MoonTexture::Dark, MoonTexture::Lit}) {
        const QImage reference = QtConvertedFineTexture(which);
        const QImage part = MoonTextureImage(which, FINE_TEXTURE_SCALE, area);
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
    for (MoonTexture which : {MoonTexture::Dark, MoonTexture::Lit}) {
        const QImage whole = MoonTextureImage(which, 1);
        const QImage part = MoonTextureImage(which, 1, MOON_RECT);
        ASSERT_FALSE(part.isNull());
        EXPECT_EQ(part.constBits(), whole.constBits());
        EXPECT_EQ(part.size(), whole.size());
    }
}

// Paints the discs as the picture does (lit disc with the outline, dark texture over the unlit
// part, both anchored at the picture's corner) and leaves the result for a person to look at:
// a full Moon, a new Moon in earthshine and a first quarter, side by side.
TEST(DiscPreview, ShowsTheTexturesWhereThePicturePutsThem)
{
    const QImage lit = MoonTextureImage(MoonTexture::Lit, 1);
    const QImage dark = MoonTextureImage(MoonTexture::Dark, 1);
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
