// SPDX-License-Identifier: MIT
// The signals that ask the program to stop, turned into a Qt signal.
#pragma once

#include <QObject>

#include <array>
#include <csignal>

// SIGTERM, SIGHUP and SIGINT: a logout's last word, a closed terminal, Ctrl+C.
inline constexpr std::array STOP_SIGNALS = {SIGTERM, SIGHUP, SIGINT};

// The one pipe of the process, read by the event loop as long as the
// application lives; every listener of it attaches while it listens.
class CSignalPipe : public QObject
{
    Q_OBJECT

public:
    // The application's pipe, made with the first call; none without an application.
    static CSignalPipe *Instance();
    ~CSignalPipe() override;

    // The handlers are in place while someone listens; without a listener a
    // signal ends the program as it would have without us.
    void Attach();
    void Detach();

signals:
    void received();

private:
    explicit CSignalPipe(QObject *parent);

    void InstallHandlers();
    void RestoreHandlers();
    void Drain();

    std::array<int, 2> m_fds = {-1, -1};
    int m_nListeners = 0;
    std::array<struct sigaction, STOP_SIGNALS.size()> m_previous = {};
};
