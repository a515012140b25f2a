// SPDX-License-Identifier: MIT
// The window program that the selenar command runs without options: the
// display platform, the QApplication and the one window; with --panel, the
// panel icon, which opens that window in this same process.

#include "cli/command_line_choice.h"
#include "panel/panel_service.h"
#include "panel/selenar_panel.h"
#include "res/app_icon.h"
#include "res/app_info.h"
#include "window/display_platform.h"
#include "window/platform_start.h"
#include "window/selenar_app.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Start benchmarks time a whole run up to the first frame: the program leaves
// right after the first paint of the Moon's picture, saving nothing.
class FirstFrameExit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->inherits("CMoonImage")) {
            qApp->removeEventFilter(this);
            // Queued, so that the frame reaches the screen first.
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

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
    if (qEnvironmentVariable("SELENAR_EXIT_AFTER_FIRST_FRAME") == QLatin1String("1"))
        qApp->installEventFilter(new FirstFrameExit(qApp));

    if (IsPanelRun(argc, argv)) {
        // The icon stays when its window closes; Quit in its menu ends it.
        QApplication::setQuitOnLastWindowClosed(false);
        // One icon a session: a second start opens the first one's window and leaves.
        CPanelService service;
        if (service.ClaimOrHandOver() == CPanelService::Claim::Handed)
            return 0;
        CSelenarPanel panel;
        QObject::connect(&service, &CPanelService::openRequested, &panel, &CSelenarPanel::OpenWindow);
        panel.Start();
        return QApplication::exec();
    }

    // The window has run and closed when the application object says there is
    // nothing left to run.
    CSelenarApp theApp;
    return theApp.InitInstance() ? QApplication::exec() : 0;
}
