// SPDX-License-Identifier: MIT
// A text label that behaves like a web link: blue, underlined while hovered,
// a pointing hand, one tooltip, and an optional address opened on a click.
#include "controls/simple_link.h"

#include "controls/styled_font.h"

#include <QCursor>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPalette>
#include <QTimerEvent>
#include <QUrl>

namespace {

const QColor LINK_TEXT_COLOUR(50, 50, 250);
constexpr int LINK_FONT_HEIGHT = -11;
// There is no leave notification to rely on: while hovered, the pointer is
// polled at this period until it is found outside the label.
constexpr int HOVER_POLL_MS = 100;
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
    m_hoverTimer.stop();

    m_crNormalText = LINK_TEXT_COLOUR;
    m_crHoverText = LINK_TEXT_COLOUR;
    m_crNormalBack = palette().color(QPalette::Button);
    m_crHoverBack = m_crNormalBack;

    m_strAddress.clear();
    SetTipText(QLatin1String(TIP_PREFIX) + m_strAddress);

    m_rcLabel = rect();

    const QString face = QString::fromLatin1(DEFAULT_FONT_FACE);
    m_pFontNormal = CreateStyledFont(FONT_STYLE_NORMAL, LINK_FONT_HEIGHT, face);
    m_pFontUnderline = CreateStyledFont(FONT_STYLE_UNDERLINE, LINK_FONT_HEIGHT, face);

    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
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

void CSimpleLink::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bHover) {
        m_bHover = true;
        ApplyHoverLook();
        m_hoverTimer.start(HOVER_POLL_MS, this);
    }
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

void CSimpleLink::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_hoverTimer.timerId()) {
        // The rectangle of the set-up, not the current one: a label resized
        // later keeps its first hover area. QRect::contains counts the left and
        // top edges in and the right and bottom edges out, as wanted.
        if (!m_rcLabel.contains(mapFromGlobal(QCursor::pos()))) {
            m_bHover = false;
            m_hoverTimer.stop();
            ApplyHoverLook();
        }
    }
    QLabel::timerEvent(event);
}

void CSimpleLink::ApplyHoverLook()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, m_bHover ? m_crHoverText : m_crNormalText);
    colours.setColor(QPalette::Window, m_bHover ? m_crHoverBack : m_crNormalBack);
    setPalette(colours);
    setFont(m_bHover ? m_pFontUnderline : m_pFontNormal);
}
