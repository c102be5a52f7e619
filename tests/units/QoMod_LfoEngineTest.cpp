/*
 * Tests QoMod_LfoEngine. Each Rig fills an LfoData record through a set-up callback, builds the
 * engine on slot 0, and calls initialize and then prepare. It then renders one mono output block
 * with empty side blocks. The output is compared with the rate law, the ramp, the shaping chain,
 * the smoothing slide, jitter and host sync, all computed here, and with key naming, wave-index
 * limits and blocks longer than prepared.
 */
#include "units/QoMod_LfoEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qomod_lfoenginetest
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Owns the samples and a one-channel AudioBlock over them. Each sample starts at -5, outside the
// 0..1 output range, so any sample the engine fails to write stands out.
struct Output
{
    // The block reaches data's storage only through ptr, so ptr must be set after data is built; a
    // copied Output would still point at the original's vector.
    explicit Output (int n) : data ((size_t) n, -5.0f)
    {
        ptr = data.data();
        block = juce::dsp::AudioBlock<float> (&ptr, 1, (size_t) n);
    }
    std::vector<float> data;
    float* ptr;
    juce::dsp::AudioBlock<float> block;
};

struct Rig
{
    // The record is filled before the engine is constructed, so the engine sees the set-up values
    // from the start. maxBlock is the prepared block size, which the oversized-block test lowers
    // to 32.
    explicit Rig (std::function<void (LfoData&)> setUp, int maxBlock = blockSize)
    {
        record.createParamMap (0);
        setUp (record);
        engine = std::make_unique<QoMod_LfoEngine> (record, 0);
        engine->initialize();
        engine->prepare ({ sampleRate, (juce::uint32) maxBlock, 2 });
    }

    // Renders n samples at the given host position and play state, then returns a copy of the
    // output.
    std::vector<float> render (int n, float ppq = 0.0f, bool playing = false)
    {
        Output out (n);
        juce::dsp::AudioBlock<float> none;
        engine->processBlock (out.block, none, none, ppq, playing, -1, false, n);
        return out.data;
    }

    LfoData record;
    std::unique_ptr<QoMod_LfoEngine> engine;
};

// The phase the engine must be at on sample i from phase 0 at rate f.
double phaseAt (int i, double rateHz) { return std::fmod (i * rateHz / sampleRate, 1.0); }

// The free rate law: setting 0 gives 0.01 Hz, 0.5 gives 0.01 × √2000 ≈ 0.447 Hz, and 1 gives 20
// Hz.
double freeRate (double v) { return 0.01 * std::pow (2000.0, v); }
} // namespace

// Checks both the rate computed from the record and the rate that prepare has already put on the
// phasor. Synced rates carry a 1.0001 factor; for example, "1/4" at 120 bpm is 2 × 1.0001 Hz.
TEST (QoMod_LfoEngine, RateLaw)
{
    struct Case { float value; bool sync; double expected; double tolerance; };
    const Case cases[] = {
        { 0.0f, false, 0.01, 1e-7 },
        { 0.5f, false, 0.4472136, 2e-6 },
        { 1.0f, false, 20.0, 1e-4 },
        { 14.5f / 27.0f, true, 2.0 * 1.0001, 1e-5 }, // "1/4" at 120 bpm
        { 0.0f, true, 0.03125 * 1.0001, 1e-7 },
    };
    for (const auto& c : cases)
    {
        Rig rig ([&] (LfoData& d) {
            d.isContain ("mod1_lfo_rate", c.value);
            d.isContain ("mod1_lfo_sync", c.sync ? 1.0f : 0.0f);
        });
        EXPECT_NEAR (rig.engine->rateFromRecord(), c.expected, c.tolerance) << c.value << " sync " << c.sync;
        EXPECT_NEAR (rig.engine->getPhasor().getRate(), c.expected, c.tolerance) << "prepare sets the rate";
    }

    Rig slow ([] (LfoData& d) { d.isContain ("mod1_lfo_sync", 1.0f); d.isContain ("mod1_lfo_rate", 14.5f / 27.0f); });
    // Halving the tempo halves the synced rate, from 2.0002 to 1.0001.
    slow.engine->setBpm (60.0f);
    EXPECT_NEAR (slow.engine->rateFromRecord(), 1.0001, 1e-5);
    slow.engine->setBpm (0.0f);
    // A tempo of 0 gives the floor tempo of 10 rather than 0.
    EXPECT_EQ (slow.engine->getPhasor().getTempo(), 10.0f);
}

