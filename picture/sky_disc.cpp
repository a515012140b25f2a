// SPDX-License-Identifier: MIT
// The sky view's lit part of the disc.

#include "picture/sky_disc.h"

#include "ephemeris/astro_units.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Qt's angles: degrees counterclockwise from three o'clock.
constexpr qreal ARC_TOP = 90;
constexpr qreal ARC_BOTTOM = 270;

} // namespace

QPainterPath LitPart(const QRectF &disc, double litFraction, double brightLimb)
{
    const double lit = std::clamp(litFraction, 0.0, 1.0);
    const QPointF centre = disc.center();
    const qreal halfWidth = disc.width() / 2 * std::fabs(2 * lit - 1);
    const QRectF terminator(centre.x() - halfWidth, disc.top(), 2 * halfWidth, disc.height());

    // Drawn with the bright limb on the right: down the limb from the top,
    // then back up along the terminator, which bulges towards the limb for a
    // crescent and away from it for a gibbous Moon.
    QPainterPath path;
    path.arcMoveTo(disc, ARC_TOP);
    path.arcTo(disc, ARC_TOP, -HALF_TURN);
    if (halfWidth > 0)
        path.arcTo(terminator, ARC_BOTTOM, lit > 0.5 ? -HALF_TURN : HALF_TURN);
    path.closeSubpath();

    // The right, turned to the limb's direction: up is 0, counter-clockwise
    // on the screen, whose y grows downwards.
    const double limb = brightLimb * RADIANS_PER_DEGREE;
    const double turn = std::atan2(-std::cos(limb), -std::sin(limb)) / RADIANS_PER_DEGREE;
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(turn);
    transform.translate(-centre.x(), -centre.y());
    return transform.map(path);
}

void DrawSkyDisc(QPainter &painter, const QRectF &outline, const SkyDisc &sky, const SkyDiscFills &fills)
{
    const QPainterPath lit = LitPart(outline, sky.litFraction, sky.brightLimb);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, fills.smooth);
    // The face turns about the disc's centre, and the textures with it; the
    // lit part keeps its place on the screen. The turn is the brushes', not
    // the painter's: the crisp fill's bands then clip to rectangles of the
    // screen, where a turned painter would clip each to a turned figure.
    const QPointF centre = outline.center();
    QTransform face;
    face.translate(centre.x(), centre.y());
    face.rotate(-sky.faceTurn);
    face.translate(-centre.x(), -centre.y());
    const auto turned = [&face](QBrush brush) {
        brush.setTransform(brush.transform() * face);
        return brush;
    };
    // The dark part is the lit part of the other side, the share left over:
    // crisp edges give each pixel to one of the two, and a turned texture
    // costs by the pixel, so none is filled twice. Smooth edges would leave a
    // seam of half-covered pixels where the two meet, so there the dark fill
    // takes the whole disc and the lit part lies over it.
    QPainterPath dark;
    if (fills.smooth)
        dark.addEllipse(outline);
    else
        dark = LitPart(outline, 1.0 - sky.litFraction, sky.brightLimb + HALF_TURN);
    fills.fill(painter, dark, turned(fills.dark));
    // Both parts are bounded by the outline's own arc: they need no clip to the disc.
    fills.fill(painter, lit, turned(fills.lit));
    painter.setPen(fills.outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(outline);
    painter.restore();
}
