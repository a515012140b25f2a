// SPDX-License-Identifier: MIT
// The end of a session: a signal to stop or the session manager's request to
// keep data saves the choices as the close box does; Escape still does not.

#include "main_window_fixture.h"

#include "system_watch/session_end.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSessionManager>
#include <QTest>

#include <csignal>

namespace {

using SessionEnd = MainWindowTest;

TEST_F(SessionEnd, ASignalToStopSavesTheChoicesAndEndsTheWindow)
{
    struct Row
    {
        const char *name;
        int signal;
    };
    const Row rows[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WriteSettings(SettingsBytes(10, 20, 1, true, true));
        auto dlg = Start();
        dlg->move(60, 70);
        dlg->OnCommand(IDM_VIEW_MODE);
        dlg->OnCommand(IDM_SOUTHERN);
        ASSERT_EQ(raise(row.signal), 0);
        EXPECT_TRUE(QTest::qWaitFor([&dlg] { return !dlg->isVisible(); }));
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(ReadSettings(), SettingsBytes(60, 70, 1, false, false));
    }
}

// Without a window the signals are left as they were found.
TEST_F(SessionEnd, TheHandlersGoWithTheLastWindow)
{
    struct sigaction before = {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &before), 0);
    {
        auto first = Start();
        auto second = Start();
        struct sigaction during = {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
        first.reset();
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after = {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The session manager asks before a logout, which the user may still cancel:
// the choices are kept and the window stays.
TEST_F(SessionEnd, TheSessionManagersRequestSavesAndKeepsTheWindowOpen)
{
    auto dlg = Start();
    dlg->move(30, 40);
    dlg->OnCommand(IDM_FORMAT_FIRST + 3);
    // Qt makes the session manager itself; the request goes out as the
    // platform sends it, with a stand-in the window never reads.
    alignas(QSessionManager) unsigned char standIn[sizeof(QSessionManager)] = {};
    void *arguments[] = {nullptr, standIn};
    const QMetaMethod request = QMetaMethod::fromSignal(&QGuiApplication::commitDataRequest);
    QMetaObject::activate(qApp, &QGuiApplication::staticMetaObject,
                          request.methodIndex() - QGuiApplication::staticMetaObject.methodOffset(), arguments);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(ReadSettings(), SettingsBytes(30, 40, 3, true, true));
}

// The program itself, told to stop by the system as a logout does.
TEST_F(SessionEnd, TheRealProgramSavesWhenToldToStop)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
    QProcess selenar;
    selenar.setProcessEnvironment(environment);
    selenar.start(QStringLiteral(SELENAR_PROGRAM), {});
    ASSERT_TRUE(selenar.waitForStarted());
    // The window listens for the signals before it makes the settings folder.
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    while (!QDir(m_home.filePath(QStringLiteral("Selenar"))).exists() && !deadline.hasExpired() &&
           selenar.state() == QProcess::Running)
        QTest::qWait(10);
    ASSERT_EQ(selenar.state(), QProcess::Running) << selenar.readAllStandardError().toStdString();
    ASSERT_FALSE(deadline.hasExpired()) << "the window never made its settings folder";
    selenar.terminate();
    const bool finished = selenar.waitForFinished(60000);
    if (!finished)
        selenar.kill();
    ASSERT_TRUE(finished);
    EXPECT_EQ(selenar.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(selenar.exitCode(), 0);
    EXPECT_EQ(ReadSettings(), SettingsBytes(0, 0, 5, true, true));
}

} // namespace
