/*
 * Tests QoMod2_EnvEngine, an envelope follower that renders one modulation channel from an input
 * or side-chain signal. Rig writes parameter values into an EnvData record with isContain, then
 * constructs, initializes and prepares the engine at 48 kHz, so the settings are in place before
 * prepare. render fills the sources through a callback and calls processBlock once. The tests read
 * the follower's times, the filter cutoffs, the gain, the output smoothing and the delay after
 * whole blocks, and they compare the rendered envelopes with closed forms built from twentyPow and
 * the filter magnitude helpers.
 */
#include "units/QoMod2_EnvEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qomod2_envenginetest
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double pi = 3.141592653589793;

// A channel-major buffer with an AudioBlock view over it.
struct Buffer
{
    // block points into data through ptrs, so a copied Buffer's block would still refer to the
    // source's storage.
    Buffer (int channels, int n) : data ((size_t) channels, std::vector<float> ((size_t) n, 0.0f))
    {
        for (auto& ch : data)
            ptrs.push_back (ch.data());
        block = juce::dsp::AudioBlock<float> (ptrs.data(), (size_t) channels, (size_t) n);
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> ptrs;
    juce::dsp::AudioBlock<float> block;
};

struct Rig
{
    explicit Rig (std::function<void (EnvData&)> setUp)
    {
        record.createParamMap (0);
        setUp (record);
        engine = std::make_unique<QoMod2_EnvEngine> (record, 0);
        engine->initialize();
        engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    // Renders one block; `fill` writes the source channels (input or side chain).
    std::vector<float> render (int inputChannels, int sideChannels, const std::function<void (Buffer&, Buffer&)>& fill,
                               int n = blockSize)
    {
        Buffer out (1, n), in (inputChannels, n), side (sideChannels, n);
        fill (in, side);
        engine->processBlock (out.block, in.block, side.block, 0.0f, false, -1, false, n);
        // The input is kept after processing because the engine scales it in place;
        // SettledEnvelopeOfASteadySine checks that.
        lastInput = in.data;
        return out.data[0];
    }

    std::vector<float> renderSilence (int n = blockSize)
    {
        return render (1, 1, [] (Buffer&, Buffer&) {}, n);
    }

    EnvData record;
    std::unique_ptr<QoMod2_EnvEngine> engine;
    std::vector<std::vector<float>> lastInput;
};

// The follower's times use the fourth-order Pade form of 20^x.
double twentyPow (double x)
{
    // 2.9957323 is ln 20, so this Pade form of e^y with y = x ln 20 gives 20^x.
    const double y = 2.9957323 * x;
    return ((((y + 20) * y + 180) * y + 840) * y + 1680) / ((((y - 20) * y + 180) * y - 840) * y + 1680);
}

// Magnitudes of the bilinear one-pole high and low pass at f for cut-off fc.
double highPassGain (double f, double fc)
{
    // Both frequencies are prewarped with tan(pi f / fs); at f = fc each magnitude is 1/sqrt(2).
    const double w = std::tan (pi * f / sampleRate), g = std::tan (pi * fc / sampleRate);
    return w / std::sqrt (w * w + g * g);
}
double lowPassGain (double f, double fc)
{
    const double w = std::tan (pi * f / sampleRate), g = std::tan (pi * fc / sampleRate);
    return g / std::sqrt (w * w + g * g);
}
} // namespace

// Attack 10..250 ms and release 15..800 ms along 20^x; the detector
// coefficient is e^(-1 / (time * rate)).
TEST (QoMod2_EnvEngine, AttackAndReleaseTimes)
{
    struct Case { float attack, release; };
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 1.0f, 1.0f }, Case { 0.5f, 0.25f }, Case { 0.8f, 0.6f } })
    {
        if (c.attack == 1.0f)
        {
            EXPECT_NEAR (QoMod2_EnvEngine::attackSeconds (1.0f), 0.25, 0.001) << "about 250 ms";
            EXPECT_NEAR (QoMod2_EnvEngine::releaseSeconds (1.0f), 0.8, 0.002) << "about 800 ms";
        }
        Rig rig ([&] (EnvData& d) {
            d.isContain ("mod1_env_atk", c.attack);
            d.isContain ("mod1_env_rel", c.release);
        });
        rig.renderSilence();

        // (20^x - 1) / 19 runs from 0 to 1, so attack spans 10..250 ms and release 15..800 ms. At
        // attack 0 the coefficient is e^(-1/480) ≈ 0.99792.
        const double attack = (twentyPow (c.attack) - 1.0) / 19.0 * 0.24 + 0.01;
        const double release = (twentyPow (c.release) - 1.0) / 19.0 * 0.785 + 0.015;
        const auto& f = rig.engine->getFollower();
        EXPECT_NEAR (f.getAttack(), attack, attack * 1e-5) << c.attack;
        EXPECT_NEAR (f.getRelease(), release, release * 1e-5) << c.release;
        EXPECT_NEAR (f.getAttackCoef(), std::exp (-1.0 / (attack * sampleRate)), 1e-6);
        EXPECT_NEAR (f.getReleaseCoef(), std::exp (-1.0 / (release * sampleRate)), 1e-6);
        EXPECT_FALSE (rig.record.changed.load()) << "the block takes the settings";
    }
}

