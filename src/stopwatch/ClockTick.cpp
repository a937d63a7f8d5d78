#include "ClockTick.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Conversions.h"
#include "platform/vcl/Regional.h"
#include "text/TextHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

using platform::Text;

Text TwoDigits(std::uint16_t n)
{
    // Here and below appended rather than "0" + text: GCC 12 at -O3 mistakes
    // the insertion at the front for an overlapping copy (-Wrestrict).
    Text text = n < 10 ? "0" : "";
    text += std::to_string(n);
    return text;
}

Text DayAbbreviation(platform::DateTime value)
{
    static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};
    return Days[platform::DayOfWeek(value) - 1];
}

Text ElapsedToText(std::int64_t hundredths)
{
    // Unsigned, so that the most negative total has a magnitude too.
    const std::uint64_t h =
        hundredths < 0 ? 0 - std::uint64_t(hundredths) : std::uint64_t(hundredths);
    const auto days = std::uint16_t(h / HundredthsPerDay);
    const auto hours = std::uint16_t(h / 360'000 % 24);
    const auto minutes = std::uint16_t(h / 6'000 % 60);
    const auto seconds = std::uint16_t(h / 100 % 60);
    const auto rest = std::uint16_t(h % 100);
    return Text(hundredths < 0 ? " -" : " ") + TwoDigits(days) + "." + TwoDigits(hours) + ":" +
           TwoDigits(minutes) + ":" + TwoDigits(seconds) + "." + TwoDigits(rest);
}

Text ElapsedSecondsText(std::int64_t hundredths)
{
    Text text = " ";
    text += platform::FloatToFixed(double(hundredths) / 100, 2);
    return text;
}

std::int64_t WholeHundredths(double elapsedHundredths)
{
    if (std::isnan(elapsedHundredths))
        return 0;
    const double limit = double(MaxShownHundredths);
    return std::int64_t(std::clamp(elapsedHundredths, -limit, limit));
}

Text DateTimeLine(platform::DateTime value)
{
    const auto& regional = platform::Regional::Current();
    Text line = " ";
    line +=
        DayAbbreviation(value) + ", " + regional.DateText(value) + " @ " + regional.TimeText(value);
    return ReplaceAll(line, " 0:", " 00:");
}

const Text& DateTimeLineCache::LineFor(platform::DateTime value)
{
    // Keyed like the time text itself: rounded to the millisecond, then whole seconds.
    const std::int64_t thisSecond = std::llround(value * 86'400'000.0) / 1000;
    if (thisSecond != second) {
        second = thisSecond;
        line = DateTimeLine(value);
    }
    return line;
}

namespace {

double HundredthsBetween(platform::StepFreeTime from, platform::StepFreeTime to)
{
    return std::chrono::duration<double, std::centi>(to - from).count();
}

} // namespace

void Timer1Timer(const TickControls& c, StopwatchState& state, DateTimeLineCache& cache,
                 platform::DateTime now, platform::StepFreeTime stepFreeNow)
{
    if (platform::TextOf(c.Control_Label) == CountingFlag) {
        // One reading serves both the increment and the new mark, so no instant
        // between two ticks goes uncounted.
        state.ElapsedHundredths += HundredthsBetween(state.LastTickTime, stepFreeNow);
        state.LastTickTime = stepFreeNow;
    }
    platform::SetText(c.Date_Time_Edit, cache.LineFor(now));

    const std::int64_t whole = WholeHundredths(state.ElapsedHundredths);
    platform::SetText(c.Copy_Edit_Box, ElapsedToText(whole));
    platform::SetText(c.Elapsed_Time_In_Sec_Edit, ElapsedSecondsText(whole));
}

namespace {

std::optional<platform::StepFreeTime> NextHundredth(bool counting, const StopwatchState& state,
                                                    platform::StepFreeTime stepFreeNow)
{
    if (!counting)
        return std::nullopt;
    const double total =
        state.ElapsedHundredths + HundredthsBetween(state.LastTickTime, stepFreeNow);
    const double toNext = std::floor(total) + 1 - total;
    if (!std::isfinite(toNext))
        return std::nullopt;
    // Waking takes longer than the half microsecond this may be early by.
    return stepFreeNow + std::chrono::round<std::chrono::microseconds>(
                             std::chrono::duration<double, std::centi>(toNext));
}

} // namespace

platform::ClockChange NextDisplayChange(bool counting, const StopwatchState& state,
                                        platform::WallTime wallNow,
                                        platform::StepFreeTime stepFreeNow)
{
    // Local time differs from UTC by whole seconds, so its seconds turn
    // together, and the line shows whole seconds.
    const auto second = std::chrono::floor<std::chrono::seconds>(wallNow);
    return {second, second + std::chrono::seconds(1), NextHundredth(counting, state, stepFreeNow)};
}
