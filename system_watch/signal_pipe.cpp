// SPDX-License-Identifier: MIT
// The stop signals' pipe.

#include "system_watch/signal_pipe.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written by the handler, which may use nothing but async-signal-safe calls.
volatile std::sig_atomic_t g_nSignalPipe = -1;

// Runs as the handler: one byte with the signal's number goes to the write end. Drain later notes
// only that bytes came, not which signals they were.
void OnStopSignal(int signal)
{
    // write may change errno, for instance to EAGAIN on a full non-blocking pipe; restoring it
    // hides that from the code the signal interrupted.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a request to stop; one more adds nothing.
    [[maybe_unused]] const ssize_t written = write(g_nSignalPipe, &byte, 1);
    errno = savedErrno;
}

} // namespace

CSignalPipe *CSignalPipe::Instance()
{
    // QPointer turns null once the application deletes its child, so a later call under a new
    // application makes a new pipe instead of returning a dangling one.
    static QPointer<CSignalPipe> instance;
    if (instance == nullptr && QCoreApplication::instance() != nullptr)
        instance = new CSignalPipe(QCoreApplication::instance());
    return instance;
}

CSignalPipe::CSignalPipe(QObject *parent)
    : QObject(parent)
{
    // Non-blocking, so neither the handler's write nor Drain's read can block; if this fails,
    // m_fds stays -1 and Attach never installs handlers.
    if (pipe2(m_fds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_nSignalPipe = m_fds[1];
    auto *notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &CSignalPipe::Drain);
}

CSignalPipe::~CSignalPipe()
{
    if (m_nListeners > 0)
        RestoreHandlers();
    g_nSignalPipe = -1;
    if (m_fds[0] >= 0) {
        close(m_fds[0]);
        close(m_fds[1]);
    }
}

void CSignalPipe::Attach()
{
    if (m_fds[0] >= 0 && m_nListeners++ == 0)
        InstallHandlers();
}

void CSignalPipe::Detach()
{
    if (m_nListeners > 0 && --m_nListeners == 0)
        RestoreHandlers();
}

void CSignalPipe::InstallHandlers()
{
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // m_previous keeps each earlier action at the signal's index, so RestoreHandlers puts back
    // exactly what was there.
    for (std::size_t i = 0; i < STOP_SIGNALS.size(); ++i)
        sigaction(STOP_SIGNALS[i], &action, &m_previous[i]);
}

void CSignalPipe::RestoreHandlers()
{
    for (std::size_t i = 0; i < STOP_SIGNALS.size(); ++i)
        sigaction(STOP_SIGNALS[i], &m_previous[i], nullptr);
}

void CSignalPipe::Drain()
{
    char bytes[16];
    bool any = false;
    while (read(m_fds[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any)
        emit received();
}
