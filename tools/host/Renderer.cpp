/*
 * Runs a hosted plug-in over stereo audio in place, block by block, with a HostPlayHead that moves
 * on by each processed block; allFinite and peakMagnitude check the result afterwards.
 */
#include "Renderer.h"

#include <cmath>

Renderer::Renderer (juce::AudioPluginInstance& pluginIn, double sampleRate, int maxBlockSize, double bpm)
    : plugin (pluginIn), playHead (bpm, sampleRate), maxBlock (maxBlockSize)
{
    // Sized for every channel the plug-in has, at least two, and for the largest block, so
    // processing never resizes it.
    work.setSize (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 2), maxBlock);
    midi.ensureSize (64);
    plugin.setPlayHead (&playHead);
}

Renderer::~Renderer()
{
    // The play head belongs to this object, so the plug-in must stop pointing at it here.
    plugin.setPlayHead (nullptr);
}

void Renderer::processBlock (float* left, float* right, int numFrames)
{
    jassert (numFrames <= maxBlock);
    juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), work.getNumChannels(), numFrames);
    // Clearing first leaves silence on every channel past the first two.
    block.clear();
    // Main input is bus 0 (channels 0 and 1); a side-chain bus after it gets silence.
    block.copyFrom (0, 0, left, numFrames);
    block.copyFrom (1, 0, right, numFrames);
    midi.clear();
    plugin.processBlock (block, midi);
    juce::FloatVectorOperations::copy (left, block.getReadPointer (0), numFrames);
    juce::FloatVectorOperations::copy (right, block.getReadPointer (1), numFrames);
    playHead.advance (numFrames);
}

void Renderer::process (float* left, float* right, int numFrames, int blockSize)
{
    // 600 frames with block 256 become calls of 256, 256 and 88; sizes outside 1 to maxBlock are
    // clamped.
    blockSize = juce::jlimit (1, maxBlock, blockSize);
    for (int start = 0; start < numFrames; start += blockSize)
    {
        const int n = juce::jmin (blockSize, numFrames - start);
        processBlock (left + start, right + start, n);
    }
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* data = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (data[i]))
                return false;
    }
    return true;
}

float peakMagnitude (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* data = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // jmax would drop a NaN, so infinity is returned at once; an infinite sample already
            // gives infinity through abs.
            if (std::isnan (data[i]))
                return INFINITY;
            peak = juce::jmax (peak, std::abs (data[i]));
        }
    }
    return peak;
}
