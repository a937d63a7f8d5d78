#include "FuzzCheck.h"
#include "platform/vcl/Errors.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

using platform::Text;

namespace {

// The line cut into its fields, searching each separator after the last.
std::vector<Text> Fields(const Text& line, const Text& separator)
{
    if (separator.empty())
        return {line};
    std::vector<Text> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(separator, from)) != Text::npos;
         from = at + separator.size())
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

} // namespace

// Input: the field number (16 bits signed, as the program passes it), the
// separator (one character mostly, sometimes none or more), then the line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int n = input.ConsumeIntegral<std::int16_t>();
    const Text separator = input.ConsumeBytesAsString(
        input.ConsumeIntegralInRange(0, 3) == 0 ? input.ConsumeIntegralInRange(0, 3) : 1);
    const Text line = input.ConsumeRemainingBytesAsString();

    // Lines of the program are at most 255 characters; only for those is the
    // field settled. A longer one must merely raise nothing but ConvertError.
    if (line.size() > platform::MaxTextLength) {
        try {
            FieldToInt(line, separator, n);
        } catch (const platform::ConvertError&) {
        }
        return 0;
    }

    const std::vector<Text> fields = Fields(line, separator);
    const Text& field = fields[std::size_t(std::clamp(n, 1, int(fields.size()))) - 1];
    const Text digits = DigitsOf(field);
    const long long expected = DigitValueUpTo(digits, INT32_MAX);
    try {
        const std::int16_t value = FieldToInt(line, separator, n);
        Require(expected >= 0, "a field past 2147483647 gave a value", field);
        Require(value == std::int16_t(std::uint16_t(expected)),
                "value is not the low 16 bits of the field's digits", field);
    } catch (const platform::ConvertError& error) {
        // The documented refusal: the field's digits exceed 2147483647.
        Require(expected < 0, "a field whose digits fit raised an error", error.Message());
        Require(error.Message() ==
                    platform::Cut255("'" + digits + "' is not a valid integer value"),
                "message does not name the field's digits", error.Message());
    }
    return 0;
}
