#include "StateChunk.h"

namespace
{
constexpr juce::int64 maxStateFileBytes = 16 * 1024 * 1024;
constexpr int maxXmlDepth = 64;
constexpr juce::uint32 xmlChunkMagic = 0x21324356;

// Element nesting depth of the text, counted before handing it to a recursive parser.
int xmlDepth (const juce::String& text)
{
    int depth = 0, deepest = 0;
    auto p = text.getCharPointer();
    juce::juce_wchar previous = 0;
    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();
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
    if (file.getSize() > maxStateFileBytes)
    {
        error = "state file is larger than 16 MB: " + file.getFullPathName();
        return false;
    }

    const auto text = file.loadFileAsString();
    if (text.containsIgnoreCase ("<!DOCTYPE"))
    {
        error = "state file declares a DOCTYPE, which is not accepted: " + file.getFullPathName();
        return false;
    }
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

    singleLineXml = xml->toString (juce::XmlElement::TextFormat().singleLine());
    return true;
}

juce::MemoryBlock pluginChunkFromXmlText (const juce::String& singleLineXml)
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out (chunk, false);
    const auto utf8Bytes = singleLineXml.getNumBytesAsUTF8();
    out.writeInt ((int) xmlChunkMagic);
    out.writeInt ((int) utf8Bytes);
    out.write (singleLineXml.toRawUTF8(), utf8Bytes);
    out.writeByte (0);
    out.flush();
    return chunk;
}

bool hostStateFromPluginChunk (juce::AudioPluginInstance& instance, const juce::MemoryBlock& pluginChunk,
                               juce::MemoryBlock& hostState, juce::String& error)
{
    const auto format = instance.getPluginDescription().pluginFormatName;

    if (format == "VST3")
    {
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (pluginChunk.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary (state, hostState);
        return true;
    }

    if (format == "LV2")
    {
        // Start from the plug-in's own saved state and put the chunk into its state property.
        juce::MemoryBlock current;
        instance.getStateInformation (current);
        const auto text = current.toString();
        const int key = text.indexOf ("StateString>");
        const int open = key >= 0 ? text.indexOfChar (key, '"') : -1;
        const int close = open >= 0 ? text.indexOfChar (open + 1, '"') : -1;
        if (close < 0)
        {
            error = "the LV2 plug-in's saved state has no StateString property";
            return false;
        }
        const auto replaced = text.substring (0, open + 1) + pluginChunk.toBase64Encoding() + text.substring (close);
        hostState.replaceAll (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
        return true;
    }

    error = "cannot pass a state to a " + format + " plug-in";
    return false;
}
