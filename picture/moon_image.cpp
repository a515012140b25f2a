// SPDX-License-Identifier: MIT
// The Moon picture: a starry sky, the Moon's disc lit for the shown day's
// phase, and three lines of text about that day.
#include "picture/moon_image.h"

#include "controls/styled_font.h"
#include "lunar/moon.h"
#include "lunar/moon_texts.h"
#include "settings/app_settings.h"

#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QString>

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

constexpr char TEXTURE_LIT[] = ":/selenar/texture_lit.png";
constexpr char TEXTURE_DARK[] = ":/selenar/texture_dark.png";

constexpr int NEW_MOON_INDEX = 0;
constexpr int FIRST_QUARTER_INDEX = 7;
constexpr int FULL_MOON_INDEX = 14;
constexpr int LAST_QUARTER_INDEX = 21;
constexpr int CYCLE_END_INDEX = 28;
// No inner ellipse: a dark half disc alone.
constexpr int NO_INNER = -1;

// Qt's angles: degrees counterclockwise from three o'clock.
constexpr qreal ARC_TOP = 90;
constexpr qreal ARC_BOTTOM = 270;
constexpr qreal HALF_TURN = 180;

// The half of the ellipse inscribed in r, as a figure closed along its
// vertical diameter: left from the top down, right from the bottom up.
void AddHalfEllipse(QPainterPath &path, const QRect &r, bool left)
{
    const QRectF bounds(r);
    const qreal start = left ? ARC_TOP : ARC_BOTTOM;
    path.arcMoveTo(bounds, start);
    path.arcTo(bounds, start, HALF_TURN);
    path.closeSubpath();
}

} // namespace

CMoonImage::CMoonImage(QWidget *parent)
    : QFrame(parent)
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
    m_bmpDark = QPixmap(QString::fromLatin1(TEXTURE_DARK));
    m_bmpLit = QPixmap(QString::fromLatin1(TEXTURE_LIT));
    // Texture brushes follow the painter's origin, the picture's top-left corner.
    m_brDark = QBrush(m_bmpDark);
    m_brLit = QBrush(m_bmpLit);

    m_pFont = CreateStyledFont(FONT_STYLE_NORMAL, FONT_HEIGHT, QString::fromLatin1(DEFAULT_FONT_FACE));
    m_date = OleDate::Now();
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

int CMoonImage::Margin() const
{
    return m_nMargin;
}

int CMoonImage::Step() const
{
    return m_nStep;
}

const QRect &CMoonImage::ClientRect() const
{
    return m_rcClient;
}

const QRect &CMoonImage::MoonRect() const
{
    return m_rcMoon;
}

const QPoint &CMoonImage::TopPoint() const
{
    return m_ptTop;
}

const QPoint &CMoonImage::BottomPoint() const
{
    return m_ptBottom;
}

void CMoonImage::PaintPicture(QPainter &painter, std::time_t clock)
{
    if (m_rcClient.isEmpty())
        return;
    painter.save();
    painter.setClipRect(m_rcClient, Qt::IntersectClip);
    PaintSky(painter);
    DrawStars(painter, STAR_COUNT, clock);
    DrawMoonShape(painter, PhaseIndex(m_date), IsNorthern());
    DrawTextLines(painter, clock);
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

void CMoonImage::DrawMoonShape(QPainter &painter, int nPhase, bool bNorthern)
{
    m_rcInner = m_rcMoon;

    const QRectF disc(m_rcMoon);
    QPainterPath discPath;
    discPath.addEllipse(disc);
    // The outline runs along the disc's outermost pixels, inside its square.
    const QRectF outline = disc.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(discPath, m_brLit);
    painter.setPen(m_penOutline);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(outline);

    // The northern sky sees the waxing Moon dark on the left; the southern
    // sky sees everything mirrored.
    const bool waxingDarkLeft = bNorthern;
    if (nPhase == NEW_MOON_INDEX) {
        painter.fillPath(discPath, m_brDark);
        painter.drawEllipse(outline);
    } else if (nPhase > NEW_MOON_INDEX && nPhase < FIRST_QUARTER_INDEX) {
        FillDarkHalves(painter, waxingDarkLeft, nPhase, !waxingDarkLeft);
    } else if (nPhase == FIRST_QUARTER_INDEX) {
        FillDarkHalves(painter, waxingDarkLeft, NO_INNER, false);
    } else if (nPhase > FIRST_QUARTER_INDEX && nPhase < FULL_MOON_INDEX) {
        FillDarkHalves(painter, waxingDarkLeft, FULL_MOON_INDEX - nPhase, waxingDarkLeft);
    } else if (nPhase > FULL_MOON_INDEX && nPhase < LAST_QUARTER_INDEX) {
        FillDarkHalves(painter, !waxingDarkLeft, nPhase - FULL_MOON_INDEX, !waxingDarkLeft);
    } else if (nPhase == LAST_QUARTER_INDEX) {
        FillDarkHalves(painter, !waxingDarkLeft, NO_INNER, false);
    } else if (nPhase > LAST_QUARTER_INDEX && nPhase <= CYCLE_END_INDEX) {
        FillDarkHalves(painter, !waxingDarkLeft, CYCLE_END_INDEX - nPhase, waxingDarkLeft);
    }
    // Full moon, indexes past the cycle and the negative "no phase" all leave
    // the disc lit: a date without a phase still shows a Moon, not a hole.
}

void CMoonImage::FillDarkHalves(QPainter &painter, bool leftOfDisc, int nInner, bool leftOfInner)
{
    // Two halves on opposite sides fill their union; on the same side the
    // even-odd rule leaves only the crescent between them.
    QPainterPath dark;
    dark.setFillRule(Qt::OddEvenFill);
    AddHalfEllipse(dark, m_rcMoon, leftOfDisc);
    if (nInner != NO_INNER) {
        const int inset = nInner * m_nStep;
        m_rcInner = m_rcMoon.adjusted(inset, 0, -inset, 0);
        AddHalfEllipse(dark, m_rcInner, leftOfInner);
    }
    painter.fillPath(dark, m_brDark);
}

void CMoonImage::DrawTextLines(QPainter &painter, std::time_t clock) const
{
    const int height = m_rcClient.height();
    const struct
    {
        int rise;
        std::string text;
    } lines[] = {
        {DAY_LINE_RISE, DayLabelText(m_date, OleDate::FromTime(clock))},
        {AGE_LINE_RISE, AgeText(m_date)},
        {LIGHT_LINE_RISE, IlluminationText(m_date)},
    };

    painter.setFont(m_pFont);
    painter.setPen(TEXT_COLOUR);
    // An opaque box under each line hides the stars it crosses.
    painter.setBackground(TEXT_BACK_COLOUR);
    painter.setBackgroundMode(Qt::OpaqueMode);
    // Lines are placed by their tops; the plain point form of drawText, which
    // skips the layout of the boxed form, wants the baseline.
    const int ascent = QFontMetrics(m_pFont).ascent();
    for (const auto &line : lines) {
        const int top = height - line.rise;
        // The painter is clipped to the picture, which cuts a long line at its edge.
        painter.drawText(QPoint(TEXT_LEFT, top + ascent), QString::fromStdString(line.text));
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
