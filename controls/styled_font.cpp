// SPDX-License-Identifier: MIT
// Fonts by style number, shared by the link labels, the picture and the dialogs.
#include "controls/styled_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// Tahoma is rarely installed on Linux. Without a substitute Qt would fall back
// to the wide default sans face, and the picture's lines would no longer fit
// its 135 pixels; these narrower faces come first when present.
const char *const FACE_SUBSTITUTES[] = {"Liberation Sans", "DejaVu Sans"};

// The installed family a face stands for. Asking for a face that is not
// installed sends the font system on a fallback search for every font made
// from it; naming the installed family makes that search once, here.
QString InstalledFace(const QString &face)
{
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(face, Qt::CaseInsensitive))
        return face;
    for (const char *substitute : FACE_SUBSTITUTES) {
        const QString name = QString::fromLatin1(substitute);
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    }
    // None of them: the font system's own fallback for a sans face decides.
    return face;
}

QString ResolvedFace(const QString &face)
{
    // Every control asks for the default face: it is the one resolved once and kept.
    static const QString defaultFace = InstalledFace(QString::fromLatin1(DEFAULT_FONT_FACE));
    return face == QLatin1String(DEFAULT_FONT_FACE) ? defaultFace : InstalledFace(face);
}

} // namespace

QFont CreateStyledFont(unsigned style, int height, const QString &face)
{
    QFont font;
    font.setFamilies({ResolvedFace(face)});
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
