// SPDX-License-Identifier: MIT
// A one-shot alarm on the wall clock.

#include "system_watch/wall_clock_alarm.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

CWallClockAlarm::CWallClockAlarm(QObject *parent)
    : QObject(parent), m_fd(timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK))
{
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CWallClockAlarm::Read);
}

CWallClockAlarm::~CWallClockAlarm()
{
    // The notifier must stop watching before the file goes.
    delete m_notifier;
    if (m_fd >= 0)
        close(m_fd);
}

int CWallClockAlarm::Fd() const
{
    return m_fd;
}

void CWallClockAlarm::ArmAt(WallTime when)
{
    if (m_fd < 0)
        return;
    using namespace std::chrono;
    const auto since = when.time_since_epoch();
    const auto whole = floor<seconds>(since);
    itimerspec setting = {};
    setting.it_value.tv_sec = static_cast<std::time_t>(whole.count());
    setting.it_value.tv_nsec = static_cast<long>(duration_cast<nanoseconds>(since - whole).count());
    // A zero time would disarm the timer; the epoch itself is long past anyway.
    if (setting.it_value.tv_sec <= 0 && setting.it_value.tv_nsec == 0)
        setting.it_value.tv_nsec = 1;
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &setting, nullptr);
}

void CWallClockAlarm::Read()
{
    std::uint64_t expiries = 0;
    const ssize_t result = read(m_fd, &expiries, sizeof expiries);
    OnRead(static_cast<long>(result), result < 0 ? errno : 0);
}

void CWallClockAlarm::OnRead(long result, int error)
{
    // Woken for nothing: another reader was first, or the wake-up was spurious.
    if (result < 0 && error == EAGAIN)
        return;
    // After ECANCELED the time zone may have changed too; the C library reads
    // it again only when asked.
    if (result < 0 && error == ECANCELED)
        tzset();
    emit rang();
}
