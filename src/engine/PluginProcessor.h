#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "params/QoParamBase.h"

// The object the host creates for each plug-in instance.
class TarnixAudioProcessor : public juce::AudioProcessor,
                             public QoParamBase
{
public:
    TarnixAudioProcessor();
    ~TarnixAudioProcessor() override;

    static BusesProperties makeBusesProperties();

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    double getTailLengthSeconds() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerId) override;
    void rndRstFinished() override;

private:
    static constexpr int randomiserReleaseJob = 4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnixAudioProcessor)
};
