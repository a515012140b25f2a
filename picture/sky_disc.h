// SPDX-License-Identifier: MIT
// The Moon's disc as the sky shows it: lit in the real fraction, the bright
// limb turned towards where it lies, the face turned as it is seen.
#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <functional>
#include <string>

class QPainter;

// What the sky view hands the picture: the figures to draw and the two lines
// that say them. The picture draws; it does not compute the sky.
struct SkyDisc
{
    // The lit share of the disc, 0..1.
    double litFraction = 1.0;
    // Where the bright limb's middle lies, in degrees counter-clockwise from
    // the picture's up.
    double brightLimb = 0.0;
    // How far the face (its north up in the textures) is turned, in degrees
    // counter-clockwise.
    double faceTurn = 0.0;
    std::string ageLine;
    std::string illuminationLine;

    bool operator==(const SkyDisc &) const = default;
};

// The lit part of a disc inscribed in `disc`: the half towards the bright
// limb, less (a crescent) or plus (a gibbous Moon) the half-ellipse of the
// terminator, whose half-width is the radius times |2 * litFraction - 1|.
QPainterPath LitPart(const QRectF &disc, double litFraction, double brightLimb);

// How DrawSkyDisc fills the disc's two parts: the brushes (the face's
// textures laid for the disc, or plain colours), the outline's pen, whether
// edges are smooth, and the fill itself, which the picture does in bands.
struct SkyDiscFills
{
    QBrush dark;
    QBrush lit;
    QPen outline;
    bool smooth = false;
    std::function<void(QPainter &, const QPainterPath &, const QBrush &)> fill;
};

// The sky's disc inscribed in `outline` (the outline pen's middle): the dark
// part, the lit part over or beside it, the face's brushes turned by
// sky.faceTurn about the centre, then the outline. The window's picture and
// the panel's icon both draw the Moon through here.
void DrawSkyDisc(QPainter &painter, const QRectF &outline, const SkyDisc &sky, const SkyDiscFills &fills);
