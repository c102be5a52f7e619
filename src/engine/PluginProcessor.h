#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/HostStateBridge.h"
#include "engine/Tarnix_MainEngine.h"
#include "gui/controls/QoMeter.h"
#include "params/EnvData.h"
#include "params/LfoData.h"
#include "params/MacroData.h"
#include "params/ModSigState.h"
#include "params/MpeData.h"
#include "params/PluginSettingState.h"
#include "params/ProcOrderData.h"
#include "params/QoParamBase.h"
#include "params/SahData.h"
#include "params/StepLfoData.h"
#include "params/Tarnix_DelayData.h"
#include "params/WsData.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <unordered_map>

// The object the host creates for each plug-in instance: parameter model, settings,
// records, meters and the main engine, and the per-block audio path.
class TarnixAudioProcessor : public juce::AudioProcessor,
                             public QoParamBase,
                             public PluginSettingState,
                             private juce::ValueTree::Listener
{
public:
    // Numbered jobs of the processor's multi-timer.
    enum TimerJob
    {
        jobNewUndoTransaction = 0,
        jobPresetModifiedMark = 2,
        jobClearUndoHistory = 3,
        jobRandomiserRelease = 4,
        jobRandomiseAll = 5,
        jobPendingPresetLoad = 6,
        jobFadeInAfterLoad = 7,
        jobStateLoadAftermath = 8,
        jobFirstRestoreWindowEnd = 9,
        jobLatencyUpdate = 10,
        // Polls what the audio or automation threads hand over (input level, modified mark).
        jobHandOverPoll = 20
    };

    static constexpr int handOverPollMs = 50;
    static constexpr int presetModifiedDelayMs = 500;

    TarnixAudioProcessor();
    ~TarnixAudioProcessor() override;

    static BusesProperties makeBusesProperties();

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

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

    // Any thread but the audio thread: off the message thread both hold the message thread's
    // lock, so a restore is in force when setStateInformation returns. Only when no lock can
    // be had is a restored state parked; until applied it is what a save returns. Neither
    // lets an exception through to the host.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // Applies a parked host state, if any. Message thread.
    void applyPendingHostState();

    // The preset file the state came from. Message thread.
    void setCurrentPresetPath (const juce::String& path);

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void trigWsMode2RndRst (int mode) override;
    void trigFxUnitRndRst (int unit, float amount) override;
    void trigMpeUnitRndRst (int unit, int mode, float amount) override;
    void trigSlfoUnitRndRst (int unit, int mode, float amount) override;
    void timerCallback (int timerId) override;
    using QoMidiLearnHandler::timerCallback;
    void rndRstFinished() override;

    // The whole restorable state as one element (tag "TARNIXFREE"). Message thread.
    void saveStateToXML (juce::XmlElement& element);
    juce::XmlElement getXmlStateForSaveingPreset();
    // Applies a state element: host chunk, preset or pasted text. The element stays the caller's.
    void loadStateFromXML (juce::XmlElement* element, bool);

    // The editor's preset hand-over: keeps the element, mutes the output, loads it 30 ms
    // later, clears the delay lines and fades back in 50 ms after that. Message thread.
    void handOverPreset (std::unique_ptr<juce::XmlElement> element);

    // The state shown came from a drop, a paste or a host restore since the last pick or save, so
    // the current preset file no longer holds it and Overwrite saves as a new file. It describes
    // the session, not a window (hosts delete the editor whenever it closes), and is never saved.
    // Message thread.
    void setStateFromElsewhere (bool fromElsewhere) noexcept { stateFromElsewhere = fromElsewhere; }
    bool isStateFromElsewhere() const noexcept { return stateFromElsewhere; }

    // Sets a new target for the output fade; the audio thread starts the ramp from its
    // current value at its next block. Any thread.
    void setOutputFadeTarget (float target) noexcept;

    // Linear gain ramp applied to the output around preset loads. The target crosses
    // threads atomically; the ramp itself lives on the audio thread.
    class OutputFade
    {
    public:
        void prepare (double sampleRate) noexcept;
        void setTarget (float newTarget) noexcept { pendingTarget.store (newTarget); }
        float getTarget() const noexcept { return pendingTarget.load(); }
        // Audio thread: picks up a new target and applies the ramp to the channels.
        void apply (float* const* channels, int numChannels, int numSamples) noexcept;
        float getCurrentValue() const noexcept { return ramp.getCurrentValue(); }

    private:
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ramp { 1.0f };
        std::atomic<float> pendingTarget { 1.0f };
    };

    juce::dsp::ProcessSpec processSpec { 0.0, 0, 0 };
    OutputFade outputFade;
    std::unique_ptr<Tarnix_MainEngine> mainEngine;
    Tarnix_DelayData delayData;
    WsData wsData;
    QoMeter meterLeft;
    QoMeter meterRight;
    juce::Value inputLevel;
    std::array<LfoData, 4> lfoData;
    std::array<EnvData, 4> envData;
    std::array<StepLfoData, 4> stepLfoData;
    std::array<MpeData, 4> mpeData;
    std::array<SahData, 4> sahData;
    MacroData macroData;
    std::atomic<bool> masterBypass { false };
    juce::AudioBuffer<float> bypassBuffer;
    juce::AudioBuffer<float> sideChainBuffer;
    ProcOrderData procOrderData;
    ModSigState modSigState;
    std::unique_ptr<juce::XmlElement> pendingPreset;
    std::atomic<bool> presetLoadBusy { false };
    juce::Value stateLoadingValue;
    juce::Value guiRefreshToggle;
    // The clock the modified mark's delay is measured on: JUCE's millisecond counter, which
    // any thread may read without locking. Tests put a clock of their own in before use.
    juce::uint32 (*millisecondClock)() noexcept = &juce::Time::getMillisecondCounter;

private:
    // Where a key's value goes: the record that owns it, the record's unit, and the key's
    // index in that record's key list.
    struct ParamRoute
    {
        enum class Record : juce::uint8
        {
            delay, lfo, env, stepLfo, mpe, sah, macro, masterBypass, eq, amp, masterOut, limiterSwitch, duck
        };
        Record record;
        juce::uint8 unit;
        juce::int16 index;
    };

    // Resolves every key of every record once, in dispatch order (the first record that
    // lists a key keeps it), so a change costs one lookup and one indexed store.
    void buildParamRoutes();

    void processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int mainInChannels,
                       int mainOutChannels, int sideChainChannel, bool bypassed, bool playing);
    void readPlayHead (int numSamples, bool& playing);
    void runPresetModifiedMark();
    // The checked text of a host chunk, or nothing when the chunk is unreadable.
    static std::optional<juce::String> checkedChunkText (const void* data, int sizeInBytes);
    void pollHandOvers();
    // Message thread (or its lock held): a host restore of our state marks it as from elsewhere.
    void markHostRestore (const juce::XmlElement& element);
    // The state with the given texts; the parameters are atomics, read on any thread.
    void writeState (juce::XmlElement& element, const HostStateBridge::Texts& texts);
    // Message thread: the texts a save writes, as they are now, and their copy for the host's threads.
    HostStateBridge::Texts currentTexts();
    void keepTextsForHostThreads();
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    // Time of the last parameter change that should mark the preset as modified
    // (0: none pending). Written from any thread, consumed by the poll job.
    std::atomic<juce::uint32> modifiedMarkRequestMs { 0 };
    std::unordered_map<juce::String, ParamRoute> paramRoutes;
    juce::uint32 lastInputLevelReportSeen = 0;
    bool stateFromElsewhere = false;

    // Last, so no parked restore can be applied once the processor starts going.
    HostStateBridge hostStateBridge { [this] { applyPendingHostState(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnixAudioProcessor)
};
