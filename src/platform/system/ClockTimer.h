#pragma once

#include "Clock.h"

#include <QObject>
#include <optional>

class QSocketNotifier;
class QTimer;

namespace platform {

// A single-shot timer for what shows the clocks. Started, it fires once: at
// the wall clock's next whole second, at the given instant of the step-free
// clock if that comes first, or as soon as the wall clock is set (by hand, by
// NTP, at a resume from suspend), which the kernel tells it. Where the kernel
// cannot tell of steps, it fires at least every MaxStepWait instead.
class ClockTimer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds MaxStepWait{100};

    explicit ClockTimer(QObject* parent);
    ~ClockTimer() override;

    void Start(std::optional<StepFreeTime> until = std::nullopt);
    // The whole second that ends is the one of that reading of the wall
    // clock: a tick that read the clocks arms from the same readings it shows.
    void Start(WallTime shown, std::optional<StepFreeTime> until);
    void Stop();
    bool IsActive() const { return active_; }

signals:
    void Timeout();

private:
    friend void NotifyClockStep();
    void Fire();
    void CloseKernelTimers();
    void UseFallback();

    // Absolute timerfds: CLOCK_REALTIME for the whole second, armed so that a
    // step cancels it, and CLOCK_BOOTTIME for the step-free instant.
    int wallFd_ = -1;
    int stepFreeFd_ = -1;
    // The whole second the wall timer is armed for, until it fires, the
    // clock is set or the timer stops.
    std::optional<WallTime> wallArmedFor_;
    QSocketNotifier* wallNotifier_ = nullptr;
    QSocketNotifier* stepFreeNotifier_ = nullptr;
    QTimer* fallback_ = nullptr;
    bool active_ = false;
};

// Tests that replaced the wall clock (SetClock) and set it tell every timer
// so, as the kernel tells them of a step of the system's clock.
void NotifyClockStep();

} // namespace platform