// One block rendered against the waveform computed here: the rising ramp
// (wave 2) read at the phase, then invert, width, offset and the final clip.
TEST (QoMod_LfoEngine, OneBlockRender)
{
    struct Case
    {
        const char* what;
        float invert, width, offsetSetting;
        std::function<double (double)> expected; // of the phase
    };
    // The final clip that keeps the output in 0..1.
    auto clip = [] (double x) { return std::min (1.0, std::max (0.0, x)); };
    // Offset setting s adds 2(s - 0.5): 0.5 adds nothing, 0.25 adds -0.5 and 0.7 adds +0.4. Width
    // w scales about the centre: p × w + (1 - w) / 2.
    const Case cases[] = {
        { "plain ramp", 0, 1, 0.5f, [] (double p) { return p; } },
        { "invert", 1, 1, 0.5f, [] (double p) { return 1.0 - p; } },
        { "width 0 is a constant centre", 0, 0, 0.5f, [] (double) { return 0.5; } },
        { "width 0.5", 0, 0.5f, 0.5f, [] (double p) { return p * 0.5 + 0.25; } },
        { "invert then width", 1, 0.5f, 0.5f, [] (double p) { return (1.0 - p) * 0.5 + 0.25; } },
        { "offset -0.5 clipped at 0", 0, 1, 0.25f, [=] (double p) { return clip (p - 0.5); } },
        { "offset +1 clipped at 1", 0, 0.5f, 1.0f, [] (double) { return 1.0; } },
        { "offset +0.4 after width", 0, 0.5f, 0.7f, [=] (double p) { return clip (p * 0.5 + 0.25 + 0.4); } },
    };

    // 20 Hz × 256 / 48000 ≈ 0.107.
    const float rateSetting = 1.0f; // 20 Hz: about 0.107 of a cycle per block
    for (const auto& c : cases)
    {
        Rig rig ([&] (LfoData& d) {
            d.isContain ("mod1_lfo_wave", 2.0f);
            d.isContain ("mod1_lfo_rate", rateSetting);
            d.isContain ("mod1_lfo_inv", c.invert);
            d.isContain ("mod1_lfo_wid", c.width);
            d.isContain ("mod1_lfo_offst", c.offsetSetting);
        });

        // Twenty blocks, so the ramp wraps twice and many block joins are covered.
        int sample = 0;
        // 20 × 256 = 5120 samples at 20 Hz is about 2.13 cycles.
        for (int blockIndex = 0; blockIndex < 20; ++blockIndex)
        {
            const auto out = rig.render (blockSize);
            for (int i = 0; i < blockSize; ++i, ++sample)
            {
                // The sample count runs across blocks, so this is the phase since the first sample
                // of the first block.
                const double p = phaseAt (sample, freeRate (rateSetting));
                if (p > 0.999 || p < 0.001)
                    continue; // right at the wrap a rounding step either way flips the ramp
                ASSERT_NEAR (out[(size_t) i], c.expected (p), 2e-4) << c.what << " sample " << sample;
            }
        }
        // The rate-changed flag, once cleared by a block, must stay cleared.
        EXPECT_FALSE (rig.record.rateChanged.load()) << "cleared by the block";
        // The displayed phase is the phase after the last rendered sample.
        EXPECT_NEAR (rig.record.displayPhase.load(), phaseAt (sample, freeRate (rateSetting)), 1e-4) << c.what;
    }
}

