// SPDX-License-Identifier: MIT
// MoonFace: the Moon's near side as the repository keeps it, sampled onto grids of any resolution.
#include "moon_face.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// The image is black past the limb, and bilinear sampling reads the pixel beyond the one a point
// falls in: points stay this many image pixels inside the limb.
constexpr double LIMB_GUARD_PIXELS = 1.5;

} // namespace

MoonFace MoonFace::Load(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    MoonFace face;
    if (image.isNull() || image.width() != image.height() || image.width() <= 2 * LIMB_GUARD_PIXELS)
        return face;
    face.m_grey = image.convertToFormat(QImage::Format_Grayscale8);
    face.m_radius = image.width() / 2.0;
    face.m_reach = 1.0 - LIMB_GUARD_PIXELS / face.m_radius;
    return face;
}

double MoonFace::At(double x, double y) const
{
    const double r = std::hypot(x, y);
    if (r > m_reach) {
        x *= m_reach / r;
        y *= m_reach / r;
    }
    // Image pixel (i, j) has its centre at disc point ((i + 0.5) / radius - 1, ...).
    const double column = (x + 1.0) * m_radius - 0.5;
    const double row = (y + 1.0) * m_radius - 0.5;
    const int last = m_grey.width() - 1;
    const int c0 = std::clamp(static_cast<int>(std::floor(column)), 0, last - 1);
    const int r0 = std::clamp(static_cast<int>(std::floor(row)), 0, last - 1);
    const double fc = std::clamp(column - c0, 0.0, 1.0);
    const double fr = std::clamp(row - r0, 0.0, 1.0);
    const uchar *top = m_grey.constScanLine(r0);
    const uchar *bottom = m_grey.constScanLine(r0 + 1);
    const double upper = std::lerp(double(top[c0]), double(top[c0 + 1]), fc);
    const double lower = std::lerp(double(bottom[c0]), double(bottom[c0 + 1]), fc);
    return std::lerp(upper, lower, fr);
}

double MoonFace::Mean(double x, double y, double step) const
{
    // Samples no farther apart than the image's pixels.
    const int samples = std::max(1, static_cast<int>(std::ceil(step * m_radius)));
    double sum = 0.0;
    for (int b = 0; b < samples; ++b)
        for (int a = 0; a < samples; ++a)
            sum += At(x + ((a + 0.5) / samples - 0.5) * step, y + ((b + 0.5) / samples - 0.5) * step);
    return sum / (samples * samples);
}

std::vector<double> MoonFace::Grid(double x0, double y0, double step, int width, int height) const
{
    std::vector<double> cells;
    cells.reserve(static_cast<std::size_t>(width) * height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            cells.push_back(Mean(x0 + (i + 0.5) * step, y0 + (j + 0.5) * step, step));
    return cells;
}
