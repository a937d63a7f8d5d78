#include "Clock.h"

#include <QDateTime>
#include <cmath>
#include <ctime>
#include <limits>

namespace platform {
namespace {

const QDate DateTimeEpoch(1899, 12, 30);
constexpr double MillisecondsPerDay = 86'400'000.0;

std::chrono::nanoseconds ReadKernelClock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::function<DateTime()>& ClockOverride()
{
    static std::function<DateTime()> clock;
    return clock;
}

} // namespace

DateTime ToDateTime(const QDateTime& dateTime)
{
    return double(DateTimeEpoch.daysTo(dateTime.date())) +
           dateTime.time().msecsSinceStartOfDay() / MillisecondsPerDay;
}

namespace {

// Whole days and the milliseconds into the last of them, for either sign.
std::pair<qint64, int> SplitDays(qint64 milliseconds)
{
    const auto perDay = qint64(MillisecondsPerDay);
    qint64 days = milliseconds / perDay;
    qint64 rest = milliseconds % perDay;
    if (rest < 0) {
        rest += perDay;
        --days;
    }
    return {days, int(rest)};
}

// Rounded to the millisecond first, so that 23:59:59.9999 does not show as 24:00.
std::pair<qint64, int> DaysAndMilliseconds(DateTime value)
{
    return SplitDays(qint64(std::llround(value * MillisecondsPerDay)));
}

} // namespace

QDate DatePart(DateTime value)
{
    return DateTimeEpoch.addDays(DaysAndMilliseconds(value).first);
}

QTime TimePart(DateTime value)
{
    return QTime::fromMSecsSinceStartOfDay(DaysAndMilliseconds(value).second);
}

namespace {

constexpr qint64 UnixEpochDays = 25'569; // 1970-01-01 counted from 1899-12-30

// Local time costs the run-time library a look at the time-zone file on every
// call; while counting the clock is read a hundred times a second and more,
// and the offset from UTC changes only on a whole second, so it is asked for
// once a second.
qint64 LocalMSecsSinceEpoch(WallTime reading)
{
    static qint64 offsetSecond = std::numeric_limits<qint64>::min();
    static qint64 offsetMSecs = 0;
    const qint64 utc = std::chrono::floor<std::chrono::milliseconds>(reading).count();
    const qint64 second = std::chrono::floor<std::chrono::seconds>(reading).count();
    if (second != offsetSecond) {
        offsetSecond = second;
        offsetMSecs = qint64(QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc()) * 1000;
    }
    return utc + offsetMSecs;
}

} // namespace

WallTime WallNow()
{
    return ReadKernelClock(CLOCK_REALTIME);
}

DateTime NowAt(WallTime reading)
{
    if (const auto& clock = ClockOverride())
        return clock();
    const auto [days, msecs] = SplitDays(LocalMSecsSinceEpoch(reading));
    return double(UnixEpochDays + days) + msecs / MillisecondsPerDay;
}

DateTime Now()
{
    return NowAt(WallNow());
}

void SetClock(std::function<DateTime()> clock)
{
    ClockOverride() = std::move(clock);
}

namespace {

std::function<StepFreeTime()>& StepFreeClockOverride()
{
    static std::function<StepFreeTime()> clock;
    return clock;
}

} // namespace

namespace {

StepFreeTime BootTime()
{
    return ReadKernelClock(CLOCK_BOOTTIME);
}

} // namespace

StepFreeTime StepFreeNow()
{
    if (const auto& clock = StepFreeClockOverride())
        return clock();
    return BootTime();
}

StepFreeTime KernelStepFreeTime(StepFreeTime t)
{
    // The replaced clock is read first: read after the kernel's, a slow
    // reading would move the instant early by as long as it takes.
    if (const auto& clock = StepFreeClockOverride()) {
        const StepFreeTime replacedNow = clock();
        return BootTime() + (t - replacedNow);
    }
    return t;
}

void SetStepFreeClock(std::function<StepFreeTime()> clock)
{
    StepFreeClockOverride() = std::move(clock);
}

int DayOfWeek(DateTime value)
{
    // Qt counts Monday = 1 ... Sunday = 7.
    return DatePart(value).dayOfWeek() % 7 + 1;
}

} // namespace platform
