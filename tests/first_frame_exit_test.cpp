// SPDX-License-Identifier: MIT
// The program run for start benchmarks: with SELENAR_EXIT_AFTER_FIRST_FRAME=1
// it shows its first frame, exits with status 0 and saves nothing.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int EXIT_WAIT_MS = 60000;

struct Outcome
{
    bool exited = false;
    int status = -1;
};

Outcome RunSelenar(const QTemporaryDir &config, const QString &exitAfterFirstFrame,
                   QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("SELENAR_EXIT_AFTER_FIRST_FRAME"), exitAfterFirstFrame);
    QProcess selenar;
    selenar.setProcessEnvironment(environment);
    selenar.start(QStringLiteral(SELENAR_PROGRAM), {});
    Outcome outcome;
    // A program that keeps running is stopped here, which counts as not exiting.
    outcome.exited = selenar.waitForFinished(exitAfterFirstFrame == QLatin1String("1") ? EXIT_WAIT_MS : 3000);
    if (!outcome.exited) {
        selenar.kill();
        selenar.waitForFinished();
        return outcome;
    }
    outcome.status = selenar.exitStatus() == QProcess::NormalExit ? selenar.exitCode() : -1;
    return outcome;
}

TEST(ExitAfterFirstFrame, ExitsWithStatusZeroAndSavesNothing)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const Outcome outcome = RunSelenar(config, QStringLiteral("1"));
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(QFile::exists(config.filePath(QStringLiteral("Selenar/info.dat"))));
}

TEST(ExitAfterFirstFrame, AnyOtherValueLeavesTheWindowOpen)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    EXPECT_FALSE(RunSelenar(config, QStringLiteral("0")).exited);
}

TEST(ExitAfterFirstFrame, UnderXWaylandStartsOnTheXDisplayItNamesItself)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty())
        GTEST_SKIP() << "needs an X display (the _xcb run has one)";
    // A Wayland session with XWayland, no compositor behind it, and no choice of the user's: the
    // window must reach Qt's xcb platform through its own -platform argument, or it would try Wayland.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("selenar-test-no-wayland"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const Outcome outcome = RunSelenar(config, QStringLiteral("1"), environment);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
}

} // namespace
