#pragma once

#include "platform/system/Text.h"

#include <cstdint>

// Every occurrence of pattern, also those that earlier replacements form with
// their surroundings; the result keeps at most 255 characters.
platform::Text ReplaceAll(const platform::Text& source, const platform::Text& pattern,
                          const platform::Text& replacement);

// The number made of the text's digits alone, every other character dropped.
std::int32_t DigitsToInt(const platform::Text& text);

// Field n (from 1) of line, read with DigitsToInt, kept to its low 16 bits.
std::int16_t FieldToInt(const platform::Text& line, const platform::Text& separator, int n);