// High cut 20 * 50^h; low cut from 100 Hz to F = min(0.409 fs, 15 kHz) once it
// has glided (one step per block), but from 200 Hz when in place at prepare.
TEST (QoMod2_EnvEngine, FilterCutoffs)
{
    // 0.409 * 48000 ≈ 19632 Hz, so the 15 kHz limit sets the top here.
    const double top = 15000.0; // 0.409 * 48 kHz is larger
    struct Case { float hp, lp; double highCut, lowCutAfterGlide, lowCutAfterPrepare; };
    // lp 0.5 gives 100 * sqrt(150) ≈ 1225 Hz after the glide and 200 * sqrt(75) ≈ 1732 Hz after
    // prepare; hp 1 gives 20 * 50 = 1000 Hz.
    const Case cases[] = {
        { 0.0f, 1.0f, 20.0, top, top },
        { 1.0f, 0.5f, 1000.0, 100.0 * std::sqrt (top / 100.0), 200.0 * std::sqrt (top / 200.0) }, // 1.22 kHz / 1.73 kHz
        { 0.5f, 0.0f, 20.0 * std::sqrt (50.0), 100.0, 200.0 },
        { 0.25f, 0.75f, 20.0 * std::pow (50.0, 0.25), 100.0 * std::pow (top / 100.0, 0.75), 200.0 * std::pow (top / 200.0, 0.75) },
    };
    for (const auto& c : cases)
    {
        Rig rig ([&] (EnvData& d) {
            d.isContain ("mod1_env_hp", c.hp);
            d.isContain ("mod1_env_lp", c.lp);
        });
        EXPECT_NEAR (rig.engine->getHighPassCutoff(), 20.0, 1e-3) << "prepare uses the smoothed value, still 0";

        // floor(48000 * 0.0005) = 24 blocks. After 23 the high cut must still be off target; after
        // 25 both cuts must have arrived.
        const int glideBlocks = (int) std::floor (sampleRate * 0.0005);
        for (int b = 0; b < glideBlocks - 1; ++b)
            rig.renderSilence();
        // hp 0 targets 20 Hz, the start value, so no glide can show.
        if (c.hp != 0.0f)
        {
            EXPECT_GT (std::abs (rig.engine->getHighPassCutoff() - c.highCut), 1e-3) << "still gliding";
        }
        rig.renderSilence();
        rig.renderSilence();

        EXPECT_NEAR (rig.engine->getHighPassCutoff(), c.highCut, c.highCut * 1e-4) << c.hp;
        EXPECT_NEAR (rig.engine->getLowPassCutoff(), c.lowCutAfterGlide, c.lowCutAfterGlide * 1e-4) << c.lp;

        // The second prepare places the low cut from its 200 Hz base without a glide.
        rig.engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        EXPECT_NEAR (rig.engine->getLowPassCutoff(), c.lowCutAfterPrepare, c.lowCutAfterPrepare * 1e-4) << c.lp;
    }
}

TEST (QoMod2_EnvEngine, GainAndSmoothingLaws)
{
    struct Case { float gain, smooth; double linear, k; };
    // Gain maps 0..1 to 0..+16 dB, so 0.25 is +4 dB ≈ 1.585. Smoothing 0 gives 0; otherwise k is
    // 0.98 + 0.019909978 * s^0.1, e.g. s = 0.5 gives ≈ 0.99858.
    const Case cases[] = {
        { 0.0f, 0.0f, 1.0, 0.0 },
        { 1.0f, 1.0f, std::pow (10.0, 16.0 / 20.0), 0.99990998 },
        { 0.25f, 0.5f, std::pow (10.0, 4.0 / 20.0), std::pow (0.5, 0.1) * 0.019909978 + 0.98 },
    };
    for (const auto& c : cases)
    {
        Rig rig ([&] (EnvData& d) {
            d.isContain ("mod1_env_gain", c.gain);
            d.isContain ("mod1_env_smth", c.smooth);
        });
        rig.renderSilence();
        EXPECT_NEAR (rig.engine->getGainTarget(), c.linear, c.linear * 1e-5) << c.gain;
        EXPECT_NEAR (rig.engine->getOutputSmoothing(), c.k, 1e-6) << c.smooth;
    }
}

