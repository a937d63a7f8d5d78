#include "ClockTimer.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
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
// other timer's, whose tick has started the timer again since.
bool Drain(int fd)
{
    std::uint64_t expirations = 0;
    const ssize_t bytes = read(fd, &expirations, sizeof expirations);
    return bytes == sizeof expirations || (bytes < 0 && errno == ECANCELED);
}

timespec ToTimespec(std::chrono::nanoseconds t)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(t);
    return {time_t(seconds.count()), long((t - seconds).count())};
}

// Local time differs from UTC by whole seconds, so its seconds turn together.
WallTime NextWholeSecond(WallTime reading)
{
    return std::chrono::floor<std::chrono::seconds>(reading) + std::chrono::seconds(1);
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
        if (Drain(wallFd_)) {
            wallArmedFor_.reset();
            Fire();
        }
    });
    connect(stepFreeNotifier_, &QSocketNotifier::activated, this, [this] {
        if (Drain(stepFreeFd_))
            Fire();
    });
}

ClockTimer::~ClockTimer()
{
    std::erase(Timers(), this);
    CloseKernelTimers();
}

void ClockTimer::Start(std::optional<StepFreeTime> until)
{
    Start(WallNow(), until);
}

void ClockTimer::Start(WallTime shown, std::optional<StepFreeTime> until)
{
    active_ = true;
    const WallTime secondEnds = NextWholeSecond(shown);
    if (!fallback_) {
        // While counting, a hundred ticks a second end the same second: the
        // wall timer armed for it stays as it is.
        const itimerspec wall{{}, ToTimespec(secondEnds)};
        if (wallArmedFor_ == secondEnds ||
            timerfd_settime(wallFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &wall, nullptr) ==
                0) {
            wallArmedFor_ = secondEnds;
            // The kernel tells only of steps after the timer is set: after a
            // step back since the reading, what shows is ahead of the clock.
            if (WallNow() < shown)
                until = StepFreeNow();
            // A zero instant would disarm it: an instant passed fires at once.
            itimerspec stepFree{};
            if (until)
                stepFree.it_value =
                    ToTimespec(std::max(KernelStepFreeTime(*until), std::chrono::nanoseconds(1)));
            timerfd_settime(stepFreeFd_, TFD_TIMER_ABSTIME, &stepFree, nullptr);
            return;
        }
        UseFallback();
    }
    using std::chrono::ceil;
    using std::chrono::milliseconds;
    milliseconds wait =
        std::clamp(ceil<milliseconds>(secondEnds - WallNow()), milliseconds(0), MaxStepWait);
    if (until)
        wait = std::clamp(ceil<milliseconds>(*until - StepFreeNow()), milliseconds(0), wait);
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

void NotifyClockStep()
{
    for (ClockTimer* timer : Timers())
        QMetaObject::invokeMethod(
            timer, [timer] { timer->Fire(); }, Qt::QueuedConnection);
}

} // namespace platform
