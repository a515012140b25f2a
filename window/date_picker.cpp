// SPDX-License-Identifier: MIT
// The date picker.

#include "window/date_picker.h"

#include <QAccessible>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include <optional>
#include <utility>

namespace {

const char PICKER_ACCESSIBLE_NAME[] = "Date";

std::optional<QDateTime> PickerValue(const OleDate &date)
{
    OleDateFields f;
    if (date.status != OleDateStatus::Valid || !date.ToFields(f))
        return std::nullopt;
    return QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second), Qt::UTC);
}

} // namespace

CDatePicker::CDatePicker(QWidget *parent)
    : QDateTimeEdit(parent)
{
    setCalendarPopup(false);
    setTimeSpec(Qt::UTC);
    // The C locale's month names are the English ones the menu and the picture use.
    setLocale(QLocale::c());
    setAccessibleName(QString::fromLatin1(PICKER_ACCESSIBLE_NAME));
    // Typing in a field changes the line edit's text; a step or any write of
    // a value or format goes through the calls below.
    m_shownText = text();
    connect(lineEdit(), &QLineEdit::textChanged, this, &CDatePicker::TellShownText);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &CDatePicker::TellShownText);
}

void CDatePicker::TellShownText()
{
    const QString shown = text();
    if (shown == m_shownText)
        return;
    const QString before = std::exchange(m_shownText, shown);
    // Qt passes the event on only while a reader listens; without one, the
    // picker's accessible object need not even be made.
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent event(this, 0, before, shown);
    QAccessible::updateAccessibility(&event);
}

void CDatePicker::SetRange(const OleDate &first, const OleDate &last)
{
    const auto firstValue = PickerValue(first);
    const auto lastValue = PickerValue(last);
    if (!firstValue || !lastValue)
        return;
    const QSignalBlocker blocker(this);
    setDateTimeRange(QDateTime(firstValue->date(), QTime(0, 0), Qt::UTC),
                     QDateTime(lastValue->date(), QTime(23, 59, 59, 999), Qt::UTC));
    TellShownText();
}

OleDate CDatePicker::Value() const
{
    const QDateTime value = dateTime();
    if (!value.isValid())
        return OleDate{0.0, OleDateStatus::Invalid};
    const QDate day = value.date();
    const QTime time = value.time();
    return OleDate::FromFields(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second());
}

bool CDatePicker::SetValue(const OleDate &date)
{
    const auto value = PickerValue(date);
    // Like the native control, refuse rather than clamp what lies outside the range.
    if (!value || *value < minimumDateTime() || *value > maximumDateTime())
        return false;
    {
        const QSignalBlocker blocker(this);
        setDateTime(*value);
    }
    TellShownText();
    return true;
}

bool CDatePicker::IsBeingEdited() const
{
    return lineEdit()->text() != textFromDateTime(dateTime());
}

void CDatePicker::SetPattern(const QString &pattern)
{
    if (displayFormat() == pattern)
        return;
    // A pattern without time fields would drop the time of day, so the value is put back.
    {
        const QSignalBlocker blocker(this);
        const QDateTime shown = dateTime();
        setDisplayFormat(pattern);
        setDateTime(shown);
    }
    TellShownText();
}
