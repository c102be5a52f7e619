/*
 * Turns a state XML file into the raw chunk the plug-in reads, and moves such chunks in and out of
 * the state blobs that hosted VST3 and LV2 instances expect. readStateXmlFile screens the file's
 * text with cheap checks before any parsing. pluginChunkFromXmlText then wraps the XML text in a
 * magic-and-length header. hostStateFromPluginChunk puts that chunk, in base64, where the hosted
 * format keeps it. pluginStateFromHostState goes the other way: it finds the base64 value, decodes
 * it, and reads back the XML that follows the magic. lv2StateStringRange is the text search that
 * both LV2 paths share.
 */
#include "StateChunk.h"

#include <algorithm>

namespace
{
// 16 MiB, which is 16777216 bytes, compared against the file size before the file is loaded.
constexpr juce::int64 maxStateFileBytes = 16 * 1024 * 1024;
constexpr int maxXmlDepth = 64;
// Written little-endian, this is the four-byte marker that pluginStateFromHostState searches for.
constexpr juce::uint32 xmlChunkMagic = 0x21324356;

// Element nesting depth of the text, counted before handing it to a recursive parser.
int xmlDepth (const juce::String& text)
{
    // depth is the current level and deepest is the greatest level reached, which is what the
    // function returns.
    int depth = 0, deepest = 0;
    auto p = text.getCharPointer();
    juce::juce_wchar previous = 0;
    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();
        // Only the character right after '<' is looked at: "</" closes a level, while "<?" and
        // "<!" (declarations, comments) open none.
        if (c == '<')
        {
            const auto next = *p;
            if (next == '/')
                --depth;
            else if (next != '?' && next != '!')
                deepest = juce::jmax (deepest, ++depth);
        }
        else if (c == '>' && previous == '/')
        {
            --depth;
        }
        previous = c;
    }
    return deepest;
}
} // namespace

bool readStateXmlFile (const juce::File& file, juce::String& singleLineXml, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "state file not found: " + file.getFullPathName();
        return false;
    }
    // Checked on the file size, so an oversized file is refused without reading it into memory.
    if (file.getSize() > maxStateFileBytes)
    {
        error = "state file is larger than 16 MB: " + file.getFullPathName();
        return false;
    }

    const auto text = file.loadFileAsString();
    // This is a plain text search with no case sensitivity, so the marker is refused anywhere in
    // the file, even inside a comment or a value.
    if (text.containsIgnoreCase ("<!DOCTYPE"))
    {
        error = "state file declares a DOCTYPE, which is not accepted: " + file.getFullPathName();
        return false;
    }
    // Runs before XmlDocument, whose recursive parser would otherwise descend once per nesting
    // level.
    if (xmlDepth (text) > maxXmlDepth)
    {
        error = "state file nests elements too deeply: " + file.getFullPathName();
        return false;
    }

    // JUCE's parser accepts a document cut off inside its root tag; a whole one ends with '>'.
    if (! text.trimEnd().endsWithChar ('>'))
    {
        error = "state file is not XML (it ends before its last tag is closed): " + file.getFullPathName();
        return false;
    }

    juce::XmlDocument document (text);
    const auto xml = document.getDocumentElement();
    // Both a null element and a non-empty parse error count as failure. The message uses the
    // parser's own text when there is one, and "no element" otherwise.
    if (xml == nullptr || document.getLastParseError().isNotEmpty())
    {
        error = "state file is not XML (" + (document.getLastParseError().isNotEmpty() ? document.getLastParseError() : juce::String ("no element"))
                + "): " + file.getFullPathName();
        return false;
    }
    if (! xml->hasTagName ("TARNIXFREE"))
    {
        error = "state file's root element is <" + xml->getTagName() + ">, not <TARNIXFREE>: "
                + file.getFullPathName();
        return false;
    }

    // Single-line output puts the whole document on one line, as the chunk test expects.
    singleLineXml = xml->toString (juce::XmlElement::TextFormat().singleLine());
    return true;
}

