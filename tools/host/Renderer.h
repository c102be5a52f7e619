#pragma once

#include "HostPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Feeds stereo audio through a prepared plug-in instance block by block, with a playing
// transport, the way a host's audio callback does.
class Renderer
{
public:
    Renderer (juce::AudioPluginInstance& pluginIn, double sampleRate, int maxBlockSize, double bpm);
    ~Renderer();

    // One block of at most maxBlockSize frames, in place.
    void processBlock (float* left, float* right, int numFrames);

    // Any length, cut into blocks of blockSize frames.
    void process (float* left, float* right, int numFrames, int blockSize);

    HostPlayHead& getPlayHead() noexcept { return playHead; }
    int getMaxBlockSize() const noexcept { return maxBlock; }

private:
    juce::AudioPluginInstance& plugin;
    HostPlayHead playHead;
    int maxBlock;
    juce::AudioBuffer<float> work;
    juce::MidiBuffer midi;
};

// True when every sample of both channels is finite.
bool allFinite (const juce::AudioBuffer<float>& buffer);

// Largest absolute sample of both channels (NaN counts as infinite).
float peakMagnitude (const juce::AudioBuffer<float>& buffer);
