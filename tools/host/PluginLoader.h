#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Finds Tarnix_free (or any effect) in a VST3 or LV2 bundle and creates instances of it
// through JUCE's plug-in hosting.
class PluginLoader
{
public:
    PluginLoader();

    // A path to a .vst3 or .lv2 bundle, or an LV2 plug-in URI.
    bool open (const juce::String& bundleOrUri, juce::String& error);

    // A new instance with stereo main buses, every bus enabled, prepared for the rate and block size.
    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize,
                                                               juce::String& error);

    const juce::PluginDescription& getDescription() const noexcept { return description; }

private:
    bool openLv2 (const juce::File& bundle, const juce::String& uri, juce::String& error);

    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
};

// The bundle a command uses when none is named: the VST3 bundle built beside this host.
juce::String defaultPluginBundle();

// A hosted parameter named by its plug-in id (as the VST3 wrapper hashes it, or as the LV2
// wrapper writes it into its URI) or, failing that, by its display name.
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& idOrName);

// Whether this hosted parameter is the plug-in parameter with this id.
bool parameterHasId (const juce::AudioProcessorParameter& param, const juce::String& id);

// The total channel count a process buffer needs for this processor.
int processChannelCount (const juce::AudioProcessor& processor);
