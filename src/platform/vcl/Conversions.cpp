#include "Conversions.h"

#include "Errors.h"
#include "Regional.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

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

// Whether a number in from_chars form that its type cannot hold lies past its
// largest value (rather than below its smallest): the decimal exponent of its
// first significant digit is positive.
bool PastLargest(const Text& plain)
{
    const std::size_t exponentAt = plain.find('e');
    const Text mantissa = plain.substr(0, exponentAt);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    long long exponent = 0;
    if (exponentAt != Text::npos) {
        std::size_t i = exponentAt + 1;
        const bool negative = plain[i] == '-';
        if (plain[i] == '+' || plain[i] == '-')
            ++i;
        for (; i < plain.size() && exponent < 1000000; ++i)
            exponent = exponent * 10 + (plain[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    const long long digitPlace =
        first < point ? (long long)(point - first) - 1 : -(long long)(first - point);
    return exponent + digitPlace > 0;
}

} // namespace

long double StrToFloat(const Text& text)
{
    const char separator = Regional::Current().DecimalSeparator();
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    if (begin == Text::npos)
        RaiseInvalidFloat(text);

    // Rebuild the number in the form from_chars reads, checking each piece.
    Text plain;
    std::size_t i = begin;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-')
            plain.push_back('-');
        ++i;
    }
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
    if (i != end + 1)
        RaiseInvalidFloat(text);

    long double value = 0;
    const auto [last, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (last != plain.data() + plain.size())
        RaiseInvalidFloat(text);
    // Every text of the form is a number: past the largest it is infinite,
    // below the smallest it is zero.
    if (error == std::errc::result_out_of_range) {
        const bool negative = plain[0] == '-';
        value = PastLargest(plain) ? HUGE_VALL : 0.0L;
        return negative ? -value : value;
    }
    if (error != std::errc())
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
    Text result(buffer, error == std::errc() ? last : buffer);
    if (exponentForm) {
        const std::size_t point = result.find('.');
        result.erase(point + 10, result.find('e') - (point + 10));
    }

    // A value that rounds to zero is shown without a sign.
    if (result[0] == '-' && result.find_first_not_of("-0.") == Text::npos)
        result.erase(0, 1);
    for (char& c : result) {
        if (c == '.')
            c = Regional::Current().DecimalSeparator();
        else if (c == 'e')
            c = 'E';
    }
    return result;
}

std::int32_t StrToInt(const Text& text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == Text::npos)
        RaiseInvalidInteger(text);
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;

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
        const auto value = std::int64_t(std::int32_t(std::uint32_t(magnitude)));
        return std::int32_t(std::uint32_t(negative ? -value : value));
    }
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        magnitude = magnitude * 10 + (text[i] - '0');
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
