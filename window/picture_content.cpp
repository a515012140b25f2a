// SPDX-License-Identifier: MIT
// What the picture shows of the shown day.

#include "window/picture_content.h"

#include "dates/local_day.h"
#include "mean_month/moon_texts.h"
#include "almanac/sky_texts.h"
#include "picture/moon_image.h"
#include "window/sky_view_model.h"
#include "almanac/coming_phases.h"

#include <QAccessible>
#include <QEvent>
#include <QStringList>

#include <array>
#include <optional>
#include <string>

namespace {

const char PICTURE_ACCESSIBLE_NAME[] = "Moon phase";

// Takes any range of std::string and joins it with newlines. An empty range gives an empty string.
QString Joined(const auto &lines)
{
    QStringList joined;
    for (const std::string &line : lines)
        joined.append(QString::fromStdString(line));
    return joined.join(QLatin1Char('\n'));
}

} // namespace

CPictureContent::CPictureContent(CMoonImage *image, CSkyViewModel *sky, std::function<std::time_t()> now,
                                 QObject *parent)
    : QObject(parent), m_image(image), m_sky(sky), m_now(std::move(now))
{
    m_image->setAccessibleName(QString::fromLatin1(PICTURE_ACCESSIBLE_NAME));
    // The filter lets eventFilter see the image's ToolTip events before the image handles them.
    m_image->installEventFilter(this);
}

void CPictureContent::Show(const OleDate &date, bool northern, int dateFormat)
{
    m_image->SetDate(date);
    // The disc comes from the sky view for the new date before the repaint draws it.
    m_image->SetSkyDisc(m_sky->Disc(date, northern));
    // Follow is told whether the shown day is today's local day, by the window's clock.
    m_sky->Follow(CalendarDay(date) == LocalDay(m_now()));
    m_image->repaint();
    // Tip comes last: it stores the date and format that later tooltip requests reuse.
    Describe();
    Tip(date, dateFormat);
}

void CPictureContent::Mirror(const OleDate &date, bool northern)
{
    m_image->SetSkyDisc(m_sky->Disc(date, northern));
    m_image->repaint();
    Describe();
    // Only the disc turns here, while the lines may stay as they were, so the change is announced
    // explicitly.
    QAccessibleEvent mirrored(m_image, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&mirrored);
}

void CPictureContent::Describe()
{
    // The lines are asked for at the current time from m_now, not at the shown date.
    m_image->setAccessibleDescription(Joined(m_image->Lines(OleDate::FromTime(m_now()))));
}

void CPictureContent::Tip(const OleDate &date, int dateFormat)
{
    m_tipDate = date;
    m_nTipFormat = dateFormat;
    m_image->setToolTip(PhaseTip());
}

QString CPictureContent::PhaseTip() const
{
    // Whether the sky view is on is checked on each call, so a rebuilt tip follows the current
    // view.
    return Joined(m_sky->IsOn() ? SkyTooltipPhaseLines(m_tipDate, m_nTipFormat)
                                : NextPhaseLines(m_tipDate, m_nTipFormat));
}

bool CPictureContent::eventFilter(QObject *watched, QEvent *event)
{
    // Each request rebuilds the whole tip from the stored date, so lines from an earlier request
    // never pile up.
    if (watched == m_image && event->type() == QEvent::ToolTip) {
        // The lines that depend on the place, worked out when the tip is
        // wanted rather than at every step of the days.
        QString tip = PhaseTip();
        for (const std::string &line : m_sky->EclipseLines(m_tipDate, m_nTipFormat))
            tip += QLatin1Char('\n') + QString::fromStdString(line);
        const std::string &rise = m_sky->RiseLine(m_tipDate);
        // An empty rise line adds nothing to the tip.
        if (!rise.empty())
            tip += QLatin1Char('\n') + QString::fromStdString(rise);
        m_image->setToolTip(tip);
    }
    // The base filter returns false, so the image goes on to show the tip that was just set.
    return QObject::eventFilter(watched, event);
}
