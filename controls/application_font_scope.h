// SPDX-License-Identifier: MIT
// The application's default font, lent to a window while it makes its controls.
#pragma once

#include <QFont>

// Some Qt controls lay out text before they have the font of their parent: a
// line edit, such as the one inside every spin box and date edit, lays out its
// text once in the application's default font (QFont()) while it is being
// constructed. A window whose own font is another face would have the font
// system find and load the default face for nothing. While a scope lives, the
// default font is the given one; at its end the previous one comes back.
//
// Only the default font that QFont() copies changes: the per-class fonts of
// menus and tooltips stay as they are, and widgets made with a parent still
// take their font from it.
class CApplicationFontScope
{
public:
    explicit CApplicationFontScope(const QFont &font);
    ~CApplicationFontScope();

    CApplicationFontScope(const CApplicationFontScope &) = delete;
    CApplicationFontScope &operator=(const CApplicationFontScope &) = delete;

private:
    QFont m_previous;
};
