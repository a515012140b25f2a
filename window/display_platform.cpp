// SPDX-License-Identifier: MIT
// The choice of display platform at start.

#include "window/display_platform.h"

#include "quoting/quoted_argument.h"

#include <cstdlib>

namespace {

constexpr std::string_view PLATFORM_OPTION = "-platform";
constexpr std::string_view DISPLAY_OPTION = "-display";
constexpr char XCB[] = "xcb";
constexpr char WAYLAND[] = "wayland";
// The command users run, as Qt's first argument when the process was given none.
constexpr char PROGRAM_NAME[] = "selenar";

std::string Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsWayland(std::string_view platform)
{
    // Qt's Wayland platforms are "wayland" and its variants ("wayland-egl", ...).
    return platform.starts_with(WAYLAND);
}

// A name from the environment or the command line as the error line shows it:
// as it is when it is plain, in quotes and escaped when it holds anything else.
std::string Shown(const std::string &name)
{
    const std::string quoted = QuotedArgument(name);
    return quoted == '"' + name + '"' && name.find(' ') == std::string::npos ? name : quoted;
}

} // namespace

SessionEnvironment ReadSessionEnvironment(int argc, char **argv)
{
    SessionEnvironment session;
    session.waylandDisplay = Variable("WAYLAND_DISPLAY");
    session.display = Variable("DISPLAY");
    session.qpaPlatform = Variable("QT_QPA_PLATFORM");
    // Qt reads the value from the next argument and, given several, keeps the last.
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == PLATFORM_OPTION)
            session.platformArgument = argv[++i];
        else if (argv[i] == DISPLAY_OPTION)
            session.displayArgument = argv[++i];
    }
    return session;
}

bool HasDisplay(const SessionEnvironment &session)
{
    return !session.platformArgument.empty() || !session.qpaPlatform.empty() || !session.display.empty() ||
           !session.displayArgument.empty() || !session.waylandDisplay.empty();
}

bool StartOnXcb(const SessionEnvironment &session)
{
    return !session.waylandDisplay.empty() && ChosenPlatform(session) == XCB;
}

std::string ChosenPlatform(const SessionEnvironment &session)
{
    if (!session.qpaPlatform.empty() || !session.platformArgument.empty())
        return {};
    if (!session.display.empty() || !session.displayArgument.empty())
        return XCB;
    if (!session.waylandDisplay.empty())
        return WAYLAND;
    return {};
}

std::vector<std::string> WindowArguments(int argc, char **argv, const SessionEnvironment &session)
{
    // Qt needs the program's name first; a process started with an empty
    // argument vector has none, and takes the one it is installed under.
    std::vector<std::string> arguments;
    if (argc > 0)
        arguments.assign(argv, argv + argc);
    else
        arguments.emplace_back(PROGRAM_NAME);
    const std::string platform = ChosenPlatform(session);
    if (!platform.empty())
        arguments.insert(arguments.begin() + 1, {std::string(PLATFORM_OPTION), platform});
    return arguments;
}

std::string FirstPlatform(const SessionEnvironment &session)
{
    std::string platforms = session.platformArgument;
    if (platforms.empty())
        platforms = !session.qpaPlatform.empty() ? session.qpaPlatform : ChosenPlatform(session);
    return platforms.substr(0, platforms.find_first_of(";:"));
}

std::string_view PlatformPackage(std::string_view platform)
{
    if (IsWayland(platform))
        return "qt6-wayland";
    if (platform == XCB)
        return "qt6-qpa-plugins";
    return {};
}

std::string PlatformFailureText(const SessionEnvironment &session, bool pluginInstalled)
{
    const std::string platform = FirstPlatform(session);
    std::string display;
    if (IsWayland(platform))
        display = session.waylandDisplay;
    else if (platform == XCB)
        display = !session.displayArgument.empty() ? session.displayArgument : session.display;
    else if (pluginInstalled)
        return "Qt's platform " + QuotedArgument(platform) + " did not start";

    const std::string cannotOpen = display.empty() ? std::string("cannot open a display") : "cannot open display " + Shown(display);
    if (pluginInstalled)
        return cannotOpen;
    const std::string_view package = PlatformPackage(platform);
    if (package.empty())
        return "Qt has no platform plugin " + QuotedArgument(platform);
    return cannotOpen + ": Qt's " + platform + " platform is not installed (package " + std::string(package) + ")";
}

bool PlatformPlacesWindows(std::string_view platformName)
{
    return !IsWayland(platformName);
}