// A steady sine settles to 2.25 x the mean of the rectified, filtered detector
// signal, then gain, the clip at 0.99999, amount and invert apply.
TEST (QoMod2_EnvEngine, SettledEnvelopeOfASteadySine)
{
    // 37 cycles in 256 samples: every 256 samples cover the phase evenly.
    const double freq = sampleRate * 37.0 / 256.0;
    // freq is 6937.5 Hz; the mean of |sin| over these 256 evenly spread phases, about 2/pi, is
    // what the detector sees on average.
    double meanAbsSine = 0.0;
    for (int k = 0; k < 256; ++k)
        meanAbsSine += std::abs (std::sin (2.0 * pi * 37.0 * k / 256.0)) / 256.0;
    // hp 0 and lp 1 put the detector filters at 20 Hz and 15 kHz.
    const double filters = highPassGain (freq, 20.0) * lowPassGain (freq, 15000.0);

    struct Case
    {
        const char* what;
        float amplitude, gain, amount;
        bool invert, sideChain, stereo;
        std::function<double (double)> expected; // of the bare settled envelope
    };
    const double plus4dB = std::pow (10.0, 0.2);
    // For mono input the settled value is 0.5 * 0.9 * 2.25 * meanAbsSine * filters ≈ 0.64 *
    // filters. At +16 dB that times 6.31 passes 1, so the clip at 0.99999 comes before the amount
    // 0.8.
    const Case cases[] = {
        { "mono input", 0.5f, 0, 1, false, false, false, [] (double e) { return e; } },
        { "gain +4 dB, amount 0.5", 0.5f, 0.25f, 0.5f, false, false, false, [=] (double e) { return e * plus4dB * 0.5; } },
        { "gain +16 dB clips", 0.5f, 1.0f, 0.8f, false, false, false, [] (double e) { return std::min (e * std::pow (10.0, 0.8), 0.99999) * 0.8; } },
        { "invert", 0.5f, 0, 1, true, false, false, [] (double e) { return 1.0 - e; } },
        { "side chain", 0.5f, 0, 1, false, true, false, [] (double e) { return e; } },
        { "stereo input", 0.3f, 0, 1, false, false, true, [] (double e) { return e; } },
    };

    for (const auto& c : cases)
    {
        Rig rig ([&] (EnvData& d) {
            d.isContain ("mod1_env_hp", 0.0f);
            d.isContain ("mod1_env_lp", 1.0f);
            d.isContain ("mod1_env_atk", 0.2f);
            d.isContain ("mod1_env_rel", 0.3f);
            d.isContain ("mod1_env_gain", c.gain);
            d.isContain ("mod1_env_amp", c.amount);
            d.isContain ("mod1_env_inv", c.invert ? 1.0f : 0.0f);
            d.isContain ("mod1_env_sc", c.sideChain ? 1.0f : 0.0f);
        });

        int sample = 0;
        std::vector<float> out;
        const int channels = c.stereo ? 2 : 1;
        // 200 blocks of 512 at 48 kHz are about 2.13 s.
        for (int b = 0; b < 200; ++b) // about two seconds
        {
            out = rig.render (channels, channels, [&] (Buffer& in, Buffer& side) {
                auto& src = c.sideChain ? side : in;
                for (int i = 0; i < blockSize; ++i)
                    for (int ch = 0; ch < channels; ++ch)
                        src.data[(size_t) ch][(size_t) i] = c.amplitude * (float) std::sin (2.0 * pi * freq * (sample + i) / sampleRate);
            });
            sample += blockSize;
        }

        // Mono: 0.9 x; stereo of equal channels: (0.9 x + 0.9 x) * 0.707.
        const double detector = c.amplitude * 0.9 * (c.stereo ? 2.0 * 0.707 : 1.0) * filters;
        const double settled = 2.25 * detector * meanAbsSine;
        double mean = 0.0;
        // The last 256 samples cover the whole 37-in-256 pattern, so the ripple averages out.
        for (int i = blockSize - 256; i < blockSize; ++i)
            mean += out[(size_t) i] / 256.0;
        EXPECT_NEAR (mean, c.expected (settled), 0.005 * settled) << c.what;

        if (! c.sideChain)
        {
            // sample - 1 is the last index rendered, the final entry of the last block.
            const double expectedInput = 0.9 * c.amplitude * std::sin (2.0 * pi * freq * (sample - 1) / sampleRate);
            EXPECT_NEAR (rig.lastInput[0][(size_t) blockSize - 1], expectedInput, 1e-5) << "the caller's block is left scaled by 0.9";
        }
        const double peak = *std::max_element (out.begin(), out.end());
        EXPECT_GE (rig.record.displayLevel.load(), peak);
        EXPECT_LT (rig.record.displayLevel.load(), peak + 1.01e-6) << "peak plus an offset below 1e-6";
    }
}

