#pragma once

#include <chrono>
#include <functional>

class QDate;
class QDateTime;
class QTime;

namespace platform {

// Whole days since 1899-12-30 00:00 local time plus the fraction of the day.
using DateTime = double;

// The system's wall clock as the kernel keeps it: CLOCK_REALTIME, UTC since 1970.
using WallTime = std::chrono::nanoseconds;

WallTime WallNow();

// Local time at a reading of the wall clock; the test's clock where a test
// replaced it. Now() is NowAt(WallNow()).
DateTime NowAt(WallTime reading);
DateTime Now();

// Tests replace the system clock; an empty function restores it.
void SetClock(std::function<DateTime()> clock);

// A clock that never steps: setting the system clock, summer time and NTP
// leave it alone, and it goes on counting through a suspend (CLOCK_BOOTTIME).
// Only differences of two readings mean anything.
using StepFreeTime = std::chrono::nanoseconds;

StepFreeTime StepFreeNow();

// Tests replace the step-free clock; an empty function restores it.
void SetStepFreeClock(std::function<StepFreeTime()> clock);

// The kernel's CLOCK_BOOTTIME when the step-free clock reads t: t itself,
// unless a test replaced the clock, whose instants keep their distance from now.
StepFreeTime KernelStepFreeTime(StepFreeTime t);

DateTime ToDateTime(const QDateTime& dateTime);

// Plain calendar arithmetic, no time zone: the value already is local time.
QDate DatePart(DateTime value);
QTime TimePart(DateTime value);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(DateTime value);

} // namespace platform
