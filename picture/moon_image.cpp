// SPDX-License-Identifier: MIT
// The Moon picture: a starry sky, the Moon's disc lit for the shown day's
// phase, and three lines of text about that day.
#include "picture/moon_image.h"

#include "controls/styled_font.h"
#include "ephemeris/astro_units.h"
#include "mean_month/moon.h"
#include "mean_month/moon_texts.h"
#include "res/moon_textures.h"
#include "settings/app_settings.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int MOON_MARGIN = 12;
constexpr int MOON_TOP = 5;
// The crescents grow in fourteenths of the diameter.
constexpr int STEPS_PER_DIAMETER = 14;

const QColor OUTLINE_COLOUR(30, 30, 80);
constexpr int OUTLINE_WIDTH = 1;
// The outline's middle runs this far inside the disc's square, so that its
// one pixel lies on the disc's outermost pixels.
constexpr qreal OUTLINE_INSET = OUTLINE_WIDTH / 2.0;
const QColor SKY_COLOUR(0, 0, 0);
const QColor STAR_COLOUR(200, 200, 255);
const QColor TEXT_COLOUR(255, 255, 255);
const QColor TEXT_BACK_COLOUR(0, 0, 0);
constexpr int STAR_COUNT = 55;

constexpr int FONT_HEIGHT = -10;
constexpr int TEXT_LEFT = 5;
// Tops of the three lines, counted up from the picture's bottom edge.
constexpr int DAY_LINE_RISE = 38;
constexpr int AGE_LINE_RISE = 27;
constexpr int LIGHT_LINE_RISE = 15;

// The waning crescents thin out towards the slot where the next cycle begins.
constexpr int CYCLE_END_INDEX = PHASE_COUNT;
// No inner ellipse: a dark half disc alone.
constexpr int NO_INNER = -1;
// The layer's key for a clock that gives no local date.
constexpr double NO_TODAY = -1.0;

// Qt's angles: degrees counterclockwise from three o'clock.
constexpr qreal ARC_TOP = 90;
constexpr qreal ARC_BOTTOM = 270;

qreal PixelRatio(const QPainter &painter)
{
    return painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
}

// A screen finer than the picture's own pixels gets the fine textures and
// smooth edges; at ratio 1 the disc keeps its crisp pixel edges.
bool IsFine(qreal pixelRatio)
{
    return pixelRatio > 1.0;
}

// Qt's raster engine hands any one blend of 96 spans or more to its thread
// pool, which would start threads for the one textured disc of a picture.
// A crisp fill makes at most two spans a device row (where a crescent's two
// figures meet on the diameter), so bands of this many rows are painted on
// the spot; 47 would still be, and the 111-row disc takes three bands either way.
constexpr int CRISP_BAND_ROWS = 40;

// Smooth edges make dozens of spans a row near the poles, so no band short
// enough to keep the pool off is worth having: every band runs the whole
// figure through the rasterizer again, and at ratio 2 the fourteen bands of
// 16 rows cost thirteen times the one fill, threads and all. Above ratio 1,
// and whenever bandRows is 0, the figure is filled in one piece.
void FillFigure(QPainter &painter, const QPainterPath &path, const QBrush &brush, int bandRows)
{
    const qreal ratio = PixelRatio(painter);
    if (bandRows <= 0 || IsFine(ratio)) {
        painter.fillPath(path, brush);
        return;
    }
    const QRectF bounds = path.boundingRect();
    const qreal band = bandRows / ratio;
    for (qreal top = bounds.top(); top < bounds.bottom(); top += band) {
        painter.save();
        painter.setClipRect(QRectF(bounds.left() - 1, top, bounds.width() + 2, band), Qt::IntersectClip);
        painter.fillPath(path, brush);
        painter.restore();
    }
}

// A smooth fill reads the texture under every device pixel it touches, and
// those lie less than half a picture pixel outside the figure, inside the
// disc's square. One pixel more all round costs little and keeps any rounding
// in Qt's fill off the pixels left unpacked.
constexpr int TEXTURE_AREA_MARGIN = 1;

QBrush TextureBrush(MoonTexture which, int scale, const QRect &area)
{
    // Anchored at the painter's origin, the picture's top-left corner, with
    // one texture pixel per 1/scale picture pixel.
    QBrush brush(MoonTextureImage(which, scale, area));
    if (scale != 1)
        brush.setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
    return brush;
}

} // namespace

