/*
 * Gives the parameter tests a real juce::AudioProcessor that also derives from QoParamBase,
 * logging each parameterChanged call together with whether the parameter state had been built yet.
 * It reproduces the randomiser release as MultiTimer job 4. rndRstFinished counts the call and
 * starts a 200 ms timer, and the callback stops it and clears rndBusy and randomisingValue. The
 * remaining overrides only satisfy the AudioProcessor interface and do nothing.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "params/QoParamBase.h"

#include <vector>

// A minimal processor over the parameter base: records every parameterChanged call and
// carries the processor's 200 ms randomiser release as job 4, like the real one.
class ParamTestProcessor : public juce::AudioProcessor,
                           public QoParamBase
{
public:
    struct Call
    {
        juce::String id;
        float value;
        // True when the call came after the constructor had finished building the parameter state.
        bool stateReady;
    };

    static constexpr int releaseJob = 4;

    ParamTestProcessor()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          QoParamBase (static_cast<juce::AudioProcessor&> (*this))
    {
        // The flag is cleared around makeMyParamState so that calls made during the build are
        // logged with stateReady false.
        paramStateReady = false;
        makeMyParamState();
        paramStateReady = true;
    }

    // Stopping job 4 keeps a pending release from firing after the processor is destroyed.
    ~ParamTestProcessor() override { juce::MultiTimer::stopTimer (releaseJob); }

    void parameterChanged (const juce::String& id, float value) override
    {
        calls.push_back ({ id, value, paramStateReady.load() });
    }

    void rndRstFinished() override
    {
        ++releaseStarts;
        // Starting the timer again on each finish pushes the release to 200 ms after the latest
        // finish.
        juce::MultiTimer::startTimer (releaseJob, 200);
    }

    void timerCallback (int timerId) override
    {
        if (timerId == releaseJob)
        {
            // The timer is stopped first so the release runs once per start.
            juce::MultiTimer::stopTimer (releaseJob);
            rndBusy = false;
            randomisingValue = false;
        }
    }

    // Plain value of a row as the parameter tree holds it.
    float value (int row) const { return getRowValue (row); }

    std::vector<Call> calls;
    // Counts rndRstFinished calls, so tests can tell how many releases were scheduled.
    int releaseStarts = 0;

    const juce::String getName() const override { return "ParamTest"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
