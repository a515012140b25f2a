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
    // The build stores the files uncompressed, so the image reads them in place.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != CraterTextureFileSize(scale))
        return {};
    const int width = TEXTURE_WIDTH * scale;
    const int height = TEXTURE_HEIGHT * scale;
    if (scale == 1)
        return QImage(resource.data(), width, height, qsizetype(width) * TEXTURE_BYTES_PER_PIXEL,
                      QImage::Format_RGB32);

    const auto *palette = reinterpret_cast<const QRgb *>(resource.data());
    const uchar *indices = resource.data() + TEXTURE_PALETTE_SIZE * sizeof(QRgb);
    QImage indexed(indices, width, height, width, QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(palette, palette + TEXTURE_PALETTE_SIZE));
    return indexed.convertToFormat(QImage::Format_RGB32);
}
