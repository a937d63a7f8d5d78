#pragma once

#include "Clock.h"

#include <QObject>
#include <optional>

class QSocketNotifier;
class QTimer;

namespace platform {

// When what shows the clocks next changes, as its owner works it out from the
// readings it shows. The wall clock's reading shows from wallFrom until
// wallUntil: it changes at wallUntil, or at once where the clock was set back
// before wallFrom. The step-free reading, if it changes, does so at stepFreeAt.
struct ClockChange {
    WallTime wallFrom;
    WallTime wallUntil;
    std::optional<StepFreeTime> stepFreeAt;
};

// A single-shot timer for what shows the clocks. Started, it fires once: when
// what it shows changes, or as soon as the wall clock is set (by hand, by
// NTP, at a resume from suspend), which the kernel tells it. Where the kernel
// cannot tell of steps, it fires at least every MaxStepWait instead.
class ClockTimer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds MaxStepWait{100};

    explicit ClockTimer(QObject* parent);
    ~ClockTimer() override;

    // At once, for what shows nothing of the clocks yet.
    void Start();
    void Start(const ClockChange& next);
    void Stop();
    bool IsActive() const { return active_; }

signals:
    void Timeout();

private:
    friend void NotifyClockStep();
    void TellOfStep();
    void Fire();
    void CloseKernelTimers();
    void UseFallback();

    // Absolute timerfds: CLOCK_REALTIME for the whole second, armed so that a
    // step cancels it, and CLOCK_BOOTTIME for the step-free instant.
    int wallFd_ = -1;
    int stepFreeFd_ = -1;
    // The instant the wall timer is armed for, until it fires, the clock is
    // set or the timer stops.
    std::optional<WallTime> wallArmedFor_;
    // A step a test told of, which the next read of the wall timer reports.
    bool stepTold_ = false;
    QSocketNotifier* wallNotifier_ = nullptr;
    QSocketNotifier* stepFreeNotifier_ = nullptr;
    QTimer* fallback_ = nullptr;
    bool active_ = false;
};

// Tests that replaced the wall clock (SetClock) and set it tell every timer
// so the way the kernel tells a wall timer armed with TFD_TIMER_CANCEL_ON_SET
// of a step of the system's clock: it turns readable, and its read fails
// with ECANCELED.
void NotifyClockStep();

} // namespace platform
