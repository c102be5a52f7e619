#pragma once

#include "params/AmpData.h"
#include "params/DuckData.h"
#include "params/EqData.h"
#include "params/FxParamData.h"
#include "params/MasterOutData.h"
#include "params/ModDepData.h"
#include "params/WsData.h"
#include "units/QoFxTemplates.h"
#include "units/QoLimiter.h"
#include "units/QoMasterOutEngine.h"
#include "units/QoProcBase.h"
#include "units/Tarnix_ModHandler.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

class Tarnix_DelayData;
class Tarnix_DelayModeEngineMain;
class LfoData;
class EnvData;
class StepLfoData;
class MpeData;
class SahData;
struct MacroData;
class ProcOrderData;
struct ModSigState;

// Owns everything that turns parameter values into sound apart from the processor
// itself: the engine-side records, the fixed chain (delay-mode engine, amp, 3-band EQ),
// the limiter, the master in/mix/out stage with its ducker, the modulation handler
// and the blocks the audio path works in. The processor drives it block by block.
class Tarnix_MainEngine
{
public:
    template <typename T>
    using Four = std::array<T*, 4>;

    Tarnix_MainEngine (Tarnix_DelayData& delayData, WsData& wsData,
                       Four<LfoData> lfoData, Four<EnvData> envData, Four<StepLfoData> stepLfoData,
                       Four<MpeData> mpeData, Four<SahData> sahData,
                       MacroData& macroData, ProcOrderData& procOrderData, ModSigState& modSigState);
    ~Tarnix_MainEngine();

    // Second stage of the parameter dispatch: EQ, amp, master out, the limiter switch,
    // then the ducker. Any other id changes nothing. Never allocates or locks.
    void parameterChanged (const juce::String& parameterID, float newValue);

    // Prepares every unit for the host's processing setup, but only when rate, block size or
    // channel count changed. Returns whether it prepared.
    bool prepareIfChanged (const juce::dsp::ProcessSpec& spec);

    // Tells the delay engines and every modulation engine the new tempo.
    void setTempo (double newBpm);

    void setBpm (float newBpm) { bpm = (double) newBpm; }

    Tarnix_DelayModeEngineMain& getDelayModeEngine() noexcept;

    // Processing setup the engine was last prepared with. Starts at rate 0, which no host asks
    // for, so the first preparation always runs.
    juce::dsp::ProcessSpec processSpec { 0.0, 0, 0 };
    double bpm = 10.0;
    bool loopWrapPending = false;
    bool transportStopped = false;
    float loopPpq = -1.0f;

    EqData eqData;
    WsData& wsData;
    AmpData ampData;
    std::atomic<bool> latencyUpdatePending { true };
    std::atomic<bool> limiterOn { false };
    std::atomic<bool> limiterResetPending { false };
    bool restartPending = false;
    std::atomic<float> hostPpq { 0.0f };
    QoLimiter limiter;
    QoMasterOutEngine masterOut;
    MasterOutData masterOutData;
    Tarnix_ModHandler modHandler;

    juce::HeapBlock<char> modSignalStorage;
    juce::dsp::AudioBlock<float> modSignalBlock;
    juce::HeapBlock<char> dryStorage;
    juce::dsp::AudioBlock<float> dryBuffer;

    // The audio thread publishes the largest input sample here; a message-thread
    // timer hands it to the editor's value.
    std::atomic<float> inputLevelReport { 0.0f };
    std::atomic<uint32_t> inputLevelReportCount { 0 };
    int inputLevelCountdown = 0;

    juce::OwnedArray<QoProcBase> effectChain;
    std::array<FxParamData, 2> fxParamData;
    std::array<ModDepData, 2> modDepData;
    DuckData duckData;
    ProcOrderData& procOrderData;
    std::array<int, 6> procOrderCopy { 0, 1, 2, 3, 4, 5 };
    QoLowShelf<float> lowShelf;
    QoHighShelf<float> highShelf;

    // "master_lim": switches the limiter and asks for the latency report.
    void setLimiterSwitch (float newValue) noexcept;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_MainEngine)
};
