// SPDX-License-Identifier: MIT
// The panel's icon: the sky's Moon drawn for each size a panel asks for.
#pragma once

#include "picture/sky_disc.h"

#include <QIcon>
#include <QImage>

// The sizes panels ask for, from a 16-pixel bar to a 64-pixel dock, each also
// drawn at device pixel ratio 2 for fine screens: drawn, never scaled.
inline constexpr int PANEL_ICON_SIZES[] = {16, 22, 24, 32, 48, 64};
inline constexpr int PANEL_ICON_RATIOS[] = {1, 2};
// From this size up the icon shows the Moon's face; below it the face's
// texture would be noise, and a plain disc shows the terminator more clearly.
inline constexpr int PANEL_FACE_SMALLEST = 32;

// The disc filling a transparent square of `size` pixels at the device pixel
// ratio, lit and turned as `sky` says; its dark part shows on dark and on
// light panels alike.
QImage PanelIconImage(const SkyDisc &sky, int size, int ratio);

// Every size at every ratio.
QIcon PanelIcon(const SkyDisc &sky);
