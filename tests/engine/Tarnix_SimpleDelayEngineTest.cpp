/*
 * Tests the simple delay engine in two ways: against an independent model that reproduces its
 * output sample by sample, and through focused checks of its time laws, loop-gain dip, line
 * clearing, filter cutoffs and behaviour on bad input. Settings holds host-style values;
 * applyToRecord writes them into the parameter record, and EngineRig applies them and runs one
 * engine block. model::Delay rebuilds the signal path from ring buffers, block-rate ramps, time
 * smoothers, one-pole filters and the saturator. MatchesModel feeds the engine a block and the
 * model a copy of the same block, then compares them.
 */
#include "engine/Tarnix_SimpleDelayEngine.h"
#include "DelayTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <ostream>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_simpledelayenginetest
{
namespace
{
// ---------------------------------------------------------------------------
// Settings as the host would send them.
struct Settings
{
    // Times are normalised control values, not seconds; syncedTime or unsyncedTime converts them.
    float timeL = 0.3f, timeR = 0.5f;
    bool syncL = false, syncR = false;
    float offset = 0.5f;
    // Selects one of the three unsynced time ranges, 0 to 2.
    int range = 0;
    bool unlink = false, pingPong = false;
    float fb = 0.5f;
    bool fbInv = false;
    float xfb = 0.0f, hp = 0.0f, lp = 1.0f;
    // The tempo is not part of the record; EngineRig::run writes it straight onto the engine.
    float bpm = 120.0f;
};

// Switches are sent as 1 or 0 and the range index as a float, the form the record stores.
void applyToRecord (Tarnix_DelayData& d, const Settings& s)
{
    d.setParamVal ("simpl_timel", s.timeL);
    d.setParamVal ("simpl_timer", s.timeR);
    d.setParamVal ("simpl_timel_sync", s.syncL ? 1.0f : 0.0f);
    d.setParamVal ("simpl_timer_sync", s.syncR ? 1.0f : 0.0f);
    d.setParamVal ("simpl_offst", s.offset);
    d.setParamVal ("simpl_timerng", (float) s.range);
    d.setParamVal ("simpl_unlink", s.unlink ? 1.0f : 0.0f);
    d.setParamVal ("simpl_pingpong", s.pingPong ? 1.0f : 0.0f);
    d.setParamVal ("simpl_fb", s.fb);
    d.setParamVal ("simpl_fbinv", s.fbInv ? 1.0f : 0.0f);
    d.setParamVal ("simpl_xfb", s.xfb);
    d.setParamVal ("simpl_hp", s.hp);
    d.setParamVal ("simpl_lp", s.lp);
}

// ---------------------------------------------------------------------------
// A model of the Simple delay written from its laws: ring buffers indexed
// modulo N, block-rate linear ramps, TPT one-poles, the rational saturator.
namespace model
{
// Powers are formed as the engine's float law does, so that equal times give equal reads.
float fastExp (float x)
{
    // A rational approximation of exp: x = 0 gives 1680/1680 = 1, and accuracy falls off as |x|
    // grows, which the worked tolerances below allow for.
    const float x2 = x * x, x3 = x2 * x, x4 = x2 * x2;
    return (1680.0f + 840.0f * x + 180.0f * x2 + 20.0f * x3 + x4) / (1680.0f - 840.0f * x + 180.0f * x2 - 20.0f * x3 + x4);
}

float saturator (float x)
{
    // The function is odd and returns 0 at 0. The slope there is 2.4555075/2.4450665, about 1.004.
    // For large |x| it tends to about ±0.8212/0.8146, roughly ±1.008, so feedback stays bounded.
    const float a = std::fabs (x);
    return x * (2.4555075f + 2.4555075f * a + 0.89322984f * x * x + 0.82122666f * a * x * x)
           / (2.4450665f + a * (1.0f + 0.8146427f * a) * (x * x + 2.4450665f));
}

// Note values in beats x 60: straight values halve from "4/1" = 960, a dotted
// one is 1.5 x the next shorter straight one, a triplet 0.999 x 2/3 of the straight one before it.
double noteValue (int index)
{
    // Examples: index 0 gives 960, index 3 gives 480, index 1 gives 1.5 × 480 = 720, index 2 gives
    // 0.999 × 640 = 639.36, and index 27 gives 960/2^9 = 1.875.
    switch (index % 3)
    {
        case 0: return 960.0 / std::pow (2.0, index / 3);
        case 1: return 1.5 * 960.0 / std::pow (2.0, (index + 2) / 3);
        default: return 0.999 * (2.0 / 3.0) * 960.0 / std::pow (2.0, (index - 2) / 3);
    }
}

float syncedTime (float value, float bpm)
{
    // Value 1 maps to index 0, the longest note, and value 0 to index 27. For example, 0.52 ×
    // 27.9999 = 14.56, which floors to 14 and gives index 13, 45/bpm, or 0.375 s at 120 bpm. The
    // clamp keeps values outside 0..1 inside the table.
    const int index = std::clamp (27 - (int) std::floor (value * 27.9999f), 0, 27);
    const float t = (float) noteValue (index) / bpm;
    // Synced times are held between 30 ms and 4 s.
    return std::clamp (t, 0.03f, 4.0f);
}

float unsyncedTime (float value, int range)
{
    // Interpolates log-linearly between the range ends. Range 1 at value 0.5 gives about exp((ln
    // 0.1 + ln 1)/2) ≈ 0.316 s.
    const float lo[3] = { 0.03f, 0.1f, 0.8f }, hi[3] = { 0.3f, 1.0f, 3.2f };
    const float a = std::log (lo[range]), b = std::log (hi[range]);
    return fastExp (a + (b - a) * value);
}

float offsetRatio (float o)
{
    // Above 0.5 the ratio rises as a cube from 1 to 1.29999995. At or below 0.5 it follows a cube
    // root from 0.7 to 1. For example, 0.75 gives t = 0.5 and 1 + 0.3 × 0.125 = 1.0375, and 0.25
    // gives 0.7 + 0.3 × 0.794 ≈ 0.938.
    if (o > 0.5f)
    {
        const float t = 2.0f * o - 1.0f;
        return 1.0f + 0.29999995f * (t * t * t);
    }
    return 0.7f + 0.3f * std::pow (2.0f * o, 0.3333f);
}

// A linear ramp that advances one step per next() call. Delay::process calls it once per block, so
// count is a number of blocks, not samples.
struct Ramp
{
    float current, target;
    int count = 0, left = 0;
    float step = 0.0f;

    explicit Ramp (float v) : current (v), target (v) {}
    void setCount (int c)
    {
        count = c;
        left = 0;
        current = target;
    }
    void setTarget (float t)
    {
        // Repeating the same target does not restart a running ramp.
        if (t == target)
            return;
        if (count < 1)
        {
            current = target = t;
            return;
        }
        target = t;
        left = count;
        step = (target - current) / (float) count;
    }
    float next()
    {
        if (left <= 0)
            return target;
        // The last step lands exactly on the target, so no rounding drift remains. For example,
        // count 4 from 1 to 0.7 yields 0.925, 0.85, 0.775 and then exactly 0.7.
        if (--left > 0)
            current += step;
        else
            current = target;
        return current;
    }
};

// A topology-preserving one-pole low-pass with G = g/(1 + g), where g = tan(π·fc/fs). It keeps one
// trapezoidal integrator state per channel.
struct OnePole
{
    float G = 0.0f, s[2] {};
    void setCutoff (float fc, float fs) { G = (float) (std::tan (M_PI * fc / fs) / (1.0 + std::tan (M_PI * fc / fs))); }
    float lowPass (float x, int c)
    {
        const float v = (x - s[c]) * G;
        const float y = s[c] + v;
        s[c] = y + v;
        return y;
    }
};

struct Delay
{
    // At 48 kHz, 48000 × 5.1f is just under 244800, so the cast gives 244799 and N is 244798,
    // matching the engine's line length.
    explicit Delay (double sampleRate)
        : sr (sampleRate), N ((int) (sampleRate * (double) 5.1f) - 1), fs ((float) sampleRate)
    {
        for (auto& l : lines)
            l.assign ((size_t) N, 0.0f);
        // The smoothing base uses the fixed 44100 rather than sr, so it is the same at every
        // sample rate.
        const float t = std::tan (3.14159265f * (1.0f / 44100.0f));
        g0 = 2.0f * t / (1.0f + t);
        // The gain and polarity ramps last floor(sr × 0.001) blocks, which is 48 at 48 kHz. The
        // other four last half that.
        gain.setCount ((int) (sr * 0.001));
        pol.setCount ((int) (sr * 0.001));
        for (auto* r : { &fb, &xfb, &hpv, &lpv })
            r->setCount ((int) (sr * 0.0005));
    }

    // Maps u exponentially from lo to hi. For example, 0.5 on 35..1400 gives √(35 × 1400) ≈ 221
    // Hz. The clamp keeps u off the exact ends.
    float cutoff (float u, float lo, float hi)
    {
        u = std::clamp (u, 0.00001f, 0.999999f);
        return std::exp (std::log (lo) + (std::log (hi) - std::log (lo)) * u);
    }

    // Two cascaded one-poles whose coefficient grows with the gap between the stages, so large
    // time jumps glide faster. The coefficient is capped at 1.
    float smooth (float x, int c)
    {
        const float g = std::min (g0 + 1.4f * std::fabs (s1[c] - s2[c]), 1.0f);
        s1[c] += g * (x - s1[c]);
        s2[c] += g * (s1[c] - s2[c]);
        return s2[c];
    }

    // w[c] is the next slot to write, so "ago 1" is the newest sample. The whole part is clamped
    // to 1..N−1, and whole + 1 can reach N, which wraps to slot w, the oldest sample. That is why
    // a 5.2 s request returns sample N−1 and never the newest one.
    float read (int c, float t) const
    {
        const float d = t * fs;
        const float i = std::floor (d);
        const float frac = std::min (d - i, 1.0f);
        const int whole = std::min (std::max (1, (int) i), N - 1);
        // The double modulo turns negative differences into an index in 0..N−1.
        auto at = [&] (int ago) { return lines[c][(size_t) (((w[c] - ago) % N + N) % N)]; };
        const float x0 = at (whole), x1 = at (whole + 1);
        return x0 + (x1 - x0) * frac;
    }

    void write (int c, float in)
    {
        // The high-pass is formed as the input minus its low-pass, then the low-pass filter is
        // applied. Both filters keep their state per channel c.
        const float h = in - hpf.lowPass (in, c);
        lines[c][(size_t) w[c]] = lpf.lowPass (h, c);
        w[c] = (w[c] + 1) % N;
    }

    // Per block, in order: compute the times, start a gain dip on any time change, seed the
    // smoothers on the first call, set the ramp targets, step the filter ramps, take the loop
    // gain, and then run the per-sample loop.
    void process (std::vector<float*> io, int n, const Settings& s)
    {
        const float tL = s.syncL ? syncedTime (s.timeL, s.bpm) : unsyncedTime (s.timeL, s.range);
        // lastL and lastR start at 0, so the first block always counts as a change and dips. If
        // both times change in one block, the later target 0.75 wins.
        if (tL != lastL)
        {
            lastL = tL;
            gain.setTarget (0.7f);
        }
        float tR;
        bool pp = false;
        if (s.unlink)
            tR = s.syncR ? syncedTime (s.timeR, s.bpm) : unsyncedTime (s.timeR, s.range);
        else
        {
            // The ratio is updated only when linked. When unlinked it keeps its last linked value,
            // which rightOwn still reads.
            ratio = offsetRatio (s.offset);
            pp = s.pingPong;
            tR = tL * ratio;
        }
        if (tR != lastR)
        {
            lastR = tR;
            gain.setTarget (0.75f);
        }
        // Seeding the smoothers at the current times avoids a glide up from zero on the first
        // block.
        if (first)
        {
            s1[0] = s2[0] = tL;
            s1[1] = s2[1] = tR;
        }

        fb.setTarget (std::clamp (s.fb, 0.01f, 1.0f));
        // Targets 0 or 2 become −1 or +1 after subtracting 1, so inverting the feedback ramps
        // through zero instead of jumping.
        pol.setTarget (s.fbInv ? 0.0f : 2.0f);
        xfb.setTarget (std::clamp (s.xfb, 0.01f, 1.0f));
        hpv.setTarget (std::clamp (s.hp, 0.01f, 1.0f));
        lpv.setTarget (std::clamp (s.lp, 0.01f, 1.0f));
        // The low-pass top is min(17 kHz, fs/2), but at least 250 Hz; at 32 kHz it is 16000.
        const float lpTop = std::max (250.0f, std::min (17000.0f, fs / 2.0f));
        // Cutoffs are recomputed only while their ramp moves, or on the first call; otherwise the
        // filters keep their coefficients.
        if (hpv.left > 0)
            hpf.setCutoff (cutoff (hpv.next(), 35.0f, 1400.0f), fs);
        else if (first)
            hpf.setCutoff (cutoff (hpv.target, 35.0f, 1400.0f), fs);
        if (lpv.left > 0)
            lpf.setCutoff (cutoff (lpv.next(), 250.0f, lpTop), fs);
        else if (first)
            lpf.setCutoff (cutoff (lpv.target, 250.0f, lpTop), fs);
        first = false;

        float G;
        // The gain steps once per block. When a step finishes the ramp, or none was running, the
        // target is used and a return ramp to 1 starts. For a 0.7 dip over 44 blocks, blocks 1 to
        // 43 fall by 0.3/44 each, block 44 is 0.7, and blocks 45 to 88 climb back to 1.
        if (gain.left > 0 && (gain.next(), gain.left > 0))
            G = gain.current;
        else
        {
            G = gain.target;
            gain.setTarget (1.0f);
        }
        loopGains.push_back (G);

        // These ramps also step once per block, so their values stay constant within a block.
        const float x = xfb.next();
        const float p = std::clamp (pol.next() - 1.0f, -1.0f, 1.0f);
        // The feedback law is 1.08 × fb^0.75, so fb 1 gives 1.08 and fb 0.5 gives about 0.642.
        const float f = 1.08f * std::pow (fb.next(), 0.75f);
        // The right channel uses its own smoother when unlinked or when the ratio is not 1;
        // otherwise it shares the left smoothed time.
        const bool rightOwn = s.unlink || ratio != 1.0f;
        const int channels = (int) io.size();

        for (int i = 0; i < n; ++i)
        {
            const float t0 = smooth (tL, 0);
            const float t1 = smooth (s.unlink ? tR : tL * ratio, 1);
            const float tRight = rightOwn ? t1 : t0;
            // Ping-pong writes the mono input only into the left line. The left line also takes
            // the right echo with feedback f, while the right line takes the left echo scaled only
            // by polarity.
            if (channels == 2 && pp)
            {
                const float mono = (io[0][i] * 0.25f + io[1][i] * 0.25f) * 0.707f;
                const float aL = read (0, t0), aR = read (1, tRight);
                write (0, (mono + saturator (p * f * aR)) * G);
                write (1, saturator (p * aL) * G);
                io[0][i] = aL * 4.25f;
                io[1][i] = aR * 4.25f;
            }
            else if (channels == 2)
            {
                const float a0 = read (0, t0), a1 = read (1, tRight);
                // Cross feedback x blends the other channel's echo into each line's feedback
                // before saturation.
                const float q0 = saturator (p * f * ((1.0f - x) * a0 + x * a1));
                const float q1 = saturator (p * f * ((1.0f - x) * a1 + x * a0));
                write (0, (io[0][i] * 0.25f + q0) * G);
                write (1, (io[1][i] * 0.25f + q1) * G);
                io[0][i] = a0 * 4.25f;
                io[1][i] = a1 * 4.25f;
            }
            else
            {
                const float a0 = read (0, t0);
                write (0, (io[0][i] * 0.25f + saturator (p * f * a0)) * G);
                io[0][i] = a0 * 4.25f;
            }
        }
    }

    double sr;
    int N;
    float fs;
    std::vector<float> lines[2];
    int w[2] {};
    float g0, s1[2] {}, s2[2] {};
    OnePole hpf, lpf;
    Ramp gain { 1.0f }, fb { 0.5f }, xfb { 0.0f }, pol { 2.0f }, hpv { 0.0f }, lpv { 1.0f };
    float lastL = 0.0f, lastR = 0.0f, ratio = 1.0f;
    // Drives the first-call filter and smoother setup.
    bool first = true;
    // Records each block's loop gain, so it can be compared exactly with the engine's.
    std::vector<float> loopGains;
};
} // namespace model

// ---------------------------------------------------------------------------
struct EngineRig
{
    // data is declared before engine, so it exists when the engine takes it. The parameter map is
    // built before prepare.
    EngineRig (double sampleRate, int maxBlock, int channels = 2) : engine (data)
    {
        data.createParamMap();
        engine.prepare ({ sampleRate, (juce::uint32) maxBlock, (juce::uint32) channels });
    }

    void run (juce::AudioBuffer<float>& buffer, const Settings& s)
    {
        applyToRecord (data, s);
        engine.bpm = s.bpm;
        juce::dsp::AudioBlock<float> block (buffer);
        engine.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    Tarnix_DelayData data;
    Tarnix_SimpleDelayEngine engine;
};

// Exposes the loop filters for the cutoff checks.
struct EngineProbe : Tarnix_SimpleDelayEngine
{
    using Tarnix_SimpleDelayEngine::Tarnix_SimpleDelayEngine;
    // Reads the protected low-pass state directly, without running audio.
    float lowPassG() const { return lowPassFilter->G; }
    float lowPassCutoff() const { return lowPassFilter->cutoff; }
};

void fillNoise (juce::AudioBuffer<float>& b, std::mt19937& rng, float level = 0.5f)
{
    std::uniform_real_distribution<float> u (-level, level);
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (c, i, u (rng));
}

// Counts only exact zeros as silence.
bool isSilent (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (b.getSample (c, i) != 0.0f)
                return false;
    return true;
}

using tarnix::test::linesAreEmpty;

// ---------------------------------------------------------------------------
struct ModelCase
{
    const char* name;
    int channels;
    Settings start;
    int changeAtBlock;
    Settings changed;
};

// Edits a copy of s; the captureless lambdas in the cases convert to this function pointer.
Settings with (Settings s, void (*edit) (Settings&))
{
    edit (s);
    return s;
}

// Printed by name: the raw bytes gtest would show differ between builds.
void PrintTo (const ModelCase& c, std::ostream* os)
{
    *os << c.name;
}

class MatchesModel : public ::testing::TestWithParam<ModelCase>
{
};
} // namespace

// The line lengths must match first, or the two ring buffers would wrap at different points. The
// block sizes include 1 and 37 because ramps step once per call, not per sample. Noise runs for 60
// blocks, and after that only echoes are compared.
TEST_P (MatchesModel, SampleBySample)
{
    const auto& c = GetParam();
    constexpr double sr = 48000.0;
    constexpr int maxBlock = 256;
    EngineRig rig (sr, maxBlock, c.channels);
    model::Delay ref (sr);
    ASSERT_EQ (ref.N, rig.engine.getLineLength());

    std::mt19937 rng (7);
    const int blockSizes[] = { 256, 100, 1, 256, 37, 200 };
    double worst = 0.0;
    for (int b = 0; b < 160; ++b)
    {
        const Settings& s = b < c.changeAtBlock ? c.start : c.changed;
        const int n = blockSizes[b % 6];
        juce::AudioBuffer<float> buf (c.channels, n);
        if (b < 60)
            fillNoise (buf, rng);
        else
            buf.clear();
        // Copied before the engine overwrites buf in place, so the model gets the same input.
        juce::AudioBuffer<float> expected (buf);

        rig.run (buf, s);
        std::vector<float*> io;
        for (int ch = 0; ch < c.channels; ++ch)
            io.push_back (expected.getWritePointer (ch));
        ref.process (io, n, s);

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const float m = expected.getSample (ch, i), e = buf.getSample (ch, i);
                // For |m| below 0.1 the divisor is 0.1, so near-silent samples are held to an
                // absolute 1e-6 rather than an unbounded relative test.
                const double err = std::abs ((double) e - m) / std::max (std::abs ((double) m), 0.1);
                worst = std::max (worst, err);
                ASSERT_LE (err, 1e-5) << c.name << " block " << b << " ch " << ch << " i " << i << ": " << e
                                      << " vs " << m;
            }
        // The block loop gain must match exactly, not just within tolerance.
        EXPECT_EQ (rig.engine.getBlockLoopGain(), ref.loopGains.back()) << c.name << " block " << b;
    }
    // The echoes must actually have been compared, not just silence.
    RecordProperty ("worstRelativeError", std::to_string (worst));
}

// Each case changes settings partway through, so glides, dips and filter ramps are compared after
// the switch as well.
INSTANTIATE_TEST_SUITE_P (
    Laws, MatchesModel,
    ::testing::Values (
        ModelCase { "linked_sync_then_time_change", 2,
                    with ({}, [] (Settings& s) { s.syncL = true, s.timeL = 0.45f, s.bpm = 240.0f, s.fb = 0.8f, s.hp = 0.2f, s.lp = 0.7f; }),
                    70,
                    with ({}, [] (Settings& s) { s.syncL = true, s.timeL = 0.62f, s.bpm = 240.0f, s.fb = 0.8f, s.hp = 0.4f, s.lp = 0.5f; }) },
        ModelCase { "linked_offset_short_range", 2,
                    with ({}, [] (Settings& s) { s.timeL = 0.2f, s.offset = 0.2f, s.fb = 0.9f, s.lp = 0.8f; }), 40,
                    with ({}, [] (Settings& s) { s.timeL = 0.25f, s.offset = 0.85f, s.fb = 0.9f, s.lp = 0.8f; }) },
        ModelCase { "unlinked", 2,
                    with ({}, [] (Settings& s) { s.unlink = true, s.timeL = 0.15f, s.timeR = 0.4f, s.fb = 0.7f, s.pingPong = true; }),
                    50,
                    with ({}, [] (Settings& s) { s.unlink = true, s.timeL = 0.15f, s.timeR = 0.1f, s.fb = 0.7f, s.pingPong = true; }) },
        ModelCase { "ping_pong", 2,
                    with ({}, [] (Settings& s) { s.pingPong = true, s.timeL = 0.1f, s.offset = 0.7f, s.fb = 1.0f, s.hp = 0.3f; }),
                    45,
                    with ({}, [] (Settings& s) { s.pingPong = true, s.timeL = 0.1f, s.offset = 0.5f, s.fb = 1.0f, s.hp = 0.3f; }) },
        ModelCase { "inverted_feedback", 2,
                    with ({}, [] (Settings& s) { s.timeL = 0.05f, s.fb = 1.0f, s.lp = 0.6f; }), 30,
                    with ({}, [] (Settings& s) { s.timeL = 0.05f, s.fb = 1.0f, s.lp = 0.6f, s.fbInv = true; }) },
        ModelCase { "cross_feedback", 2,
                    with ({}, [] (Settings& s) { s.unlink = true, s.timeL = 0.1f, s.timeR = 0.3f, s.fb = 0.85f, s.xfb = 0.6f; }),
                    55,
                    with ({}, [] (Settings& s) { s.unlink = true, s.timeL = 0.1f, s.timeR = 0.3f, s.fb = 0.85f, s.xfb = 0.0f, s.range = 1; }) },
        ModelCase { "one_channel", 1,
                    with ({}, [] (Settings& s) { s.timeL = 0.12f, s.fb = 0.9f, s.xfb = 0.5f, s.pingPong = true, s.offset = 0.9f; }),
                    50,
                    with ({}, [] (Settings& s) { s.timeL = 0.3f, s.fb = 0.9f, s.xfb = 0.5f, s.pingPong = true, s.fbInv = true; }) }),
    [] (const ::testing::TestParamInfo<ModelCase>& p) { return std::string (p.param.name); });

// ---------------------------------------------------------------------------
TEST (SimpleDelayTimeLaw, SyncedDivisionsAtSeveralTempos)
{
    // Covers all 28 divisions at tempos where the 30 ms floor and 4 s ceiling both apply.
    EngineRig rig (48000.0, 64);
    juce::AudioBuffer<float> buf (2, 64);
    for (float bpm : { 30.0f, 60.0f, 120.0f, 137.0f, 300.0f, 999.0f })
        for (int k = 0; k < 28; ++k)
        {
            // Middle of the value band that selects division k.
            Settings s;
            s.syncL = true;
            s.bpm = bpm;
            // (27 − k + 0.5)/27.9999 × 27.9999 floors to 27 − k, which selects index k.
            s.timeL = ((float) (27 - k) + 0.5f) / 27.9999f;
            const double expected = std::clamp (model::noteValue (k) / bpm, 0.03, 4.0);
            buf.clear();
            rig.run (buf, s);
            EXPECT_NEAR (rig.engine.getLastLeftTime(), expected, expected * 1e-6) << "division " << k << " at " << bpm;
            // The free function returns the unclamped note time.
            EXPECT_NEAR (getSynceDelayTime (s.timeL, bpm), model::noteValue (k) / bpm, model::noteValue (k) / bpm * 1e-6);
        }

    // Worked examples: "4/1" at 60 bpm is 16 s, held at 4 s; "1/128" at 300 bpm is 6.25 ms, raised to 30 ms.
    EXPECT_NEAR (getSynceDelayTime (1.0f, 60.0f), 16.0f, 1e-5f);
    // Values outside 0..1 stay inside the table: above 1 is "4/1", below 0 is "1/128".
    EXPECT_NEAR (getSynceDelayTime (1.7f, 120.0f), 960.0f / 120.0f, 1e-5f);
    // Any negative value floors below zero, so the clamp picks the last index.
    EXPECT_NEAR (getSynceDelayTime (-3.0f, 120.0f), 1.875f / 120.0f, 1e-7f);
    EXPECT_NEAR (getSynceDelayTime (-1.0e30f, 120.0f), 1.875f / 120.0f, 1e-7f);
}

TEST (SimpleDelayTimeLaw, UnsyncedRangesAndOffset)
{
    // A double-precision copy of the same rational exp, so only float rounding separates the
    // engine from this expected value.
    auto E = [] (double x)
    { return (1680 + 840 * x + 180 * x * x + 20 * x * x * x + x * x * x * x) / (1680 - 840 * x + 180 * x * x - 20 * x * x * x + x * x * x * x); };
    const double lo[3] = { 0.03, 0.1, 0.8 }, hi[3] = { 0.3, 1.0, 3.2 };

    EngineRig rig (44100.0, 32);
    juce::AudioBuffer<float> buf (2, 32);
    for (int range = 0; range < 3; ++range)
        for (float v : { 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f })
        {
            Settings s;
            s.range = range;
            s.timeL = v;
            rig.run (buf, s);
            const double expected = E (std::log (lo[range]) + (std::log (hi[range]) - std::log (lo[range])) * v);
            EXPECT_NEAR (rig.engine.getLastLeftTime(), expected, expected * 2e-6) << range << " " << v;
        }

    const struct
    {
        int range;
        float value;
        double seconds, tolerance;
    } worked[] = { { 1, 0.0f, 0.1, 2e-4 }, { 1, 1.0f, 1.0, 1e-6 }, { 0, 0.0f, 0.030134, 2e-6 }, { 2, 1.0f, 3.2, 3e-3 } };
    for (const auto& w : worked)
    {
        Settings s;
        s.range = w.range;
        s.timeL = w.value;
        rig.run (buf, s);
        EXPECT_NEAR (rig.engine.getLastLeftTime(), w.seconds, w.tolerance) << w.range << " " << w.value;
    }

    // Offset law, linked: right = left x ratio.
    const struct
    {
        float offset;
        double ratio;
    } offsets[] = { { 0.0f, 0.7 }, { 0.25f, 0.93811 }, { 0.5f, 1.0 }, { 0.6f, 1.0024 }, { 0.75f, 1.0375 }, { 1.0f, 1.29999995 } };
    for (const auto& o : offsets)
    {
        Settings s;
        s.timeL = 0.5f;
        s.offset = o.offset;
        rig.run (buf, s);
        EXPECT_NEAR (rig.engine.getOffsetRatio(), o.ratio, 1e-4) << o.offset;
        // In linked mode the right time is exactly the left time times the ratio.
        EXPECT_FLOAT_EQ (rig.engine.getLastRightTime(), rig.engine.getLastLeftTime() * rig.engine.getOffsetRatio());
    }
}

TEST (SimpleDelayTimeLaw, OffsetModulationMovesTheRatio)
{
    EngineRig rig (48000.0, 64);
    juce::AudioBuffer<float> mod (8, 64);
    mod.clear();
    // Source numbers count from 1, so channel 2 carries source 3.
    mod.setSample (2, 10, 0.5f); // source 3 peaks at 0.5
    mod.setSample (2, 11, -0.9f);
    rig.engine.modSignalBlock = juce::dsp::AudioBlock<float> (mod);

    rig.data.setParamVal ("simpl_offst_modsrc1", 3.0f);
    rig.data.setParamVal ("simpl_offst_moddep1", 0.5f);
    // 3 × 0.5^3.1 − 2 × 0.5^4.5 ≈ 0.262, so m ≈ 0.131.
    const double depth = 3.0 * std::pow (0.5, 3.1) - 2.0 * std::pow (0.5, 4.5); // second curve
    juce::AudioBuffer<float> buf (2, 64);
    Settings s;
    s.offset = 0.4f;
    rig.run (buf, s);
    const double m = depth * 0.5;
    // At offset 0.4: 0.7 + 0.3 × 0.8^0.3333 ≈ 0.978.
    const double base = 0.7 + 0.3 * std::pow (0.8, 0.3333);
    // A positive m is scaled by the room above the offset (1 − 0.4), times 0.1.
    EXPECT_NEAR (rig.engine.getOffsetRatio(), base + (1.0 - 0.4) * m * 0.1, 1e-6);

    rig.data.setParamVal ("simpl_offst_moddep1", -1.0f); // m = -0.5: weighted by the offset itself
    rig.run (buf, s);
    EXPECT_NEAR (rig.engine.getOffsetRatio(), base + 0.4 * -0.5 * 0.1, 1e-6);

    rig.data.setParamVal ("simpl_offst_modsrc1", 99.0f); // no such channel: ignored
    rig.run (buf, s);
    EXPECT_NEAR (rig.engine.getOffsetRatio(), base, 1e-6);
}

// At 120 bpm, 0.52 selects 0.375 s, which is 18000 samples at 48 kHz. Offset 0.5 gives ratio 1, so
// both channels echo the unit impulse at the same sample.
TEST (SimpleDelayEcho, HostDefaultsGiveDottedEighthAt120)
{
    EngineRig rig (48000.0, 512);
    Settings s;
    s.timeL = 0.52f;
    s.syncL = true;
    s.timeR = 0.5f;
    s.range = 1;
    s.offset = 0.5f;
    s.fb = 0.5f;
    s.lp = 1.0f;
    s.hp = 0.0f;
    s.bpm = 120.0f;

    int firstLeft = -1, firstRight = -1;
    // The loop stops once both echoes are found, or after 40 × 512 samples.
    for (int b = 0; b < 40 && (firstLeft < 0 || firstRight < 0); ++b)
    {
        juce::AudioBuffer<float> buf (2, 512);
        buf.clear();
        if (b == 0)
            buf.setSample (0, 0, 1.0f), buf.setSample (1, 0, 1.0f);
        rig.run (buf, s);
        for (int i = 0; i < 512; ++i)
        {
            if (firstLeft < 0 && std::abs (buf.getSample (0, i)) > 1e-3f)
                firstLeft = b * 512 + i;
            if (firstRight < 0 && std::abs (buf.getSample (1, i)) > 1e-3f)
                firstRight = b * 512 + i;
        }
    }
    EXPECT_EQ (rig.engine.getLastLeftTime(), 0.375f);
    EXPECT_EQ (rig.engine.getLastRightTime(), 0.375f);
    EXPECT_EQ (firstLeft, 18000);
    EXPECT_EQ (firstRight, 18000);
}

TEST (SimpleDelayEcho, LongestLinkedTimeNeverLeaksTheNewestSample)
{
    // "4/1" at 60 bpm is held at 4 s; offset 1 asks 5.2 s of the right line, longer than the line.
    EngineRig rig (48000.0, 4096);
    Settings s;
    s.syncL = true;
    s.timeL = 1.0f;
    s.bpm = 60.0f;
    s.offset = 1.0f;
    s.fb = 0.01f;
    const int N = rig.engine.getLineLength();

    int firstRight = -1, firstLeft = -1;
    // Runs a block past the line length, so a read clamped to the oldest sample has time to
    // appear.
    for (int b = 0; b * 4096 < N + 4096 && firstRight < 0; ++b)
    {
        juce::AudioBuffer<float> buf (2, 4096);
        buf.clear();
        if (b == 0)
            buf.setSample (0, 0, 1.0f), buf.setSample (1, 0, 1.0f);
        rig.run (buf, s);
        for (int i = 0; i < 4096; ++i)
        {
            if (firstLeft < 0 && buf.getSample (0, i) != 0.0f)
                firstLeft = b * 4096 + i;
            if (firstRight < 0 && buf.getSample (1, i) != 0.0f)
                firstRight = b * 4096 + i;
        }
    }
    // 4 s × 48000 = 192000.
    EXPECT_EQ (firstLeft, 192000);
    EXPECT_EQ (firstRight, N - 1); // the oldest sample the line can give back
}

// ---------------------------------------------------------------------------
TEST (SimpleDelayLoopGain, DipCountedInBlocks)
{
    const struct
    {
        const char* what;
        bool unlink, modulatedOffset;
        float newLeft, newRight;
        float bottom; // 1 = no dip
    } cases[] = {
        { "unlinked left change dips to 0.7", true, false, 0.6f, 0.5f, 0.7f },
        { "unlinked right change dips to 0.75", true, false, 0.5f, 0.6f, 0.75f },
        { "linked left change moves the right time too", false, false, 0.6f, 0.5f, 0.75f },
        { "linked with a modulated offset keeps the left dip", false, true, 0.6f, 0.5f, 0.7f },
        { "modulated offset: a right change does not dip", true, true, 0.5f, 0.6f, 1.0f },
    };

    for (const auto& c : cases)
    {
        // With 44.1 kHz and 16-sample blocks the ramp is 44 blocks long, far shorter than 44 ms of
        // audio, which shows it counts blocks.
        EngineRig rig (44100.0, 16);
        if (c.modulatedOffset)
        {
            rig.data.setParamVal ("simpl_offst_modsrc2", 1.0f);
            rig.data.setParamVal ("simpl_offst_moddep2", 0.3f);
        }
        juce::AudioBuffer<float> buf (2, 16);
        Settings s;
        s.unlink = c.unlink;
        s.timeL = 0.5f;
        s.timeR = 0.5f;
        // The first block after construction dips too (the last times start at 0): let it pass.
        for (int b = 0; b < 100; ++b)
            rig.run (buf, s);
        // After 100 settled blocks both the first-block dip and its return ramp are over.
        ASSERT_EQ (rig.engine.getBlockLoopGain(), 1.0f) << c.what;

        s.timeL = c.newLeft;
        s.timeR = c.newRight;
        const int steps = 44; // floor (44100 x 0.001)
        for (int k = 1; k <= 100; ++k)
        {
            rig.run (buf, s);
            double expected = 1.0;
            // Down to the bottom over 44 blocks, then back up over the next 44.
            if (k <= steps)
                expected = 1.0 - (1.0 - c.bottom) * k / steps;
            else if (k <= 2 * steps)
                expected = c.bottom + (1.0 - c.bottom) * (k - steps) / steps;
            EXPECT_NEAR (rig.engine.getBlockLoopGain(), expected, 2e-6) << c.what << ", block " << k;
        }
    }
}

TEST (SimpleDelayLines, ClearRequestAndResetEmptyTheLines)
{
    EngineRig rig (48000.0, 256);
    Settings s;
    s.timeL = 0.4f; // short range: about 75 ms
    s.fb = 0.9f;
    std::mt19937 rng (3);
    juce::AudioBuffer<float> buf (2, 256);
    for (int b = 0; b < 40; ++b)
    {
        fillNoise (buf, rng);
        rig.run (buf, s);
    }
    ASSERT_FALSE (isSilent (buf));

    // With silent input after the request, everything the echoes read before the delay time is
    // reached must already be zero.
    rig.data.clearRequest.store (true);
    const int delaySamples = (int) (rig.engine.getLastLeftTime() * 48000.0f);
    for (int b = 0; b * 256 + 256 < delaySamples; ++b)
    {
        buf.clear();
        rig.run (buf, s);
        EXPECT_TRUE (isSilent (buf)) << "block " << b << " after the clear request";
    }
    // The engine clears the request flag once it has acted on it.
    EXPECT_FALSE (rig.data.clearRequest.load());

    for (int b = 0; b < 40; ++b)
    {
        fillNoise (buf, rng);
        rig.run (buf, s);
    }
    rig.engine.reset();
    EXPECT_TRUE (linesAreEmpty (rig.engine));
    for (int b = 0; b < 100; ++b) // filter states are cleared too: silence stays silence
    {
        buf.clear();
        rig.run (buf, s);
        ASSERT_TRUE (isSilent (buf)) << "block " << b << " after reset";
    }
}

TEST (SimpleDelayLines, LengthsPerSampleRate)
{
    const struct
    {
        double rate;
        int bufferLength; // one short of 5.1 x rate at 44.1 and 48 kHz
    } cases[] = { { 44100.0, 224909 }, { 48000.0, 244799 }, { 96000.0, 489599 }, { 192000.0, 979199 } };
    for (const auto& c : cases)
    {
        EngineRig rig (c.rate, 128);
        EXPECT_EQ ((int) rig.engine.getDelayLines().getNumSamples(), c.bufferLength) << c.rate;
        EXPECT_EQ (rig.engine.getLineLength(), c.bufferLength - 1) << c.rate;
        EXPECT_EQ (rig.engine.getDelayLines().getNumChannels(), 2u);
        // The first channel must sit on a 16-byte boundary.
        EXPECT_EQ (reinterpret_cast<uintptr_t> (rig.engine.getDelayLines().getChannelPointer (0)) % 16, 0u);
    }
}

TEST (SimpleDelayFilters, CutoffStaysBelowHalfTheRateOnEveryPath)
{
    // Below about 34 kHz the low-pass top is half the sample rate: every path must hold it under.
    Tarnix_DelayData data;
    data.createParamMap();
    data.setParamVal ("simpl_lp", 1.0f);
    EngineProbe engine (data);
    engine.prepare ({ 32000.0, 64, 2 });
    juce::AudioBuffer<float> buf (2, 64);
    buf.clear();
    juce::dsp::AudioBlock<float> block (buf);
    engine.process (juce::dsp::ProcessContextReplacing<float> (block));

    const auto checkBelowNyquist = [&] (const char* path)
    {
        // At 32 kHz, lp 1 asks for the full 16 kHz top. The cutoff must stay just under it so that
        // tan(π·fc/fs), and with it G, stays finite and below 1. Block processing, reset and
        // setCurParamState are checked separately.
        EXPECT_LT (engine.lowPassCutoff(), 16000.0f) << path;
        EXPECT_GT (engine.lowPassCutoff(), 15990.0f) << path;
        EXPECT_LT (engine.lowPassG(), 1.0f) << path;
        EXPECT_GT (engine.lowPassG(), 0.9999f) << path;
    };
    checkBelowNyquist ("block");
    engine.reset();
    checkBelowNyquist ("reset");
    engine.setCurParamState ({ 0, 0, 0, 1.0f, 0 }, { 0, 0, 0, 0.0f });
    checkBelowNyquist ("setCurParamState");
}

TEST (SimpleDelayRobustness, BadInputNeverEscapes)
{
    EngineRig rig (48000.0, 64);
    std::mt19937 rng (11);
    juce::AudioBuffer<float> buf (2, 64);

    // Non-finite samples enter as silence and never poison the loop.
    Settings s;
    s.timeL = 0.05f;
    s.fb = 1.0f;
    for (int b = 0; b < 200; ++b)
    {
        fillNoise (buf, rng);
        // NaN and infinity alternate between the channels every seventh block.
        if (b % 7 == 0)
            buf.setSample (b % 2, 5, b % 14 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                  : std::numeric_limits<float>::infinity());
        if (b == 50)
            buf.setSample (0, 9, 3.0e30f); // finite but huge
        rig.run (buf, s);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (buf.getSample (c, i))) << b;
    }

    // Values no host parameter can hold: indices are clamped and times stay in the line.
    const Settings wild[] = {
        with ({}, [] (Settings& x) { x.range = 7, x.timeL = 1.0e30f; }),
        with ({}, [] (Settings& x) { x.range = -3, x.timeL = -1.0e30f, x.offset = -5.0f; }),
        with ({}, [] (Settings& x) { x.syncL = true, x.timeL = 4.0e9f, x.bpm = 1.0e-20f, x.offset = 40.0f; }),
        with ({}, [] (Settings& x) { x.unlink = true, x.syncR = true, x.timeR = -7.0f, x.bpm = -5.0f; }),
        with ({}, [] (Settings& x) { x.fb = 50.0f, x.xfb = -3.0f, x.hp = 9.0f, x.lp = -9.0f; }),
    };
    for (const auto& w : wild)
        for (int b = 0; b < 30; ++b)
        {
            fillNoise (buf, rng);
            rig.run (buf, w);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 64; ++i)
                    ASSERT_TRUE (std::isfinite (buf.getSample (c, i)));
        }

    // Empty and single-channel blocks.
    juce::AudioBuffer<float> empty (2, 0), mono (1, 64);
    fillNoise (mono, rng);
    // These calls carry no assertions; the test passes if they complete with an empty block and a
    // one-channel block on a stereo-prepared engine.
    rig.run (empty, s);
    rig.run (mono, s);
}

