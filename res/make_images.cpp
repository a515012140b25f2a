// SPDX-License-Identifier: MIT
// Build-time generator: makes the two textures and the icon sizes from the Moon's near side.
#include "moon_face.h"
#include "res/icon_sizes.h"
#include "res/texture_layout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

using Rgb = std::array<double, 3>;

constexpr int ICON_SUPERSAMPLE = 4;
constexpr int PALETTE_SIZE = 256;

// Where the picture's disc sits in texture pixels: the face fills it, limb on the disc's outline.
constexpr double DISC_RADIUS = TEXTURE_DISC_SIDE / 2.0;
constexpr double DISC_CENTRE_X = TEXTURE_DISC_LEFT + DISC_RADIUS;
constexpr double DISC_CENTRE_Y = TEXTURE_DISC_TOP + DISC_RADIUS;
// Picture pixels past the disc's edge that still get the face: a smooth edge reads the texture
// under every device pixel it touches, and those lie less than a picture pixel outside.
constexpr double EDGE_BAND = 2.0;

// Sun for the icon's waning gibbous Moon, seen from the left at this angle from the viewer: the
// lit part then holds Mare Imbrium, Procellarum and Tycho, which make it read as the Moon at
// every size.
constexpr double ICON_SUN_ANGLE = -0.95; // radians
// A thin rim in the picture's outline colour keeps the disc apart from light backgrounds.
constexpr Rgb ICON_RIM_COLOUR{30, 30, 80};
constexpr double ICON_RIM_OPACITY = 0.55;

struct ToneTarget
{
    Rgb darkest;
    Rgb brightest;
    Rgb average;
    double clipLow;  // share of the disc's pixels pinned to the darkest colour
    double clipHigh; // share of the disc's pixels pinned to the brightest colour
};

// The unlit part, seen in earthshine: dark blue-grey.
constexpr ToneTarget DARK_TONE{{10, 11, 13}, {90, 99, 109}, {51, 56, 62}, 0.001, 0.001};
// The sunlit part: light blue-grey up to white.
constexpr ToneTarget LIT_TONE{{131, 148, 167}, {255, 255, 255}, {200, 208, 218}, 0.001, 0.002};

// 0 below edge0, 1 above edge1, and a smooth S-curve between: the icon's soft edges.
double SmoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Maps the face's brightness to colour: a linear stretch between two brightness levels, then one
// power curve per channel chosen so that the disc's average colour is the one wanted. The maria
// stay darker than the highlands, whatever the curve.
class Tone
{
public:
    Tone(const ToneTarget &target, const std::vector<double> &brightness) : m_target(target)
    {
        std::vector<double> sorted = brightness;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = [&](double share) {
            const auto index = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
            return sorted[index];
        };
        m_low = rank(target.clipLow);
        m_high = rank(1.0 - target.clipHigh);

        std::array<double, PALETTE_SIZE> histogram{};
        for (double value : brightness)
            histogram[Index(value)] += 1.0 / static_cast<double>(brightness.size());
        for (int c = 0; c < 3; ++c)
            m_gamma[c] = SolveGamma(histogram, c);
    }

    int Index(double brightness) const
    {
        return static_cast<int>(std::lround(Level(brightness) * (PALETTE_SIZE - 1)));
    }

    Rgb Colour(double level) const
    {
        Rgb colour;
        for (int c = 0; c < 3; ++c)
            colour[c] = Channel(level, c);
        return colour;
    }

    double Level(double brightness) const
    {
        return std::clamp((brightness - m_low) / (m_high - m_low), 0.0, 1.0);
    }

    QList<QRgb> Palette() const
    {
        QList<QRgb> palette;
        for (int index = 0; index < PALETTE_SIZE; ++index) {
            const Rgb colour = Colour(static_cast<double>(index) / (PALETTE_SIZE - 1));
            palette.append(qRgb(static_cast<int>(std::lround(colour[0])), static_cast<int>(std::lround(colour[1])),
                                static_cast<int>(std::lround(colour[2]))));
        }
        return palette;
    }

private:
    double Channel(double level, int c, double gamma) const
    {
        return m_target.darkest[c] + (m_target.brightest[c] - m_target.darkest[c]) * std::pow(level, gamma);
    }
    double Channel(double level, int c) const { return Channel(level, c, m_gamma[c]); }

