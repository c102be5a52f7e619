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
// The pool compares names as it inserts them, so thousands of long names that share a prefix
// cost that prefix at every step (100 to 300 ms for names of 1 to 4 KB). Ours are 20 bytes at
// most, a test holds every name we write to this bound.
constexpr int maxNameBytes = 64;

// What a reader holds a text to. The state's bounds above, unless a reader of another kind of
// text sets its own (the settings file, whose paths may be entities from end to end).
struct Limits
{
    int textBytes = maxTextBytes;
    int depth = maxDepth;
    int valueBytes = maxValueBytes;
    int entities = maxEntities;
    int elements = maxElements;
    int attributes = maxAttributes;
    int nameBytes = maxNameBytes;
};

// True when the text is within the limits and declares no DOCTYPE.
bool isAcceptable (const juce::String& text, const Limits& limits = {});

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, const Limits& limits = {});
} // namespace qo::safexml
