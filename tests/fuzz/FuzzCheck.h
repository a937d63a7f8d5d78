#pragma once

#include "platform/system/Text.h"

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run at once, so that libFuzzer keeps the input
// as a crash artifact; the message says which invariant and on what.
inline void Require(bool holds, const char* invariant, const platform::Text& detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    if (!detail.empty()) {
        std::fprintf(stderr, "  detail (%zu bytes): ", detail.size());
        for (const char c : detail) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7f && byte != '\\')
                std::fputc(byte, stderr);
            else
                std::fprintf(stderr, "\\x%02x", byte);
        }
        std::fputc('\n', stderr);
    }
    std::abort();
}

// The decimal digits of text, in order, every other byte dropped.
inline platform::Text DigitsOf(const platform::Text& text)
{
    platform::Text digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    return digits;
}

// The value of a digit text when it lies within 0 to limit; -1 when it
// does not (an empty text is 0).
inline long long DigitValueUpTo(const platform::Text& digits, long long limit)
{
    long long value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > limit)
            return -1;
    }
    return value;
}
