// SPDX-License-Identifier: MIT
// The sky view's lit part of the disc.

#include "picture/sky_disc.h"

#include "ephemeris/astro_units.h"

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
