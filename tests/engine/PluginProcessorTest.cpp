/*
 * Checks how TarnixAudioProcessor answers a host: which bus layouts it accepts, its fixed replies,
 * what construction sets up, and how parameterChanged stores each id in its engine field. It also
 * covers the timer jobs: the limiter's reset requests, the preset-name mark, the randomiser
 * release and the first-restore window. Most tests build a fresh processor per case, so no field
 * carries over from an earlier one. The preset-mark test puts a hand-moved clock in
 * millisecondClock and calls timerCallback with a job id directly, so the timing needs no real
 * time or message loop.
 */
#include "ProcessorTestSupport.h"

#include "engine/Tarnix_DelayModeEngineMain.h"
#include "units/Qo3BandEQ_Engine.h"
#include "units/QoAmpEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace pluginprocessortest
{
using tarnix::test::HostedProcessor;

namespace
{
using Set = juce::AudioChannelSet;

// One row of the layout table. When hasInputBus is false the layout gets no input buses at all,
// and mainIn and side go unused. expected is what checkBusesLayoutSupported must answer.
struct LayoutCase
{
    const char* what;
    Set mainIn;
    Set mainOut;
    Set side;
    bool hasInputBus;
    bool expected;
};
} // namespace

TEST (TarnixProcessor, AcceptsOneOrTwoInputsIntoExactlyTwoOutputs)
{
    TarnixAudioProcessor p;
    const LayoutCase cases[] = {
        { "mono in", Set::mono(), Set::stereo(), Set::mono(), true, true },
        { "stereo in", Set::stereo(), Set::stereo(), Set::mono(), true, true },
        { "3 inputs", Set::createLCR(), Set::stereo(), Set::mono(), true, false },
        { "mono out", Set::stereo(), Set::mono(), Set::mono(), true, false },
        { "5.1 out", Set::stereo(), Set::create5point1(), Set::mono(), true, false },
        { "disabled main input", Set::disabled(), Set::stereo(), Set::mono(), true, false },
        { "no input bus", Set::stereo(), Set::stereo(), Set::mono(), false, false },
        { "stereo side chain", Set::stereo(), Set::stereo(), Set::stereo(), true, true },
        { "no side chain", Set::mono(), Set::stereo(), Set::disabled(), true, true },
        { "two discrete outputs", Set::stereo(), Set::discreteChannels (2), Set::mono(), true, true },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        if (c.hasInputBus)
        {
            // The main bus goes in first and the side chain second, the same order as the bus
            // names "Input" and "Sidechain" checked below.
            layout.inputBuses.add (c.mainIn);
            layout.inputBuses.add (c.side);
        }
        layout.outputBuses.add (c.mainOut);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.expected) << c.what;
    }
}

TEST (TarnixProcessor, FixedAnswersToTheHost)
{
    TarnixAudioProcessor p;
    EXPECT_EQ (p.getName(), "Tarnix_free");
    // Feedback can ring for ever: hosts must not cut the echoes when the input goes silent.
    EXPECT_EQ (p.getTailLengthSeconds(), std::numeric_limits<double>::infinity());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // An empty name comes back for program 0 and also for index 7, past the single program.
    EXPECT_EQ (p.getProgramName (0), "");
    EXPECT_EQ (p.getProgramName (7), "");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getBusCount (true), 2);
    EXPECT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    // The host sees 122 parameters.
    EXPECT_EQ (p.getParameters().size(), 122);
}

TEST (TarnixProcessor, ProcessBlockBypassedLeavesTheBufferAlone)
{
    TarnixAudioProcessor p;
    // Three channels, so a channel past the stereo pair is checked too. Every sample is distinct
    // (channel 2, sample 5 holds 205), so any shift or swap between channels would show.
    juce::AudioBuffer<float> buffer (3, 64);
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, (float) (ch * 100 + i));
    juce::AudioBuffer<float> original (buffer);
    juce::MidiBuffer midi;
    p.processBlockBypassed (buffer, midi);
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
}

