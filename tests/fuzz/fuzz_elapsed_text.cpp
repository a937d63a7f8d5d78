/*
 * Reads the elapsed-time texts back and compares them with the number of hundredths they were made
 * from. Four or eight input bytes become a total that goes through both text checks; eight bytes
 * serve again as a double, whose truncated total goes through the first check only. Input of
 * another size is ignored. A failed check aborts through Require, and an exception ends the run
 * too, since nothing here catches one.
 */
#include "FuzzCheck.h"
#include "platform/vcl/Conversions.h"
#include "stopwatch/ClockTick.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>

using platform::Text;

namespace {

std::uint64_t Magnitude(std::int64_t value)
{
    // Subtracting as unsigned gives 2^63 for the lowest 64-bit value, where negating the signed
    // value would overflow.
    return value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
}

void CheckElapsedText(std::int64_t hundredths)
{
    const Text text = ElapsedToText(hundredths);
    Require(text.size() <= platform::MaxTextLength, "elapsed text longer than 255", text);
    static const std::regex Form(R"( (-?)(\d{2,})\.(\d\d):(\d\d):(\d\d)\.(\d\d))");
    std::smatch parts;
    Require(std::regex_match(text, parts, Form), "elapsed text of another form", text);
    Require(parts[1].length() == (hundredths < 0 ? 1 : 0), "sign does not match", text);
    const long long hours = std::stoll(parts[3]), minutes = std::stoll(parts[4]),
                    seconds = std::stoll(parts[5]);
    Require(hours < 24 && minutes < 60 && seconds < 60, "field out of its range", text);
    Require(parts[2].length() == 2 || parts[2].str()[0] != '0', "days with a leading zero", text);
    // Past this limit only the form, the sign and the field ranges are checked, not the total.
    if (Magnitude(hundredths) > std::uint64_t(MaxShownHundredths))
        return;
    const long long days = std::stoll(parts[2]), rest = std::stoll(parts[6]);
    // For " 01.02:03:04.05" this gives 93784 seconds, so 9378405 hundredths.
    const long long total = (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 100 + rest;
    Require(std::uint64_t(total) == Magnitude(hundredths), "elapsed text is another total", text);
}

void CheckSecondsText(std::int64_t hundredths)
{
    const Text text = ElapsedSecondsText(hundredths);
    Require(text.size() <= platform::MaxTextLength && text.starts_with(' '),
            "seconds text longer than 255 or without its blank", text);
    const double seconds = double(hundredths) / 100;
    const double back = platform::StrToFloat(text);
    // Just over half a hundredth lets a text rounded to two decimals pass; from 1e10 seconds on
    // the tolerance is relative.
    const double tolerance = std::fabs(seconds) >= 1e10 ? std::fabs(seconds) * 1e-9 : 0.0050001;
    Require(std::fabs(back - seconds) <= tolerance, "seconds text is another total", text);
}

} // namespace

// Input: four bytes are a 32-bit total, eight bytes a 64-bit total and,
// read as a double, a stopwatch total before truncation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == sizeof(std::int32_t)) {
        std::int32_t total;
        std::memcpy(&total, data, sizeof total);
        CheckElapsedText(total);
        CheckSecondsText(total);
        return 0;
    }
    if (size != sizeof(std::int64_t))
        return 0;
    std::int64_t total;
    std::memcpy(&total, data, sizeof total);
    CheckElapsedText(total);
    CheckSecondsText(total);

    double elapsed;
    std::memcpy(&elapsed, data, sizeof elapsed);
    const std::int64_t whole = WholeHundredths(elapsed);
    Require(whole >= -MaxShownHundredths && whole <= MaxShownHundredths,
            "whole total past what the displays show");
    // NaN comes first because its comparisons are false, so it would otherwise reach the last
    // branch and be expected at -MaxShownHundredths.
    if (std::isnan(elapsed))
        Require(whole == 0, "NaN is not shown as zero");
    else if (std::fabs(elapsed) <= double(MaxShownHundredths))
        Require(whole == std::int64_t(std::trunc(elapsed)), "not truncated toward zero");
    else
        Require(whole == (elapsed > 0 ? MaxShownHundredths : -MaxShownHundredths),
                "not held at the largest total");
    // The range check above keeps whole within the limit, so here the total is compared every
    // time.
    CheckElapsedText(whole);
    return 0;
}
