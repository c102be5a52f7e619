/*
 * Tests the modulation handler inside a full TarnixAudioProcessor. It checks four units of five
 * engines in a fixed type order, their parameter keys, delivery of the host tempo to all twenty
 * engines, and that engines are prepared again only when the processing setup changes. allEngines
 * flattens the units in order, so flat index e is unit e / 5, engine e % 5. tempos reads each
 * engine's tempo from whichever phasors its type owns.
 */
#include "engine/ProcessorTestSupport.h"
#include "units/QoMod2_EnvEngine.h"
#include "units/QoMod_LfoEngine.h"
#include "units/QoMod_MpeEngine.h"
#include "units/QoMod_SahEngine.h"
#include "units/QoMod_StepLfoEngine.h"
#include "units/Tarnix_ModHandler.h"

#include <gtest/gtest.h>

#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_modhandlertest
{
namespace
{
// Reaches the handler through the processor's mainEngine, so the tests read the same object the
// processor runs.
Tarnix_ModHandler& handlerOf (TarnixAudioProcessor& p) { return p.mainEngine->modHandler; }

std::vector<QoMod2_EngineBase*> allEngines (Tarnix_ModHandler& handler)
{
    std::vector<QoMod2_EngineBase*> engines;
    for (auto* unit : handler.units)
        for (int e = 0; e < unit->getNumEngines(); ++e)
            engines.push_back (unit->getEngine (e));
    return engines;
}

// The tempo each engine works with, read from the phasors that use it.
std::vector<float> tempos (QoMod2_EngineBase* engine)
{
    // Checked in turn by engine type. The step-LFO and sample-and-hold engines each own two
    // phasors, and both must carry the host tempo.
    if (auto* lfo = dynamic_cast<QoMod_LfoEngine*> (engine))
        return { lfo->getPhasor().getTempo() };
    if (auto* step = dynamic_cast<QoMod_StepLfoEngine*> (engine))
        return { (float) step->getPatternPhasor().getTempo(), (float) step->getStepPhasor().getTempo() };
    if (auto* mpe = dynamic_cast<QoMod_MpeEngine*> (engine))
        return { mpe->getPhasor().getTempo() };
    if (auto* sah = dynamic_cast<QoMod_SahEngine*> (engine))
        return { sah->getSourcePhasor().getTempo(), sah->getClockPhasor().getTempo() };
    return { engine->getBpm() }; // the envelope follower keeps the base's store
}
} // namespace

TEST (Tarnix_ModHandler, FourUnitsOfFiveEnginesInOrder)
{
    TarnixAudioProcessor p;
    auto& handler = handlerOf (p);
    ASSERT_EQ (handler.units.size(), 4);

    for (int u = 0; u < 4; ++u)
    {
        auto* unit = handler.units[u];
        EXPECT_EQ (unit->getUnitIndex(), u);
        ASSERT_EQ (unit->getNumEngines(), 5);
        // Slot order within each unit: LFO, envelope, step LFO, MPE, sample-and-hold.
        EXPECT_NE (dynamic_cast<QoMod_LfoEngine*> (unit->getEngine (0)), nullptr);
        EXPECT_NE (dynamic_cast<QoMod2_EnvEngine*> (unit->getEngine (1)), nullptr);
        EXPECT_NE (dynamic_cast<QoMod_StepLfoEngine*> (unit->getEngine (2)), nullptr);
        EXPECT_NE (dynamic_cast<QoMod_MpeEngine*> (unit->getEngine (3)), nullptr);
        EXPECT_NE (dynamic_cast<QoMod_SahEngine*> (unit->getEngine (4)), nullptr);
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ (unit->getEngine (e)->getUnitIndex(), u) << "engine " << e;
    }

    // Keys: the LFO, step-LFO and sample-and-hold engines carry their own; the others none.
    auto* third = handler.units[2];
    // The third unit, at index 2, uses the prefix mod3, so key names count units from 1.
    EXPECT_EQ (third->getEngine (0)->paramKeys[0], "mod3_lfo_wave");
    EXPECT_EQ (third->getEngine (0)->paramKeys.size(), 9);
    EXPECT_TRUE (third->getEngine (1)->paramKeys.isEmpty());
    EXPECT_EQ (third->getEngine (2)->paramKeys.joinIntoString (" "),
               "mod3_slfo_spd mod3_slfo_start mod3_slfo_size mod3_slfo_stepratemode mod3_slfo_swg");
    EXPECT_TRUE (third->getEngine (3)->paramKeys.isEmpty());
    EXPECT_EQ (third->getEngine (4)->paramKeys.joinIntoString (" "),
               "mod3_sah_srcwave mod3_sah_srcrate mod3_sah_srcsync mod3_sah_srcph mod3_sah_dstrate mod3_sah_dstsync mod3_sah_smth");
}

// The host's tempo reaches every engine of every unit in the block it changes;
// a play head reporting 0 changes nothing.
TEST (Tarnix_ModHandler, TempoChangeReachesAllTwentyEngines)
{
    tarnix::test::HostedProcessor h;
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), h.blockSize);

    // A host reporting 0 bpm leaves the previous 90 in place. The step after it shows that a real
    // change still gets through.
    struct Step { double hostBpm; float expected; };
    for (const auto& step : { Step { 120.0, 120.0f }, Step { 90.0, 90.0f }, Step { 0.0, 90.0f }, Step { 151.0, 151.0f } })
    {
        h.playHead.bpm = step.hostBpm;
        // Cleared so each block runs on silence; only the play head differs between steps.
        buffer.clear();
        h.process (buffer);

        const auto engines = allEngines (handlerOf (*h.processor));
        // Four units of five engines each.
        ASSERT_EQ (engines.size(), 20u);
        for (size_t e = 0; e < engines.size(); ++e)
            for (float t : tempos (engines[e]))
                EXPECT_EQ (t, step.expected) << "unit " << e / 5 << " engine " << e % 5 << " host " << step.hostBpm;
    }
}

// Preparation reaches the units only when rate, block size or channel count change.
TEST (Tarnix_ModHandler, UnchangedSetupPreparesNothingAgain)
{
    tarnix::test::HostedProcessor h (48000.0, 512);
    auto& handler = handlerOf (*h.processor);
    const auto engines = allEngines (handler);
    for (auto* e : engines)
        EXPECT_EQ (e->spec.maximumBlockSize, 512u);

    // Mark every engine; a preparation would overwrite the mark.
    const juce::dsp::ProcessSpec mark { 1.0, 1, 1 };
    for (auto* e : engines)
        e->spec = mark;
    // The macro engine is outside allEngines, so it is marked separately.
    handler.macroEngine.spec = mark;

    h.processor->prepareToPlay (48000.0, 512);
    for (auto* e : engines)
        EXPECT_EQ (e->spec.sampleRate, 1.0) << "prepared again with an unchanged processing setup";
    EXPECT_EQ (handler.macroEngine.spec.sampleRate, 1.0);

    // A new rate alone triggers preparation, and the unchanged block size of 512 comes through
    // with it.
    h.processor->prepareToPlay (44100.0, 512);
    for (auto* e : engines)
    {
        EXPECT_EQ (e->spec.sampleRate, 44100.0);
        EXPECT_EQ (e->spec.maximumBlockSize, 512u);
    }
    EXPECT_EQ (handler.macroEngine.spec.sampleRate, 44100.0);
}
} // namespace tarnix_modhandlertest
