#include "FuzzCheck.h"
#include "platform/vcl/Conversions.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/Regional.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

using platform::Text;

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The accepted form, read independently of the program, rewritten in the
// form strtod reads in the C locale; none when the text has another form.
std::optional<Text> PlainForm(const Text& text, char separator)
{
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == Text::npos)
        return std::nullopt;
    const Text body = text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
    Text plain;
    std::size_t i = 0;
    if (body[i] == '+' || body[i] == '-')
        plain.push_back(body[i++]);
    bool anyDigit = false;
    for (; i < body.size() && IsDigit(body[i]); ++i, anyDigit = true)
        plain.push_back(body[i]);
    if (i < body.size() && body[i] == separator) {
        plain.push_back('.');
        for (++i; i < body.size() && IsDigit(body[i]); ++i, anyDigit = true)
            plain.push_back(body[i]);
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            plain.push_back(body[i++]);
        const std::size_t exponentStart = i;
        for (; i < body.size() && IsDigit(body[i]); ++i)
            plain.push_back(body[i]);
        if (i == exponentStart)
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;
    return plain;
}

bool SameNumber(long double a, long double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

void SetSeparator(char separator)
{
    static char current = 0;
    if (separator == current)
        return;
    platform::Regional::SetLocale(separator == ',' ? QLocale(QLocale::German, QLocale::Germany)
                                                   : QLocale::c());
    current = separator;
}

// FloatToFixed with two decimals reads back as the value, to the precision
// that its form keeps.
void CheckFixedText(double value, char separator)
{
    const Text fixed = platform::FloatToFixed(value, 2);
    Require(!fixed.empty() && fixed.size() <= platform::MaxTextLength,
            "fixed-point text empty or longer than 255", fixed);
    if (!std::isfinite(value))
        return;
    Require(fixed.find(separator == ',' ? '.' : ',') == Text::npos,
            "fixed-point text holds the other separator", fixed);
    long double back = 0;
    try {
        back = platform::StrToFloat(" " + fixed);
    } catch (const platform::ConvertError&) {
        Require(false, "fixed-point text does not read back at all", fixed);
    }
    const double tolerance =
        std::fabs(value) >= 1e10 ? std::fabs(value) * 1e-9 : 0.0050001 + std::fabs(value) * 1e-15;
    Require(std::fabs(back - value) <= tolerance, "fixed-point text reads back otherwise", fixed);
}

} // namespace

// Input: a first byte choosing the decimal separator ("," for an odd byte,
// "." otherwise), then the text to convert.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    SetSeparator(separator);
    const Text text(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (size - 1 == sizeof(double)) {
        double raw;
        std::memcpy(&raw, data + 1, sizeof raw);
        CheckFixedText(raw, separator);
    }

    const std::optional<Text> plain = PlainForm(text, separator);
    // strtold rounds correctly, as from_chars does. Every accepted form is a
    // number: past the largest long double it is infinite, below the smallest
    // zero (at the very edge, where strtold keeps a subnormal, either will do).
    std::optional<long double> reference;
    bool belowRange = false;
    if (plain) {
        errno = 0;
        reference = std::strtold(plain->c_str(), nullptr);
        belowRange = errno == ERANGE && !std::isinf(*reference);
        if (*reference != 0 && std::fabs(*reference) < LDBL_MIN)
            belowRange = true;
    }
    try {
        const long double value = platform::StrToFloat(text);
        Require(reference.has_value(), "a text of no accepted form gave a value", text);
        const bool zeroBelowRange =
            belowRange && value == 0 && std::signbit(value) == std::signbit(*reference);
        Require(SameNumber(value, *reference) || zeroBelowRange,
                "value differs from the correctly rounded one", text);
        if (std::fabs(value) <= DBL_MAX)
            CheckFixedText(double(value), separator);
    } catch (const platform::ConvertError& error) {
        Require(!reference.has_value(), "an accepted form raised an error", text);
        Require(error.Message() ==
                    platform::Cut255("'" + text + "' is not a valid floating point value"),
                "message does not name the text", error.Message());
    }
    return 0;
}
