// SPDX-License-Identifier: MIT
// The Moon picture: a starry sky, the Moon's disc lit for the shown day's
// phase, and three lines of text about that day.
#pragma once

#include "dates/ole_date.h"
#include "mean_month/moon_texts.h"
#include "picture/sky_disc.h"

#include <QBrush>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>

#include <array>
#include <ctime>
#include <optional>
#include <string>

struct AppSettings;
class QPainter;
class QPainterPath;

// Rectangles here keep the picture's own convention: x() and y() are the left
// and top edges, and the right and bottom edges, left out of the figure, are
// x() + width() and y() + height(). QRect::right() and bottom() lie one pixel
// inside and are not used.
class CMoonImage : public QFrame
{
    Q_OBJECT

public:
    explicit CMoonImage(QWidget *parent = nullptr);
    ~CMoonImage() override;

    // Run once, after the owner has given the frame its final size: the layout
    // follows the client size of that moment and is never computed again.
    void PreSubclassWindow();

    // Read at every paint; no settings means the northern view.
    void SetSettings(const AppSettings *settings);
    // Takes value and status; the owner repaints when it needs the new day shown.
    void SetDate(const OleDate &date);
    // The sky view's disc and lines, or none for the mean month's picture of
    // the date; the owner repaints.
    void SetSkyDisc(const std::optional<SkyDisc> &sky);
    const std::optional<SkyDisc> &Sky() const;
    // The three lines the picture writes under the Moon for its date, seen
    // from `now`: the mean month's, or under the day the sky disc's own two.
    std::array<std::string, PICTURE_LINE_COUNT> Lines(const OleDate &now) const;
    const OleDate &Date() const;
    // Bounding square of the disc, in client coordinates.
    const QRect &MoonRect() const;

    // The whole picture, with its top-left corner at the painter's origin and
    // the star field of the given clock reading.
    void PaintPicture(QPainter &painter, std::time_t clock);
    // The disc in the lit texture and its unlit part in the dark one.
    void DrawMoonShape(QPainter &painter, int nPhase, bool bNorthern);
    // The same as the sky shows it.
    void DrawSkyShape(QPainter &painter, const SkyDisc &sky);
    // nCount star pixels, placed by a generator seeded with the whole seconds.
    void DrawStars(QPainter &painter, int nCount, std::time_t seconds) const;

signals:
    void doubleClicked();
    void rightButtonReleased(const QPoint &globalPos);
    // The wheel turned a whole notch: towards the user is forward.
    void dayStepRequested(bool forward);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class MoonPictureFixture;

    enum class Side { Left, Right };

    // What the day's layer shows; any change means drawing it again.
    struct LayerKey
    {
        double date = 0.0;
        OleDateStatus status = OleDateStatus::Valid;
        bool northern = true;
        double today = 0.0;
        qreal pixelRatio = 0.0;
        std::optional<SkyDisc> sky;
        bool operator==(const LayerKey &) const = default;
    };

    void PaintSky(QPainter &painter) const;
    void DrawDayLayer(QPainter &painter, std::time_t clock);
    void DrawTextLines(QPainter &painter, std::time_t clock) const;
    static void AddHalfEllipse(QPainterPath &path, const QRect &r, Side half);
    void FillDarkHalves(QPainter &painter, Side discHalf, int nInner, Side innerHalf);
    // Whether the painter's screen gets the fine textures and smooth edges,
    // with their brushes made on the first such paint.
    bool PrepareFills(const QPainter &painter);
    // The outline's middle, where the fills stop, and the disc inside it.
    QRectF Outline() const;
    QPainterPath Inside() const;
    bool IsNorthern() const;

    int m_nMargin = 0;
    int m_nStep = 0;
    QFont m_font;
    QRect m_rcClient;
    QRect m_rcMoon;
    // Scratch rectangle of the inner ellipse, rebuilt by every DrawMoonShape.
    QRect m_rcInner;
    QPoint m_ptTop;
    QPoint m_ptBottom;
    QBrush m_brDark;
    QBrush m_brLit;
    // The same surfaces at twice the resolution, for screens above ratio 1.
    QBrush m_brFineDark;
    QBrush m_brFineLit;
    // The part of the picture whose texture pixels the disc's fills can read:
    // the fine textures are unpacked there only.
    QRect m_rcTextureArea;
    QPen m_penOutline;
    OleDate m_date;
    std::optional<SkyDisc> m_sky;
    // Device rows of each band of a crisp fill; 0 fills every figure in one piece.
    int m_nBandRows;

    // The disc and the text lines, transparent elsewhere, at the screen's
    // pixel ratio: they change only with the day, the hemisphere and today's
    // date, so a paint lays them over the sky instead of drawing them again.
    QImage m_layer;
    LayerKey m_layerKey;
    // Wheel turns not yet adding up to a whole notch.
    int m_nWheelDelta = 0;

    // The picture does not reach back into its window: the window hands it
    // the settings and listens to its signals.
    const AppSettings *m_pSettings = nullptr;
};