TEST (TarnixProcessor, ConstructionBuildsEverythingInOrder)
{
    TarnixAudioProcessor p;
    EXPECT_EQ (p.presetNameValue.toString(), "Preset");
    // No state load is flagged at construction.
    EXPECT_EQ ((int) p.stateLoadingValue.getValue(), 0);
    for (auto& v : p.macroData.macroValues)
        EXPECT_EQ (v.load(), 0.0f);
    EXPECT_FALSE (p.masterBypass.load());
    EXPECT_EQ (p.learnableKeys.size(), 625); // the MIDI-learn list, built with the settings part

    // The chain holds three units in a fixed order: delay, amp, then EQ.
    auto& engine = *p.mainEngine;
    ASSERT_EQ (engine.effectChain.size(), 3);
    EXPECT_NE (dynamic_cast<Tarnix_DelayModeEngineMain*> (engine.effectChain[0]), nullptr);
    EXPECT_NE (dynamic_cast<QoAmpEngine*> (engine.effectChain[1]), nullptr);
    EXPECT_NE (dynamic_cast<Qo3BandEQ*> (engine.effectChain[2]), nullptr);

    // Defaults pushed through the dispatch: knobs at 0.5, switches off, limiter off
    // with one reset request and a latency update pending.
    EXPECT_EQ (engine.eqData.lowGain.load(), 0.5f);
    EXPECT_EQ (engine.ampData.volume.load(), 0.5f);
    EXPECT_FALSE (engine.eqData.isOn.load());
    EXPECT_FALSE (engine.limiterOn.load());
    EXPECT_TRUE (engine.limiterResetPending.load());
    EXPECT_TRUE (engine.latencyUpdatePending.load());
    EXPECT_EQ (engine.bpm, 10.0);
    EXPECT_EQ (engine.hostPpq.load(), 0.0f);
    EXPECT_EQ (engine.modSignalBlock.getNumChannels(), 8u);
    EXPECT_EQ (engine.modSignalBlock.getNumSamples(), 512u);

    // The first preparation always runs, whatever processing setup the host asks for.
    EXPECT_EQ (engine.processSpec.sampleRate, 0.0);
    // The processing order starts as the identity, units 0 to 5.
    EXPECT_EQ (engine.procOrderCopy, (std::array<int, 6> { 0, 1, 2, 3, 4, 5 }));
}

TEST (TarnixProcessor, FirstPreparationRunsEvenForThePlaceholderSetup)
{
    TarnixAudioProcessor p;
    // The host-side details are set before prepareToPlay, as a host does. The engine then takes
    // 10000 Hz and sizes its two-channel dry buffer to the 10-sample block.
    p.setRateAndBufferSizeDetails (10000.0, 10);
    p.prepareToPlay (10000.0, 10);
    EXPECT_EQ (p.mainEngine->processSpec.sampleRate, 10000.0);
    EXPECT_EQ (p.mainEngine->dryBuffer.getNumSamples(), 10u);
    EXPECT_EQ (p.mainEngine->dryBuffer.getNumChannels(), 2u);
}

namespace
{
// id and value go to parameterChanged. read pulls the affected field out as a float, and the
// result must be within 1e-6 of expected.
struct DispatchCase
{
    const char* id;
    float value;
    std::function<float (TarnixAudioProcessor&)> read;
    float expected;
};

// Turns a switch into 0 or 1, so switches are compared by the same EXPECT_NEAR as continuous
// fields.
float flag (bool b) { return b ? 1.0f : 0.0f; }
} // namespace

