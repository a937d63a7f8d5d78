#pragma once

#include "MeasurementCycle.h"
#include "platform/system/ClockTimer.h"

#include <chrono>
#include <cstdint>

class QLabel;
class QLineEdit;

inline constexpr std::int64_t HundredthsPerDay = 8'640'000;
// The largest total the displays show: 65 535 days and a day less a hundredth.
inline constexpr std::int64_t MaxShownHundredths = 65'536 * HundredthsPerDay - 1;

platform::Text TwoDigits(std::uint16_t n);
platform::Text DayAbbreviation(platform::DateTime value);

// " DD.HH:MM:SS.HH" for a whole number of hundredths. Totals below zero
// (the clock set back while counting) keep their sign: " -00.00:00:01.50".
platform::Text ElapsedToText(std::int64_t hundredths);
// " 123.45": the same total in seconds.
platform::Text ElapsedSecondsText(std::int64_t hundredths);

// The stopwatch total as the displays show it: truncated toward zero, and held
// within the 65 535 days the day field can show.
std::int64_t WholeHundredths(double elapsedHundredths);

// " Tue, <short date> @ <long time>", an hour written as " 0:" widened to " 00:".
platform::Text DateTimeLine(platform::DateTime value);

struct TickControls {
    QLabel& Control_Label;
    QLineEdit& Date_Time_Edit;
    QLineEdit& Copy_Edit_Box;
    QLineEdit& Elapsed_Time_In_Sec_Edit;
};

// The date-time line changes once a second; the tick may run more often.
struct DateTimeLineCache {
    std::int64_t second = INT64_MIN;
    platform::Text line;
    const platform::Text& LineFor(platform::DateTime value);
};

// While counting, adds the step-free time since the last tick, up to
// stepFreeNow, to the total; then shows the date and time now and the total.
void Timer1Timer(const TickControls& controls, StopwatchState& state, DateTimeLineCache& cache,
                 platform::DateTime now, platform::StepFreeTime stepFreeNow);

// When the displays next change, as of the readings of the clocks they show:
// the date-time line when the wall clock leaves that reading's whole second,
// and while counting the total at its next whole hundredth of the step-free
// clock, to the nearest microsecond.
platform::ClockChange NextDisplayChange(bool counting, const StopwatchState& state,
                                        platform::WallTime wallNow,
                                        platform::StepFreeTime stepFreeNow);
