// SPDX-License-Identifier: MIT
// Tells the window when the system is about to end it: a logout, or one of
// the signals that ask a program to stop.
#pragma once

#include <QObject>

// SIGTERM, SIGHUP and SIGINT are caught while one of these lives: the handler
// only writes the signal's number to a pipe, and the event loop reads it
// there, so the window saves with the whole of Qt at hand rather than inside
// a signal handler. Whatever else would end the process (SIGKILL, a crash)
// still ends it at once.
class CSessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit CSessionEnd(QObject *parent = nullptr);
    ~CSessionEnd() override;

signals:
    // The session manager asks the programs to keep their data: the logout
    // may still be cancelled, so the window stays open.
    void commitDataRequested();
    // A signal asks the program to stop.
    void stopRequested();
};
