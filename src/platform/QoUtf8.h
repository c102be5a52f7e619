#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// Text from outside (host chunks, preset files, the clipboard, the settings file, file names)
// is checked here, on its bytes, before a juce::String is made of it. JUCE's own check lets
// over-long forms through, and its parser then decodes "C0 BC" to '<'.
namespace qo::utf8
{
// True for well-formed UTF-8 as the Unicode standard defines it: shortest forms only, no
// surrogates (D800 to DFFF), nothing above U+10FFFF, no stray or missing continuation bytes.
bool isValid (const char* bytes, size_t numBytes) noexcept;

// The bytes a String holds, up to its first null. JUCE copies the clipboard's bytes and the
// paths of dropped files into a String as they came, so those are checked there.
bool isValid (const juce::String& text) noexcept;

// The text of these bytes, or nothing when they are not well-formed.
std::optional<juce::String> toString (const char* bytes, size_t numBytes);

// A whole file's text: UTF-8 (a byte-order mark is skipped) or, after its byte-order mark,
// UTF-16 with its surrogates in pairs. Anything else gives nothing, where JUCE's own reading
// would keep over-long forms, read the bytes as Windows-1252 or split a pair in two.
std::optional<juce::String> decodeFileText (const void* data, size_t numBytes);
} // namespace qo::utf8
