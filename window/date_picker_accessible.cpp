// SPDX-License-Identifier: MIT
// The date picker as screen readers find it.

#include "window/date_picker_accessible.h"

#include "window/date_picker.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>

CDatePickerAccessible::CDatePickerAccessible(CDatePicker *picker)
    : QAccessibleWidget(picker, QAccessible::SpinBox)
{
}

void *CDatePickerAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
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

QLineEdit *CDatePickerAccessible::Edit() const
{
    // The picker's own line edit shows exactly its text. Qt gives that line
    // edit no accessible face of its own (its spin-box support speaks for
    // it, and this class replaces that support), so its text is read here.
    return widget()->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

void CDatePickerAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QLineEdit *edit = Edit();
    if (selectionIndex != 0 || edit == nullptr || !edit->hasSelectedText())
        return;
    *startOffset = edit->selectionStart();
    *endOffset = *startOffset + edit->selectionLength();
}

int CDatePickerAccessible::selectionCount() const
{
    const QLineEdit *edit = Edit();
    return edit != nullptr && edit->hasSelectedText() ? 1 : 0;
}

void CDatePickerAccessible::addSelection(int startOffset, int endOffset)
{
    // A line edit has one selection at most.
    setSelection(0, startOffset, endOffset);
}

void CDatePickerAccessible::removeSelection(int selectionIndex)
{
    if (QLineEdit *edit = Edit(); edit != nullptr && selectionIndex == 0)
        edit->deselect();
}

void CDatePickerAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (QLineEdit *edit = Edit(); edit != nullptr && selectionIndex == 0)
        edit->setSelection(startOffset, endOffset - startOffset);
}

int CDatePickerAccessible::cursorPosition() const
{
    const QLineEdit *edit = Edit();
    return edit != nullptr ? edit->cursorPosition() : 0;
}

void CDatePickerAccessible::setCursorPosition(int position)
{
    // The cursor chooses the field the arrows step, as it does for the keys.
    if (QLineEdit *edit = Edit())
        edit->setCursorPosition(position);
}

QString CDatePickerAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = static_cast<const CDatePicker *>(widget())->text();
    if (startOffset < 0 || endOffset < startOffset)
        return QString();
    return shown.mid(startOffset, endOffset - startOffset);
}

int CDatePickerAccessible::characterCount() const
{
    return static_cast<int>(static_cast<const CDatePicker *>(widget())->text().size());
}

QRect CDatePickerAccessible::characterRect(int offset) const
{
    const QLineEdit *edit = Edit();
    const QString shown = static_cast<const CDatePicker *>(widget())->text();
    if (edit == nullptr || offset < 0 || offset >= shown.size())
        return QRect();
    // Measured from where the line edit draws its cursor, which knows its
    // margins, alignment and scrolling.
    const QFontMetrics metrics = edit->fontMetrics();
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int textStart = cursor.center().x() - metrics.horizontalAdvance(shown.left(edit->cursorPosition()));
    const QRect box(textStart + metrics.horizontalAdvance(shown.left(offset)), cursor.top(),
                    metrics.horizontalAdvance(shown.at(offset)), cursor.height());
    return QRect(edit->mapToGlobal(box.topLeft()), box.size());
}

int CDatePickerAccessible::offsetAtPoint(const QPoint &point) const
{
    QLineEdit *edit = Edit();
    return edit != nullptr ? edit->cursorPositionAt(edit->mapFromGlobal(point)) : -1;
}

void CDatePickerAccessible::scrollToSubstring(int, int)
{
    // The day always fits the picker: there is nothing to scroll.
}

QString CDatePickerAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One run of plain text, with no attributes of its own.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

QAccessibleInterface *DatePickerAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(CDatePicker::staticMetaObject.className()))
        return new CDatePickerAccessible(static_cast<CDatePicker *>(object));
    return nullptr;
}
