#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <optional>
#include <string>

// Text as bytes, for tests of what comes in from outside.
namespace tarnix::test
{
// A String holding these bytes as they are, as JUCE makes one from the clipboard or a drop.
inline juce::String rawString (const std::string& bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}

// A host chunk as the plug-in frames its state (JUCE's XML in binary): magic, the length field
// (the text's byte count unless one is given), the text's bytes as they are, and a zero byte.
inline juce::MemoryBlock chunkOfBytes (const std::string& text, std::optional<int> lengthField = {})
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out (chunk, false);
    out.writeInt (0x21324356);
    out.writeInt (lengthField.value_or ((int) text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();
    return chunk;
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