TEST (QoMod_LfoEngine, PhaseSettingSquareAndSaturate)
{
    // The phase setting is held to 0..0.9999. Square maps 0.5 to 0.25, and saturate then gives
    // tanh(2 × 0.25) = tanh(0.5).
    struct Case { float phaseSetting; bool square, saturate; double firstSample; double tolerance; };
    const Case cases[] = {
        { 0.3f, false, false, 0.3, 1e-6 },
        { 1.0f, false, false, 0.9999, 1e-6 }, // used as 0.9999
        { -0.2f, false, false, 0.0, 1e-6 },   // used as 0
        { 0.5f, true, false, 0.25, 1e-6 },
        { 0.5f, true, true, std::tanh (0.5), 1e-3 }, // square, then the fast tanh of twice it
        { 0.3f, false, true, std::tanh (0.6), 1e-3 },
    };
    for (const auto& c : cases)
    {
        Rig rig ([&] (LfoData& d) {
            d.isContain ("mod1_lfo_wave", 2.0f);
            d.isContain ("mod1_lfo_rate", 0.0f); // 0.01 Hz: the phase barely moves
            d.isContain ("mod1_lfo_ph", c.phaseSetting);
            d.isContain ("mod1_lfo_squ", c.square ? 1.0f : 0.0f);
            d.isContain ("mod1_lfo_sat", c.saturate ? 1.0f : 0.0f);
            d.isContain ("mod1_lfo_wid", 1.0f);
            d.isContain ("mod1_lfo_offst", 0.5f);
        });
        const auto out = rig.render (16);
        EXPECT_NEAR (out[0], c.firstSample, c.tolerance) << c.phaseSetting << c.square << c.saturate;
    }
}

// Smooth s: a one-pole slide whose time is max((s^3 * 0.597 + 0.003) * rate, 10) samples.
TEST (QoMod_LfoEngine, SmoothSlideTime)
{
    // For s = 0.1 the slide time is (0.001 × 0.597 + 0.003) × 48000 ≈ 172.7 samples. For s = 0.01
    // it is about 144 samples, so the 10-sample floor is not reached.
    for (float s : { 0.1f, 0.5f, 0.01f })
    {
        Rig rig ([&] (LfoData& d) {
            d.isContain ("mod1_lfo_wave", 2.0f);
            d.isContain ("mod1_lfo_rate", 0.0f);
            d.isContain ("mod1_lfo_ph", 0.5f); // a near-constant 0.5 into the slide
            d.isContain ("mod1_lfo_smth", s);
            d.isContain ("mod1_lfo_wid", 1.0f);
            d.isContain ("mod1_lfo_offst", 0.5f);
        });
        const double time = std::max ((std::pow ((double) s, 3.0) * 0.597 + 0.003) * sampleRate, 10.0);
        const auto out = rig.render (blockSize);
        for (int i : { 0, 10, 100, 255 })
            EXPECT_NEAR (out[(size_t) i], 0.5 * (1.0 - std::pow (1.0 - 1.0 / time, i + 1)), 1e-4) << "smooth " << s << " sample " << i;
    }
}

TEST (QoMod_LfoEngine, JitterRateAndStartsSilent)
{
    // Returns a set-up that holds its own copy of jitter, so the two Rigs differ only in jitter.
    auto setUp = [] (float jitter) {
        return [jitter] (LfoData& d) {
            d.isContain ("mod1_lfo_wave", 1.0f);
            d.isContain ("mod1_lfo_rate", 0.6f);
            d.isContain ("mod1_lfo_jit", jitter);
            d.isContain ("mod1_lfo_wid", 1.0f);
            d.isContain ("mod1_lfo_offst", 0.5f);
        };
    };
    Rig with (setUp (0.5f));
    Rig without (setUp (0.0f));

    // The jitter segment has not wrapped yet: start and target are 0, nothing is added.
    EXPECT_EQ (with.render (64), without.render (64));
    // 100 × 0.5^2.5 ≈ 17.68 Hz, so the gain is 17.68 × 0.0066666 ≈ 0.118.
    EXPECT_NEAR (with.engine->getJitterRateTarget(), 100.0 * std::pow (0.5, 2.5), 1e-3); // 17.68 Hz
    EXPECT_NEAR (with.engine->getJitterGain(), 100.0 * std::pow (0.5, 2.5) * 0.0066666, 1e-5);
    // 0.1 is the jitter phasor's rate when jitter is 0.
    EXPECT_EQ (without.engine->getJitterRateTarget(), 0.1f) << "jitter 0 leaves the jitter phasor alone";

    // Later the jitter moves the signal but the clip keeps it in range.
    bool differs = false;
    // 200 × 256 = 51200 samples, long enough for the jitter segment to wrap.
    for (int b = 0; b < 200; ++b)
    {
        const auto a = with.render (blockSize), c = without.render (blockSize);
        for (size_t i = 0; i < a.size(); ++i)
        {
            // Even with jitter added, every sample stays in 0..1 because of the clip.
            ASSERT_GE (a[i], 0.0f);
            ASSERT_LE (a[i], 1.0f);
            differs = differs || a[i] != c[i];
        }
    }
    EXPECT_TRUE (differs);
}

