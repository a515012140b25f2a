// SPDX-License-Identifier: MIT
// The panel's icon, through the picture's own drawing of the sky's disc.
#include "panel/panel_icon.h"

#include "res/moon_textures.h"
#include "res/texture_layout.h"

#include <QPainter>
#include <QPixmap>
#include <QTransform>

namespace {

// The plain disc's tones, near the face's average lit and earthshine tones.
const QColor PLAIN_LIT_COLOUR(236, 232, 212);
// Opaque enough to stand out from a light panel, not so dark that it sinks
// into a black one.
const QColor PLAIN_DARK_COLOUR(58, 58, 80, 220);
// A light rim, faint on a light panel, that keeps the dark part's edge on a
// black one.
const QColor RIM_COLOUR(190, 190, 215, 150);
constexpr qreal RIM_WIDTH = 1.0;
constexpr qreal RIM_INSET = RIM_WIDTH / 2.0;

// The face's texture laid on a disc: its texture pixels mapped onto the
// picture's pixels, and the picture's disc onto `outline`.
QBrush FaceBrush(MoonTexture which, int ratio, const QRectF &outline)
{
    const int scale = ratio > 1 ? FINE_TEXTURE_SCALE : 1;
    // Only the disc's square is read; the fine texture is unpacked there alone.
    const QRect area(TEXTURE_DISC_LEFT - 1, TEXTURE_DISC_TOP - 1, TEXTURE_DISC_SIDE + 2, TEXTURE_DISC_SIDE + 2);
    QBrush brush(MoonTextureImage(which, scale, area));
    const qreal toIcon = outline.width() / TEXTURE_DISC_SIDE;
    QTransform transform = QTransform::fromScale(1.0 / scale, 1.0 / scale);
    transform *= QTransform::fromTranslate(-TEXTURE_DISC_LEFT, -TEXTURE_DISC_TOP);
    transform *= QTransform::fromScale(toIcon, toIcon);
    transform *= QTransform::fromTranslate(outline.left(), outline.top());
    brush.setTransform(transform);
    return brush;
}

} // namespace

QImage PanelIconImage(const SkyDisc &sky, int size, int ratio)
{
    QImage image(size * ratio, size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const QRectF outline = QRectF(0, 0, size, size).adjusted(RIM_INSET, RIM_INSET, -RIM_INSET, -RIM_INSET);
    const bool face = size >= PANEL_FACE_SMALLEST;
    SkyDiscFills fills{face ? FaceBrush(MoonTexture::Dark, ratio, outline) : QBrush(PLAIN_DARK_COLOUR),
                       face ? FaceBrush(MoonTexture::Lit, ratio, outline) : QBrush(PLAIN_LIT_COLOUR),
                       QPen(RIM_COLOUR, RIM_WIDTH), true,
                       [](QPainter &painter, const QPainterPath &path, const QBrush &brush) {
                           painter.fillPath(path, brush);
                       }};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawSkyDisc(painter, outline, sky, fills);
    return image;
}

QIcon PanelIcon(const SkyDisc &sky)
{
    QIcon icon;
    for (const int size : PANEL_ICON_SIZES) {
        for (const int ratio : PANEL_ICON_RATIOS)
            icon.addPixmap(QPixmap::fromImage(PanelIconImage(sky, size, ratio)));
    }
    return icon;
}
