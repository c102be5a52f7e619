#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Reads a WAV file into a stereo buffer (a mono file feeds both channels).
bool readStereoWav (const juce::File& file, juce::AudioBuffer<float>& stereo, double& sampleRate,
                    juce::String& error);

// Writes a stereo buffer as a 32-bit float WAV file, so nothing is clipped or rounded.
bool writeStereoWav (const juce::File& file, const juce::AudioBuffer<float>& stereo, double sampleRate,
                     juce::String& error);