CMoonImage::CMoonImage(QWidget *parent)
    : QFrame(parent)
    , m_nBandRows(CRISP_BAND_ROWS)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Right-button releases are the picture's own; no context menu event may
    // take them to the parent.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CMoonImage::~CMoonImage() = default;

void CMoonImage::PreSubclassWindow()
{
    m_nMargin = MOON_MARGIN;
    m_rcClient = QRect(QPoint(0, 0), contentsRect().size());
    const int width = m_rcClient.width();
    const int diameter = width - 2 * m_nMargin;

    // The square depends on the width alone; the band below it holds the text.
    m_rcMoon = QRect(m_nMargin, MOON_TOP, diameter, diameter);
    m_rcInner = m_rcMoon;
    m_nStep = diameter / STEPS_PER_DIAMETER;
    m_ptTop = QPoint(width / 2, m_rcMoon.y());
    m_ptBottom = QPoint(width / 2, m_rcMoon.y() + m_rcMoon.height());

    m_penOutline = QPen(OUTLINE_COLOUR, OUTLINE_WIDTH, Qt::SolidLine);
    // The embedded pixels are shared, not copied: making the brushes costs nothing.
    m_rcTextureArea = m_rcMoon.adjusted(-TEXTURE_AREA_MARGIN, -TEXTURE_AREA_MARGIN, TEXTURE_AREA_MARGIN, TEXTURE_AREA_MARGIN);
    m_brDark = TextureBrush(MoonTexture::Dark, 1, m_rcTextureArea);
    m_brLit = TextureBrush(MoonTexture::Lit, 1, m_rcTextureArea);

    m_font = CreateStyledFont(FONT_STYLE_NORMAL, FONT_HEIGHT, QString::fromLatin1(DEFAULT_FONT_FACE));
    m_date = OleDate::Now();
    m_layer = QImage();
}

void CMoonImage::SetSettings(const AppSettings *settings)
{
    m_pSettings = settings;
}

void CMoonImage::SetDate(const OleDate &date)
{
    m_date = date;
}

const OleDate &CMoonImage::Date() const
{
    return m_date;
}

void CMoonImage::SetSkyDisc(const std::optional<SkyDisc> &sky)
{
    m_sky = sky;
}

const std::optional<SkyDisc> &CMoonImage::Sky() const
{
    return m_sky;
}

const QRect &CMoonImage::MoonRect() const
{
    return m_rcMoon;
}

void CMoonImage::PaintPicture(QPainter &painter, std::time_t clock)
{
    if (m_rcClient.isEmpty())
        return;
    painter.save();
    painter.setClipRect(m_rcClient, Qt::IntersectClip);
    PaintSky(painter);
    DrawStars(painter, STAR_COUNT, clock);
    DrawDayLayer(painter, clock);
    painter.restore();
}

void CMoonImage::PaintSky(QPainter &painter) const
{
    painter.fillRect(m_rcClient, SKY_COLOUR);
}

void CMoonImage::DrawStars(QPainter &painter, int nCount, std::time_t seconds) const
{
    const int width = m_rcClient.width();
    const int height = m_rcClient.height();
    if (width <= 0 || height <= 0)
        return;

    // Seeded anew at every paint: paints within one second show the same sky.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(seconds));
    std::vector<QPoint> stars;
    stars.reserve(nCount > 0 ? nCount : 0);
    for (int i = 0; i < nCount; ++i) {
        const int y = static_cast<int>(generator() % height);
        const int x = static_cast<int>(generator() % width);
        stars.emplace_back(x, y);
    }
    painter.setPen(QPen(STAR_COLOUR, 1));
    painter.drawPoints(stars.data(), static_cast<int>(stars.size()));
}

