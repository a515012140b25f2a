// SPDX-License-Identifier: MIT
// A save that fails when the window closes tells the desktop too: the built
// program, stopped as a session stops it, sends a notification to the
// notification service of a private session bus, which this test provides.
// Without a service, or without a bus, the window still closes at once, with
// its line on standard error.

#include "private_bus.h"
#include "process_runner.h"
#include "res/app_info.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr char SERVICE[] = "org.freedesktop.Notifications";
constexpr char PATH[] = "/org/freedesktop/Notifications";
// Long enough for a start or a delivery on a loaded machine; both take far less.
constexpr int WAIT_MS = 60000;

struct Notice
{
    QString appName;
    uint replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    QVariantMap hints;
    int timeout = 0;
};

// The part of a desktop's notification service that a notice reaches.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    std::vector<Notice> notices;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(actions);
        notices.push_back({appName, replacesId, icon, summary, body, hints, timeout});
        return static_cast<uint>(notices.size());
    }
};

class SaveNotice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (FindTool(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is missing; scripts/install-deps installs it";
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_runtime.isValid());
    }

    // Runs the window, lets it make its settings folder, puts a folder where
    // the settings file goes so that the save fails, and stops the window as
    // the end of a session does. Gives the window's standard error.
    QString RunAndStop(const QString &busAddress)
    {
        QProcessEnvironment environment = EnvironmentWithoutDisplay();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        // Qt warns on standard error without one.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        QProcess selenar;
        selenar.setProcessEnvironment(environment);
        selenar.start(QStringLiteral(SELENAR_PROGRAM), {});
        EXPECT_TRUE(selenar.waitForStarted());
        // The window listens for the stop signals before it makes the settings folder.
        const QDir folder(m_home.filePath(QStringLiteral("Selenar")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return folder.exists() || selenar.state() != QProcess::Running; }, WAIT_MS));
        EXPECT_TRUE(folder.exists()) << selenar.readAllStandardError().toStdString();
        EXPECT_TRUE(folder.mkpath(QStringLiteral("info.dat")));
        selenar.terminate();
        // The window closes at once, whether or not anyone takes the notice.
        const bool finished = selenar.waitForFinished(WAIT_MS);
        if (!finished)
            selenar.kill();
        EXPECT_TRUE(finished);
        EXPECT_EQ(selenar.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(selenar.exitCode(), 0);
        return QString::fromLocal8Bit(selenar.readAllStandardError());
    }

    QString SettingsFile() const { return m_home.filePath(QStringLiteral("Selenar/info.dat")); }
    QString ErrorLine() const
    {
        return QStringLiteral("selenar: cannot save the settings to ") + SettingsFile() + QStringLiteral(": Is a directory\n");
    }

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
};

TEST_F(SaveNotice, AFailedSaveTellsTheDesktopsNotificationService)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "the private session bus did not start";
    QDBusConnection connection = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("notification-service"));
    ASSERT_TRUE(connection.isConnected()) << connection.lastError().message().toStdString();
    NotificationService service;
    ASSERT_TRUE(connection.registerObject(QString::fromLatin1(PATH), &service, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService(QString::fromLatin1(SERVICE)));

    EXPECT_EQ(RunAndStop(bus.Address()), ErrorLine());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.notices.empty(); }, WAIT_MS)) << "no notice arrived";
    ASSERT_EQ(service.notices.size(), 1u);
    const Notice &notice = service.notices.front();
    EXPECT_EQ(notice.appName, QString::fromLatin1(SELENAR_APP_NAME));
    EXPECT_EQ(notice.icon, QStringLiteral("selenar"));
    EXPECT_EQ(notice.replacesId, 0u);
    EXPECT_EQ(notice.hints.value(QStringLiteral("desktop-entry")).toString(), QString::fromLatin1(SELENAR_APP_ID));
    EXPECT_FALSE(notice.summary.isEmpty());
    // One sentence that names the file and the reason.
    EXPECT_TRUE(notice.body.contains(SettingsFile())) << notice.body.toStdString();
    EXPECT_TRUE(notice.body.contains(QStringLiteral("Is a directory"))) << notice.body.toStdString();
    EXPECT_TRUE(notice.body.endsWith(QLatin1Char('.'))) << notice.body.toStdString();
    EXPECT_EQ(notice.body.count(QLatin1Char('\n')), 0);

    QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
}

TEST_F(SaveNotice, WithoutAServiceOrABusTheWindowStillClosesAtOnceWithItsLine)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "the private session bus did not start";
    struct Row
    {
        const char *name;
        QString address;
    };
    const Row rows[] = {
        {"a bus without a notification service", bus.Address()},
        {"no bus where the address points", QStringLiteral("unix:path=") + m_home.filePath(QStringLiteral("no-bus"))},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(m_home.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_home.path()));
        EXPECT_EQ(RunAndStop(row.address), ErrorLine());
    }
}

} // namespace

#include "save_notice_test.moc"