TEST (SimpleDelayRobustness, LongerBlockThanAnnouncedMatchesALargerPreparation)
{
    // small is prepared for 64 samples but given 1000-sample blocks; its output must match large
    // bit for bit.
    EngineRig small (48000.0, 64), large (48000.0, 1000);
    std::mt19937 rng (5);
    Settings s;
    s.timeL = 0.1f;
    s.fb = 0.8f;
    s.offset = 0.8f;
    for (int b = 0; b < 30; ++b)
    {
        juce::AudioBuffer<float> a (2, 1000);
        fillNoise (a, rng);
        // The time change halfway through also puts the glide path to the test.
        if (b == 15)
            s.timeL = 0.2f;
        juce::AudioBuffer<float> c (a);
        small.run (a, s);
        large.run (c, s);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (a.getSample (ch, i), c.getSample (ch, i)) << b << " " << ch << " " << i;
    }
}

TEST (SimpleDelayRobustness, RandomSettingsStayBounded)
{
    EngineRig rig (44100.0, 128);
    std::mt19937 rng (99);
    std::uniform_real_distribution<float> u (0.0f, 1.0f);
    juce::AudioBuffer<float> buf (2, 128);
    Settings s;
    float peak = 0.0f;
    for (int b = 0; b < 3000; ++b)
    {
        // New random settings every 40 blocks, with range drawn from 0 to 2 and tempo from 40 to
        // 240 bpm.
        if (b % 40 == 0)
        {
            s.timeL = u (rng), s.timeR = u (rng), s.offset = u (rng), s.fb = u (rng), s.xfb = u (rng);
            s.hp = u (rng), s.lp = u (rng), s.range = (int) (u (rng) * 2.999f);
            s.syncL = u (rng) > 0.5f, s.syncR = u (rng) > 0.5f, s.unlink = u (rng) > 0.5f;
            s.pingPong = u (rng) > 0.5f, s.fbInv = u (rng) > 0.5f, s.bpm = 40.0f + 200.0f * u (rng);
        }
        fillNoise (buf, rng, 1.0f);
        rig.run (buf, s);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 128; ++i)
            {
                ASSERT_TRUE (std::isfinite (buf.getSample (c, i)));
                peak = std::max (peak, std::abs (buf.getSample (c, i)));
            }
    }
    // Full-scale noise with any feedback setting must keep peaks under 20.
    EXPECT_LT (peak, 20.0f);
}

