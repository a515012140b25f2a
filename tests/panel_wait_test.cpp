// SPDX-License-Identifier: MIT
// A panel icon started before any panel: it says so once on stderr, waits on,
// and makes its icon when a panel's watcher comes.
#include "private_bus.h"
#include "process_runner.h"

#include "panel/selenar_panel.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QString PYTHON = QStringLiteral("/usr/bin/python3");
// Long enough for a start on a loaded machine.
constexpr int WAIT_MS = 60000;
// Short, for the test: the program waits NO_PANEL_PATIENCE.
constexpr std::chrono::milliseconds PATIENCE = 50ms;
const std::string NO_PANEL_LINE = "selenar: no panel to show the Moon in yet; waiting for one\n";

size_t Count(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(PanelWithoutAPanel, SaysSoOnceAndMakesTheIconWhenAWatcherComes)
{
    // Offscreen has no tray at all: the icon needs xcb.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QStringLiteral("xcb"))
        GTEST_SKIP() << "a tray icon needs the xcb platform (tests/run-on-xvfb)";
    if (FindTool(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is missing; scripts/install-deps installs it";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    // Before this process's first use of the session bus, which is here.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());

    testing::internal::CaptureStderr();
    CSelenarPanel panel(PATIENCE);
    panel.Start();
    // Well past the patience: the line has come, and no second one.
    QTest::qWait(static_cast<int>(20 * PATIENCE.count()));
    ASSERT_EQ(panel.TrayIcon(), nullptr);

    QProcess watcher;
    watcher.start(PYTHON, {QStringLiteral(PANEL_WATCHER)});
    ASSERT_TRUE(watcher.waitForStarted());
    QString said;
    const bool registered = QTest::qWaitFor(
        [&] {
            said += QString::fromLocal8Bit(watcher.readAllStandardOutput());
            return said.contains(QStringLiteral("registered "));
        },
        WAIT_MS);
    QTest::qWait(static_cast<int>(20 * PATIENCE.count()));
    const std::string err = testing::internal::GetCapturedStderr();
    watcher.terminate();
    watcher.waitForFinished(WAIT_MS);

    EXPECT_TRUE(registered) << said.toStdString();
    EXPECT_NE(panel.TrayIcon(), nullptr);
    EXPECT_EQ(Count(err, NO_PANEL_LINE), 1u) << err;
}

} // namespace