TEST (TarnixProcessor, DispatchStoresEachIdInItsField)
{
    // Bent depth for 0.5: 3·0.20306 − 2·0.10153 = 0.40613. At ±1 the same formula gives ±1,
    // matching the rows below, and negative depths mirror positive ones.
    const float t05 = 3.0f * std::pow (0.5f, 2.3f) - 2.0f * std::pow (0.5f, 3.3f); // 0.40613
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto eq = [] (TarnixAudioProcessor& p) -> EqData& { return p.mainEngine->eqData; };
    auto amp = [] (TarnixAudioProcessor& p) -> AmpData& { return p.mainEngine->ampData; };
    auto master = [] (TarnixAudioProcessor& p) -> MasterOutData& { return p.mainEngine->masterOutData; };
    auto duck = [] (TarnixAudioProcessor& p) -> DuckData& { return p.mainEngine->duckData; };

    // Switch thresholds differ by id: eq_onoff turns on at 0.5, while ducker_onoff and
    // mod2_mpenv_sync need more than 0.5 and master_byp turns on at 0.01. A mod source is
    // truncated, so 2.9 selects 2.
    const DispatchCase cases[] = {
        { "eq_onoff", 0.5f, [&] (auto& p) { return flag (eq (p).isOn.load()); }, 1.0f },
        { "eq_onoff", 0.0f, [&] (auto& p) { return flag (eq (p).isOn.load()); }, 0.0f },
        { "ducker_onoff", 0.5f, [&] (auto& p) { return flag (duck (p).isOn.load()); }, 0.0f },
        { "ducker_onoff", 1.0f, [&] (auto& p) { return flag (duck (p).isOn.load()); }, 1.0f },
        { "ducker_sc", 0.51f, [&] (auto& p) { return flag (duck (p).sideChain.load()); }, 1.0f },
        { "eq_low_freq", 0.25f, [&] (auto& p) { return eq (p).lowFreq.load(); }, 0.25f },
        { "eq_high_gain", 0.75f, [&] (auto& p) { return eq (p).highGain.load(); }, 0.75f },
        { "amp_pan", 0.1f, [&] (auto& p) { return amp (p).pan.load(); }, 0.1f },
        { "master_mix", 0.9f, [&] (auto& p) { return master (p).mix.load(); }, 0.9f },
        { "ducker_atk", 0.3f, [&] (auto& p) { return duck (p).attack.load(); }, 0.3f },
        { "eq_low_gain_modsrc1", 2.9f, [&] (auto& p) { return (float) eq (p).modSource[0].load(); }, 2.0f },
        { "eq_low_gain_moddep1", -1.0f, [&] (auto& p) { return eq (p).modDepth[0].load(); }, -1.0f },
        { "eq_low_gain_moddep1", 0.5f, [&] (auto& p) { return eq (p).modDepth[0].load(); }, t05 },
        { "eq_low_gain_moddep1", -0.5f, [&] (auto& p) { return eq (p).modDepth[0].load(); }, -t05 },
        // Pan is the amp's second modulatable value: slots 2 and 3. Its depths are not bent.
        { "amp_pan_moddep1", 0.3f, [&] (auto& p) { return amp (p).modDepth[2].load(); }, 0.3f },
        { "amp_vol_moddep1", 0.5f, [&] (auto& p) { return amp (p).modDepth[0].load(); }, t05 },
        { "master_lim", 1.0f, [] (auto& p) { return flag (p.mainEngine->limiterOn.load()); }, 1.0f },
        { "master_byp", 0.0f, [] (auto& p) { return flag (p.masterBypass.load()); }, 0.0f },
        { "master_byp", 0.01f, [] (auto& p) { return flag (p.masterBypass.load()); }, 1.0f },
        { "macro3", 0.7f, [] (auto& p) { return p.macroData.macroValues[2].load(); }, 0.7f },
        { "mod2_mpenv_sync", 0.5f, [] (auto& p) { return flag (p.mpeData[1].sync.load()); }, 0.0f },
        { "mod2_mpenv_sync", 0.51f, [] (auto& p) { return flag (p.mpeData[1].sync.load()); }, 1.0f },
        { "mod4_mpenv_frate", 0.125f, [] (auto& p) { return p.mpeData[3].freeRate.load(); }, 0.125f },
        // A NaN from host automation leaves the field as it was.
        { "eq_mid_gain", nan, [&] (auto& p) { return eq (p).midGain.load(); }, 0.5f },
        { "master_in", nan, [&] (auto& p) { return master (p).inGain.load(); }, 0.5f },
        // Unknown ids and keys no dispatch reaches change nothing.
        { "ws_onoff", 0.0f, [] (auto& p) { return flag (p.wsData.isOn.load()); }, 1.0f },
        { "no_such_id", 0.9f, [&] (auto& p) { return eq (p).lowFreq.load(); }, 0.5f },
    };

    // A fresh processor per case, so one row's write cannot set the field that the next row reads.
    for (const auto& c : cases)
    {
        TarnixAudioProcessor p;
        p.parameterChanged (c.id, c.value);
        EXPECT_NEAR (c.read (p), c.expected, 1e-6f) << c.id << " = " << c.value;
    }
}

