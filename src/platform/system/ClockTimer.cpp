#include "ClockTimer.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::vector<ClockTimer*>& Timers()
{
    static std::vector<ClockTimer*> timers;
    return timers;
}

// Clears what woke the notifier, and says whether the timer came due or the
// clock was set. Nothing to read is a wake-up queued in the same poll as the
// other timer's, whose tick has started the timer again since. A step a test
// told of reads as the kernel's notice of one does.
bool Drain(int fd, bool stepTold)
{
    std::uint64_t expirations = 0;
    ssize_t bytes = read(fd, &expirations, sizeof expirations);
    if (stepTold) {
        bytes = -1;
        errno = ECANCELED;
    }
    return bytes == sizeof expirations || (bytes < 0 && errno == ECANCELED);
}

timespec ToTimespec(std::chrono::nanoseconds t)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(t);
    return {time_t(seconds.count()), long((t - seconds).count())};
}

} // namespace

ClockTimer::ClockTimer(QObject* parent) : QObject(parent)
{
    Timers().push_back(this);
    wallFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    stepFreeFd_ = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (wallFd_ < 0 || stepFreeFd_ < 0) {
        UseFallback();
        return;
    }
    wallNotifier_ = new QSocketNotifier(wallFd_, QSocketNotifier::Read, this);
    stepFreeNotifier_ = new QSocketNotifier(stepFreeFd_, QSocketNotifier::Read, this);
    connect(wallNotifier_, &QSocketNotifier::activated, this, [this] {
        if (Drain(wallFd_, std::exchange(stepTold_, false))) {
            wallArmedFor_.reset();
            Fire();
        }
    });
    connect(stepFreeNotifier_, &QSocketNotifier::activated, this, [this] {
        if (Drain(stepFreeFd_, false))
            Fire();
    });
}

ClockTimer::~ClockTimer()
{
    std::erase(Timers(), this);
    CloseKernelTimers();
}

void ClockTimer::Start()
{
    const WallTime now = WallNow();
    Start({now, now, std::nullopt});
}

void ClockTimer::Start(const ClockChange& next)
{
    active_ = true;
    std::optional<StepFreeTime> stepFreeAt = next.stepFreeAt;
    if (!fallback_) {
        // Ticks whose wall span ends alike (a hundred a second while
        // counting) leave the wall timer armed as it is. A zero instant would
        // disarm it: an instant passed fires at once.
        const itimerspec wall{{}, ToTimespec(std::max(next.wallUntil, WallTime(1)))};
        if (wallArmedFor_ == next.wallUntil ||
            timerfd_settime(wallFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &wall, nullptr) ==
                0) {
            wallArmedFor_ = next.wallUntil;
            // The kernel tells only of steps after the timer is set: after a
            // step back past the span's start since the reading, what shows
            // is ahead of the clock.
            if (WallNow() < next.wallFrom)
                stepFreeAt = StepFreeNow();
            itimerspec stepFree{};
            if (stepFreeAt)
                stepFree.it_value = ToTimespec(
                    std::max(KernelStepFreeTime(*stepFreeAt), std::chrono::nanoseconds(1)));
            timerfd_settime(stepFreeFd_, TFD_TIMER_ABSTIME, &stepFree, nullptr);
            return;
        }
        UseFallback();
    }
    using std::chrono::ceil;
    using std::chrono::milliseconds;
    milliseconds wait =
        std::clamp(ceil<milliseconds>(next.wallUntil - WallNow()), milliseconds(0), MaxStepWait);
    if (stepFreeAt)
        wait = std::clamp(ceil<milliseconds>(*stepFreeAt - StepFreeNow()), milliseconds(0), wait);
    fallback_->start(wait);
}

void ClockTimer::Stop()
{
    active_ = false;
    if (fallback_) {
        fallback_->stop();
        return;
    }
    const itimerspec disarmed{};
    wallArmedFor_.reset();
    timerfd_settime(wallFd_, 0, &disarmed, nullptr);
    timerfd_settime(stepFreeFd_, 0, &disarmed, nullptr);
}

void ClockTimer::Fire()
{
    // The other clock's timer may still be armed; it fires to nobody.
    if (!active_)
        return;
    active_ = false;
    emit Timeout();
}

// The notifiers go first, while their descriptors are still open.
void ClockTimer::CloseKernelTimers()
{
    delete wallNotifier_;
    delete stepFreeNotifier_;
    wallNotifier_ = stepFreeNotifier_ = nullptr;
    for (int* fd : {&wallFd_, &stepFreeFd_})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

void ClockTimer::UseFallback()
{
    CloseKernelTimers();
    fallback_ = new QTimer(this);
    fallback_->setSingleShot(true);
    fallback_->setTimerType(Qt::PreciseTimer);
    connect(fallback_, &QTimer::timeout, this, &ClockTimer::Fire);
}

// As the kernel tells a timer of a step: it turns readable, here by coming
// due at once, and its read reports the step.
void ClockTimer::TellOfStep()
{
    if (fallback_) {
        QMetaObject::invokeMethod(this, &ClockTimer::Fire, Qt::QueuedConnection);
        return;
    }
    stepTold_ = true;
    const itimerspec due{{}, {0, 1}};
    timerfd_settime(wallFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &due, nullptr);
}

void NotifyClockStep()
{
    for (ClockTimer* timer : Timers())
        timer->TellOfStep();
}

} // namespace platform
