// SPDX-License-Identifier: MIT
// Where the Moon Phase window's controls stand, in dialog units: the window's
// template, turned into pixels by the dialog font's base units.
#pragma once

#include "controls/dialog_units.h"

#include <QRect>

inline constexpr int TEMPLATE_WIDTH = 99;
inline constexpr int TEMPLATE_HEIGHT = 135;

struct TemplateRect
{
    int x, y, width, height;
};

inline constexpr TemplateRect IDC_TODAY = {36, 101, 26, 9};
inline constexpr TemplateRect IDC_DATE_PICKER = {5, 112, 62, 15};
inline constexpr TemplateRect IDC_MOON_IMAGE = {4, 3, 91, 97};
inline constexpr TemplateRect IDC_MENU = {70, 112, 24, 15};
inline constexpr TemplateRect IDC_NEXT = {69, 101, 25, 9};
inline constexpr TemplateRect IDC_PREV = {5, 100, 24, 9};
// Only the top-left corner of the view marker is used: it places the triangle.
inline constexpr TemplateRect IDC_VIEW_MARKER = {46, 129, 7, 6};

inline QRect TemplateToPixels(const TemplateRect &rc)
{
    return DluRect(rc.x, rc.y, rc.width, rc.height);
}
