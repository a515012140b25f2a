// SPDX-License-Identifier: MIT
// The date picker as screen readers find it.
#pragma once

#include <QAccessibleWidget>

class CDatePicker;
class QLineEdit;

// What a screen reader finds: a spin box named "Date" whose value and text are
// the day as written, for the picker has no number to give. The text is read
// through the Text interface, as a reader reads any field, from the picker's
// own line edit; the picker tells of each change of it.
class CDatePickerAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit CDatePickerAccessible(CDatePicker *picker);

    void *interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    // The line edit that shows the day; null only if Qt's spin box changed its make.
    QLineEdit *Edit() const;
};

// For QAccessible::installFactory: the interface of the date picker, else none.
QAccessibleInterface *DatePickerAccessibleFactory(const QString &className, QObject *object);
