// SPDX-License-Identifier: MIT
// The window's keys: those that move the shown day and those that reach the
// view and the menu from anywhere in the window.
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QKeyEvent;
class QShortcut;
class QWidget;

// Enter or Return with no modifier, or Enter on the keypad.
bool IsPlainEnter(const QKeyEvent &event);

// Shortcuts of one window, each told as a request: the window decides what
// it does. The day keys rest while the picker has the focus, as it edits its
// own fields with the same keys.
class CWindowKeys : public QObject
{
    Q_OBJECT

public:
    CWindowKeys(QWidget *window, QWidget *picker);

signals:
    // Left, Right
    void dayStepRequested(bool forward);
    // Page Up, Page Down
    void lunationStepRequested(bool forward);
    // Home
    void todayRequested();
    // Ctrl+M, as the triangle
    void viewToggleRequested();
    // The Menu key and Shift+F10, in both views
    void menuRequested();

private:
    void EnableDayKeys();

    QPointer<QWidget> m_picker;
    std::vector<QShortcut *> m_dayKeys;
};
