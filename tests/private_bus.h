// SPDX-License-Identifier: MIT
// A session bus of the test's own, for tests of the built program over D-Bus.
#pragma once

#include <QProcess>
#include <QString>

// Long enough for the daemon's start on a loaded machine; it takes far less.
inline constexpr int BUS_WAIT_MS = 60000;

// A session bus of the test's own, for as long as the object lives.
class PrivateBus
{
public:
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(BUS_WAIT_MS))
            return;
        m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(BUS_WAIT_MS))
            m_daemon.kill();
    }
    QString Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
