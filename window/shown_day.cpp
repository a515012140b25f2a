// SPDX-License-Identifier: MIT
// The one day the window shows.

#include "window/shown_day.h"

#include "mean_month/moon.h"

#include <algorithm>

namespace {

// A lunation is 29 or 30 whole days, whichever lands on the same phase.
constexpr double LUNATION_SHORT_DAYS = 29.0;
constexpr double LUNATION_LONG_DAYS = 30.0;

long long SerialDayOf(const OleDate &date)
{
    long long serial = 0;
    date.SerialDay(serial);
    return serial;
}

OleDate Moved(OleDate date, bool forward, double days)
{
    return forward ? date.AddDays(days) : date.SubtractDays(days);
}

} // namespace

// Nearest reads m_nFirstDay and m_nLastDay, so both must be declared before m_date, as the header
// declares them, or the start would be clamped against uninitialised bounds.
CShownDay::CShownDay(const OleDate &first, const OleDate &last, const OleDate &start, QObject *parent)
    : QObject(parent), m_first(first), m_last(last), m_nFirstDay(SerialDayOf(first)),
      m_nLastDay(SerialDayOf(last)), m_date(Nearest(start))
{
}

const OleDate &CShownDay::Date() const
{
    return m_date;
}

const OleDate &CShownDay::First() const
{
    return m_first;
}

const OleDate &CShownDay::Last() const
{
    return m_last;
}

bool CShownDay::Contains(const OleDate &date) const
{
    long long serial = 0;
    return date.SerialDay(serial) && serial >= m_nFirstDay && serial <= m_nLastDay;
}

// Clamps the whole-day number and shifts by the difference, which keeps the time of day: a start
// five days past the last day gets AddDays(-5), and one inside the range gets AddDays(0).
OleDate CShownDay::Nearest(const OleDate &date) const
{
    long long serial = 0;
    if (!date.SerialDay(serial))
        return m_first;
    const long long nearest = std::clamp(serial, m_nFirstDay, m_nLastDay);
    OleDate moved = date;
    return moved.AddDays(static_cast<double>(nearest - serial));
}

bool CShownDay::Set(const OleDate &date)
{
    if (!Contains(date))
        return false;
    m_date = date;
    emit changed();
    return true;
}

bool CShownDay::Step(bool forward)
{
    return Set(Moved(m_date, forward, 1.0));
}

// Only the 29-day landing is tested; otherwise the 30-day landing is taken unchecked, and Set's
// range test may refuse either one, leaving the day where it was.
bool CShownDay::StepLunation(bool forward)
{
    const OleDate shortStep = Moved(m_date, forward, LUNATION_SHORT_DAYS);
    return Set(PhaseIndex(shortStep) == PhaseIndex(m_date) ? shortStep
                                                           : Moved(m_date, forward, LUNATION_LONG_DAYS));
}

bool CShownDay::Today(const OleDate &now)
{
    return Set(now);
}
