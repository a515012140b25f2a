// SPDX-License-Identifier: MIT
// A one-shot alarm on the wall clock, for waking at a time of day.
#pragma once

#include <QObject>

#include <chrono>
#include <ctime>

class QSocketNotifier;

// A reading of the wall clock to the millisecond. system_clock counts
// nanoseconds in 64 bits and runs out in April 2262; a clock set later than
// that (or earlier than 1677) must still read as the date it says.
using WallTime = std::chrono::sys_time<std::chrono::milliseconds>;

// The wall clock now, read in whole seconds and milliseconds so that no date
// a clock can be set to wraps around.
WallTime ReadWallClock();

// A reading in whole seconds, as the C library's time functions take it.
std::time_t SecondsOf(WallTime time);

// A timer file on CLOCK_REALTIME armed for an absolute time: unlike a timer
// that counts elapsed time, it rings at that time of the wall clock after a
// suspend too, and it rings at once when the wall clock is set (a change of
// the clock or of the time zone), so the owner can look again and re-arm.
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
