#include <benchmark/benchmark.h>

#include "ScratchHome.h"

#include "engine/PluginProcessor.h"
#include "params/QoSafeXml.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// ms per restore of a state chunk through setStateInformation (reading the chunk, the gate,
// JUCE's parser and loadStateFromXML), on the message thread as a host calls it. Each shape is
// the worst of its kind that fits in the size limit: texts whose parse or load costs grow faster
// than their length. A host waits for the whole restore, with its window frozen.
// Counter "accepted": 1 when the gate lets the text through.
namespace
{

const juce::String slot ("@SLOT@");

// A state as the plug-in writes it, with the slot in place of one attribute's value, or of the
// root's children, or before the end of the root's tag.
enum class Where
{
    presetName,
    procorder,
    mpeTable,
    paramValue,
    children,
    rootTag
};

juce::String stateText (Where where)
{
    TarnixAudioProcessor processor;
    auto state = processor.getXmlStateForSaveingPreset();
    switch (where)
    {
        case Where::presetName: state.setAttribute ("presetName", slot); break;
        case Where::procorder: state.setAttribute ("procorder", slot); break;
        case Where::mpeTable: state.setAttribute ("mpetblstr1", slot); break;
        case Where::paramValue: state.setAttribute ("delaymode", slot); break;
        case Where::children:
        case Where::rootTag: break;
    }
    auto text = state.toString (juce::XmlElement::TextFormat().singleLine());
    if (where == Where::children)
        text = text.replace ("/>", ">" + slot + "</TARNIXFREE>");
    else if (where == Where::rootTag)
        text = text.replace ("/>", " " + slot + "/>");
    return text;
}

// Fills the slot with pieces while the text stays within the size limit (or up to count).
juce::String filled (Where where, const std::function<juce::String (int)>& piece, int count = -1,
                     const juce::String& before = {}, const juce::String& after = {})
{
    const auto base = stateText (where);
    auto room = qo::safexml::maxTextBytes - (int) base.getNumBytesAsUTF8() + (int) slot.getNumBytesAsUTF8()
                - (int) (before + after).getNumBytesAsUTF8();
    juce::MemoryOutputStream out;
    out << before;
    for (int i = 0; count < 0 || i < count; ++i)
    {
        const auto p = piece (i);
        const auto bytes = (int) p.getNumBytesAsUTF8();
        if (bytes > room)
            break;
        out << p;
        room -= bytes;
    }
    out << after;
    return base.replace (slot, out.toString());
}

std::function<juce::String (int)> repeat (const juce::String& piece)
{
    return [piece] (int) { return piece; };
}

std::function<juce::String (int)> repeat (const char* piece)
{
    return repeat (juce::String { juce::CharPointer_UTF8 { piece } });
}

// A name no other piece has: letters only, so it is a valid XML name.
juce::String uniqueName (int i)
{
    juce::String s ("n");
    for (; i > 0; i /= 26)
        s << juce::String::charToString ((juce::juce_wchar) ('a' + i % 26));
    return s;
}

// An attribute of maxValueBytes: plain text, then entities, each after a one-byte run (the
// run is a copy of its own), so that every copy the parser makes is of a long value.
juce::String longValueEndingInEntities (int i, int entities)
{
    const int plain = qo::safexml::maxValueBytes - entities * 5;
    return uniqueName (i) + "=\"" + juce::String::repeatedString ("x", plain)
           + juce::String::repeatedString ("x&lt;", entities) + "\" ";
}

// Elements and attributes up to the counts the gate allows, every name a new one.
juce::String distinctChildren()
{
    constexpr int attributesEach = 3;
    juce::String children;
    int name = 0;
    for (int e = 0; e < qo::safexml::maxElements - 1; ++e)
    {
        children << "<" << uniqueName (name++);
        for (int a = 0; a < attributesEach; ++a)
            children << " " << uniqueName (name++) << "=\"0\"";
        children << "/>";
    }
    return children;
}

// A name of exactly `bytes` bytes that shares all but its last three letters with every other
// name of that length: JUCE's string pool compares the shared part at every insert and lookup.
juce::String sharedPrefixName (int i, int bytes)
{
    juce::String suffix;
    for (int k = 0; k < 3; ++k, i /= 26)
        suffix << juce::String::charToString ((juce::juce_wchar) ('a' + i % 26));
    return "n" + juce::String::repeatedString ("p", bytes - 4) + suffix;
}

std::function<juce::String (int)> sharedPrefixTags (int bytes)
{
    return [bytes] (int i) { return "<" + sharedPrefixName (i, bytes) + "/>"; };
}

std::function<juce::String (int)> sharedPrefixAttributes (int bytes)
{
    return [bytes] (int i) { return sharedPrefixName (i, bytes) + "=\"\" "; };
}

// The four envelope children, each with `count` attributes of shared-prefix names.
juce::String envelopeAttributes (int count, int bytes)
{
    juce::String children;
    int name = 0;
    for (int unit = 1; unit <= 4; ++unit)
    {
        children << "<mpe" << unit;
        for (int a = 0; a < count; ++a)
            children << " " << sharedPrefixName (name++, bytes) << "=\"0\"";
        children << "/>";
    }
    return children;
}

// Points of a waveshaper curve, each with three attributes of shared-prefix names.
std::function<juce::String (int)> pointsWithSharedPrefixAttributes (int bytes)
{
    return [bytes] (int i) {
        return "<p " + sharedPrefixName (3 * i, bytes) + "=\"0\" " + sharedPrefixName (3 * i + 1, bytes) + "=\"0\" "
               + sharedPrefixName (3 * i + 2, bytes) + "=\"0\"/>";
    };
}

juce::String points (const char* tag, int count)
{
    return juce::String ("<") + tag + ">"
           + juce::String::repeatedString ("<point1 xfactor=\"0.5\" yfactor=\"0.5\" breakflag=\"1\"/>", count)
           + "</" + tag + ">";
}

// The plug-in's own save with the longest name and path it keeps, every character an entity.
juce::String ownSaveAtTheKeptBounds()
{
    TarnixAudioProcessor processor;
    processor.presetNameValue = juce::String::repeatedString (juce::String::charToString (0x10ffff),
                                                              PluginSettingState::maxPresetNameChars);
    processor.currentPresetPath = juce::String::repeatedString ("&", PluginSettingState::maxPathBytes);
    return processor.getXmlStateForSaveingPreset().toString (juce::XmlElement::TextFormat().singleLine());
}

// The four envelope children, with as many points as the element count allows.
juce::String envelopePoints()
{
    constexpr int perUnit = (qo::safexml::maxElements - 5) / 4;
    return points ("mpe1", perUnit) + points ("mpe2", perUnit) + points ("mpe3", perUnit) + points ("mpe4", perUnit);
}

struct Shape
{
    const char* name;
    std::function<juce::String()> make;
};

const std::vector<Shape>& shapes()
{
    static const std::vector<Shape> all {
        { "plain state", [] { return stateText (Where::rootTag).replace (" " + slot, {}); } },
        { "own save at the kept bounds", [] { return ownSaveAtTheKeptBounds(); } },
        // One attribute value made of entities: the parser grows it by an exact-size copy per entity.
        { "presetName &#x10FFFF;", [] { return filled (Where::presetName, repeat ("&#x10FFFF;")); } },
        { "presetName &lt;", [] { return filled (Where::presetName, repeat ("&lt;")); } },
        { "presetName &amp;", [] { return filled (Where::presetName, repeat ("&amp;")); } },
        { "presetName x&lt;", [] { return filled (Where::presetName, repeat ("x&lt;")); } },
        { "presetName plain", [] { return filled (Where::presetName, repeat ("x")); } },
        { "presetName \xc3\xa9", [] { return filled (Where::presetName, repeat ("\xc3\xa9")); } },
        { "procorder &#10;", [] { return filled (Where::procorder, repeat ("&#10;")); } },
        { "procorder tokens", [] { return filled (Where::procorder, repeat (" 1"), -1, "TB:"); } },
        { "mpetblstr1 plain", [] { return filled (Where::mpeTable, repeat ("A"), -1, "4096."); } },
        { "parameter digits", [] { return filled (Where::paramValue, repeat ("1")); } },
        // Entities and text as the root's content.
        { "text &amp;", [] { return filled (Where::children, repeat ("&amp;")); } },
        { "text plain", [] { return filled (Where::children, repeat ("x")); } },
        { "CDATA", [] { return filled (Where::children, repeat ("x"), -1, "<![CDATA[", "]]>"); } },
        { "CDATA sections", [] { return filled (Where::children, repeat ("<![CDATA[x]]>")); } },
        { "comments", [] { return filled (Where::children, repeat ("<!---->")); } },
        { "whitespace in tag", [] { return filled (Where::rootTag, repeat (" ")); } },
        // Many attributes: every lookup by name walks them all.
        { "attributes, one name", [] { return filled (Where::rootTag, repeat ("z=\"\" ")); } },
        { "attributes, distinct names", [] { return filled (Where::rootTag, [] (int i) { return uniqueName (i) + "=\"\" "; }); } },
        { "long attribute name", [] { return filled (Where::rootTag, repeat ("z"), -1, {}, "=\"\""); } },
        // Many elements.
        { "elements", [] { return filled (Where::children, repeat ("<a/>")); } },
        { "elements, distinct tags", [] { return filled (Where::children, [] (int i) { return "<" + uniqueName (i) + "/>"; }); } },
        { "long tag", [] { return filled (Where::children, repeat ("z"), -1, "<", "/>"); } },
        // The children a restore turns into value trees.
        { "wsshape points", [] { return filled (Where::children, repeat ("<p x=\"0\"/>"), -1, "<wsshape>", "</wsshape>"); } },
        { "wsshape attributes", [] { return filled (Where::children, [] (int i) { return uniqueName (i) + "=\"\" "; }, -1, "<wsshape ", "/>"); } },
        { "mpe1 points", [] { return filled (Where::children, repeat ("<p x=\"0\"/>"), -1, "<mpe1>", "</mpe1>"); } },
        { "wsshape binary attribute", [] { return filled (Where::children, repeat (""), 0, "<wsshape base64:x=\"200000000.\"/>"); } },
        // The worst of each kind within the gate's counts.
        { "bound: presetName &lt;", [] { return filled (Where::presetName, repeat ("&lt;"), qo::safexml::maxValueBytes / 4); } },
        { "bound: presetName &#x10FFFF;", [] { return filled (Where::presetName, repeat ("&#x10FFFF;"), qo::safexml::maxValueBytes / 10); } },
        { "bound: 2 long values, 4096 entities each", [] { return filled (Where::rootTag, [] (int i) { return longValueEndingInEntities (i, 4096); }, 2); } },
        { "bound: 16 long values, 512 entities each", [] { return filled (Where::rootTag, [] (int i) { return longValueEndingInEntities (i, 512); }, 16); } },
        { "bound: 120 long values, 64 entities each", [] { return filled (Where::rootTag, [] (int i) { return longValueEndingInEntities (i, 64); }, 120); } },
        { "bound: text with entities", [] { return filled (Where::children, [] (int i) { return i % 400 == 0 && i < 400 * 8190 ? "x&amp;" : "x"; }); } },
        { "bound: elements and attributes, distinct names", [] { return filled (Where::children, repeat (""), 0, distinctChildren()); } },
        { "bound: attributes on the root", [] { return filled (Where::rootTag, [] (int i) { return uniqueName (i) + "=\"\" "; }, qo::safexml::maxAttributes - 200); } },
        { "bound: CDATA sections", [] { return filled (Where::children, repeat ("<![CDATA[" + juce::String::repeatedString ("x", 8000) + "]]>"), qo::safexml::maxElements - 1); } },
        { "bound: wsshape points", [] { return filled (Where::children, repeat (""), 0, points ("wsshape", qo::safexml::maxElements - 2)); } },
        { "bound: mpe1 to mpe4 points", [] { return filled (Where::children, repeat (""), 0, envelopePoints()); } },
        // Long names that share a prefix, within every count: each insert into the string pool
        // compares the prefix, and again when wsshape and mpe1..mpe4 become value trees.
        { "wsshape children, 4000-byte shared-prefix tags", [] { return filled (Where::children, sharedPrefixTags (4000), qo::safexml::maxElements - 2, "<wsshape>", "</wsshape>"); } },
        { "root attributes, 2000-byte shared-prefix names", [] { return filled (Where::rootTag, sharedPrefixAttributes (2000), 2000); } },
        { "mpe1 to mpe4 attributes, 1000-byte shared-prefix names", [] { return filled (Where::children, repeat (""), 0, envelopeAttributes (990, 1000)); } },
        { "root children, 4000-byte shared-prefix tags", [] { return filled (Where::children, sharedPrefixTags (4000), qo::safexml::maxElements - 1); } },
        { "root attributes, 1000-byte shared-prefix names", [] { return filled (Where::rootTag, sharedPrefixAttributes (1000), qo::safexml::maxAttributes - 200); } },
        { "wsshape attributes, 1000-byte shared-prefix names", [] { return filled (Where::children, sharedPrefixAttributes (1000), qo::safexml::maxAttributes - 200, "<wsshape ", "/>"); } },
        { "wsshape points, 1300-byte shared-prefix attribute names", [] { return filled (Where::children, pointsWithSharedPrefixAttributes (1300), qo::safexml::maxElements - 2, "<wsshape>", "</wsshape>"); } },
        { "mpe1 children, 4000-byte shared-prefix tags", [] { return filled (Where::children, sharedPrefixTags (4000), qo::safexml::maxElements - 2, "<mpe1>", "</mpe1>"); } },
        // The same shapes with every name at the gate's name bound.
        { "bound: wsshape children, shared-prefix tags", [] { return filled (Where::children, sharedPrefixTags (qo::safexml::maxNameBytes), qo::safexml::maxElements - 2, "<wsshape>", "</wsshape>"); } },
        { "bound: root attributes, shared-prefix names", [] { return filled (Where::rootTag, sharedPrefixAttributes (qo::safexml::maxNameBytes), qo::safexml::maxAttributes - 200); } },
        { "bound: wsshape attributes, shared-prefix names", [] { return filled (Where::children, sharedPrefixAttributes (qo::safexml::maxNameBytes), qo::safexml::maxAttributes - 200, "<wsshape ", "/>"); } },
        { "bound: mpe1 to mpe4 attributes, shared-prefix names", [] { return filled (Where::children, repeat (""), 0, envelopeAttributes ((qo::safexml::maxAttributes - 200) / 4, qo::safexml::maxNameBytes)); } },
        { "bound: mpe1 to mpe4 shared-prefix names, the rest text", [] { return filled (Where::children, repeat ("x"), -1, envelopeAttributes ((qo::safexml::maxAttributes - 200) / 4, qo::safexml::maxNameBytes)); } },
        { "bound: wsshape points, shared-prefix attribute names", [] { return filled (Where::children, pointsWithSharedPrefixAttributes (qo::safexml::maxNameBytes), qo::safexml::maxElements - 2, "<wsshape>", "</wsshape>"); } },
    };
    return all;
}

juce::MemoryBlock chunkOf (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return block;
}

void BM_StateRestore (benchmark::State& state)
{
    static const ScratchHome home;
    const auto& shape = shapes()[(size_t) state.range (0)];
    const auto text = shape.make();
    const auto chunk = chunkOf (text);
    TarnixAudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

    state.SetLabel (shape.name);
    state.counters["accepted"] = qo::safexml::isAcceptable (text) ? 1 : 0;
    state.counters["MiB"] = (double) text.getNumBytesAsUTF8() / (1 << 20);
}
BENCHMARK (BM_StateRestore)->DenseRange (0, (int) shapes().size() - 1)->Unit (benchmark::kMillisecond)->MinTime (0.3);
} // namespace

