// SPDX-License-Identifier: MIT
// Dialog units of the window templates, turned into pixels.
#pragma once

#include <QRect>

// The templates' 8-point font has base units of 6 by 13 pixels; a base unit
// is 4 dialog units across and 8 down.
inline constexpr int DLU_BASE_WIDTH = 6;
inline constexpr int DLU_BASE_HEIGHT = 13;
inline constexpr int DLU_PER_BASE_WIDTH = 4;
inline constexpr int DLU_PER_BASE_HEIGHT = 8;

// Pixels for a horizontal or vertical count of dialog units, rounded half away
// from zero.
int DluX(int dluX);
int DluY(int dluY);
QSize DluSize(int width, int height);
// Position and size are converted separately, as the templates place controls.
QRect DluRect(int x, int y, int width, int height);
