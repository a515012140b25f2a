// SPDX-License-Identifier: MIT
// AppIcon: the program's window icon, built from every embedded icon size.
#include "app_icon.h"

#include <QSize>
#include <QString>

namespace {

// The sizes a Linux desktop asks for, from the panel's 16 to the launcher's 256.
constexpr int ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace

QIcon AppIcon()
{
    QIcon icon;
    for (int size : ICON_SIZES)
        icon.addFile(QStringLiteral(":/selenar/icons/selenar-%1.png").arg(size), QSize(size, size));
    return icon;
}
