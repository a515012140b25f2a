// SPDX-License-Identifier: MIT
// The small triangle under the window's controls that switches the view.
#pragma once

#include <QAbstractButton>
#include <QRect>

// The rectangle that takes a click, in pixels.
inline constexpr int MARKER_WIDTH = 8;
inline constexpr int MARKER_HEIGHT = 4;

// A button drawn as a triangle: up in the full view (a click shrinks the
// window), down in the compact view (a click grows it). Only its 8 by 4
// rectangle takes a click; the outline reaches one pixel further right and
// down, and the button leaves room around it for its focus mark. Screen
// readers know it by what it does.
class CViewMarker : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CViewMarker(QWidget *parent = nullptr);

    // Points the triangle for the view and puts it on the marker rectangle,
    // in the parent's coordinates.
    void ShowView(bool fullView, const QRect &marker);
    // The rectangle that takes a click, in the parent's coordinates.
    QRect Marker() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QRect MarkerInside() const;
    void DrawTriangle(QPainter &painter) const;
    void DrawFocusMark(QPainter &painter);

    bool m_bFullView = true;
};
