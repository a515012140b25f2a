// SPDX-License-Identifier: MIT
// Fonts by style number, shared by the link labels, the picture and the dialogs.
#pragma once

#include <QFont>
#include <QString>

inline constexpr unsigned FONT_STYLE_NORMAL = 0;
inline constexpr unsigned FONT_STYLE_BOLD = 1;
inline constexpr unsigned FONT_STYLE_ITALIC = 2;
inline constexpr unsigned FONT_STYLE_BOLD_ITALIC = 3;
inline constexpr unsigned FONT_STYLE_UNDERLINE = 4;

// The face every control of the program asks for.
inline constexpr char DEFAULT_FONT_FACE[] = "Tahoma";
// The dialogs' own font: 8 points at 96 dpi, whose base units are the
// 6 by 13 pixels the dialog-unit conversion assumes.
inline constexpr int DIALOG_FONT_HEIGHT = -11;

// A font of the given style (unknown numbers mean normal) and face; a face that
// is not installed gives a narrow installed sans face in its place. A negative
// height asks for that many pixels of character height without leading, a
// positive one for about that line height; 0 keeps the default size.
QFont CreateStyledFont(unsigned style, int height, const QString &face);

// The font the dialogs lay their controls out for.
QFont DialogFont();
