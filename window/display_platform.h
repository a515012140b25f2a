// SPDX-License-Identifier: MIT
// Which of Qt's display platforms the gadget starts on, how it asks Qt for it,
// what it says when that platform cannot start, and whether that platform lets
// it put its window where it was left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the start needs to know of the desktop session it runs in.
struct SessionEnvironment
{
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string display;        // DISPLAY
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    std::string platformArgument; // NAME of "-platform NAME" on the command line
    std::string displayArgument;  // NAME of "-display NAME", the X display Qt's xcb platform takes
};

SessionEnvironment ReadSessionEnvironment(int argc, char **argv);

// False when nothing names a display or a platform to open the window on.
bool HasDisplay(const SessionEnvironment &session);

// A Wayland client cannot place its own window, so under a Wayland session
// with an X display (XWayland) the gadget runs as an X client, where the
// stored position holds. The user's own choice of platform always wins.
bool StartOnXcb(const SessionEnvironment &session);

// The platform the gadget names itself when the user has not: xcb wherever an
// X display is there (DISPLAY or -display), wayland where Wayland is the only display; empty when
// the user chose (QT_QPA_PLATFORM or -platform) or there is no display.
std::string ChosenPlatform(const SessionEnvironment &session);

// QApplication's arguments: the user's, with "-platform NAME" after the
// program's name when the gadget chooses. Through the arguments and not the
// environment, so that the choice does not pass to the browser the help and
// the links start, nor to any other child. Never empty: without even a
// program's name (argc 0) the first is "selenar".
std::vector<std::string> WindowArguments(int argc, char **argv, const SessionEnvironment &session);

// The platform Qt tries first: the user's choice, else the gadget's (the first
// of a list such as "wayland;xcb", without its ":options").
std::string FirstPlatform(const SessionEnvironment &session);

// The Debian package that brings Qt's plugin for this platform, or empty.
std::string_view PlatformPackage(std::string_view platform);

// Why the window cannot open when Qt's platform fails to start, as one line
// without the program's name: "cannot open display :99", or, when the plugin
// itself is missing, which package brings it.
std::string PlatformFailureText(const SessionEnvironment &session, bool pluginInstalled);

// False where the compositor alone places windows (native Wayland): there the
// window never learns where it is, and its stored position must be kept as it was.
bool PlatformPlacesWindows(std::string_view platformName);
