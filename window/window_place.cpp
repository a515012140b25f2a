// SPDX-License-Identifier: MIT
// Where the window opens and what place it stores.

#include "window/window_place.h"

#include "settings/app_settings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

bool IsOnDesktop(const QRect &window)
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return IsOnDesktop(window, screens);
}

bool IsOnDesktop(const QRect &window, const QList<QRect> &availableScreens)
{
    const QRect strip(window.topLeft(), QSize(window.width(), TITLE_STRIP_HEIGHT));
    return std::any_of(availableScreens.begin(), availableScreens.end(),
                       [&strip](const QRect &screen) { return screen.contains(strip); });
}

QPoint CentredOrigin(const QRect &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return CentredOrigin(window, screen != nullptr ? screen->geometry() : QRect());
}

QPoint CentredOrigin(const QRect &window, const QRect &primaryScreen)
{
    return primaryScreen.topLeft() + QPoint(primaryScreen.width() / 2 - window.width() / 2,
                                            primaryScreen.height() / 2 - window.height() / 2);
}

CWindowPlace::CWindowPlace(bool placesWindows)
    : m_bPlacesWindows(placesWindows)
{
}

bool CWindowPlace::PlacesWindows() const
{
    return m_bPlacesWindows;
}

QPoint CWindowPlace::Restore(AppSettings &settings, const QRect &window) const
{
    const QRect stored(QPoint(settings.nLeft, settings.nTop), window.size());
    if (m_bPlacesWindows && !IsOnDesktop(stored)) {
        const QPoint centred = CentredOrigin(window);
        settings.nLeft = centred.x();
        settings.nTop = centred.y();
    }
    return {settings.nLeft, settings.nTop};
}

void CWindowPlace::Record(AppSettings &settings, const QPoint &topLeft) const
{
    // Where the compositor places the window, the position Qt reports is not
    // where it is on the screen; recording it would lose the place stored by
    // an X11 session.
    if (!m_bPlacesWindows)
        return;
    settings.nLeft = topLeft.x();
    settings.nTop = topLeft.y();
}
