// SPDX-License-Identifier: MIT
// The Moon's two textures, its face lit and in earthshine, embedded as raw pixels so that showing
// them needs no decoding.
#include "res/moon_textures.h"

#include <QResource>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

#include <sys/mman.h>

namespace {

constexpr int FINE_WIDTH = TEXTURE_WIDTH * FINE_TEXTURE_SCALE;
constexpr int FINE_HEIGHT = TEXTURE_HEIGHT * FINE_TEXTURE_SCALE;
constexpr qsizetype FINE_BYTES_PER_LINE = qsizetype(FINE_WIDTH) * TEXTURE_BYTES_PER_PIXEL;
constexpr std::size_t FINE_BYTES = std::size_t(FINE_BYTES_PER_LINE) * FINE_HEIGHT;

// A run of texture rows or columns: [first, first + count).
struct Span
{
    int first = 0;
    int count = 0;
};

// The texture indices that the picture coordinates [from, from + length) fall on when the
// texture repeats every `period` from coordinate 0: at most two runs, one each side of a wrap.
std::array<Span, 2> WrappedSpans(int from, int length, int period)
{
    if (length <= 0)
        return {};
    if (length >= period)
        return {Span{0, period}, Span{}};
    const int first = (from % period + period) % period;
    const int head = std::min(length, period - first);
    return {Span{first, head}, Span{0, length - head}};
}

using Palette = std::array<QRgb, TEXTURE_PALETTE_SIZE>;

// Four pixels a turn: one at a time, the loop's own count and test cost as
// much as the lookup.
void UnpackRun(const uchar *from, QRgb *to, int count, const Palette &colours)
{
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        to[x] = colours[from[x]];
        to[x + 1] = colours[from[x + 1]];
        to[x + 2] = colours[from[x + 2]];
        to[x + 3] = colours[from[x + 3]];
    }
    for (; x < count; ++x)
        to[x] = colours[from[x]];
}

void ReleasePages(void *pages)
{
    munmap(pages, FINE_BYTES);
}

// Palette indices to Format_RGB32 pixels, only under the area.
QImage UnpackFine(const uchar *file, const QRect &area)
{
    // Fresh anonymous pages read as zeros and cost nothing until written: the pixels outside
    // the area are neither unpacked nor cleared, and pages no row of the area reaches are never
    // backed by memory at all.
    void *pages = mmap(nullptr, FINE_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return {};

    Palette colours;
    std::memcpy(colours.data(), file, sizeof(colours));
    // Format_RGB32 wants every pixel opaque, as Qt's own conversion makes them.
    for (QRgb &colour : colours)
        colour |= 0xff000000u;
    const uchar *indices = file + sizeof(colours);

    auto *pixels = static_cast<QRgb *>(pages);
    const QRect texels(area.topLeft() * FINE_TEXTURE_SCALE, area.size() * FINE_TEXTURE_SCALE);
    const std::array<Span, 2> rows = WrappedSpans(texels.y(), texels.height(), FINE_HEIGHT);
    const std::array<Span, 2> columns = WrappedSpans(texels.x(), texels.width(), FINE_WIDTH);
    for (const Span &rowRun : rows)
        for (int y = rowRun.first; y < rowRun.first + rowRun.count; ++y) {
            const uchar *from = indices + qsizetype(y) * FINE_WIDTH;
            QRgb *to = pixels + qsizetype(y) * FINE_WIDTH;
            for (const Span &columnRun : columns)
                UnpackRun(from + columnRun.first, to + columnRun.first, columnRun.count, colours);
        }
    return QImage(static_cast<uchar *>(pages), FINE_WIDTH, FINE_HEIGHT, FINE_BYTES_PER_LINE, QImage::Format_RGB32,
                  ReleasePages, pages);
}

} // namespace

QImage MoonTextureImage(MoonTexture which, int scale)
{
    return MoonTextureImage(which, scale, QRect(0, 0, TEXTURE_WIDTH, TEXTURE_HEIGHT));
}

QImage MoonTextureImage(MoonTexture which, int scale, const QRect &area)
{
    if (scale != 1 && scale != FINE_TEXTURE_SCALE)
        return {};
    const QResource resource(QStringLiteral(":/selenar/") + QLatin1String(MoonTextureFile(which, scale)));
    // The build stores the files uncompressed, so the image reads them in place.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != MoonTextureFileSize(scale))
        return {};
    if (scale == 1)
        return QImage(resource.data(), TEXTURE_WIDTH, TEXTURE_HEIGHT,
                      qsizetype(TEXTURE_WIDTH) * TEXTURE_BYTES_PER_PIXEL, QImage::Format_RGB32);
    return UnpackFine(resource.data(), area);
}
