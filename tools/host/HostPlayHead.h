#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

// A transport that is always playing at a fixed tempo in 4/4, starting at zero and
// moving on by each processed block, as a host's timeline does during playback.
class HostPlayHead : public juce::AudioPlayHead
{
public:
    HostPlayHead (double bpmIn, double sampleRateIn) : bpm (bpmIn), sampleRate (sampleRateIn) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto samples = position.load();
        const double seconds = (double) samples / sampleRate;
        const double quarters = seconds * bpm / 60.0;

        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (true);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds (seconds);
        info.setPpqPosition (quarters);
        info.setPpqPositionOfLastBarStart (std::floor (quarters / 4.0) * 4.0);
        info.setBarCount ((juce::int64) std::floor (quarters / 4.0));
        return info;
    }

    void advance (int numSamples) noexcept { position += numSamples; }
    void rewind() noexcept { position = 0; }
    void setSampleRate (double newRate) noexcept { sampleRate = newRate; }
    double getBpm() const noexcept { return bpm; }

private:
    double bpm, sampleRate;
    // Read on the audio thread, moved on by whoever drives the blocks.
    std::atomic<juce::int64> position { 0 };
};