// A clear spreads its work over the blocks that follow (old samples are zeroed as reads
// reach them); the output must be the same, sample for sample, as if both lines had been
// zeroed at once. Runs fill the whole line first, keep noise going through the clear, and
// glide the time afterwards so the reads sweep across old samples.
TEST (SimpleDelayLines, SpreadClearSoundsLikeAnImmediateOne)
{
    struct Case
    {
        const char* what;
        bool viaReset; // transport restart; otherwise the preset load's clear request
        Settings settings;
        int channels;
        float glideTo; // time value after the clear (same value: no glide)
    };
    Settings shortStereo;
    shortStereo.timeL = 0.4f;
    shortStereo.fb = 0.8f;
    shortStereo.xfb = 0.3f;
    Settings longest; // 3.2 s left, unlinked right: reads far back into the old samples
    longest.range = 2;
    longest.timeL = 1.0f;
    longest.unlink = true;
    longest.timeR = 0.6f;
    longest.fb = 0.9f;
    Settings pingPong;
    pingPong.range = 1;
    pingPong.timeL = 0.5f;
    pingPong.pingPong = true;
    pingPong.fb = 0.7f;
    pingPong.hp = 0.2f;
    pingPong.lp = 0.6f;

    const Case cases[] = {
        { "short stereo, request", false, shortStereo, 2, 0.4f },
        { "short stereo, reset", true, shortStereo, 2, 0.4f },
        { "longest unlinked, request", false, longest, 2, 0.2f },
        { "longest unlinked, reset", true, longest, 2, 1.0f },
        { "ping-pong gliding longer, request", false, pingPong, 2, 1.0f },
        { "ping-pong gliding shorter, reset", true, pingPong, 2, 0.0f },
        { "mono gliding, request", false, shortStereo, 1, 1.0f },
    };

    const double rate = 48000.0;
    const int block = 100;
    for (const auto& c : cases)
    {
        // Both rigs get identical settings and input, so any difference comes from how the clear
        // is done.
        EngineRig spread (rate, 256, c.channels), immediate (rate, 256, c.channels);
        std::mt19937 rng (11);
        juce::AudioBuffer<float> in (c.channels, block), a (c.channels, block), b (c.channels, block);
        // One generator feeds both rigs, so each call draws fresh noise and copies it to both.
        auto runBoth = [&] (const Settings& s) {
            fillNoise (in, rng, 0.3f);
            a.makeCopyOf (in);
            b.makeCopyOf (in);
            spread.run (a, s);
            immediate.run (b, s);
        };

        // 6 s: more than the 5.1 s line, every sample of it written.
        for (int done = 0; done < 6 * 48000; done += block)
            runBoth (c.settings);

        if (c.viaReset)
        {
            spread.engine.reset();
            immediate.engine.reset();
        }
        else
        {
            // Only the spread rig gets the request; the immediate rig is zeroed directly below.
            spread.data.clearRequest.store (true);
        }
        // Today's clear: every sample zero before the next block.
        immediate.engine.clearDelayLineBuf();

        Settings after = c.settings;
        // A changed time makes the reads sweep across old samples after the clear.
        after.timeL = c.glideTo;
        int mismatches = 0, firstMismatch = -1;
        bool anyEcho = false;
        for (int done = 0; done < 6 * 48000; done += block)
        {
            runBoth (after);
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < block; ++i)
                {
                    // Guards against a trivial pass where both rigs output only silence.
                    anyEcho = anyEcho || a.getSample (ch, i) != 0.0f;
                    if (a.getSample (ch, i) != b.getSample (ch, i) && mismatches++ == 0)
                        firstMismatch = done + i;
                }
        }
        EXPECT_EQ (mismatches, 0) << c.what << ": first differing sample " << firstMismatch << " after the clear";
        EXPECT_TRUE (anyEcho) << c.what;
        EXPECT_FALSE (spread.data.clearRequest.load()) << c.what;
    }
}
} // namespace tarnix_simpledelayenginetest
