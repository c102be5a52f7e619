/*
 * Tests QoPhasor, a per-sample phase ramp with glides, offsets and host sync, and QoSlide, a
 * smoother with separate rise and fall coefficients. Each test compares block output with a
 * double-precision model written here. Buffer fills every channel with -7, so any sample a
 * processor never wrote stays visible. Tests that span several process calls share one PhaseModel,
 * so a break at a block boundary shows up as a phase jump.
 */
#include "units/QoPhasor.h"
#include "units/QoSlide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qophasortest
{
using qo::qodsp::QoPhasor;
using qo::qodsp::QoSlide;

namespace
{
// Owns channel-major sample storage, one pointer per channel into it, and an AudioBlock over those
// pointers. With 8 samples and 2 channels, channel 1 starts at data[8].
template <typename T>
struct Buffer
{
    explicit Buffer (int numSamples, int numChannels = 1)
        : data ((size_t) (numSamples * numChannels), T (-7)), pointers ((size_t) numChannels)
    {
        for (int c = 0; c < numChannels; ++c)
            pointers[(size_t) c] = data.data() + c * numSamples;
        block = juce::dsp::AudioBlock<T> (pointers.data(), (size_t) numChannels, (size_t) numSamples);
    }

    T* channel (int c) { return pointers[(size_t) c]; }

    std::vector<T> data;
    std::vector<T*> pointers;
    juce::dsp::AudioBlock<T> block;
};

// Distance on the phase circle, so 0.9999999 and 0 count as neighbours.
double phaseDistance (double a, double b)
{
    const double d = std::fabs (a - b);
    // Example: a = 0.95 and b = 0.02 give d = 0.93, so the function returns 0.07.
    return std::min (d, 1.0 - d);
}

// The phase recurrence written out in double precision.
struct PhaseModel
{
    double phase = 0.0;
    // Returns the phase before stepping, so the first value is 0. At 1000 Hz and 48 kHz each step
    // adds 1/48 of a cycle.
    double next (double rateHz, double sampleRate)
    {
        const double out = phase;
        phase = std::fmod (phase + rateHz / sampleRate, 1.0);
        return out;
    }
};
} // namespace

TEST (QoPhasor, ConstructionAndPrepareLimits)
{
    QoPhasor<float> p;
    EXPECT_EQ (p.getSampleRate(), 48000.0f);
    EXPECT_FLOAT_EQ (p.getRate(), 0.1f);
    EXPECT_EQ (p.getTempo(), 120.0f);
    // The defaults of 48 kHz and 120 bpm give 48000 * 60 / 120 = 24000 samples per beat.
    EXPECT_EQ (p.getSamplesPerBeat(), 24000.0f);

    p.phase = 0.4f;
    // Both arguments are below their floors, so the rate is raised to 1000 and the work buffer to
    // 16. Prepare also resets the phase set just above.
    p.prepare (500.0, 8);
    EXPECT_EQ (p.getSampleRate(), 1000.0f) << "at least 1000";
    EXPECT_EQ (p.getWorkBufferSize(), 16) << "at least 16";
    EXPECT_EQ (p.phase, 0.0f);

    p.prepare (48000.0, 8192);
    EXPECT_EQ (p.getWorkBufferSize(), 8192) << "no 4096 cap: a whole prepared block fits";

    // Tempos below 10 are raised to 10, which gives 288000 samples per beat. A NaN tempo is
    // ignored, so the previous 10 stays.
    p.setTempo (5.0f);
    EXPECT_EQ (p.getTempo(), 10.0f);
    EXPECT_EQ (p.getSamplesPerBeat(), 48000.0f * 60.0f / 10.0f);
    p.setTempo (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (p.getTempo(), 10.0f);
}

TEST (QoPhasor, SteadyRampIsContinuousAcrossCalls)
{
    QoPhasor<float> p;
    p.prepare (48000.0, 64);
    p.setRateNow (1000.0f);

    PhaseModel model;
    // The first call fills the prepared size. The others are shorter and uneven, so the ramp must
    // carry its phase across each boundary.
    for (int call : { 64, 17, 1, 40 })
    {
        Buffer<float> b (call);
        p.process (b.block, call);
        for (int i = 0; i < call; ++i)
            ASSERT_LT (phaseDistance (b.channel (0)[i], model.next (1000.0, 48000.0)), 2e-5) << "call of " << call << " sample " << i;
    }
}

TEST (QoPhasor, OffsetsAndChannels)
{
    QoPhasor<float> p;
    p.prepare (48000.0, 16);
    p.setRateNow (480.0f); // 0.01 cycle per sample

    // 0.75 + 0.5 = 1.25 wraps to 0.25 on the first output. With secondChannelOffset left at its
    // default, channel 1 must be an exact copy of channel 0.
    p.phase = 0.75f;
    p.phaseOffset = 0.5f;
    Buffer<float> two (8, 2);
    p.process (two.block, 8);
    EXPECT_NEAR (two.channel (0)[0], 0.25f, 1e-6) << "phase 0.75 with offset 0.5";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (two.channel (1)[i], two.channel (0)[i]) << "no second-channel offset: a copy";

    // Each channel-1 sample is channel 0 shifted by 0.6 and wrapped, so 0.5 becomes 0.1.
    p.secondChannelOffset = 0.6f;
    Buffer<float> shifted (8, 2);
    p.process (shifted.block, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (shifted.channel (1)[i], std::fmod (shifted.channel (0)[i] + 0.6f, 1.0f), 1e-6);
}

TEST (QoPhasor, ZeroSamplesChangeNothing)
{
    QoPhasor<float> p;
    p.prepare (48000.0, 16);
    p.phase = 0.3f;
    Buffer<float> b (4);
    p.process (b.block, 0);
    EXPECT_EQ (p.phase, 0.3f);
    EXPECT_EQ (b.channel (0)[0], -7.0f);
}

// 1 Hz to 2 Hz at 48 kHz: 480 steps of 1/480 Hz, the last one exactly on 2 Hz,
// with the phase running on through the glide and across calls.
TEST (QoPhasor, GlideEndsExactlyAndKeepsThePhase)
{
    QoPhasor<float> p;
    p.prepare (48000.0, 128);
    p.setRateNow (1.0f);
    p.setRateTarget (2.0f);
    ASSERT_TRUE (p.isGliding());

    PhaseModel model;
    int sample = 0;
    // The first four calls add up to 480, so the glide ends exactly on a call boundary. The last
    // call checks the steady 2 Hz ramp after the glide.
    for (int call : { 128, 128, 100, 124, 128 })
    {
        Buffer<float> b (call);
        p.process (b.block, call);
        for (int i = 0; i < call; ++i, ++sample)
        {
            // The output uses the phase before this sample's rate step.
            const double rate = sample < 479 ? 1.0 + (sample + 1) / 480.0 : 2.0;
            // Sample 0 is followed by a step at 1 + 1/480 Hz and sample 478 by a step at 1 +
            // 479/480 Hz. From sample 479 on, the rate stays at 2 Hz.
            ASSERT_LT (phaseDistance (b.channel (0)[i], model.next (rate, 48000.0)), 1e-5) << "sample " << sample;
        }
        if (sample < 480)
        {
            EXPECT_TRUE (p.isGliding()) << "after " << sample;
        }
    }
    EXPECT_FALSE (p.isGliding());
    EXPECT_EQ (p.getRate(), 2.0f) << "the last step lands exactly on the target";
}

// A gliding block longer than the prepared size must not run past the work buffer.
TEST (QoPhasor, GlideLongerThanThePreparedBlock)
{
    QoPhasor<float> p;
    // One call of 1000 samples runs against a work buffer prepared for 16. It covers the same
    // 480-step glide, here from 100 to 200 Hz, with each step adding 100/480 Hz.
    p.prepare (48000.0, 16);
    p.setRateNow (100.0f);
    p.setRateTarget (200.0f);

    Buffer<float> b (1000, 2);
    p.process (b.block, 1000);

    PhaseModel model;
    for (int i = 0; i < 1000; ++i)
    {
        const double rate = i < 479 ? 100.0 + 100.0 * (i + 1) / 480.0 : 200.0;
        ASSERT_LT (phaseDistance (b.channel (0)[i], model.next (rate, 48000.0)), 1e-4) << i;
        ASSERT_EQ (b.channel (1)[i], b.channel (0)[i]);
    }
}

TEST (QoPhasor, SyncToHost)
{
    QoPhasor<float> p;
    p.prepare (48000.0, 16);
    p.setRateNow (1.0f);
    p.phase = 0.1f;
    p.syncToHost (3.0f);
    EXPECT_EQ (p.phase, 0.1f) << "ignored without the sync flag";

    // 1 Hz at 120 bpm is half a cycle per beat, so beat 3 is 1.5 cycles and phase 0.5. At 60 bpm,
    // beat 2.25 is 2.25 cycles and phase 0.25.
    p.syncFlag = true;
    p.syncToHost (3.0f); // 120 bpm: 1 Hz is half a cycle per beat
    EXPECT_NEAR (p.phase, 0.5f, 1e-6);
    p.setTempo (60.0f);
    p.syncToHost (2.25f);
    EXPECT_NEAR (p.phase, 0.25f, 1e-6);
}

TEST (QoPhasor, DoubleForm)
{
    QoPhasor<double> p;
    p.prepare (44100.0, 32);
    EXPECT_FALSE (p.isGliding());
    // 441 Hz at 44.1 kHz advances exactly 0.01 per sample, so output i is i * 0.01 wrapped.
    p.setRateNow (441.0);
    Buffer<double> b (32);
    p.process (b.block, 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (b.channel (0)[i], std::fmod (i * 0.01, 1.0), 1e-12);

    p.setRateTarget (882.0); // glide length floor(44100 * 0.01) = 441
    int steps = 0;
    // Counts one-sample calls until the glide ends. The cap of 1000 stops the loop if the glide
    // never ends.
    for (; p.isGliding() && steps < 1000; ++steps)
    {
        Buffer<double> one (1);
        p.process (one.block, 1);
    }
    EXPECT_EQ (steps, 441);
}

TEST (QoSlide, RiseAndFallFollowTheirCoefficients)
{
    QoSlide<float> s;
    s.riseCoef = 1.0f;
    // A rise coefficient of 1 jumps straight to the input. A fall coefficient of 0.001 closes only
    // a thousandth of the gap per sample.
    s.fallCoef = 0.001f;

    Buffer<float> b (6, 2);
    const float input[6] = { 0.1f, 0.4f, 0.9f, 0.5f, 0.5f, 0.0f };
    for (int c = 0; c < 2; ++c)
        std::copy (input, input + 6, b.channel (c));
    s.processBlock (b.block, 6);

    double y = 0.0;
    for (int i = 0; i < 6; ++i)
    {
        // The coefficient is chosen by comparing the input with the previous output. For example,
        // 0.9 followed by an input of 0.5 falls to 0.9 - 0.4 * 0.001 = 0.8996.
        const double coef = input[i] > y ? 1.0 : 0.001;
        y += (input[i] - y) * coef;
        EXPECT_NEAR (b.channel (0)[i], y, 1e-6) << i;
        EXPECT_EQ (b.channel (1)[i], b.channel (0)[i]);
    }
    EXPECT_FLOAT_EQ (b.channel (0)[2], 0.9f) << "a rise passes unchanged";
    EXPECT_GT (b.channel (0)[5], 0.89f) << "a fall decays slowly";
}

TEST (QoSlide, FlushesTinyAndNaNStates)
{
    QoSlide<float> s;
    s.lastOutput[0] = 5e-9f;
    s.lastOutput[1] = std::numeric_limits<float>::quiet_NaN();
    Buffer<float> b (4, 2);
    // A zero-sample block still flushes the stored 5e-9 and NaN states to 0.
    s.processBlock (b.block, 0);
    EXPECT_EQ (b.channel (0)[0], -7.0f) << "nothing written for zero samples";
    EXPECT_EQ (s.lastOutput[0], 0.0f);
    EXPECT_EQ (s.lastOutput[1], 0.0f);

    // A NaN input does not stick beyond the block.
    Buffer<float> n (2);
    n.channel (0)[0] = std::numeric_limits<float>::quiet_NaN();
    n.channel (0)[1] = 0.5f;
    s.processBlock (n.block, 2);
    EXPECT_EQ (s.lastOutput[0], 0.0f);
}
} // namespace qophasortest