    // The average falls as the exponent grows, so a bisection finds the exponent.
    double SolveGamma(const std::array<double, PALETTE_SIZE> &histogram, int c) const
    {
        double low = 0.1;
        double high = 10.0;
        for (int iteration = 0; iteration < 60; ++iteration) {
            const double gamma = std::sqrt(low * high);
            double average = 0.0;
            for (int index = 0; index < PALETTE_SIZE; ++index)
                average += histogram[index] * Channel(static_cast<double>(index) / (PALETTE_SIZE - 1), c, gamma);
            (average > m_target.average[c] ? low : high) = gamma;
        }
        return std::sqrt(low * high);
    }

    ToneTarget m_target;
    double m_low = 0.0;
    double m_high = 1.0;
    Rgb m_gamma{1.0, 1.0, 1.0};
};

// Whether the centre of a texture pixel at a scale lies inside the disc, or within `margin`
// picture pixels outside it.
bool InsideTheDisc(int x, int y, int scale, double margin = 0.0)
{
    const double pictureX = (x + 0.5) / scale;
    const double pictureY = (y + 0.5) / scale;
    return std::hypot(pictureX - DISC_CENTRE_X, pictureY - DISC_CENTRE_Y) < DISC_RADIUS + margin;
}

// The face's brightness under every pixel of a texture at a scale, row after row. The texture is
// laid from the picture's corner, so the face is placed where the picture draws its disc. Past
// the disc's edge and the band a smooth edge reads, the texture is never seen and takes one flat
// brightness, which costs the package next to nothing.
std::vector<double> TextureBrightness(const MoonFace &face, int scale, double outside)
{
    const double step = 1.0 / (scale * DISC_RADIUS);
    const int width = TEXTURE_WIDTH * scale;
    const int height = TEXTURE_HEIGHT * scale;
    std::vector<double> brightness(static_cast<std::size_t>(width) * height, outside);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (InsideTheDisc(x, y, scale, EDGE_BAND))
                brightness[static_cast<std::size_t>(y) * width + x] =
                    face.Mean(((x + 0.5) / scale - DISC_CENTRE_X) / DISC_RADIUS,
                              ((y + 0.5) / scale - DISC_CENTRE_Y) / DISC_RADIUS, step);
    return brightness;
}

// The brightness of the pixels the disc shows at scale 1, whose colours the tones are fitted to.
std::vector<double> DiscBrightness(const MoonFace &face)
{
    const std::vector<double> texture = TextureBrightness(face, 1, 0.0);
    std::vector<double> disc;
    for (int y = 0; y < TEXTURE_HEIGHT; ++y)
        for (int x = 0; x < TEXTURE_WIDTH; ++x)
            if (InsideTheDisc(x, y, 1))
                disc.push_back(texture[static_cast<std::size_t>(y) * TEXTURE_WIDTH + x]);
    return disc;
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// A palette image of the texture; every scale takes the tone of scale 1, so the fine textures
// show the same colours.
QImage PaintTexture(const Tone &tone, const std::vector<double> &brightness, int scale)
{
    const int width = TEXTURE_WIDTH * scale;
    const int height = TEXTURE_HEIGHT * scale;
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(tone.Palette());
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = static_cast<uchar>(tone.Index(brightness[static_cast<std::size_t>(y) * width + x]));
    }
    return image;
}

// A waning gibbous Moon on a transparent ground: the face, its right part in the dark texture's
// tones, the rest in the lit texture's, with a soft terminator.
QImage MakeIcon(const MoonFace &face, const Tone &dark, const Tone &lit, int size)
{
    const int cells = size * ICON_SUPERSAMPLE;
    const double radius = (size / 2.0 - std::max(0.5, size / 32.0)) * ICON_SUPERSAMPLE;
    const double centre = cells / 2.0;
    const std::vector<double> brightness = face.Grid(-centre / radius, -centre / radius, 1.0 / radius, cells, cells);
    const double sunX = std::sin(ICON_SUN_ANGLE);
    const double sunZ = std::cos(ICON_SUN_ANGLE);
    const double rimWidth = std::max(0.7, size / 96.0) * ICON_SUPERSAMPLE / radius;

    QImage icon(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        auto *line = reinterpret_cast<QRgb *>(icon.scanLine(y));
        for (int x = 0; x < size; ++x) {
            Rgb premultiplied{};
            double alpha = 0.0;
            for (int b = 0; b < ICON_SUPERSAMPLE; ++b)
                for (int a = 0; a < ICON_SUPERSAMPLE; ++a) {
                    const int i = x * ICON_SUPERSAMPLE + a;
                    const int j = y * ICON_SUPERSAMPLE + b;
                    const double u = (i + 0.5 - centre) / radius;
                    const double v = (j + 0.5 - centre) / radius;
                    const double r2 = u * u + v * v;
                    if (r2 >= 1.0)
                        continue;
                    const double facing = u * sunX + std::sqrt(1.0 - r2) * sunZ;
                    const double daylight = SmoothStep(-0.04, 0.08, facing);
                    const double ground = brightness[static_cast<std::size_t>(j) * cells + i];
                    // Near the terminator the sun is low and the ground dims.
                    const double dimming = 0.55 + 0.45 * std::sqrt(std::clamp(facing, 0.0, 1.0));
                    const Rgb night = dark.Colour(dark.Level(ground));
                    const Rgb day = lit.Colour(lit.Level(ground * dimming));
                    const double rim = ICON_RIM_OPACITY * SmoothStep(1.0 - 2.0 * rimWidth, 1.0 - rimWidth, std::sqrt(r2));
                    for (int c = 0; c < 3; ++c)
                        premultiplied[c] += std::lerp(std::lerp(night[c], day[c], daylight), ICON_RIM_COLOUR[c], rim);
                    alpha += 1.0;
                }
            if (alpha == 0.0) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            const auto channel = [&](int c) { return static_cast<int>(std::lround(premultiplied[c] / alpha)); };
            const int opacity = static_cast<int>(std::lround(255.0 * alpha / (ICON_SUPERSAMPLE * ICON_SUPERSAMPLE)));
            line[x] = qRgba(channel(0), channel(1), channel(2), opacity);
        }
    }
    return icon;
}

