// SPDX-License-Identifier: MIT
// Notices when the local date changes, with one timer that wakes the gadget
// once a day and at no other time.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

class CDayWatch : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Starts watching at once, on the system clock.
    explicit CDayWatch(QObject *parent = nullptr);
    ~CDayWatch() override;

    // The clock read for "now". Replacing it starts the watch anew from the
    // new clock's date.
    void SetClock(Clock clock);
    std::chrono::system_clock::time_point Now() const;
    // Now in whole seconds, as the C library's time functions take it.
    std::time_t NowSeconds() const;

    // Compares the local date with the one seen last, tells of a change and
    // arms the timer for the next local midnight. The timer runs on a clock
    // that stops during a suspend and ignores changes of the wall clock, so
    // the owner also checks whenever the user may be looking again.
    void Check();

signals:
    // The local date is no longer `previous`, the date seen at the last check.
    void dayChanged(const std::chrono::year_month_day &previous);

private:
    void ArmForNextMidnight(std::chrono::system_clock::time_point now);

    Clock m_clock;
    std::optional<std::chrono::year_month_day> m_day;
    QTimer m_midnightTimer;
};
