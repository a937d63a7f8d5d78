/*
 * Checks the program's conversion of text to a 32-bit integer against a second, separate reading
 * of the same bytes. The reference reader runs first and gives a number or nothing; then the
 * program converts and gives a number or throws. The two must agree: equal numbers, which also
 * read back from their own decimal text, or nothing and an error whose message holds the text.
 */
#include "FuzzCheck.h"
#include "platform/vcl/Conversions.h"
#include "platform/vcl/Errors.h"

#include <cstdint>
#include <optional>

using platform::Text;

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The accepted forms, read independently of the program: blanks, a sign, then
// decimal digits within the 32-bit signed range or "$" and at most 32 bits of
// hexadecimal digits, read as signed; nothing after them.
std::optional<std::int32_t> Expected(const Text& text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == Text::npos)
        return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    const bool hex = i < text.size() && text[i] == '$';
    Text digits = text.substr(hex ? i + 1 : i);
    if (digits.empty())
        return std::nullopt;
    for (const char c : digits) {
        if (hex ? !IsHexDigit(c) : !(c >= '0' && c <= '9'))
            return std::nullopt;
    }
    // Leading zeros go before the length is measured, so "$000000001" counts as one digit. For
    // zeros alone the search gives npos, which min cuts to the size, and the empty rest stands for
    // 0.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (hex) {
        if (digits.size() > 8)
            return std::nullopt;
        const std::uint32_t magnitude =
            digits.empty() ? 0u : std::uint32_t(std::stoul(digits, nullptr, 16));
        // Negated while unsigned, so it wraps instead of overflowing: "$FFFFFFFF" gives -1 and
        // "-$FFFFFFFF" gives 1.
        return std::int32_t(negative ? 0u - magnitude : magnitude);
    }
    // Ten digits always fit in 64 bits, so stoll cannot throw; 9999999999 falls to the range test
    // below.
    if (digits.size() > 10)
        return std::nullopt;
    const long long magnitude = digits.empty() ? 0 : std::stoll(digits);
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return std::int32_t(value);
}

} // namespace

// Any bytes as the text to convert.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Expected(text);
    try {
        const std::int32_t value = platform::StrToInt(text);
        Require(expected.has_value(), "a text of no accepted form gave a value", text);
        Require(value == *expected, "wrong value", text);
        Require(platform::StrToInt(std::to_string(value)) == value,
                "the value's own decimal text reads back otherwise", text);
    } catch (const platform::ConvertError& error) {
        Require(!expected.has_value(), "an accepted form raised an error", text);
        Require(error.Message() == platform::Cut255("'" + text + "' is not a valid integer value"),
                "message does not name the text", error.Message());
    }
    return 0;
}
