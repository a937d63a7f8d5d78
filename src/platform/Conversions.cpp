/*
 * Turns text into numbers and floating-point numbers into text. The floating-point functions use
 * the regional decimal separator on the outside and "." inside, since std::from_chars and
 * std::to_chars know only that. A text must be a number to its last character, or it goes to one
 * of the Raise functions; the code after each such call relies on it not returning.
 */
#include "Conversions.h"

#include "Errors.h"
#include "Regional.h"

#include <charconv>
#include <cmath>

namespace platform {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The -1 for any other character lets StrToInt use one call both as its loop test and as the
// digit's value.
int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

double StrToFloat(const Text& text)
{
    const char separator = Regional::Current().DecimalSeparator();
    std::size_t begin = text.find_first_not_of(' ');
    // Index of the last character that is not a blank, not one past it, hence the "<=" tests
    // below.
    std::size_t end = text.find_last_not_of(' ');
    if (begin == Text::npos)
        RaiseInvalidFloat(text);

    // Rebuild the number in the form from_chars reads, checking each piece.
    Text plain;
    std::size_t i = begin;
    // from_chars accepts no leading "+", so that sign is checked but not copied.
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-')
            plain.push_back('-');
        ++i;
    }
    // Counted on both sides of the separator: with "." as separator, "5." and ".5" are numbers,
    // but "." alone is not.
    std::size_t digits = 0;
    for (; i <= end && IsDigit(text[i]); ++i, ++digits)
        plain.push_back(text[i]);
    if (i <= end && text[i] == separator) {
        plain.push_back('.');
        for (++i; i <= end && IsDigit(text[i]); ++i, ++digits)
            plain.push_back(text[i]);
    }
    if (digits == 0)
        RaiseInvalidFloat(text);
    if (i <= end && (text[i] == 'e' || text[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i <= end && (text[i] == '+' || text[i] == '-'))
            plain.push_back(text[i++]);
        std::size_t exponentDigits = 0;
        for (; i <= end && IsDigit(text[i]); ++i, ++exponentDigits)
            plain.push_back(text[i]);
        if (exponentDigits == 0)
            RaiseInvalidFloat(text);
    }
    // Anything left over, such as the second part of "1 2", makes the text invalid.
    if (i != end + 1)
        RaiseInvalidFloat(text);

    double value = 0;
    const auto [last, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Past the range of a double either way is no valid number either.
    if (error != std::errc() || last != plain.data() + plain.size())
        RaiseInvalidFloat(text);
    return value;
}

Text FloatToFixed(double value, int decimals)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";

    // to_chars, unlike printf, ignores the C locale that the toolkit sets.
    char buffer[64];
    // Past ten integer digits, ten significant digits in the exponent form,
    // cut rather than rounded so that the text never reads back as a number
    // past the largest double.
    const bool exponentForm = std::fabs(value) >= 1e10;
    const auto [last, error] = exponentForm ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                            std::chars_format::scientific, 16)
                                            : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                            std::chars_format::fixed, decimals);
    // Digits that do not fit the buffer give an empty text.
    Text result(buffer, error == std::errc() ? last : buffer);
    if (exponentForm) {
        // Keeps nine digits after the point and ignores decimals: 1234567890123 comes as
        // "1.2345678901230000e+12" and leaves as "1.234567890E+12".
        const std::size_t point = result.find('.');
        result.erase(point + 10, result.find('e') - (point + 10));
    }

    // A value that rounds to zero is shown without a sign.
    if (result[0] == '-' && result.find_first_not_of("-0.") == Text::npos)
        result.erase(0, 1);
    // Comes last, because the steps above look for "." and "e".
    for (char& c : result) {
        if (c == '.')
            c = Regional::Current().DecimalSeparator();
        else if (c == 'e')
            c = 'E';
    }
    return result;
}

// Blanks are skipped in front only; one at the end makes the text invalid.
std::int32_t StrToInt(const Text& text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == Text::npos)
        RaiseInvalidInteger(text);
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;

    // 64 bits wide, so that each limit check sees the true value before anything can overflow.
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    if (i < text.size() && text[i] == '$') {
        for (++i; i < text.size() && HexValue(text[i]) >= 0; ++i, ++digits) {
            magnitude = magnitude * 16 + HexValue(text[i]);
            if (magnitude > 0xFFFFFFFFLL)
                RaiseInvalidInteger(text);
        }
        if (digits == 0 || i != text.size())
            RaiseInvalidInteger(text);
        // Hexadecimal digits give the 32-bit pattern, not the magnitude: "$FFFFFFFF" is -1, and
        // "-$FFFFFFFF" is 1.
        const auto value = std::int64_t(std::int32_t(std::uint32_t(magnitude)));
        return std::int32_t(std::uint32_t(negative ? -value : value));
    }
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // One more than INT32_MAX is let through here for "-2147483648"; the check after the sign
        // is applied refuses it when positive.
        if (magnitude > 2147483648LL)
            RaiseInvalidInteger(text);
    }
    if (digits == 0 || i != text.size())
        RaiseInvalidInteger(text);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        RaiseInvalidInteger(text);
    return std::int32_t(value);
}

} // namespace platform
