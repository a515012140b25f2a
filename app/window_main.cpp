// SPDX-License-Identifier: MIT
// The window program that the selenar command runs without options: the
// display platform, the QApplication and the one window.

#include "app/display_platform.h"
#include "app/platform_start.h"
#include "app/selenar_app.h"
#include "res/app_icon.h"
#include "res/app_info.h"

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    const SessionEnvironment session = ReadSessionEnvironment(argc, argv);
    // Qt aborts with a backtrace when it cannot reach a display; say it in one line instead.
    if (!HasDisplay(session)) {
        std::fputs("selenar: no display to open the Moon Phase window on (DISPLAY is not set)\n", stderr);
        return EXIT_NO_DISPLAY;
    }

    // QApplication keeps pointers into its arguments for as long as it lives.
    std::vector<std::string> arguments = WindowArguments(argc, argv, session);
    std::vector<char *> qtArgv;
    for (std::string &argument : arguments)
        qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(arguments.size());

    std::optional<QApplication> application;
    {
        PlatformStartGuard guard(session);
        application.emplace(qtArgc, qtArgv.data());
    }
    QApplication::setApplicationName(QString::fromLatin1(SELENAR_APP_NAME));
    // Wayland compositors group the window with its launcher by this id.
    QApplication::setDesktopFileName(QString::fromLatin1(SELENAR_APP_ID));
    QApplication::setWindowIcon(AppIcon());

    CSelenarApp theApp;
    theApp.InitInstance();
    return 0;
}
