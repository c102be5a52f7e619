#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "params/QoValueTreeHandler.h"
#include "units/FxUnitHandler2.h"

#include <array>
#include <vector>

// The parameter-model half of the processor: creates the host parameters and the state
// tree, carries the processor's numbered timer and the randomiser.
class QoParamBase : public QoValueTreeHandler,
                    public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit QoParamBase (juce::AudioProcessor& processor);
    ~QoParamBase() override;

    juce::AudioProcessorValueTreeState& getValueTreeState() override;
    void timerCallback (int timerId) override;
    virtual void rndRstFinished();
    virtual void trigWsMode2RndRst (int mode);
    virtual void trigFxUnitRndRst (int unit, float amount);
    virtual void trigMpeUnitRndRst (int unit, int mode, float amount);
    virtual void trigSlfoUnitRndRst (int unit, int mode, float amount);

    // Creates the 122 host parameters in row order, pushes every default through
    // parameterChanged once, and builds the state tree. Called once by the processor.
    void makeMyParamState();

    // mode 0 randomises the section ("DL", "AMP", "EQ", ... or "ALL"), any other mode
    // resets it to its defaults. Calls within the busy hold do nothing.
    void trigRandomizer (juce::String section, int mode);

    static constexpr int numRndIndex = 80;

    juce::Random randomMod;
    juce::Random randomNormal;
    bool rndBusy = false;
    juce::Value randomisingValue;
    juce::SharedResourcePointer<FxUnitHandler2> fxUnitHandler;
    std::array<int, numRndIndex> rndIndex;
    // Emptied at every randomiser call; the editor releases its storage.
    std::vector<int> rndWorkList;

private:
    void rndrstNormal (juce::String section, int mode);
    void rndrstMod (juce::String section, int mode);
    void resetPositions (int firstPosition, int lastPosition);
    float rangeFactor (int rangeRow) const;
    bool delayModeIsSimple() const;

    JUCE_DECLARE_NON_COPYABLE (QoParamBase)
};