namespace
{
// Restores in a row, each text with names no earlier one had: JUCE's string pool keeps every
// name for up to 30 s, so each restore inserts into a larger sorted array. The counter gives
// the pool's size at the end; the time is the mean per restore.
void BM_StateRestoreNewNamesEachTime (benchmark::State& state)
{
    static const ScratchHome home;
    const int count = (int) state.range (0);
    std::vector<juce::MemoryBlock> chunks;
    int name = 0;
    for (int t = 0; t < count; ++t)
    {
        juce::String children;
        for (int e = 0; e < qo::safexml::maxElements - 1; ++e)
        {
            children << "<" << uniqueName (name++);
            for (int a = 0; a < 3; ++a)
                children << " " << uniqueName (name++) << "=\"0\"";
            children << "/>";
        }
        chunks.push_back (chunkOf (stateText (Where::children).replace (slot, children)));
    }
    TarnixAudioProcessor processor;
    size_t next = 0;
    double slowest = 0.0;
    for (auto _ : state)
    {
        const auto& chunk = chunks[next++ % chunks.size()];
        const auto start = juce::Time::getMillisecondCounterHiRes();
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        slowest = std::max (slowest, juce::Time::getMillisecondCounterHiRes() - start);
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK (BM_StateRestoreNewNamesEachTime)->Arg (200)->Iterations (200)->Unit (benchmark::kMillisecond);
} // namespace
