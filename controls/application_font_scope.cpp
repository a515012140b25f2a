// SPDX-License-Identifier: MIT
// The application's default font, lent to a window while it makes its controls.
#include "controls/application_font_scope.h"

#include <QGuiApplication>

// QGuiApplication's setter, not QApplication's: the latter would also drop the
// per-class fonts (menus, tooltips) and send every widget a font change.
CApplicationFontScope::CApplicationFontScope(const QFont &font)
    : m_previous(QGuiApplication::font())
{
    QGuiApplication::setFont(font);
}

CApplicationFontScope::~CApplicationFontScope()
{
    QGuiApplication::setFont(m_previous);
}
