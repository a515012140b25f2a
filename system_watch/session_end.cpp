// SPDX-License-Identifier: MIT
// Tells the window when the system is about to end it.

#include "system_watch/session_end.h"

#include "system_watch/signal_pipe.h"

#include <QGuiApplication>
#include <QSessionManager>

CSessionEnd::CSessionEnd(QObject *parent)
    : QObject(parent)
{
    // Without a signal pipe, no stop comes from signals; Attach here is balanced by Detach in the
    // destructor.
    if (CSignalPipe *pipe = CSignalPipe::Instance()) {
        pipe->Attach();
        connect(pipe, &CSignalPipe::received, this, &CSessionEnd::stopRequested);
    }
    // Only a GUI application has session commit requests; the session manager argument is dropped
    // and only the request is passed on.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { emit commitDataRequested(); });
    }
}

CSessionEnd::~CSessionEnd()
{
    // Undoes the constructor's Attach when the pipe exists.
    if (CSignalPipe *pipe = CSignalPipe::Instance())
        pipe->Detach();
}
