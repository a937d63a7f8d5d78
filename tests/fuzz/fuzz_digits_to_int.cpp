#include "FuzzCheck.h"
#include "platform/vcl/Errors.h"
#include "text/TextHelpers.h"

#include <cstdint>

using platform::Text;

// Any bytes. DigitsToInt reads the text as a text of the program, so of a
// longer one only the first 255 characters count.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text text(reinterpret_cast<const char*>(data), size);
    const Text digits = DigitsOf(platform::Cut255(text));
    const long long expected = DigitValueUpTo(digits, INT32_MAX);

    // Only ConvertError may leave DigitsToInt; anything else ends the run.
    try {
        const std::int32_t value = DigitsToInt(text);
        Require(expected >= 0, "digits past 2147483647 gave a value", digits);
        Require(value >= 0, "negative result", digits);
        Require(value == expected, "value is not the digits' value", digits);
    } catch (const platform::ConvertError& error) {
        const Text message = error.Message();
        Require(expected < 0, "digits that fit raised an error", message);
        Require(message.size() <= platform::MaxTextLength, "message longer than 255", message);
        Require(message == platform::Cut255("'" + digits + "' is not a valid integer value"),
                "message does not name the digit text", message);
    }
    return 0;
}