// modActive[1] is pan's flag. It turns on only once both source and depth are non-zero and drops
// again when the source returns to 0. The volume flag at index 0 stays off throughout.
TEST (TarnixProcessor, ModulationFlagFollowsSourceAndDepth)
{
    TarnixAudioProcessor p;
    auto& amp = p.mainEngine->ampData;
    p.parameterChanged ("amp_pan_modsrc1", 1.0f);
    EXPECT_FALSE (amp.modActive[1].load());
    p.parameterChanged ("amp_pan_moddep1", 0.3f);
    EXPECT_TRUE (amp.modActive[1].load());
    p.parameterChanged ("amp_pan_modsrc1", 0.0f);
    EXPECT_FALSE (amp.modActive[1].load());
    EXPECT_FALSE (amp.modActive[0].load());
}

TEST (TarnixProcessor, LimiterSwitchRequestsOneResetPerSwitchOff)
{
    HostedProcessor h (48000.0, 256);
    auto& engine = *h.processor->mainEngine;
    juce::AudioBuffer<float> buffer (3, 256);
    buffer.clear();
    // The first block uses up the reset request left by construction.
    h.process (buffer);
    EXPECT_FALSE (engine.limiterResetPending.load());

    h.processor->parameterChanged ("master_lim", 1.0f);
    EXPECT_TRUE (engine.limiterOn.load());
    // Cleared by hand, so the switch-off below has to raise the latency request itself.
    engine.latencyUpdatePending = false;
    h.processor->parameterChanged ("master_lim", 0.0f);
    EXPECT_TRUE (engine.latencyUpdatePending.load());
    EXPECT_TRUE (engine.limiterResetPending.load());
    h.process (buffer);
    EXPECT_FALSE (engine.limiterResetPending.load());
    // Switching off while already off still asks for a new reset.
    h.processor->parameterChanged ("master_lim", 0.0f);
    EXPECT_TRUE (engine.limiterResetPending.load());
}

TEST (TarnixProcessor, PresetModifiedMarkJob)
{
    struct Case
    {
        const char* before;
        const char* after;
    };
    // The mark is added only when the name has no '*' anywhere, so "My*Sound" stays as it is. An
    // empty name becomes "Preset*".
    const Case cases[] = { { "Preset", "Preset*" }, { "Preset*", "Preset*" }, { "My*Sound", "My*Sound" }, { "", "Preset*" } };
    for (const auto& c : cases)
    {
        TarnixAudioProcessor p;
        p.presetNameValue = juce::String (c.before);
        p.timerCallback (TarnixAudioProcessor::jobPresetModifiedMark);
        EXPECT_EQ (p.presetNameValue.toString(), c.after) << c.before;
    }
}

namespace
{
// A clock the test moves by hand. Starts near the counter's wrap, which the delay must survive.
std::atomic<juce::uint32> testClockMs { 0 };
// Installed into millisecondClock, so the processor reads the time the test sets.
juce::uint32 readTestClock() noexcept { return testClockMs.load(); }
} // namespace

