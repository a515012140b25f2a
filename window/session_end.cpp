// SPDX-License-Identifier: MIT
// Tells the window when the system is about to end it.

#include "window/session_end.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array STOP_SIGNALS = {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, which may use nothing but async-signal-safe calls.
volatile std::sig_atomic_t g_nSignalPipe = -1;

void OnStopSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a request to stop; one more adds nothing.
    [[maybe_unused]] const ssize_t written = write(g_nSignalPipe, &byte, 1);
    errno = savedErrno;
}

// The one pipe of the process, read by the event loop as long as the
// application lives; every CSessionEnd listens to it.
class CSignalPipe : public QObject
{
    Q_OBJECT

public:
    static CSignalPipe *Instance()
    {
        static QPointer<CSignalPipe> instance;
        if (instance == nullptr && QCoreApplication::instance() != nullptr)
            instance = new CSignalPipe(QCoreApplication::instance());
        return instance;
    }

    ~CSignalPipe() override
    {
        if (m_nListeners > 0)
            RestoreHandlers();
        g_nSignalPipe = -1;
        if (m_fds[0] >= 0) {
            close(m_fds[0]);
            close(m_fds[1]);
        }
    }

    // The handlers are in place while someone listens; without a listener a
    // signal ends the program as it would have without us.
    void Attach()
    {
        if (m_fds[0] >= 0 && m_nListeners++ == 0)
            InstallHandlers();
    }

    void Detach()
    {
        if (m_nListeners > 0 && --m_nListeners == 0)
            RestoreHandlers();
    }

signals:
    void received();

private:
    explicit CSignalPipe(QObject *parent)
        : QObject(parent)
    {
        if (pipe2(m_fds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        g_nSignalPipe = m_fds[1];
        auto *notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &CSignalPipe::Drain);
    }

    void InstallHandlers()
    {
        struct sigaction action = {};
        action.sa_handler = &OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < STOP_SIGNALS.size(); ++i)
            sigaction(STOP_SIGNALS[i], &action, &m_previous[i]);
    }

    void RestoreHandlers()
    {
        for (std::size_t i = 0; i < STOP_SIGNALS.size(); ++i)
            sigaction(STOP_SIGNALS[i], &m_previous[i], nullptr);
    }

    void Drain()
    {
        char bytes[16];
        bool any = false;
        while (read(m_fds[0], bytes, sizeof bytes) > 0)
            any = true;
        if (any)
            emit received();
    }

    std::array<int, 2> m_fds = {-1, -1};
    int m_nListeners = 0;
    std::array<struct sigaction, STOP_SIGNALS.size()> m_previous = {};
};

} // namespace

CSessionEnd::CSessionEnd(QObject *parent)
    : QObject(parent)
{
    if (CSignalPipe *pipe = CSignalPipe::Instance()) {
        pipe->Attach();
        connect(pipe, &CSignalPipe::received, this, &CSessionEnd::stopRequested);
    }
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { emit commitDataRequested(); });
    }
}

CSessionEnd::~CSessionEnd()
{
    if (CSignalPipe *pipe = CSignalPipe::Instance())
        pipe->Detach();
}

#include "session_end.moc"