void CMoonImage::DrawDayLayer(QPainter &painter, std::time_t clock)
{
    const qreal ratio = PixelRatio(painter);
    const OleDate now = OleDate::FromTime(clock);
    const LayerKey key{m_date.value, m_date.status, IsNorthern(),
                       now.status == OleDateStatus::Valid ? std::floor(now.value) : NO_TODAY, ratio, m_sky};
    if (m_layer.isNull() || key != m_layerKey) {
        // Transparent where the sky and its stars show; the disc and the
        // lines' black boxes are opaque, as they would be painted directly.
        const QSize size(static_cast<int>(std::ceil(m_rcClient.width() * ratio)),
                         static_cast<int>(std::ceil(m_rcClient.height() * ratio)));
        m_layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(ratio);
        m_layer.fill(Qt::transparent);
        QPainter layer(&m_layer);
        if (m_sky)
            DrawSkyShape(layer, *m_sky);
        else
            DrawMoonShape(layer, PhaseIndex(m_date), key.northern);
        DrawTextLines(layer, clock);
        m_layerKey = key;
    }
    painter.drawImage(QPoint(0, 0), m_layer);
}

void CMoonImage::AddHalfEllipse(QPainterPath &path, const QRect &r, Side half)
{
    // Closed along the vertical diameter: the left half from the top down,
    // the right half from the bottom up.
    const QRectF bounds(r);
    const qreal start = half == Side::Left ? ARC_TOP : ARC_BOTTOM;
    path.arcMoveTo(bounds, start);
    path.arcTo(bounds, start, HALF_TURN);
    path.closeSubpath();
}

void CMoonImage::DrawMoonShape(QPainter &painter, int nPhase, bool bNorthern)
{
    m_rcInner = m_rcMoon;
    const bool fine = PrepareFills(painter);
    const QRectF outline = Outline();
    const QPainterPath inside = Inside();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, fine);
    painter.save();
    // The fills stop at the outline's middle, so that the outline, drawn
    // last, encloses every pixel of the disc, lit or dark.
    if (fine) {
        FillFigure(painter, inside, m_brFineLit, m_nBandRows);
    } else {
        painter.setClipPath(inside, Qt::IntersectClip);
        QPainterPath disc;
        disc.addEllipse(QRectF(m_rcMoon));
        FillFigure(painter, disc, m_brLit, m_nBandRows);
    }

    // The northern sky sees the waxing Moon dark on the left; the southern
    // sky sees everything mirrored.
    const Side waxingDark = bNorthern ? Side::Left : Side::Right;
    const Side waningDark = bNorthern ? Side::Right : Side::Left;
    if (nPhase == NEW_MOON) {
        if (fine) {
            FillFigure(painter, inside, m_brFineDark, m_nBandRows);
        } else {
            QPainterPath disc;
            disc.addEllipse(QRectF(m_rcMoon));
            FillFigure(painter, disc, m_brDark, m_nBandRows);
        }
    } else if (nPhase > NEW_MOON && nPhase < FIRST_QUARTER) {
        FillDarkHalves(painter, waxingDark, nPhase, waningDark);
    } else if (nPhase == FIRST_QUARTER) {
        FillDarkHalves(painter, waxingDark, NO_INNER, waxingDark);
    } else if (nPhase > FIRST_QUARTER && nPhase < FULL_MOON) {
        FillDarkHalves(painter, waxingDark, FULL_MOON - nPhase, waxingDark);
    } else if (nPhase > FULL_MOON && nPhase < LAST_QUARTER) {
        FillDarkHalves(painter, waningDark, nPhase - FULL_MOON, waningDark);
    } else if (nPhase == LAST_QUARTER) {
        FillDarkHalves(painter, waningDark, NO_INNER, waningDark);
    } else if (nPhase > LAST_QUARTER && nPhase <= CYCLE_END_INDEX) {
        FillDarkHalves(painter, waningDark, CYCLE_END_INDEX - nPhase, waxingDark);
    }
    // Full moon, indexes past the cycle and the negative "no phase" all leave
    // the disc lit: a date without a phase still shows a Moon, not a hole.

    painter.restore();
    painter.setPen(m_penOutline);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(outline);
    painter.restore();
}

bool CMoonImage::PrepareFills(const QPainter &painter)
{
    const bool fine = IsFine(PixelRatio(painter));
    // Made on the first paint that needs them: most screens never do.
    if (fine && m_brFineLit.style() == Qt::NoBrush) {
        m_brFineDark = TextureBrush(MoonTexture::Dark, FINE_TEXTURE_SCALE, m_rcTextureArea);
        m_brFineLit = TextureBrush(MoonTexture::Lit, FINE_TEXTURE_SCALE, m_rcTextureArea);
    }
    return fine;
}