// Finds the key "StateString>", then the first quote after it, then the next quote. For text like
// StateString> "QUJD" the range covers QUJD between the quotes. If any of the three is missing, a
// default Range is returned, and it is empty.
juce::Range<int> lv2StateStringRange (const juce::String& lv2State)
{
    const int key = lv2State.indexOf ("StateString>");
    const int open = key >= 0 ? lv2State.indexOfChar (key, '"') : -1;
    const int close = open >= 0 ? lv2State.indexOfChar (open + 1, '"') : -1;
    return close < 0 ? juce::Range<int>() : juce::Range<int> (open + 1, close);
}

std::unique_ptr<juce::XmlElement> pluginStateFromHostState (const juce::AudioPluginInstance& instance,
                                                            const juce::MemoryBlock& hostState)
{
    // The format name decides where the base64 chunk sits; any other format leaves base64 empty,
    // so the result is nullptr.
    const auto format = instance.getPluginDescription().pluginFormatName;
    juce::String base64;
    if (format == "VST3")
    {
        // The VST3 host keeps its own XML in JUCE's binary wrapper, and the chunk is the text of
        // its IComponent child.
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* component = xml->getChildByName ("IComponent"))
                base64 = component->getAllSubText().trim();
    }
    else if (format == "LV2")
    {
        const auto text = hostState.toString();
        const auto value = lv2StateStringRange (text);
        base64 = text.substring (value.getStart(), value.getEnd());
    }

    juce::MemoryBlock component;
    // An empty or undecodable value gives nullptr, so callers can report "no plug-in state"
    // without telling the causes apart.
    if (base64.isEmpty() || ! component.fromBase64Encoding (base64))
        return nullptr;
    // The wrapper may put a header of its own before the chunk and private data after it.
    const juce::uint8 magic[] = { 0x56, 0x43, 0x32, 0x21 };
    const auto* bytes = static_cast<const juce::uint8*> (component.getData());
    const auto* end = bytes + component.getSize();
    const auto* found = std::search (bytes, end, magic, magic + 4);
    if (found == end)
        return nullptr;
    // Parsing starts at the magic and runs to the end of the block; the header it starts with
    // carries the text's own length.
    return juce::AudioProcessor::getXmlFromBinary (found, (int) (end - found));
}

// Example: 100 bytes of UTF-8 give a 109-byte chunk, made of 4 bytes of magic, 4 of length, the
// 100 bytes of text and a final zero.
juce::MemoryBlock pluginChunkFromXmlText (const juce::String& singleLineXml)
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out (chunk, false);
    // The length counts bytes, not characters, so non-ASCII text keeps the header consistent with
    // what follows.
    const auto utf8Bytes = singleLineXml.getNumBytesAsUTF8();
    out.writeInt ((int) xmlChunkMagic);
    out.writeInt ((int) utf8Bytes);
    out.write (singleLineXml.toRawUTF8(), utf8Bytes);
    out.writeByte (0);
    // flush makes sure everything written has reached chunk before the block is returned by value.
    out.flush();
    return chunk;
}

bool hostStateFromPluginChunk (juce::AudioPluginInstance& instance, const juce::MemoryBlock& pluginChunk,
                               juce::MemoryBlock& hostState, juce::String& error)
{
    const auto format = instance.getPluginDescription().pluginFormatName;

    if (format == "VST3")
    {
        // Mirrors the layout that pluginStateFromHostState reads: a root element with an
        // IComponent child whose text is the base64 chunk.
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (pluginChunk.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary (state, hostState);
        return true;
    }

    if (format == "LV2")
    {
        // Start from the plug-in's own saved state and put the chunk into its state property.
        juce::MemoryBlock current;
        // The instance's current LV2 state gives the surrounding text, so every other property
        // stays as the instance wrote it.
        instance.getStateInformation (current);
        const auto text = current.toString();
        const auto value = lv2StateStringRange (text);
        // An empty value between the quotes is refused here too, just like a missing property.
        if (value.isEmpty())
        {
            error = "the LV2 plug-in's saved state has no StateString property";
            return false;
        }
        const auto replaced = text.substring (0, value.getStart()) + pluginChunk.toBase64Encoding()
                              + text.substring (value.getEnd());
        // Replaces the whole output block with the spliced text as UTF-8, without a terminating
        // zero.
        hostState.replaceAll (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
        return true;
    }

    // Any format other than VST3 and LV2 ends up here, with the format's name in the error.
    error = "cannot pass a state to a " + format + " plug-in";
    return false;
}