// The delay shifts the follower's input by max(trunc(d^1.5 * 0.499 * fs), 1) - 1
// samples once it has glided there (4 blocks); the output is the undelayed one shifted.
TEST (QoMod2_EnvEngine, DelayShiftsTheEnvelope)
{
    // Eight silent blocks let the 4-block delay glide finish before the offset is read. Then come
    // 960 samples of 1 kHz, 20 ms, followed by silence to 30720 samples, past the 23951-sample
    // offset at delay 1.
    auto renderBurst = [] (float delay, int& offset) {
        Rig rig ([&] (EnvData& d) {
            d.isContain ("mod1_env_delay", delay);
            d.isContain ("mod1_env_atk", 0.0f);
            d.isContain ("mod1_env_rel", 0.0f);
        });
        std::vector<float> all;
        for (int b = 0; b < 8; ++b)
        {
            const auto out = rig.renderSilence();
            all.insert (all.end(), out.begin(), out.end());
        }
        offset = rig.engine->getDelayOffset();
        // A 20 ms burst, then silence for more than the ring.
        for (int b = 0; b < 60; ++b)
        {
            const int start = b * blockSize;
            const auto out = rig.render (1, 1, [&] (Buffer& in, Buffer&) {
                for (int i = 0; i < blockSize; ++i)
                    if (start + i < 960)
                        in.data[0][(size_t) i] = (float) std::sin (2.0 * pi * 1000.0 * (start + i) / sampleRate);
            });
            all.insert (all.end(), out.begin(), out.end());
        }
        return all;
    };

    int noOffset = -1;
    const auto reference = renderBurst (0.0f, noOffset);
    EXPECT_EQ (noOffset, 0) << "delay 0 reads back the sample just written";

    for (float d : { 0.001f, 0.25f, 0.5f, 1.0f })
    {
        int offset = -1;
        const auto delayed = renderBurst (d, offset);
        // d = 0.25: 0.125 * 0.499 * 48000 = 2994, so the offset is 2993; d = 1 gives 23951.
        const int expected = std::max ((int) (std::pow (d, 1.5) * 0.499 * sampleRate), 1) - 1;
        EXPECT_NEAR (offset, expected, 1) << d;

        // Before the burst both run silent, so the shifted reference starts with zeros.
        const size_t shift = (size_t) offset;
        double worst = 0.0;
        // Starting at the later of the lead-in's end and shift keeps reference[i - shift] in
        // range.
        for (size_t i = std::max ((size_t) 8 * blockSize, shift); i < delayed.size(); ++i)
            worst = std::max (worst, (double) std::abs (delayed[i] - reference[i - shift]));
        EXPECT_LT (worst, 1e-6) << "delay " << d;
    }
}

TEST (QoMod2_EnvEngine, DelayGlidesOverFourBlocks)
{
    Rig rig ([] (EnvData& d) { d.isContain ("mod1_env_delay", 1.0f); });
    std::vector<double> seconds;
    for (int b = 0; b < 6; ++b)
    {
        rig.renderSilence();
        seconds.push_back (rig.engine->getDelaySeconds());
    }
    for (int b = 0; b < 4; ++b)
        EXPECT_NEAR (seconds[(size_t) b], 0.499 * (b + 1) / 4.0, 1e-6) << "block " << b;
    EXPECT_NEAR (seconds[5], 0.499, 1e-6);
}
} // namespace qomod2_envenginetest
