// SPDX-License-Identifier: MIT
// The one day the window shows, and the range it may show.
#pragma once

#include "dates/ole_date.h"

#include <QObject>

// Everything that shows the day (the picker, the picture, its tooltip and
// description, the menu's format labels) listens to this one object, so no
// two of them can show different days. The range is whole days: any time of
// day on its first and last day is inside. A move that would leave the range
// does nothing at all: no jump and no clamp to another day.
class CShownDay : public QObject
{
    Q_OBJECT

public:
    // The range runs over the calendar days of first and last. A start outside
    // it (a clock outside the calendar) begins on the nearest end day at the
    // start's time of day; a start without calendar fields, on first itself.
    CShownDay(const OleDate &first, const OleDate &last, const OleDate &start, QObject *parent = nullptr);

    const OleDate &Date() const;
    const OleDate &First() const;
    const OleDate &Last() const;
    bool Contains(const OleDate &date) const;

    // Each is false, and changes nothing, when the day it leads to lies
    // outside the range or has no calendar day. A move that is carried out
    // tells its listeners even when it lands on the same value.
    bool Set(const OleDate &date);
    // One day back or forward, keeping the time of day.
    bool Step(bool forward);
    // A lunation back or forward: 29 days when that day has the shown day's
    // phase index, else 30.
    bool StepLunation(bool forward);
    // Now, as the caller's clock reads it.
    bool Today(const OleDate &now);

signals:
    void changed();

private:
    OleDate Nearest(const OleDate &date) const;

    OleDate m_first;
    OleDate m_last;
    long long m_nFirstDay = 0;
    long long m_nLastDay = 0;
    OleDate m_date;
};
