// SPDX-License-Identifier: MIT
// The date picker as screen readers find it.
#pragma once

#include <QAccessibleWidget>

class CDatePicker;

// What a screen reader finds: a spin box named "Date" whose value is the day
// as written, for the picker has no number to give.
class CDatePickerAccessible : public QAccessibleWidget
{
public:
    explicit CDatePickerAccessible(CDatePicker *picker);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
};

// For QAccessible::installFactory: the interface of the date picker, else none.
QAccessibleInterface *DatePickerAccessibleFactory(const QString &className, QObject *object);
