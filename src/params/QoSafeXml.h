#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parses XML that comes from outside (host chunks, presets, pasted text) only when it
// is small, shallow, quick to parse and declares no DOCTYPE; anything else gives nothing.
// A host waits for a restore with its window frozen: every text within these limits parses
// and loads in well under 100 ms (bench/StateRestoreBench.cpp).
namespace qo::safexml
{
constexpr int maxTextBytes = 4 * 1024 * 1024;
constexpr int maxDepth = 32;

// JUCE's parser grows an attribute value by an exact-size copy for every entity and every run
// of text between two entities, so a value costs about its pieces times its length (seconds
// for a few MiB of entities). Our own values are short: a name, an order list, a path (at most
// 4096 bytes, 24 KiB once every byte is written as an entity: '"' becomes &quot;, 6 bytes), a
// 5.5 KB envelope table.
constexpr int maxValueBytes = 32 * 1024;
// Entity references in the whole text, in values and in character data: with the value length
// above it bounds those copies. Our own state holds at most a path's and a name's worth.
constexpr int maxEntities = 8192;
// Every element and attribute name goes into JUCE's global string pool, a sorted array that
// grows by insertion, and every lookup of an attribute walks its element's list. Our state is
// one element with 129 attributes; the children a restore reads are value trees of a few points.
// CDATA sections count as elements: each becomes one in the parsed tree.
constexpr int maxElements = 1024;
constexpr int maxAttributes = 4096;

// True when the text is within the size, nesting and count limits above and declares no DOCTYPE.
bool isAcceptable (const juce::String& text);

std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
} // namespace qo::safexml
