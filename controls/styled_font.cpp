// SPDX-License-Identifier: MIT
// Fonts by style number, shared by the link labels, the picture and the dialogs.
#include "controls/styled_font.h"

#include <QStringList>

namespace {

// Tahoma is rarely installed on Linux. Without a substitute Qt would fall back
// to the wide default sans face, and the picture's lines would no longer fit
// its 135 pixels; these narrower faces come first when present.
void RegisterFaceSubstitutes()
{
    static const bool registered = [] {
        QFont::insertSubstitutions(QString::fromLatin1(DEFAULT_FONT_FACE),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)registered;
}

} // namespace

QFont CreateStyledFont(unsigned style, int height, const QString &face)
{
    RegisterFaceSubstitutes();

    QFont font;
    font.setFamilies({face});
    font.setStyleHint(QFont::SansSerif);
    if (height < 0)
        font.setPixelSize(-height);
    else if (height > 0)
        font.setPixelSize(height);

    const bool bold = style == FONT_STYLE_BOLD || style == FONT_STYLE_BOLD_ITALIC;
    const bool italic = style == FONT_STYLE_ITALIC || style == FONT_STYLE_BOLD_ITALIC;
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(style == FONT_STYLE_UNDERLINE);
    font.setStrikeOut(false);
    return font;
}

QFont DialogFont()
{
    return CreateStyledFont(FONT_STYLE_NORMAL, DIALOG_FONT_HEIGHT, QString::fromLatin1(DEFAULT_FONT_FACE));
}
