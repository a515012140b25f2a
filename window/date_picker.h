// SPDX-License-Identifier: MIT
// The date picker: up-down arrows over a day written in the chosen format.
#pragma once

#include "dates/ole_date.h"

#include <QDateTimeEdit>

// It carries wall-clock fields in UTC, so that no daylight-saving rule can
// shift or refuse them, and writes month names in English as the rest of the
// gadget does, whatever the user's locale.
class CDatePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit CDatePicker(QWidget *parent = nullptr);

    // The range covers the whole calendar days of both bounds, whatever their
    // time of day: the picker carries the time of day of the start or of the
    // last "Today", and a morning could otherwise never reach the first day,
    // nor an afternoon the last.
    void SetRange(const OleDate &first, const OleDate &last);

    // Invalid when the picker holds no valid value.
    OleDate Value() const;
    // False, leaving the picker as it was, for a date without calendar fields
    // or outside the range. Only the user's own changes are signalled.
    bool SetValue(const OleDate &date);
    // True while the text differs from the value written out: the user is
    // typing a day that is not whole yet.
    bool IsBeingEdited() const;
    // Changes only how the day is written; the value, time of day included, stays.
    void SetPattern(const QString &pattern);

private:
    // Tells a listening screen reader that the day as written changed, from
    // whatever moved it: the user, the window's steps or another format. Qt
    // writes the line edit with its signals blocked, so each change of value,
    // range or format calls this itself.
    void TellShownText();

    QString m_shownText;
};
