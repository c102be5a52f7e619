#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parses XML that comes from outside (host chunks, presets, pasted text) only when it
// is small, shallow and declares no DOCTYPE; anything else gives nothing.
namespace qo::safexml
{
constexpr int maxTextBytes = 4 * 1024 * 1024;
constexpr int maxDepth = 32;

// True when the text is within the size and nesting limits and declares no DOCTYPE.
bool isAcceptable (const juce::String& text);

std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
} // namespace qo::safexml
