// SPDX-License-Identifier: MIT
// AppIcon: the running window's icon, from the embedded icon sizes a window shows.
#pragma once

#include <QIcon>
#include <QImage>

// The sizes above this serve launchers and menus, which read the installed icon theme; only the
// sizes up to it are embedded. Set in res/CMakeLists.txt.
inline constexpr int WINDOW_ICON_LARGEST = SELENAR_WINDOW_ICON_LARGEST;

QIcon AppIcon();

// One embedded icon size, sharing the embedded pixels without a copy; a null image for a size
// that is not one of ICON_SIZES or is larger than WINDOW_ICON_LARGEST.
QImage IconImage(int size);
