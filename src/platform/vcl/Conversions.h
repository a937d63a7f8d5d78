#pragma once

#include "platform/system/Text.h"

#include <cstdint>

namespace platform {

// Leading and trailing blanks, an optional sign, digits with an optional
// decimal separator (the regional one) and an optional exponent. Anything else,
// the empty text included, raises ConvertError. Read in the extended type; a
// number past its largest value reads as infinity, one below its smallest as 0.
long double StrToFloat(const Text& text);

// Fixed-point text with the given decimals and the regional separator, no
// digit grouping; values past ten significant integer digits switch to the
// exponent form so that the text stays short.
Text FloatToFixed(double value, int decimals);

// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal
// digits; nothing may follow. Decimal must fit 32 bits signed, hexadecimal 32
// bits (read as signed). Anything else raises ConvertError.
std::int32_t StrToInt(const Text& text);

} // namespace platform
