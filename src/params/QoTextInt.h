#pragma once

#include <juce_core/juce_core.h>

#include <limits>

namespace qo
{
// The leading decimal integer of a text, read the way atoi reads it (leading white
// space, an optional sign, digits, anything after them ignored, 0 without digits),
// but saturating instead of overflowing: these texts come from presets and host
// chunks.
inline int leadingInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr long long limit = (long long) std::numeric_limits<int>::max() + 1;
    long long magnitude = 0;

    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        magnitude = juce::jmin (limit, magnitude * 10 + (long long) (c - '0'));

    const long long value = negative ? -magnitude : magnitude;
    return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(),
                               (long long) std::numeric_limits<int>::max(), value);
}
} // namespace qo
