#pragma once

#include "params/EqData.h"
#include "units/QoProcBase.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// Low shelf, peak and high shelf on the wet signal. Band values glide one ramp
// step per block; switching on or off fades out in the old state, switches,
// and fades back in.
class Qo3BandEQ : public QoProcBase
{
public:
    explicit Qo3BandEQ (EqData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setModSignalBlock (const juce::dsp::AudioBlock<float>& block) { modSignalBlock = block; }

    enum Band
    {
        low,
        mid,
        high
    };

    struct Range
    {
        float minHz, maxHz;
    };

    // Band frequency in Hz for a normalised value (at least 20 Hz).
    float frequencyFor (int band, float value) const noexcept;
    // Band gain factor for a normalised value (-16..+16 dB).
    static float gainFor (float value) noexcept;

    static constexpr float lowQ = 0.75f, midQ = 0.36f, highQ = 0.75f;

    int getBandRampLength() const noexcept { return bandRampLength; }
    int getSwitchRampLength() const noexcept { return switchRampLength; }
    Range getRange (int band) const noexcept { return ranges[(size_t) band]; }
    bool isFiltering() const noexcept { return ! bypassed; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void updateBands() noexcept;
    void computeBand (int band, float gainValue, float freqValue) noexcept;
    void switchBands (bool on) noexcept;
    void filterSegment (juce::dsp::AudioBlock<float> segment, bool contextBypassed) noexcept;

    // One band's biquad, normalised by a0: b0, b1, b2, a1, a2.
    using BandCoefficients = std::array<float, 5>;
    // The two state values of one band's transposed direct form II on one channel.
    struct BandState
    {
        float s1 = 0.0f, s2 = 0.0f;
    };
    using ChannelState = std::array<BandState, 3>;

    juce::dsp::ProcessSpec spec { 44100.0, 32, 2 };
    bool resetPending = false;
    std::array<BandCoefficients, 3> coefficients {};
    std::vector<ChannelState> states; // one per prepared channel
    bool bypassed = false; // the three band bypass flags, always written together
    std::array<Ramp, 3> gainRamps;
    std::array<Ramp, 3> freqRamps;
    Ramp onOffLevel { 1.0f };
    std::array<Range, 3> ranges { { { 25.0f, 500.0f }, { 220.0f, 5500.0f }, { 1500.0f, 16000.0f } } };
    EqData& eqData;
    juce::dsp::AudioBlock<float> modSignalBlock; // not read by the EQ
    int bandRampLength = 0;
    int switchRampLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Qo3BandEQ)
};
