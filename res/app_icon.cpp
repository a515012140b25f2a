// SPDX-License-Identifier: MIT
// AppIcon: the running window's icon, from the embedded icon sizes a window shows.
#include "res/app_icon.h"

#include "res/icon_sizes.h"

#include <QPixmap>
#include <QResource>
#include <QString>

#include <algorithm>
#include <iterator>

QImage IconImage(int size)
{
    if (size > WINDOW_ICON_LARGEST ||
        std::find(std::begin(ICON_SIZES), std::end(ICON_SIZES), size) == std::end(ICON_SIZES))
        return {};
    // Raw pixels, stored uncompressed: no image decoder runs at start.
    const QResource resource(QStringLiteral(":/selenar/") + QString::fromLatin1(ICON_PIXELS_PATTERN).arg(size));
    const qsizetype bytesPerLine = qsizetype(size) * ICON_BYTES_PER_PIXEL;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != bytesPerLine * size)
        return {};
    return QImage(resource.data(), size, size, bytesPerLine, QImage::Format_ARGB32_Premultiplied);
}

QIcon AppIcon()
{
    QIcon icon;
    for (int size : ICON_SIZES) {
        const QImage image = IconImage(size);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
