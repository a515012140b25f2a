// SPDX-License-Identifier: MIT
// The two crater textures, embedded as raw pixels so that showing them needs no decoding.
#include "res/crater_textures.h"

#include <QResource>
#include <QString>

QImage CraterTextureImage(CraterTexture which, int scale)
{
    if (scale != 1 && scale != FINE_TEXTURE_SCALE)
        return {};
    const QResource resource(QStringLiteral(":/selenar/") + QLatin1String(CraterTextureFile(which, scale)));
    const int width = TEXTURE_WIDTH * scale;
    const int height = TEXTURE_HEIGHT * scale;
    const qsizetype bytesPerLine = qsizetype(width) * TEXTURE_BYTES_PER_PIXEL;
    // The build stores the pixels uncompressed, so the image reads them in place.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != bytesPerLine * height)
        return {};
    return QImage(resource.data(), width, height, bytesPerLine, QImage::Format_RGB32);
}
