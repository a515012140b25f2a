// SPDX-License-Identifier: MIT
// AppIcon: the running window's icon, from the embedded icon sizes a window shows.
#pragma once

#include <QIcon>
#include <QImage>

// The sizes above this serve launchers and menus, which read the installed icon theme.
inline constexpr int WINDOW_ICON_LARGEST = 64;

QIcon AppIcon();

// One embedded icon size, sharing the embedded pixels without a copy; a null image for a size
// that is not one of ICON_SIZES.
QImage IconImage(int size);
