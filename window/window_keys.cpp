// SPDX-License-Identifier: MIT
// The window's key table.

#include "window/window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include <functional>

namespace {

// Toggles the view as the triangle does.
constexpr QKeyCombination VIEW_TOGGLE_KEY = Qt::CTRL | Qt::Key_M;
// The keyboard's ways to a context menu.
constexpr QKeyCombination MENU_KEYS[] = {QKeyCombination(Qt::Key_Menu), Qt::SHIFT | Qt::Key_F10};

} // namespace

bool IsPlainEnter(const QKeyEvent &event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const bool plain = event.modifiers() == Qt::NoModifier ||
                       (event.modifiers() == Qt::KeypadModifier && event.key() == Qt::Key_Enter);
    return enter && plain;
}

CWindowKeys::CWindowKeys(QWidget *window, QWidget *picker)
    : QObject(window), m_picker(picker)
{
    const struct
    {
        QKeyCombination key;
        std::function<void()> request;
    } dayKeys[] = {
        {Qt::Key_Left, [this] { emit dayStepRequested(false); }},
        {Qt::Key_Right, [this] { emit dayStepRequested(true); }},
        {Qt::Key_PageUp, [this] { emit lunationStepRequested(false); }},
        {Qt::Key_PageDown, [this] { emit lunationStepRequested(true); }},
        {Qt::Key_Home, [this] { emit todayRequested(); }},
    };
    for (const auto &entry : dayKeys) {
        auto *shortcut = new QShortcut(QKeySequence(entry.key), window);
        connect(shortcut, &QShortcut::activated, this, entry.request);
        m_dayKeys.push_back(shortcut);
    }
    connect(qApp, &QApplication::focusChanged, this, &CWindowKeys::EnableDayKeys);

    auto *viewToggle = new QShortcut(QKeySequence(VIEW_TOGGLE_KEY), window);
    connect(viewToggle, &QShortcut::activated, this, &CWindowKeys::viewToggleRequested);

    // The main menu rather than a control's own, wherever the focus is: the
    // compact view has no button to reach it from.
    for (const QKeyCombination key : MENU_KEYS) {
        auto *menuKey = new QShortcut(QKeySequence(key), window);
        connect(menuKey, &QShortcut::activated, this, &CWindowKeys::menuRequested);
    }
}

void CWindowKeys::EnableDayKeys()
{
    const bool pickerHasFocus = m_picker != nullptr && m_picker->hasFocus();
    for (QShortcut *shortcut : m_dayKeys)
        shortcut->setEnabled(!pickerHasFocus);
}
