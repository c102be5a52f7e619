/*
 * Checks QoLimiter sample by sample against LimiterModel, a double-precision peak-hold limiter
 * with a one-pole envelope and a lookahead delay. LimiterRig prepares a limiter, and its run
 * method feeds the audio in fixed-size chunks and writes the processed samples back over the input
 * vectors, so block edges fall inside the signals. The tests pin the coefficients and hold length
 * per rate, the delay equal to the hold, one gain shared by two channels, recovery after infinite
 * or NaN input, reset emptying the delay line, and how extra channels and oversized blocks are
 * handled.
 */
#include "units/QoLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qolimitertest
{
namespace
{
// -0.1 dB as a linear gain, about 0.98855; the model floors its peaks here, and getThresholdGain
// is expected to match it.
const double threshold = std::pow (10.0, -0.1 / 20.0);

// The limiter written out plainly: hold the larger peak for `hold` samples, follow
// it with a one-pole attack/release envelope, delay the signal by `hold` samples.
struct LimiterModel
{
    // At 44.1 kHz hold is 44 samples, attack is 0.01^(1/44.1) ≈ 0.90084 and release is
    // 0.01^(1/441) ≈ 0.98961, so 99% of the gap closes in 1 ms rising or 10 ms falling; the line
    // starts as hold zeros.
    LimiterModel (double rate)
        : hold ((int) (rate * 0.001)),
          attack (std::pow (0.01, 1.0 / (0.001 * rate))),
          release (std::pow (0.01, 1.0 / (0.01 * rate))),
          line ((size_t) hold, 0.0)
    {
    }

    // Returns the output sample for input x and the gain that came with it.
    double step (double x, double& gain)
    {
        // Flooring at the threshold keeps held and env at the threshold for quiet input, which
        // gives a gain of exactly 1.
        const double p = std::max (threshold, std::abs (x));
        // counter advances on every call, so a peak is kept for hold samples unless a larger one
        // arrives; when the window ends, the current peak replaces it even if it is smaller, and
        // release starts.
        if (++counter >= hold || p > held)
        {
            held = p;
            counter = 0;
        }
        // From env 0.98855 toward held 1.0, one attack step gives 1 - 0.011447 * 0.90084 ≈
        // 0.98969.
        env = (env - held) * (env < held ? attack : release) + held;
        // The equality branch keeps unlimited samples bit-exact, which WorkedExamples checks with
        // ASSERT_EQ.
        gain = env == threshold ? 1.0 : threshold / std::max (env, threshold);
        // Pushing then popping keeps hold entries in the line, so x from hold calls ago is scaled
        // by the current gain: the gain leads the audio it limits.
        line.push_back (x);
        const double delayed = line.front();
        line.pop_front();
        return delayed * gain;
    }

    int hold;
    double attack, release;
    std::deque<double> line;
    int counter = 0;
    double held = threshold, env = threshold;
};

struct LimiterRig
{
    LimiterRig (double rate = 44100.0, int blockSize = 512, int channels = 2)
    {
        limiter.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
        limiter.applyOutputSettings();
        // As the block path does on the first block while the switch is off: start from the new threshold.
        limiter.reset();
    }

    // Each chunk is copied into a buffer of blockSize samples, processed as a sub-block trimmed to
    // the chunk's length, and copied back; at least one channel is needed, and every channel needs
    // as many samples as channel 0. 3000 samples at 256 make eleven full chunks and one of 184.
    std::vector<std::vector<float>> run (std::vector<std::vector<float>> in, int blockSize = 512)
    {
        const int channels = (int) in.size();
        const int n = (int) in[0].size();
        juce::AudioBuffer<float> buf (channels, blockSize);
        for (int pos = 0; pos < n; pos += blockSize)
        {
            const int len = std::min (blockSize, n - pos);
            for (int ch = 0; ch < channels; ++ch)
                std::copy (in[(size_t) ch].begin() + pos, in[(size_t) ch].begin() + pos + len, buf.getWritePointer (ch));
            juce::dsp::AudioBlock<float> block (buf);
            auto sub = block.getSubBlock (0, (size_t) len);
            limiter.process (juce::dsp::ProcessContextReplacing<float> (sub));
            for (int ch = 0; ch < channels; ++ch)
                std::copy (buf.getReadPointer (ch), buf.getReadPointer (ch) + len, in[(size_t) ch].begin() + pos);
        }
        return in;
    }

    QoLimiter limiter;
};

std::vector<float> constant (int n, float v) { return std::vector<float> ((size_t) n, v); }
} // namespace

TEST (QoLimiter, CoefficientsAndConstruction)
{
    QoLimiter::FastEnvelope e;
    e.setSampleRate (1000.0f);
    e.setTc (0.001f);
    // At 1000 Hz a 1 ms time constant spans one sample, so the model's law gives 0.01^1.
    EXPECT_FLOAT_EQ (e.getCoef(), 0.01f);
    e.setTc (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (e.getCoef(), 0.009f) << "a non-finite coefficient falls back";
    e.setTc (-1.0e-30f);
    EXPECT_FLOAT_EQ (e.getCoef(), 0.009f);

    // Before prepare, the hold is one sample and the attack coefficient is 0.01.
    QoLimiter fresh;
    EXPECT_EQ (fresh.getHoldLength(), 1);
    EXPECT_FLOAT_EQ (fresh.attackEnvelope.getCoef(), 0.01f);

    LimiterRig r44 (44100.0), r48 (48000.0);
    EXPECT_NEAR (r44.limiter.attackEnvelope.getCoef(), 0.90084, 1e-5);
    EXPECT_NEAR (r44.limiter.releaseEnvelope.getCoef(), 0.98961, 1e-5);
    EXPECT_NEAR (r48.limiter.attackEnvelope.getCoef(), 0.90852, 1e-5);
    EXPECT_NEAR (r48.limiter.releaseEnvelope.getCoef(), 0.99045, 1e-5);
    EXPECT_FLOAT_EQ (r44.limiter.getThresholdGain(), 0.98855311f);
}

TEST (QoLimiter, SignalTableAt44k)
{
    struct Row
    {
        const char* what;
        std::vector<float> input;
    };
    std::vector<Row> rows;
    rows.push_back ({ "constant 0.5", constant (3000, 0.5f) });
    {
        auto x = constant (3000, 0.0f);
        x[100] = 1.0f;
        rows.push_back ({ "impulse", x });
    }
    {
        auto x = constant (3000, 0.0f);
        x[100] = 1.0f;
        x[120] = -1.5f;
        x[1500] = 3.0f;
        rows.push_back ({ "impulses", x });
    }
    {
        auto x = constant (3000, 0.2f);
        for (size_t i = 700; i < x.size(); ++i)
            x[i] = 2.0f;
        rows.push_back ({ "step", x });
    }

    for (const auto& r : rows)
    {
        LimiterRig rig;
        // Both channels carry the same signal, so the shared gain equals the model's one-channel
        // gain; the 256-sample chunks make the state carry across block edges.
        const auto out = rig.run ({ r.input, r.input }, 256)[0];
        LimiterModel model (44100.0);
        for (size_t i = 0; i < out.size(); ++i)
        {
            double g;
            const double expected = model.step (r.input[i], g);
            ASSERT_NEAR (out[i], expected, 1e-5 + 1e-5 * std::abs (expected)) << r.what << " sample " << i;
        }
    }
}

TEST (QoLimiter, WorkedExamples)
{
    {
        LimiterRig rig;
        // 0.5 is below the threshold, so the output is the input delayed by 44 samples, with zeros
        // before it.
        const auto out = rig.run ({ constant (2000, 0.5f) })[0];
        for (int i = 0; i < 44; ++i)
            ASSERT_EQ (out[(size_t) i], 0.0f);
        for (size_t i = 44; i < out.size(); ++i)
            ASSERT_EQ (out[i], 0.5f) << "gain 1 below the threshold";
    }
    {
        LimiterRig rig;
        auto x = constant (2000, 0.0f);
        x[300] = 1.0f;
        // The spike leaves the line at 344, the sample on which its hold window ends, so held has
        // fallen back and one release step is taken: env goes from about 0.99988 to 0.99977, and
        // 0.98855 / 0.99977 ≈ 0.98878.
        const auto out = rig.run ({ x })[0];
        // Kept as it always was: an isolated spike slips through slightly above the threshold.
        EXPECT_NEAR (out[344], 0.98878, 2e-5);
        EXPECT_GT (out[344], threshold);
        EXPECT_LT (out[344], threshold * 1.001);
    }
    {
        // A held loud signal settles at the threshold.
        LimiterRig rig;
        const auto out = rig.run ({ constant (4000, 4.0f) })[0];
        // held is refreshed to 4 in each window, so env converges to 4 and 4 * threshold / 4
        // leaves the threshold.
        EXPECT_NEAR (out.back(), threshold, 1e-5);
    }
}

TEST (QoLimiter, HoldLengthPerRate)
{
    for (auto [rate, hold] : { std::pair { 22050.0, 22 }, std::pair { 44100.0, 44 }, std::pair { 48000.0, 48 },
                               std::pair { 96000.0, 96 }, std::pair { 192000.0, 192 } })
    {
        LimiterRig rig (rate);
        EXPECT_EQ (rig.limiter.getHoldLength(), hold);
        auto x = constant (2000, 0.0f);
        x[10] = 0.5f;
        const auto out = rig.run ({ x })[0];
        // 0.5 is below the threshold, so the first nonzero output is the input sample itself,
        // delayed to 10 + hold.
        size_t first = 0;
        while (first < out.size() && out[first] == 0.0f)
            ++first;
        EXPECT_EQ ((int) first, 10 + hold) << rate;
    }
}

TEST (QoLimiter, StereoChannelsShareOneGain)
{
    LimiterRig rig;
    auto left = constant (3000, 0.0f);
    auto right = constant (3000, 0.5f);
    left[1000] = 3.0f;
    const auto out = rig.run ({ left, right });

    LimiterModel model (44100.0);
    for (size_t i = 0; i < 3000; ++i)
    {
        double g;
        // The model takes the larger magnitude of the two channels, which is what one shared gain
        // reacts to.
        model.step (std::max (std::abs (left[i]), std::abs (right[i])), g);
        const double delayedRight = i >= 44 ? 0.5 : 0.0;
        ASSERT_NEAR (out[1][i], delayedRight * g, 1e-5) << i;
    }
    // At 1044 the 3.0 spike leaves the line, and the gain is near threshold / 3 ≈ 0.33.
    EXPECT_LT (out[1][1044], 0.5f * 0.4f) << "the quiet channel dips with the loud one";
}

TEST (QoLimiter, RecoversAfterNonFiniteSamples)
{
    for (float bad : { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN() })
    {
        LimiterRig rig;
        auto x = constant (4000, 0.5f);
        x[500] = bad;
        const auto out = rig.run ({ x, x });
        // At 544 the bad sample itself leaves the line, so the checks start one sample later.
        for (size_t i = 545; i < out[0].size(); ++i)
            ASSERT_TRUE (std::isfinite (out[0][i])) << i;
        for (size_t i = 1500; i < out[0].size(); ++i)
            ASSERT_NEAR (out[1][i], 0.5f, 1e-6) << "back to the unlimited delayed input at " << i;
    }
}

TEST (QoLimiter, ResetEmptiesTheLine)
{
    LimiterRig rig;
    rig.run ({ constant (1000, 0.7f) });
    rig.limiter.reset();
    // After reset the line holds zeros again and the envelope is at the threshold: 44 zeros, then
    // exactly 0.7.
    const auto out = rig.run ({ constant (100, 0.7f) })[0];
    for (int i = 0; i < 44; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << "silence for the hold length after switching on";
    EXPECT_EQ (out[44], 0.7f);
}

TEST (QoLimiter, OutOfLimitBlocksStayInBounds)
{
    {
        // Prepared for one channel: a stereo block limits only channel 0.
        LimiterRig rig (44100.0, 512, 1);
        const auto out = rig.run ({ constant (600, 0.5f), constant (600, 0.25f) });
        // Channel 0 is limited and so delayed; channel 1 comes back unchanged with no delay.
        EXPECT_EQ (out[0][100], 0.5f);
        EXPECT_EQ (out[1][0], 0.25f);
    }
    {
        // Longer than the work blocks: still one continuous delay.
        LimiterRig rig (44100.0, 256);
        std::vector<float> ramp (5000);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = 0.0001f * (float) i;
        // One 5000-sample block, far over the prepared 256, must still give the ramp shifted by
        // exactly 44; the ramp stays below 0.5, so the gain is 1.
        const auto out = rig.run ({ ramp, ramp }, 5000);
        for (size_t i = 44; i < ramp.size(); ++i)
            ASSERT_FLOAT_EQ (out[0][i], ramp[i - 44]) << i;
    }
    {
        // Four channels: the first two are limited, the rest pass untouched.
        LimiterRig rig (44100.0, 256, 4);
        const auto out = rig.run ({ constant (300, 0.5f), constant (300, 0.5f), constant (300, 0.3f), constant (300, 0.2f) });
        // Channel 1 is still inside its 44-sample delay at index 10; channels 2 and 3 pass
        // undelayed.
        EXPECT_EQ (out[1][10], 0.0f);
        EXPECT_EQ (out[2][10], 0.3f);
        EXPECT_EQ (out[3][10], 0.2f);
    }
}
} // namespace qolimitertest
