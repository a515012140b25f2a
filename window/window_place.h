// SPDX-License-Identifier: MIT
// Where the window opens and what place it stores.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

struct AppSettings;

// A stored place is kept when at least this much of the window's top, across
// its whole width, lies on one screen: enough to grab the title bar.
inline constexpr int TITLE_STRIP_HEIGHT = 20;

// The title strip of a window at this place lies wholly inside the available
// area of one screen (right and bottom edges outside); on X11 the desktop
// spans every monitor, the gaps between them excepted.
bool IsOnDesktop(const QRect &window);
bool IsOnDesktop(const QRect &window, const QList<QRect> &availableScreens);
// The top-left corner that centres a window of this size on the primary screen,
// wherever that screen lies on the desktop.
QPoint CentredOrigin(const QRect &window);
QPoint CentredOrigin(const QRect &window, const QRect &primaryScreen);

// Restores, checks and records the window's place in the settings record.
// Where the compositor alone places windows (native Wayland) the window never
// learns where it is: the stored place is then kept exactly as it was loaded.
class CWindowPlace
{
public:
    explicit CWindowPlace(bool placesWindows);

    bool PlacesWindows() const;
    // The place to open a window of this size at: the stored one when it is on
    // the desktop, else the centre of the primary screen, which the record
    // then holds too.
    QPoint Restore(AppSettings &settings, const QRect &window) const;
    // Keeps the window's current top-left corner in the record.
    void Record(AppSettings &settings, const QPoint &topLeft) const;

private:
    bool m_bPlacesWindows;
};