TEST (QoMod_LfoEngine, HostSyncSetsThePhaseWhilePlaying)
{
    Rig rig ([] (LfoData& d) {
        d.isContain ("mod1_lfo_wave", 2.0f);
        d.isContain ("mod1_lfo_sync", 1.0f);
        d.isContain ("mod1_lfo_rate", 14.5f / 27.0f); // 1/4 at 120 bpm: 2.0002 Hz
        d.isContain ("mod1_lfo_wid", 1.0f);
        d.isContain ("mod1_lfo_offst", 0.5f);
    });
    // At 120 bpm one beat is 0.5 s, so ppq 0.25 while playing sets the phase to 2.0002 × 0.5 ×
    // 0.25 ≈ 0.25.
    const auto out = rig.render (8, 0.25f, true);
    EXPECT_NEAR (out[0], std::fmod (2.0002 * 0.5 * 0.25, 1.0), 1e-5);

    const auto stopped = rig.render (8, 0.0f, false);
    // When stopped, the first sample continues from the last played sample by one sample's
    // increment.
    EXPECT_NEAR (stopped[0], out[7] + 2.0002 / sampleRate, 1e-5) << "not playing: the phase runs on";
}

TEST (QoMod_LfoEngine, KeysWaveIndexClampAndOversizedBlocks)
{
    LfoData record;
    // Slot 2 gives keys prefixed "mod3", nine in all, from the wave to the saturate key.
    QoMod_LfoEngine keyed (record, 2);
    ASSERT_EQ (keyed.paramKeys.size(), 9);
    EXPECT_EQ (keyed.paramKeys[0], "mod3_lfo_wave");
    EXPECT_EQ (keyed.paramKeys[8], "mod3_lfo_sat");

    auto renderWave = [] (float wave) {
        Rig rig ([&] (LfoData& d) {
            // Sets the wave field directly, so out-of-range indices reach the engine as written.
            d.wave = (int) wave;
            d.isContain ("mod1_lfo_rate", 0.8f);
            d.isContain ("mod1_lfo_wid", 1.0f);
            d.isContain ("mod1_lfo_offst", 0.5f);
        });
        return rig.render (blockSize);
    };
    // Indices are held to 0..7: 100 reads the same table as 7, and -3 the same as 0.
    EXPECT_EQ (renderWave (100.0f), renderWave (7.0f)) << "an index past the tables reads the last";
    EXPECT_EQ (renderWave (-3.0f), renderWave (0.0f));

    // A block longer than prepared is rendered whole, the phase running on.
    Rig rig ([] (LfoData& d) {
        d.isContain ("mod1_lfo_wave", 2.0f);
        d.isContain ("mod1_lfo_rate", 1.0f);
        d.isContain ("mod1_lfo_wid", 1.0f);
        d.isContain ("mod1_lfo_offst", 0.5f);
    }, 32);
    const auto out = rig.render (300);
    // Sample 0 sits at phase 0, the wrap point, so it is skipped for the same reason as the wrap
    // samples above.
    for (int i = 1; i < 300; ++i)
        ASSERT_NEAR (out[(size_t) i], phaseAt (i, freeRate (1.0)), 2e-4) << i;
}
} // namespace qomod_lfoenginetest
