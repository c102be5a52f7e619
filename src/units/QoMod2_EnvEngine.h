/*
 * Declares the envelope-follower engine of a modulation unit and two helpers it uses.
 * EnvelopeDetector keeps one time constant and the one-pole coefficient derived from it, and
 * recomputes that coefficient whenever its time constant or sample rate is set. EnvFollower pairs
 * an attack detector and a release detector that always get the same sample rate. QoMod2_EnvEngine
 * owns an EnvFollower along with the band filters, linear smoothers, delay ring and scratch
 * storage that its processing uses. It reads its settings from an EnvData record that it holds by
 * reference.
 */
#pragma once

#include "params/EnvData.h"
#include "units/QoMod2_EngineBase.h"

// One time constant and the one-pole coefficient e^(-1 / (tc * sampleRate)) it gives.
class EnvelopeDetector
{
public:
    virtual ~EnvelopeDetector() = default;

    virtual void setTc (float seconds)
    {
        timeConstant = seconds;
        // The coefficient is recomputed at once, so getCoef matches the new time constant. A time
        // constant of 0 gives -1/0 = -infinity under IEEE floats, which makes the coefficient 0.
        setCoef();
    }
    virtual float getTc() const { return timeConstant; }

    virtual void setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;
        setCoef();
    }
    virtual float getSampleRate() const { return sampleRate; }

    // Worked example: 0.01 s at 48 kHz gives e^(-1/480), which is about 0.99792. Longer times move
    // the coefficient closer to 1.
    virtual void setCoef() { coefficient = std::exp (-1.0f / (timeConstant * sampleRate)); }

    float getCoef() const noexcept { return coefficient; }

private:
    float sampleRate = 44100.0f;
    float timeConstant = 0.0001f;
    // Matches the defaults above, so the detector is consistent before any setter runs. 1/(0.0001
    // * 44100) is about 0.2268, which gives a coefficient of about 0.797.
    float coefficient = std::exp (-1.0f / (0.0001f * 44100.0f));
};

// Attack and release detectors of the envelope follower.
class EnvFollower
{
public:
    virtual ~EnvFollower() = default;

    // Sets only the attack detector; the release detector keeps its own time constant.
    virtual void setAtkSec (float seconds) { attack.setTc (seconds); }
    virtual float getAttack() const { return attack.getTc(); }
    virtual void setRelSec (float seconds) { release.setTc (seconds); }
    virtual float getRelease() const { return release.getTc(); }

    virtual void setSampleRate (float newSampleRate)
    {
        attack.setSampleRate (newSampleRate);
        release.setSampleRate (newSampleRate);
    }
    // Reading only the attack detector is enough, because setSampleRate gives both detectors the
    // same value.
    virtual float getSampleRate() const { return attack.getSampleRate(); }

    float getAttackCoef() const noexcept { return attack.getCoef(); }
    float getReleaseCoef() const noexcept { return release.getCoef(); }

private:
    EnvelopeDetector attack, release;
};

// Envelope follower of a modulation unit: the unit's input or side chain mixed
// to mono, band-limited, rectified, delayed, followed with attack and release,
// smoothed, amplified, clipped, scaled and optionally inverted into a control
// signal 0..1 on channel 0.
class QoMod2_EnvEngine : public QoMod2_EngineBase
{
public:
    QoMod2_EnvEngine (EnvData& record, int unitIndex);

    using QoMod2_EngineBase::processBlock;

    void initialize() override;
    void prepare (const juce::dsp::ProcessSpec&) override;
    void reset() override;
    void parameterChanged (const juce::String&, float) override {}

    void processBlock (juce::dsp::AudioBlock<float>& output,
                       juce::dsp::AudioBlock<float>& input,
                       juce::dsp::AudioBlock<float>& sideChain,
                       float ppqPosition,
                       bool isPlaying,
                       int triggerPosition,
                       bool hold,
                       int numSamples) override;

    // Times from the attack and release settings 0..1: 10..250 ms and 15..800 ms.
    static float attackSeconds (float setting) noexcept;
    static float releaseSeconds (float setting) noexcept;

    const EnvFollower& getFollower() const noexcept { return follower; }
    float getHighPassCutoff() const noexcept { return highPass.cutoff; }
    float getLowPassCutoff() const noexcept { return lowPass.cutoff; }
    float getDelaySeconds() const noexcept { return delayTime; }
    int getDelayOffset() const noexcept { return delayOffset; }
    float getOutputSmoothing() const noexcept { return smoothK; }
    float getGainTarget() const noexcept { return gain.getTargetValue(); }

private:
    // Topology-preserving one-pole filter; the owner picks the high or low output.
    struct OnePole
    {
        void setCutoff (float hz) noexcept;

        // These defaults keep inverseSampleRate equal to 1 / sampleRate.
        float sampleRate = 1000.0f;
        float inverseSampleRate = 0.001f;
        float state = 0.0f;
        float g = 0.0f;
        float cutoff = 0.0f;
    };

    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void renderChunk (float* out, juce::dsp::AudioBlock<float>& output, const juce::dsp::AudioBlock<float>& source,
                      size_t sourceStart, int n);
    void updateSettings();
    void readSource (const juce::dsp::AudioBlock<float>& source, size_t sourceStart, int n) noexcept;
    void applyDelay (int n) noexcept;
    void follow (float* out, int n) noexcept;
    static void applyGain (Smoother& smoother, juce::dsp::AudioBlock<float>& output, int n) noexcept;
    float lowCutMaximum() const noexcept;

    float envelope = 0.0f;
    // Linear ramps. getGainTarget reports the gain smoother's target, not the value it is
    // currently ramping through.
    Smoother gain, amount, highCut, lowCut, delaySmoother;
    OnePole highPass, lowPass;
    // Backing memory for workBlock; it must outlive any use of workBlock.
    juce::HeapBlock<char> workStorage;
    juce::dsp::AudioBlock<float> workBlock;
    const float preSmootherCoef = 1.0f / 50.5f;
    float preSmootherState = 0.0f;
    EnvFollower follower;
    float delaySampleRate = 1000.0f;
    juce::HeapBlock<float> delayLine;
    int ringSize = 0;
    int writePosition = 0;
    int delayOffset = 0;
    float delayTime = 0.0f;
    float smoothK = 0.0f;
    float smoothOneMinusK = 1.0f;
    float smoothState = 0.0f;
    // A reference: the record must outlive the engine. This reference and the const member above
    // make the engine non-assignable.
    EnvData& data;
    int maxBlockSize = 0;
};
