// SPDX-License-Identifier: MIT
// The choice of display platform at start.

#include "app/display_platform.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

SessionEnvironment ReadSessionEnvironment(int argc, char **argv)
{
    SessionEnvironment session;
    session.waylandDisplay = Variable("WAYLAND_DISPLAY");
    session.display = Variable("DISPLAY");
    session.qpaPlatform = Variable("QT_QPA_PLATFORM");
    // Qt takes its options with one dash or two.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            session.platformArgument = true;
    }
    return session;
}

bool StartOnXcb(const SessionEnvironment &session)
{
    const bool userChosePlatform = !session.qpaPlatform.empty() || session.platformArgument;
    return !session.waylandDisplay.empty() && !session.display.empty() && !userChosePlatform;
}

void ChooseDisplayPlatform(int argc, char **argv)
{
    if (StartOnXcb(ReadSessionEnvironment(argc, argv)))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

bool PlatformPlacesWindows(std::string_view platformName)
{
    // Qt's Wayland platforms are "wayland" and its variants ("wayland-egl", ...).
    return !platformName.starts_with("wayland");
}
