#include "TextHelpers.h"

#include "platform/vcl/Errors.h"

using platform::Text;

Text ReplaceAll(const Text& source, const Text& pattern, const Text& replacement)
{
    Text result = platform::Cut255(source);
    if (result.empty() || pattern.empty())
        return result;

    // Searching again from the start catches occurrences that a replacement
    // forms with the text before it. A replacement that holds the pattern
    // would be found forever, so the search then goes on behind the inserted
    // text; so it does, too, for any pair of texts that keeps forming new
    // occurrences far longer than a 255-character text allows.
    constexpr int RestartsBeforeResuming = int(platform::MaxTextLength * platform::MaxTextLength);
    bool resumeBehind = replacement.find(pattern) != Text::npos;
    int restarts = 0;
    std::size_t from = 0;
    for (std::size_t p = result.find(pattern); p != Text::npos; p = result.find(pattern, from)) {
        result.replace(p, pattern.size(), replacement);
        result = platform::Cut255(std::move(result));
        resumeBehind = resumeBehind || ++restarts > RestartsBeforeResuming;
        from = resumeBehind ? p + replacement.size() : 0;
    }
    return result;
}

std::int32_t DigitsToInt(const Text& text)
{
    const Text source = platform::Cut255(text);
    Text nonDigits = source;
    for (const char digit : Text("0123456789"))
        nonDigits = ReplaceAll(nonDigits, Text(1, digit), "");
    Text digits = source;
    for (const char other : nonDigits)
        digits = ReplaceAll(digits, Text(1, other), "");
    if (digits.empty())
        return 0;

    std::int64_t value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
        if (value > INT32_MAX)
            platform::RaiseInvalidInteger(digits);
    }
    return std::int32_t(value);
}

std::int16_t FieldToInt(const Text& line, const Text& separator, int n)
{
    // A field number past the last field selects the last one: once no
    // separator is left, dropping stops changing the text.
    Text working = line;
    if (!separator.empty()) {
        for (int i = 1; i < n; ++i) {
            const std::size_t at = working.find(separator);
            if (at == Text::npos)
                break;
            working.erase(0, at + separator.size());
        }
        if (const std::size_t at = working.find(separator); at != Text::npos)
            working.erase(at);
    }
    return std::int16_t(std::uint16_t(std::uint32_t(DigitsToInt(working))));
}