TEST (TarnixProcessor, ParameterChangeMarksThePresetHalfASecondLater)
{
    TarnixAudioProcessor p;
    p.millisecondClock = &readTestClock;
    // 200 ms before the 32-bit counter wraps. In the sums below, changedAt plus the delay wraps
    // past zero and ends up below changedAt.
    testClockMs = 0xffffffffu - 200;
    // A poll before any change marks nothing.
    p.timerCallback (TarnixAudioProcessor::jobHandOverPoll);
    EXPECT_EQ (p.presetNameValue.toString(), "Preset"); // construction scheduled nothing

    p.parameterChanged ("amp_vol", 0.3f);
    const auto changedAt = testClockMs.load();
    struct Step { juce::uint32 after; const char* expected; };
    // One millisecond short of presetModifiedDelayMs still leaves the name alone, and exactly that
    // delay adds the mark.
    const Step steps[] = {
        { 0, "Preset" },
        { TarnixAudioProcessor::presetModifiedDelayMs - 1, "Preset" },
        { TarnixAudioProcessor::presetModifiedDelayMs, "Preset*" }, // past the counter's wrap
    };
    for (const auto& step : steps)
    {
        testClockMs = changedAt + step.after;
        p.timerCallback (TarnixAudioProcessor::jobHandOverPoll);
        EXPECT_EQ (p.presetNameValue.toString(), step.expected) << step.after << " ms after the change";
    }

    // A later change restarts the wait from its own time.
    p.presetNameValue = juce::String ("Again");
    // Changes at t and t+300. The mark waits for presetModifiedDelayMs after t+300, not after t.
    p.parameterChanged ("amp_vol", 0.1f);
    testClockMs = testClockMs + 300;
    p.parameterChanged ("amp_vol", 0.2f);
    testClockMs = testClockMs + TarnixAudioProcessor::presetModifiedDelayMs - 1;
    p.timerCallback (TarnixAudioProcessor::jobHandOverPoll);
    EXPECT_EQ (p.presetNameValue.toString(), "Again");
    testClockMs = testClockMs + 1;
    p.timerCallback (TarnixAudioProcessor::jobHandOverPoll);
    EXPECT_EQ (p.presetNameValue.toString(), "Again*");

    // While a state loads, changes do not mark.
    p.presetNameValue = juce::String ("Loaded");
    // A change made while stateLoading is set schedules nothing, so even ten delays later the name
    // is unmarked.
    p.stateLoading = true;
    p.parameterChanged ("amp_vol", 0.4f);
    p.stateLoading = false;
    testClockMs = testClockMs + 10 * TarnixAudioProcessor::presetModifiedDelayMs;
    p.timerCallback (TarnixAudioProcessor::jobHandOverPoll);
    EXPECT_EQ (p.presetNameValue.toString(), "Loaded");
}

TEST (TarnixProcessor, RandomiserReleaseAndFirstRestoreWindowJobs)
{
    TarnixAudioProcessor p;
    p.rndBusy = true;
    p.randomisingValue = true;
    // The release job clears both the busy flag and the randomising value.
    p.timerCallback (TarnixAudioProcessor::jobRandomiserRelease);
    EXPECT_FALSE (p.rndBusy);
    EXPECT_FALSE ((bool) p.randomisingValue.getValue());

    // The first-restore window is open from construction until its end job runs.
    EXPECT_TRUE (p.initialRestore.load());
    p.timerCallback (TarnixAudioProcessor::jobFirstRestoreWindowEnd);
    EXPECT_FALSE (p.initialRestore.load());
}

TEST (TarnixProcessor, ConstructAndDestroyWithAndWithoutPreparation)
{
    {
        // Built and destroyed without any preparation.
        TarnixAudioProcessor neverPrepared;
    }
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const int blocks[] = { 1, 64, 333, 4096 };
    TarnixAudioProcessor p;
    // Five rates times four blocks gives 20 preparations on one processor, including a one-sample
    // block. Each must take its own rate, and resources are released once at the end.
    for (double rate : rates)
        for (int block : blocks)
        {
            p.setRateAndBufferSizeDetails (rate, block);
            p.prepareToPlay (rate, block);
            EXPECT_EQ (p.mainEngine->processSpec.sampleRate, rate);
        }
    p.releaseResources();
}
} // namespace pluginprocessortest
