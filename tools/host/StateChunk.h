#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Reads a Tarnix_free state XML file (root "TARNIXFREE"): capped in size, refused when it
// declares a DOCTYPE, nests too deeply or is not XML. Returns the XML on one line.
bool readStateXmlFile (const juce::File& file, juce::String& singleLineXml, juce::String& error);

// The plug-in's own state chunk for this XML text, in JUCE's XML-in-binary layout:
// 32-bit little-endian magic 0x21324356, 32-bit text length, the text, a zero byte.
juce::MemoryBlock pluginChunkFromXmlText (const juce::String& singleLineXml);

// What the hosting format's setStateInformation expects for a plug-in chunk: the VST3 host
// keeps the component state inside its own XML, the LV2 host an LV2 state whose
// "StateString" property carries the chunk.
bool hostStateFromPluginChunk (juce::AudioPluginInstance& instance, const juce::MemoryBlock& pluginChunk,
                               juce::MemoryBlock& hostState, juce::String& error);
