/*
 * For each of four modulation engines, builds the engine over a fresh data record, and in a second
 * pass overwrites that record with out-of-range settings after construction. For each of five
 * process specs it then calls prepare, renders twelve hostile blocks and resets. Every sample on
 * output channel 0 must be finite. The engine is destroyed before its records, and the first fatal
 * failure ends the test with the kind, pass and sample rate.
 */
#include "units/QoMod2_EnvEngine.h"
#include "units/QoMod_MpeEngine.h"
#include "units/QoMod_SahEngine.h"
#include "units/QoMod_StepLfoEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace modenginelifecycletest
{
// Construction, preparation with odd processing setups, rendering of hostile blocks and
// teardown of the source engines; run under the sanitizers these catch
// overruns, leaks and undefined arithmetic.
namespace
{
// Each record gets createParamMap (1) before any engine is built on it; an engine kind uses only
// its own record.
struct Records
{
    Records()
    {
        env.createParamMap (1);
        stepLfo.createParamMap (1);
        mpe.createParamMap (1);
        sah.createParamMap (1);
    }
    EnvData env;
    StepLfoData stepLfo;
    MpeData mpe;
    SahData sah;
};

// One engine kind: make builds it over its record, calling initialize for three of the four kinds,
// and scramble writes bad settings into that same record.
struct Kind
{
    const char* name;
    std::function<std::unique_ptr<QoMod2_EngineBase> (Records&)> make;
    std::function<void (Records&)> scramble; // out-of-range settings a corrupt state could carry
};

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

std::vector<Kind> kinds()
{
    return {
        { "envelope",
          [] (Records& r) {
              auto e = std::make_unique<QoMod2_EnvEngine> (r.env, 1);
              e->initialize();
              return std::unique_ptr<QoMod2_EngineBase> (std::move (e));
          },
          [] (Records& r) {
              r.env.hp = 7.0f;
              r.env.lp = -3.0f;
              r.env.attack = -1.0f;
              r.env.release = 50.0f;
              r.env.gain = 1e9f;
              r.env.delay = 40.0f;
              r.env.smooth = -2.0f;
              r.env.invert = true;
          } },
        { "step LFO",
          [] (Records& r) { return std::unique_ptr<QoMod2_EngineBase> (std::make_unique<QoMod_StepLfoEngine> (r.stepLfo, 1)); },
          [] (Records& r) {
              r.stepLfo.speed = 1000;
              r.stepLfo.startStep = -40;
              r.stepLfo.size = 1 << 30;
              r.stepLfo.swing = 9.0f;
              r.stepLfo.stepRateMode = 1;
              for (size_t k = 0; k < 16; ++k)
              {
                  r.stepLfo.stepShape[k] = (int) k * 1000 - 7000;
                  r.stepLfo.stepRate1[k] = (int) k * 50 - 100;
                  r.stepLfo.stepRate2[k] = k % 2 == 0 ? 0.0f : 1e6f;
              }
              r.stepLfo.speedChanged = true;
              r.stepLfo.stepRatesChanged = true;
          } },
        { "multi-point envelope",
          [] (Records& r) {
              auto e = std::make_unique<QoMod_MpeEngine> (r.mpe, 1);
              e->initialize();
              return std::unique_ptr<QoMod2_EngineBase> (std::move (e));
          },
          [] (Records& r) {
              r.mpe.freeRate = 1e6f;
              r.mpe.syncedRate = -1e6f;
              r.mpe.sync = true;
          } },
        { "sample-and-hold",
          [] (Records& r) {
              auto e = std::make_unique<QoMod_SahEngine> (r.sah, 1);
              e->initialize();
              return std::unique_ptr<QoMod2_EngineBase> (std::move (e));
          },
          [] (Records& r) {
              r.sah.srcWave = -5;
              r.sah.srcRate = 1e9f;
              r.sah.dstRate = 30.0f; // synced: outside the division table, a stopped clock
              r.sah.dstSync = true;
              r.sah.srcPhase = 12.0f;
              r.sah.smooth = 40.0f;
              r.sah.srcRateChanged = true;
              r.sah.dstRateChanged = true;
          } },
    };
}

// Owns the per-channel sample vectors and the pointer array the AudioBlock wraps. The block is set
// last, once ptrs holds every channel; a size of zero gives channels with no samples.
struct Buffer
{
    Buffer (int channels, int n, float fill) : data ((size_t) channels, std::vector<float> ((size_t) n, fill))
    {
        for (auto& ch : data)
            ptrs.push_back (ch.data());
        block = juce::dsp::AudioBlock<float> (ptrs.data(), (size_t) channels, (size_t) n);
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> ptrs;
    juce::dsp::AudioBlock<float> block;
};

void renderHostile (QoMod2_EngineBase& engine, int maxBlock)
{
    juce::Random random (1234);
    // With maxBlock 512 the sizes are 512, 0, 1, 1543 and 257, so blocks run empty, single-sample
    // and three times past the prepared maximum.
    const int sizes[] = { maxBlock, 0, 1, 3 * maxBlock + 7, maxBlock / 2 + 1 };
    for (int round = 0; round < 12; ++round)
    {
        const int n = sizes[(size_t) round % 5];
        // Output is stereo on rounds 0, 3, 6 and 9 and mono otherwise. Input channel 1 holds NaN
        // at every 97th sample from 5 and infinity at every 89th from 3. The side channel
        // alternates 1 and -inf.
        Buffer out (round % 3 == 0 ? 2 : 1, n, 0.0f), in (2, n, 0.0f), side (1, n, 0.0f);
        for (int i = 0; i < n; ++i)
        {
            in.data[0][(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            in.data[1][(size_t) i] = i % 97 == 5 ? nan : (i % 89 == 3 ? inf : 0.5f);
            side.data[0][(size_t) i] = i % 2 == 0 ? 1.0f : -inf;
        }
        const float ppq = round == 4 ? nan : (float) round * 0.37f;
        // Rounds 1, 5 and 9 trigger at 1 << 20, far past any block; rounds 2, 6 and 10 trigger at
        // mid-block n / 2; the rest pass -1.
        const int trigger = round % 4 == 1 ? 1 << 20 : (round % 4 == 2 ? n / 2 : -1);
        // Tempo is -50 in round 6, NaN in round 7 and 90 plus the round number otherwise; the
        // position above is NaN in round 4.
        engine.setBpm (round == 6 ? -50.0f : (round == 7 ? nan : 90.0f + (float) round));
        engine.processBlock (out.block, in.block, side.block, ppq, round % 5 != 3, trigger, round == 9, n);

        // An ASSERT here returns from this helper only, which the caller detects with
        // HasFatalFailure.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (std::isfinite (out.data[0][(size_t) i])) << "round " << round << " sample " << i;
    }
}
} // namespace

TEST (ModEngineLifecycle, PrepareRenderAndTeardownWithOddSetupsAndHostileBlocks)
{
    const juce::dsp::ProcessSpec specs[] = {
        { 48000.0, 512, 2 }, { 44100.0, 1, 1 }, { 500.0, 64, 2 }, { 192000.0, 4096, 2 }, { 0.0, 0, 0 },
    };
    for (const auto& kind : kinds())
    {
        for (bool scrambled : { false, true })
        {
            // Each pass gets fresh records, and scramble runs after make, so the engine is built
            // with valid settings and meets the corrupt ones only at prepare and render.
            Records records;
            auto engine = kind.make (records);
            if (scrambled)
                kind.scramble (records);

            for (const auto& spec : specs)
            {
                engine->prepare (spec);
                // A maximum block size of 0 is raised to 1, so for the all-zero spec the sizes
                // become 1, 0, 1, 10 and 1.
                renderHostile (*engine, (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));
                if (::testing::Test::HasFatalFailure())
                {
                    ADD_FAILURE() << kind.name << (scrambled ? " scrambled" : "") << " at " << spec.sampleRate << " Hz";
                    return;
                }
                // engine-> calls the engine's own reset between specs, whereas engine.reset()
                // below destroys it through the unique_ptr.
                engine->reset();
            }
            engine.reset(); // teardown before the records it refers to
        }
    }
}
} // namespace modenginelifecycletest
