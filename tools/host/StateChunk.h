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

// The plug-in's state element inside what the hosting format's getStateInformation returned,
// or nullptr when there is none.
std::unique_ptr<juce::XmlElement> pluginStateFromHostState (const juce::AudioPluginInstance& instance,
                                                            const juce::MemoryBlock& hostState);

// Where the value of the "StateString" property (the plug-in chunk in base64) lies in an LV2
// state's text; empty when there is none.
juce::Range<int> lv2StateStringRange (const juce::String& lv2State);
