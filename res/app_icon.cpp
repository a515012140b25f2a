// SPDX-License-Identifier: MIT
// AppIcon: the running window's icon, from the embedded icon sizes a window shows.
#include "res/app_icon.h"

#include "res/icon_sizes.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

QIcon AppIcon()
{
    QIcon icon;
    for (int size : ICON_SIZES) {
        if (size > WINDOW_ICON_LARGEST)
            continue;
        // Naming the format spares probing every image plugin for embedded files we made ourselves.
        QImageReader reader(QStringLiteral(":/selenar/") + QString::fromLatin1(ICON_FILE_PATTERN).arg(size), "png");
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
