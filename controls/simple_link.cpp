// SPDX-License-Identifier: MIT
// A text label that behaves like a web link: blue, underlined while hovered,
// a pointing hand, one tooltip, and an optional address opened on a click.
#include "controls/simple_link.h"

#include "controls/styled_font.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>

#include <cmath>

namespace {

const QColor LINK_TEXT_COLOUR(50, 50, 250);
constexpr int LINK_FONT_HEIGHT = -11;
constexpr char TIP_PREFIX[] = "Go to ";

} // namespace

CSimpleLink::CSimpleLink(QWidget *parent)
    : CSimpleLink(QString(), parent)
{
}

CSimpleLink::CSimpleLink(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // Hover starts on a move without any button held, so every move must arrive.
    setMouseTracking(true);
}

CSimpleLink::~CSimpleLink() = default;

void CSimpleLink::PreSubclassWindow()
{
    m_bHover = false;

    m_crNormalText = LINK_TEXT_COLOUR;
    m_crHoverText = LINK_TEXT_COLOUR;

    m_strAddress.clear();
    SetTipText(QLatin1String(TIP_PREFIX) + m_strAddress);

    m_rcLabel = rect();

    const QString face = QString::fromLatin1(DEFAULT_FONT_FACE);
    m_fontNormal = CreateStyledFont(FONT_STYLE_NORMAL, LINK_FONT_HEIGHT, face);
    m_fontUnderline = CreateStyledFont(FONT_STYLE_UNDERLINE, LINK_FONT_HEIGHT, face);

    setCursor(Qt::PointingHandCursor);
    // A link is text on the face of whatever holds it: no box of its own, even
    // where the desktop's colours give buttons another face than windows.
    setAutoFillBackground(false);
    ApplyHoverLook();
}

void CSimpleLink::SetAddress(const QString &address)
{
    m_strAddress = address;
    SetTipText(QLatin1String(TIP_PREFIX) + m_strAddress);
}

void CSimpleLink::SetTipText(const QString &text)
{
    m_strTooltip = text;
    setToolTip(m_strTooltip);
}

const QString &CSimpleLink::Address() const
{
    return m_strAddress;
}

const QString &CSimpleLink::TipText() const
{
    return m_strTooltip;
}

void CSimpleLink::Activate()
{
    emit clicked();
    if (!m_strAddress.isEmpty())
        QDesktopServices::openUrl(QUrl(m_strAddress));
}

void CSimpleLink::keyPressEvent(QKeyEvent *event)
{
    // Only a key arriving here: the label has the focus.
    const int key = event->key();
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && key == Qt::Key_Enter);
    if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        Activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CSimpleLink::paintEvent(QPaintEvent *)
{
    // The text as a plain label draws it. A label that can take the focus
    // builds itself a text document when it is polished or first focused and
    // draws through that, a little differently on fine screens; drawn here,
    // the link looks the same whether or not it has had the focus, and an
    // owner that gives it its focus policy after polishing it spares the
    // document until then.
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = QStyle::visualAlignment(direction, alignment()) |
                      (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QStyleOption textOption;
    textOption.initFrom(this);
    style()->drawItemText(&painter, contentsRect().adjusted(m, m, -m, -m), flags, textOption.palette, isEnabled(),
                          text(), foregroundRole());
    if (!hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void CSimpleLink::mouseMoveEvent(QMouseEvent *event)
{
    // The rectangle of the set-up, not the current one: a label resized later
    // keeps its first hover area. QRect::contains counts the left and top edges
    // in and the right and bottom edges out, as wanted; a fractional position
    // belongs to the pixel it lies in.
    const QPointF position = event->position();
    const QPoint pixel(static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y())));
    SetHover(m_rcLabel.contains(pixel));
    QLabel::mouseMoveEvent(event);
}

void CSimpleLink::mousePressEvent(QMouseEvent *event)
{
    // Accepted here, so that the release comes back to the label.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void CSimpleLink::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Not handed to the base class: it would turn the second press into a
    // second clicked().
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void CSimpleLink::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The release reaches the label even when the pointer has left it; only
    // a release over the label opens the page.
    const bool overLabel = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && overLabel && !m_strAddress.isEmpty())
        QDesktopServices::openUrl(QUrl(m_strAddress));
}

// The hover ends when the pointer leaves, told by the window system, rather
// than by asking where the pointer is: nothing wakes the program while the
// pointer rests, and under Wayland the pointer outside our windows is unknown.
void CSimpleLink::leaveEvent(QEvent *event)
{
    SetHover(false);
    QLabel::leaveEvent(event);
}

// A window that goes away or loses the focus gets no leave event for the
// pointer that was resting on it, so the underline would stay.
void CSimpleLink::hideEvent(QHideEvent *event)
{
    SetHover(false);
    QLabel::hideEvent(event);
}

// Losing the activation, to another window under a pointer that has not
// moved, is the other such case.
bool CSimpleLink::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        SetHover(false);
    return QLabel::event(event);
}

void CSimpleLink::SetHover(bool hover)
{
    if (hover == m_bHover)
        return;
    m_bHover = hover;
    ApplyHoverLook();
}

void CSimpleLink::ApplyHoverLook()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, m_bHover ? m_crHoverText : m_crNormalText);
    setPalette(colours);
    setFont(m_bHover ? m_fontUnderline : m_fontNormal);
}
