// SPDX-License-Identifier: MIT
// The triangle that switches the view.

#include "window/view_marker.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStyle>

namespace {

// Room on every side for the focus mark, beyond the outline's extra pixel.
constexpr int FOCUS_MARGIN = 2;
constexpr int OUTLINE_OVERHANG = 1;

} // namespace

CViewMarker::CViewMarker(QWidget *parent)
    : QAbstractButton(parent)
{
    // Reached by Tab; a click leaves the focus where it was, so that Enter
    // after a click still means what it meant before.
    setFocusPolicy(Qt::TabFocus);
    resize(sizeHint());
    ShowView(true, QRect(FOCUS_MARGIN, FOCUS_MARGIN, MARKER_WIDTH, MARKER_HEIGHT));
}

QSize CViewMarker::sizeHint() const
{
    return {MARKER_WIDTH + OUTLINE_OVERHANG + 2 * FOCUS_MARGIN, MARKER_HEIGHT + OUTLINE_OVERHANG + 2 * FOCUS_MARGIN};
}

void CViewMarker::ShowView(bool fullView, const QRect &marker)
{
    m_bFullView = fullView;
    // The name says what a press does.
    setText(fullView ? QStringLiteral("Compact view") : QStringLiteral("Full view"));
    move(marker.topLeft() - QPoint(FOCUS_MARGIN, FOCUS_MARGIN));
    update();
}

QRect CViewMarker::Marker() const
{
    return MarkerInside().translated(pos());
}

QRect CViewMarker::MarkerInside() const
{
    return {FOCUS_MARGIN, FOCUS_MARGIN, MARKER_WIDTH, MARKER_HEIGHT};
}

bool CViewMarker::hitButton(const QPoint &pos) const
{
    // QRect::contains leaves the right and bottom edges outside, as the marker wants.
    return MarkerInside().contains(pos);
}

void CViewMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawTriangle(painter);
    if (hasFocus())
        DrawFocusMark(painter);
}

void CViewMarker::DrawTriangle(QPainter &painter) const
{
    const QRect r = MarkerInside();
    const int left = r.x();
    const int top = r.y();
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    const int mid = left + (right - left) / 2;

    QPainterPath path;
    if (m_bFullView) {
        path.moveTo(left, bottom);
        path.lineTo(mid, top);
        path.lineTo(right, bottom);
    } else {
        path.moveTo(left, top);
        path.lineTo(mid, bottom);
        path.lineTo(right, top);
    }
    path.closeSubpath();

    painter.setPen(QPen(palette().color(QPalette::Shadow), 1));
    painter.setBrush(palette().color(QPalette::Dark));
    painter.drawPath(path);
}

void CViewMarker::DrawFocusMark(QPainter &painter)
{
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
