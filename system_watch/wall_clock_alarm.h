// SPDX-License-Identifier: MIT
// A one-shot alarm on the wall clock, for waking at a time of day.
#pragma once

#include "system_watch/wall_time.h"

#include <QObject>

class QSocketNotifier;

// A timer file on CLOCK_REALTIME armed for an absolute time: unlike a timer
// that counts elapsed time, it rings at that time of the wall clock after a
// suspend too, and it rings at once when the wall clock is set, so the owner
// can look again and re-arm. A new time zone does not set the clock: the day
// watch learns of it from its zone watch.
class CWallClockAlarm : public QObject
{
    Q_OBJECT

public:
    explicit CWallClockAlarm(QObject *parent = nullptr);
    ~CWallClockAlarm() override;

    // Replaces any earlier time. A time already past rings at once.
    void ArmAt(WallTime when);
    // The timer file, for a look at its state; -1 when none could be made.
    int Fd() const;

signals:
    // The time has come, or the wall clock was set and the time may mean
    // another moment now; either way the alarm is no longer armed for a new
    // time until ArmAt.
    void rang();

private:
    // The tests hand the alarm what a read would give.
    friend class AlarmProbe;

    // What a read of the timer file gave: the number of expiries, or -1 with
    // the read's errno. ECANCELED means the wall clock was set.
    void OnRead(long result, int error);
    void Read();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
