// SPDX-License-Identifier: MIT
// Which of Qt's display platforms the gadget starts on, and whether that
// platform lets it put its window where it was left.
#pragma once

#include <string>
#include <string_view>

// What the start needs to know of the desktop session it runs in.
struct SessionEnvironment
{
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string display;        // DISPLAY
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    bool platformArgument = false; // -platform on the command line
};

SessionEnvironment ReadSessionEnvironment(int argc, char **argv);

// A Wayland client cannot place its own window, so under a Wayland session
// with an X display (XWayland) the gadget runs as an X client, where the
// stored position holds. The user's own choice of platform always wins.
bool StartOnXcb(const SessionEnvironment &session);

// Asks Qt for xcb when StartOnXcb says so; must run before the QApplication exists.
void ChooseDisplayPlatform(int argc, char **argv);

// False where the compositor alone places windows (native Wayland): there the
// window never learns where it is, and its stored position must be kept as it was.
bool PlatformPlacesWindows(std::string_view platformName);
