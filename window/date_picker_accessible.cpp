// SPDX-License-Identifier: MIT
// The date picker as screen readers find it.

#include "window/date_picker_accessible.h"

#include "window/date_picker.h"

CDatePickerAccessible::CDatePickerAccessible(CDatePicker *picker)
    : QAccessibleWidget(picker, QAccessible::SpinBox)
{
}

QString CDatePickerAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return static_cast<const CDatePicker *>(widget())->text();
    return QAccessibleWidget::text(t);
}

QStringList CDatePickerAccessible::actionNames() const
{
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
}

void CDatePickerAccessible::doAction(const QString &actionName)
{
    // The arrows step the field the cursor is in, as the arrow keys do.
    auto *picker = static_cast<CDatePicker *>(widget());
    if (actionName == increaseAction())
        picker->stepUp();
    else if (actionName == decreaseAction())
        picker->stepDown();
    else
        QAccessibleWidget::doAction(actionName);
}

QAccessibleInterface *DatePickerAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(CDatePicker::staticMetaObject.className()))
        return new CDatePickerAccessible(static_cast<CDatePicker *>(object));
    return nullptr;
}
