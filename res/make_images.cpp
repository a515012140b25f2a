// SPDX-License-Identifier: MIT
// Build-time generator: draws the two crater textures and the icon sizes into a folder.
#include "lunar_surface.h"
#include "res/crater_textures.h"
#include "res/icon_sizes.h"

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

// Fixed, so that every build writes the same bytes.
constexpr std::uint64_t SURFACE_SEED = 0x53454C454E4152ULL;

constexpr int TEXTURE_SUPERSAMPLE = 2;
constexpr int ICON_SUPERSAMPLE = 4;
constexpr int PALETTE_SIZE = 256;

// The part of the texture that the picture's 111-pixel disc shows (the disc sits at (12, 5)),
// which is also the face the icon shows.
constexpr double DISC_CENTRE_X = 67.5;
constexpr double DISC_CENTRE_Y = 60.5;
constexpr double DISC_RADIUS = 55.5;

// Sun for the icon's waning gibbous Moon, seen from the left at this angle from the viewer: the
// lit part then holds the face's dark plains, which make it read as the Moon at every size.
constexpr double ICON_SUN_ANGLE = -0.95; // radians
// A thin rim in the picture's outline colour keeps the disc apart from light backgrounds.
constexpr Rgb ICON_RIM_COLOUR{30, 30, 80};
constexpr double ICON_RIM_OPACITY = 0.55;

struct ToneTarget
{
    Rgb darkest;
    Rgb brightest;
    Rgb average;
    double shadeStrength;
    double clipLow;   // share of pixels pinned to the darkest colour
    double clipHigh;  // share of pixels pinned to the brightest colour
};

// The unlit part, seen in earthshine: dark blue-grey.
constexpr ToneTarget DARK_TONE{{10, 11, 13}, {90, 99, 109}, {51, 56, 62}, 1.0, 0.001, 0.001};
// The sunlit part: light blue-grey up to white, shaded more softly as under a high sun.
constexpr ToneTarget LIT_TONE{{131, 148, 167}, {255, 255, 255}, {200, 208, 218}, 0.7, 0.001, 0.002};

// Maps surface brightness to colour: a linear stretch between two brightness levels, then one
// power curve per channel chosen so that the texture's average colour is the one wanted.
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

std::vector<double> BoxDownsample(const std::vector<double> &values, int width, int height, int factor)
{
    std::vector<double> result(static_cast<std::size_t>(width / factor) * (height / factor));
    for (int j = 0; j < height / factor; ++j)
        for (int i = 0; i < width / factor; ++i) {
            double sum = 0.0;
            for (int b = 0; b < factor; ++b)
                for (int a = 0; a < factor; ++a)
                    sum += values[static_cast<std::size_t>(j * factor + b) * width + i * factor + a];
            result[static_cast<std::size_t>(j) * (width / factor) + i] = sum / (factor * factor);
        }
    return result;
}

// The surface's brightness under both tones' shading, one cell per texture pixel at a scale.
struct Shading
{
    std::vector<double> dark;
    std::vector<double> lit;
};

Shading ShadeTexture(const LunarSurface &surface, int scale)
{
    const int width = TEXTURE_WIDTH * scale * TEXTURE_SUPERSAMPLE;
    const int height = TEXTURE_HEIGHT * scale * TEXTURE_SUPERSAMPLE;
    const LunarSurface::Field field =
        surface.Sample(0.0, 0.0, 1.0 / (scale * TEXTURE_SUPERSAMPLE), width, height);
    return {BoxDownsample(LunarSurface::Shade(field, DARK_TONE.shadeStrength), width, height, TEXTURE_SUPERSAMPLE),
            BoxDownsample(LunarSurface::Shade(field, LIT_TONE.shadeStrength), width, height, TEXTURE_SUPERSAMPLE)};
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

// A waning gibbous Moon on a transparent ground: the face of the picture's disc, its right part
// in the dark texture's tones, the rest in the lit texture's, with a soft terminator.
QImage MakeIcon(const LunarSurface &surface, const Tone &dark, const Tone &lit, int size)
{
    const int cells = size * ICON_SUPERSAMPLE;
    const double radius = (size / 2.0 - std::max(0.5, size / 32.0)) * ICON_SUPERSAMPLE;
    const double centre = cells / 2.0;
    const double step = DISC_RADIUS / radius;
    const LunarSurface::Field field =
        surface.Sample(DISC_CENTRE_X - centre * step, DISC_CENTRE_Y - centre * step, step, cells, cells);
    const std::vector<double> litBrightness = LunarSurface::Shade(field, LIT_TONE.shadeStrength);
    const std::vector<double> darkBrightness = LunarSurface::Shade(field, DARK_TONE.shadeStrength);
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
                    const std::size_t cell = static_cast<std::size_t>(j) * cells + i;
                    // Near the terminator the sun is low and the ground dims.
                    const double dimming = 0.55 + 0.45 * std::sqrt(std::clamp(facing, 0.0, 1.0));
                    const Rgb night = dark.Colour(dark.Level(darkBrightness[cell]));
                    const Rgb day = lit.Colour(lit.Level(litBrightness[cell] * dimming));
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: selenar_make_images OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "selenar_make_images: cannot create %s/icons\n", argv[1]);
        return 1;
    }

    const LunarSurface surface(SURFACE_SEED);
    // The tones are fitted to the scale-1 textures, whose colours the picture has always had.
    const Shading base = ShadeTexture(surface, 1);
    const Tone dark(DARK_TONE, base.dark);
    const Tone lit(LIT_TONE, base.lit);
    bool ok = true;
    for (int scale : TEXTURE_SCALES) {
        const Shading shading = scale == 1 ? base : ShadeTexture(surface, scale);
        const std::tuple<CraterTexture, const Tone *, const std::vector<double> *> textures[] = {
            {CraterTexture::Dark, &dark, &shading.dark},
            {CraterTexture::Lit, &lit, &shading.lit},
        };
        for (const auto &[which, tone, brightness] : textures) {
            const QString path = folder.filePath(QString::fromLatin1(CraterTextureFile(which, scale)));
            const QImage texture = PaintTexture(*tone, *brightness, scale);
            ok = (scale == 1 ? SaveRaw(texture, path) : SaveIndexed(texture, path)) && ok;
        }
    }
    for (int size : ICON_SIZES) {
        const QImage icon = MakeIcon(surface, dark, lit, size);
        ok = SavePng(icon, folder.filePath(QString::fromLatin1(ICON_FILE_PATTERN).arg(size))) && ok;
        ok = SaveRaw(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     folder.filePath(QString::fromLatin1(ICON_PIXELS_PATTERN).arg(size))) && ok;
    }
    return ok ? 0 : 1;
}
