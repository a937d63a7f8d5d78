#include "FuzzCheck.h"
#include "text/TextHelpers.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

using platform::Text;

namespace {

// ReplaceAll as the program describes it: search from the start each time,
// replace the first occurrence, keep 255 characters. Only used where it must
// end: a replacement shorter than the pattern shortens the text every time.
Text ShrinkingReplaceAll(Text text, const Text& pattern, const Text& replacement)
{
    for (std::size_t p = text.find(pattern); p != Text::npos; p = text.find(pattern))
        text = platform::Cut255(text.replace(p, pattern.size(), replacement));
    return text;
}

} // namespace

// Input: the pattern and the replacement as short pieces, then the source.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const Text pattern = input.ConsumeRandomLengthString(8);
    const Text replacement = input.ConsumeRandomLengthString(16);
    const Text source = input.ConsumeRemainingBytesAsString();

    const Text result = ReplaceAll(source, pattern, replacement);
    Require(result.size() <= platform::MaxTextLength, "result longer than 255", result);

    const Text cut = platform::Cut255(source);
    if (pattern.empty() || cut.find(pattern) == Text::npos)
        Require(result == cut, "source without the pattern not returned as it is", result);
    if (replacement.size() < pattern.size()) {
        Require(result.find(pattern) == Text::npos, "occurrence left behind", result);
        Require(result == ShrinkingReplaceAll(cut, pattern, replacement),
                "differs from replacing the first occurrence until none is left", result);
    }
    // Each replacement changes the length by the same amount, and the cut at
    // 255 can only shorten a text that had reached that length.
    if (replacement.size() >= pattern.size())
        Require(result.size() >= cut.size(), "text shrank", result);
    else
        Require(result.size() <= cut.size(), "text grew", result);
    return 0;
}