bool Report(bool written, const QString &path)
{
    if (!written)
        std::fprintf(stderr, "selenar_make_images: cannot write %s\n", qPrintable(path));
    return written;
}

bool SavePng(const QImage &image, const QString &path)
{
    return Report(image.save(path, "PNG"), path);
}

// The pixels as the program shows them, row after row of 32-bit pixels, ready to be used in place.
bool SaveRaw(const QImage &image, const QString &path)
{
    const QImage pixels = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGB32);
    QFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    for (int y = 0; written && y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const char *>(pixels.constScanLine(y));
        const qint64 length = qint64(pixels.width()) * 4;
        written = file.write(line, length) == length;
    }
    return Report(written, path);
}

// A palette image as its colours (always TEXTURE_PALETTE_SIZE of them) and then its rows of indices.
bool SaveIndexed(const QImage &image, const QString &path)
{
    QList<QRgb> palette = image.colorTable();
    palette.resize(TEXTURE_PALETTE_SIZE, qRgb(0, 0, 0));
    QFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    const qint64 paletteLength = qint64(palette.size()) * qint64(sizeof(QRgb));
    written = written && file.write(reinterpret_cast<const char *>(palette.constData()), paletteLength) == paletteLength;
    for (int y = 0; written && y < image.height(); ++y)
        written = file.write(reinterpret_cast<const char *>(image.constScanLine(y)), image.width()) == image.width();
    return Report(written, path);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: selenar_make_images MOON_FACE_IMAGE OUTPUT_FOLDER\n");
        return 2;
    }
    const MoonFace face = MoonFace::Load(QString::fromLocal8Bit(argv[1]));
    if (face.IsNull()) {
        std::fprintf(stderr, "selenar_make_images: %s is no square image of the Moon's face\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "selenar_make_images: cannot create %s/icons\n", argv[2]);
        return 1;
    }

    // The tones are fitted to the disc of the scale-1 textures, what most screens show.
    const std::vector<double> disc = DiscBrightness(face);
    const Tone dark(DARK_TONE, disc);
    const Tone lit(LIT_TONE, disc);
    const double outside = Median(disc);
    bool ok = true;
    for (int scale : TEXTURE_SCALES) {
        const std::vector<double> brightness = TextureBrightness(face, scale, outside);
        const std::tuple<MoonTexture, const Tone *> textures[] = {{MoonTexture::Dark, &dark}, {MoonTexture::Lit, &lit}};
        for (const auto &[which, tone] : textures) {
            const QString path = folder.filePath(QString::fromLatin1(MoonTextureFile(which, scale)));
            const QImage texture = PaintTexture(*tone, brightness, scale);
            ok = (scale == 1 ? SaveRaw(texture, path) : SaveIndexed(texture, path)) && ok;
        }
    }
    for (int size : ICON_SIZES) {
        const QImage icon = MakeIcon(face, dark, lit, size);
        ok = SavePng(icon, folder.filePath(QString::fromLatin1(ICON_FILE_PATTERN).arg(size))) && ok;
        ok = SaveRaw(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     folder.filePath(QString::fromLatin1(ICON_PIXELS_PATTERN).arg(size))) && ok;
    }
    return ok ? 0 : 1;
}