QRectF CMoonImage::Outline() const
{
    return QRectF(m_rcMoon).adjusted(OUTLINE_INSET, OUTLINE_INSET, -OUTLINE_INSET, -OUTLINE_INSET);
}

QPainterPath CMoonImage::Inside() const
{
    QPainterPath inside;
    inside.addEllipse(Outline());
    return inside;
}

void CMoonImage::DrawSkyShape(QPainter &painter, const SkyDisc &sky)
{
    const bool fine = PrepareFills(painter);
    const int bandRows = m_nBandRows;
    const SkyDiscFills fills{fine ? m_brFineDark : m_brDark, fine ? m_brFineLit : m_brLit, m_penOutline, fine,
                             [bandRows](QPainter &target, const QPainterPath &path, const QBrush &brush) {
                                 FillFigure(target, path, brush, bandRows);
                             }};
    DrawSkyDisc(painter, Outline(), sky, fills);
}

void CMoonImage::FillDarkHalves(QPainter &painter, Side discHalf, int nInner, Side innerHalf)
{
    // Two halves on opposite sides fill their union; on the same side the
    // even-odd rule leaves only the crescent between them.
    QPainterPath dark;
    dark.setFillRule(Qt::OddEvenFill);
    AddHalfEllipse(dark, m_rcMoon, discHalf);
    if (nInner != NO_INNER) {
        const int inset = nInner * m_nStep;
        m_rcInner = m_rcMoon.adjusted(inset, 0, -inset, 0);
        AddHalfEllipse(dark, m_rcInner, innerHalf);
    }
    if (IsFine(PixelRatio(painter))) {
        // Smooth edges want no pixel clip: the dark part ends inside the outline as a shape.
        FillFigure(painter, dark.intersected(Inside()), m_brFineDark, m_nBandRows);
    } else {
        FillFigure(painter, dark, m_brDark, m_nBandRows);
    }
}

std::array<std::string, PICTURE_LINE_COUNT> CMoonImage::Lines(const OleDate &now) const
{
    if (m_sky)
        return {DayLabelText(m_date, now), m_sky->ageLine, m_sky->illuminationLine};
    return PictureLines(m_date, now);
}

void CMoonImage::DrawTextLines(QPainter &painter, std::time_t clock) const
{
    const int height = m_rcClient.height();
    const auto lines = Lines(OleDate::FromTime(clock));
    constexpr int rises[PICTURE_LINE_COUNT] = {DAY_LINE_RISE, AGE_LINE_RISE, LIGHT_LINE_RISE};

    painter.setFont(m_font);
    painter.setPen(TEXT_COLOUR);
    // An opaque box under each line hides the stars it crosses.
    painter.setBackground(TEXT_BACK_COLOUR);
    painter.setBackgroundMode(Qt::OpaqueMode);
    // Lines are placed by their tops; the plain point form of drawText, which
    // skips the layout of the boxed form, wants the baseline.
    const int ascent = QFontMetrics(m_font).ascent();
    for (int i = 0; i < PICTURE_LINE_COUNT; ++i) {
        const int top = height - rises[i];
        // The painter is clipped to the picture, which cuts a long line at its edge.
        painter.drawText(QPoint(TEXT_LEFT, top + ascent), QString::fromStdString(lines[i]));
    }
}

bool CMoonImage::IsNorthern() const
{
    return m_pSettings == nullptr || m_pSettings->bNorthern;
}

void CMoonImage::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.translate(contentsRect().topLeft());
    PaintPicture(painter, std::time(nullptr));
}

void CMoonImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    emit doubleClicked();
}

void CMoonImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    emit rightButtonReleased(event->globalPosition().toPoint());
}

void CMoonImage::wheelEvent(QWheelEvent *event)
{
    // Fine-grained wheels send parts of a notch, which add up; a turn the
    // other way drops what was left.
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    if ((delta < 0) != (m_nWheelDelta < 0))
        m_nWheelDelta = 0;
    m_nWheelDelta += delta;
    while (std::abs(m_nWheelDelta) >= QWheelEvent::DefaultDeltasPerStep) {
        const bool forward = m_nWheelDelta < 0;
        m_nWheelDelta += forward ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep;
        emit dayStepRequested(forward);
    }
}
