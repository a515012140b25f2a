// SPDX-License-Identifier: MIT
// Entry point of the Moon Phase gadget.

#include "app/command_line.h"
#include "app/display_platform.h"
#include "app/selenar_app.h"
#include "res/app_icon.h"
#include "res/app_info.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Qt aborts with a backtrace when it cannot reach a display; say it in one line instead.
bool HasDisplay(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0)
            return true;
    }
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The options that print answer without a display and without the window's libraries' setup.
    if (IsCommandLineRun(argc, argv))
        return RunCommandLine(argc, argv);

    if (!HasDisplay(argc, argv)) {
        std::fputs("selenar: no display to open the Moon Phase window on (DISPLAY is not set)\n", stderr);
        return 1;
    }
    ChooseDisplayPlatform(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(SELENAR_APP_NAME));
    // Wayland compositors group the window with its launcher by this id.
    QApplication::setDesktopFileName(QString::fromLatin1(SELENAR_APP_ID));
    QApplication::setWindowIcon(AppIcon());

    CSelenarApp theApp;
    theApp.InitInstance();
    return 0;
}
