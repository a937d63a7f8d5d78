/*
 * Converts between Qt's dates and times and a DateTime, which counts days from 30 December 1899
 * and holds the time of day as the fraction. The date and the time of a value both come from the
 * same rounded split, so they agree on which day it is. The current moment comes from the system
 * clock unless a replacement is set.
 */
#include "Clock.h"

#include <QDateTime>
#include <cmath>

namespace platform {
namespace {

const QDate DateTimeEpoch(1899, 12, 30);
constexpr double MillisecondsPerDay = 86'400'000.0;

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

// Rounded to the millisecond first, so that 23:59:59.9999 does not show as 24:00.
std::pair<qint64, int> DaysAndMilliseconds(DateTime value)
{
    const auto total = qint64(std::llround(value * MillisecondsPerDay));
    const auto perDay = qint64(MillisecondsPerDay);
    qint64 days = total / perDay;
    qint64 msecs = total % perDay;
    // Division truncates toward zero, so a value before the epoch must be moved to the day below:
    // -0.25 gives day 0 and -21,600,000 ms, which becomes day -1 at 18:00.
    if (msecs < 0) {
        msecs += perDay;
        --days;
    }
    return {days, int(msecs)};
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

DateTime Now()
{
    // An empty function counts as no replacement, so SetClock with one brings the system clock
    // back.
    if (const auto& clock = ClockOverride())
        return clock();
    return ToDateTime(QDateTime::currentDateTime());
}

void SetClock(std::function<DateTime()> clock)
{
    ClockOverride() = std::move(clock);
}

// Counts Sunday = 1 to Saturday = 7; day 0, a Saturday, gives 6 % 7 + 1 = 7.
int DayOfWeek(DateTime value)
{
    // Qt counts Monday = 1 ... Sunday = 7.
    return DatePart(value).dayOfWeek() % 7 + 1;
}

} // namespace platform
