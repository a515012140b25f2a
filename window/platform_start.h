// SPDX-License-Identifier: MIT
// The start of Qt's display platform, said in one line when it fails.
#pragma once

#include "window/display_platform.h"

// When no platform plugin starts, Qt reports it in several lines and aborts
// (status 134). While a guard lives, Qt's messages are held back; if the
// platform fails, the process writes the one line of PlatformFailureText and
// ends with status 1 instead. A start that succeeds passes the held messages
// on when the guard goes. Build the QApplication inside the guard's life.
class PlatformStartGuard
{
public:
    explicit PlatformStartGuard(const SessionEnvironment &session);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;
};

// Exit status when the window cannot open on any display.
inline constexpr int EXIT_NO_DISPLAY = 1;

// True when one of Qt's platform plugin folders holds a plugin for this
// platform name, as the plugin's own metadata names it.
bool PlatformPluginInstalled(const std::string &platform);
