#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <string>

// Text as bytes, for tests of what comes in from outside.
namespace tarnix::test
{
// A String holding these bytes as they are, as JUCE makes one from the clipboard or a drop.
inline juce::String rawString (const std::string& bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}

inline std::string repeatedBytes (const std::string& piece, int times)
{
    std::string text;
    text.reserve (piece.size() * (size_t) std::max (times, 0));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
} // namespace tarnix::test
