/*
 * Drives a HostedProcessor block by block with chosen input and checks the audio path from
 * outside: dry gain and equal-power mix, where the tempo-synced echo lands, bypass and the output
 * clip, side-chain routing, the ducker key, meters and level reports, recovery from non-finite
 * input, odd block sizes and rates, the output fade, blocks that make no allocation, and the
 * clearing of the delay lines. The helpers feed whole blocks to every main input channel and read
 * channel 0 back. Most cases build a fresh processor, so no state carries between them.
 */
#include "AllocationCounter.h"
#include "ProcessorTestSupport.h"
#include "engine/Tarnix_DelayModeEngineMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace audiopathtest
{
using tarnix::test::HostedProcessor;

namespace
{
// The knob maps 0..1 linearly to −16..+16 dB: 0.5 gives 0 dB (gain 1), 0.75 gives +8 dB (about
// 2.51) and 0.25 gives −8 dB (about 0.398).
float gainOfKnob (float v) { return std::pow (10.0f, (32.0f * v - 16.0f) / 20.0f); }

// Runs `blocks` blocks of a constant input on every main input channel and returns
// the last output sample of the left channel.
float settleConstant (HostedProcessor& h, float input, int blocks)
{
    // The buffer carries every channel of the process block, side chain included; clear leaves the
    // channels that are not main inputs at zero.
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), h.blockSize);
    float last = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        for (int ch = 0; ch < h.processor->getMainBusNumInputChannels(); ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), input, h.blockSize);
        h.process (buffer);
        // Only the last block's final sample is kept; by then the earlier blocks have let the
        // parameter smoothing settle.
        last = buffer.getSample (0, h.blockSize - 1);
    }
    return last;
}

// Feeds one impulse at sample 0 and returns the left output of `total` samples.
std::vector<float> impulseResponse (HostedProcessor& h, int total)
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), h.blockSize);
    // Only whole blocks are run, so the result holds total rounded up to a multiple of blockSize;
    // for example, 20000 stays 20000 at 500-sample blocks.
    for (int done = 0; done < total; done += h.blockSize)
    {
        buffer.clear();
        if (done == 0)
            for (int ch = 0; ch < h.processor->getMainBusNumInputChannels(); ++ch)
                buffer.setSample (ch, 0, 1.0f);
        h.process (buffer);
        for (int i = 0; i < h.blockSize; ++i)
            out.push_back (buffer.getSample (0, i));
    }
    return out;
}

int loudestIndexAfter (const std::vector<float>& x, int from)
{
    int best = from;
    // The strict > keeps the earliest index on ties; starting at from skips the dry impulse at
    // sample 0.
    for (int i = from; i < (int) x.size(); ++i)
        if (std::abs (x[(size_t) i]) > std::abs (x[(size_t) best]))
            best = i;
    return best;
}
} // namespace

TEST (AudioPath, GainAndMixLawsOnTheDryPath)
{
    struct Case
    {
        float in, out, mix;
    };
    // Mix 0 leaves only the dry path: input gain times output gain.
    const Case cases[] = { { 0.5f, 0.5f, 0.0f }, { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f },
                           { 0.5f, 0.0f, 0.0f }, { 0.75f, 0.25f, 0.0f } };
    for (const auto& c : cases)
    {
        HostedProcessor h (48000.0, 480);
        h.set ("master_in", c.in);
        h.set ("master_out", c.out);
        h.set ("master_mix", c.mix);
        // Worked case: in 0.75 and out 0.25 give +8 dB and −8 dB, which cancel, so expected is
        // 0.1. With in 0 and out 0.5, expected is 0.1 × 0.158 ≈ 0.0158.
        const float expected = 0.1f * gainOfKnob (c.in) * std::sqrt (1.0f - c.mix) * gainOfKnob (c.out);
        EXPECT_NEAR (settleConstant (h, 0.1f, 8), expected, 1e-5f * std::max (1.0f, expected)) << c.in << " " << c.out;
    }
}

TEST (AudioPath, EqualPowerMixOfAnImpulse)
{
    // Default state: echo of an impulse at the synced "1/8D" = 0.375 s = 18000 samples.
    const float mixes[] = { 0.0f, 0.25f, 0.5f, 1.0f };
    for (float mix : mixes)
    {
        HostedProcessor h (48000.0, 500);
        h.set ("master_mix", mix);
        // Two silent blocks let the mix reach its target before the impulse arrives.
        settleConstant (h, 0.0f, 2);
        const auto y = impulseResponse (h, 20000);
        // The dry impulse comes through at sample 0 scaled by sqrt(1 − mix): 1, 0.866, 0.707 and 0
        // for the four mixes.
        EXPECT_NEAR (y[0], std::sqrt (1.0f - mix), 1e-5f) << mix;
        // At mix 0 no wet signal reaches the output, not even the echo.
        if (mix == 0.0f)
            EXPECT_NEAR (y[18000], 0.0f, 1e-6f);
        else
            EXPECT_GT (std::abs (y[18000]), 0.1f * std::sqrt (mix)) << mix;
    }
}

TEST (AudioPath, EchoFollowsTheHostTempo)
{
    struct Case
    {
        double bpm;
        int expectedEcho;
    };
    // The echo is a dotted eighth, three quarters of a beat: 60/120 × 0.75 = 0.375 s = 18000
    // samples at 48 kHz, 60/90 × 0.75 = 0.5 s = 24000 samples, and 60/150 × 0.75 = 0.3 s = 14400
    // samples.
    const Case cases[] = { { 120.0, 18000 }, { 90.0, 24000 }, { 150.0, 14400 } };
    for (const auto& c : cases)
    {
        HostedProcessor h (48000.0, 400);
        h.playHead.bpm = c.bpm;
        h.set ("master_mix", 1.0f);
        settleConstant (h, 0.0f, 2);
        // Running 2000 samples past the expected echo leaves room to find it; starting the search
        // at 100 skips the dry impulse.
        const auto y = impulseResponse (h, c.expectedEcho + 2000);
        EXPECT_EQ (loudestIndexAfter (y, 100), c.expectedEcho) << c.bpm;
    }
}

TEST (AudioPath, MasterBypassGivesTheInputBackAndClipStillApplies)
{
    HostedProcessor h (44100.0, 256);
    // master_in is set to its top to show that the bypass passes the input on without input gain.
    h.set ("master_byp", 1.0f);
    h.set ("master_in", 1.0f);
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), 256);
    juce::Random rng (7);
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, rng.nextFloat() * 2.0f - 1.0f);
        juce::AudioBuffer<float> input (buffer);
        h.process (buffer);
        // Exact equality: input in −1..1 must pass through the bypass untouched.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
    }
    buffer.clear();
    // Out-of-range samples show that the clip still acts in bypass: 25 and −30 come out as +20 and
    // −20.
    buffer.setSample (0, 0, 25.0f);
    buffer.setSample (1, 0, -30.0f);
    h.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 20.0f);
    EXPECT_EQ (buffer.getSample (1, 0), -20.0f);
}

TEST (AudioPath, MonoInputWithSideChainKeepsTheSideChainOutOfTheRightChannel)
{
    // The third argument gives a mono main input; the side chain's channel is looked up from bus 1
    // rather than assumed.
    HostedProcessor h (48000.0, 256, 1);
    ASSERT_EQ (h.processor->getMainBusNumInputChannels(), 1);
    h.set ("master_byp", 1.0f);
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), 256);
    buffer.clear();
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.25f, 256);
    const int sideIndex = h.processor->getBus (true, 1)->getChannelIndexInProcessBlockBuffer (0);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (sideIndex), 0.9f, 256);
    h.process (buffer);
    // Bypassed: both outputs carry the mono input, never the side chain.
    EXPECT_EQ (buffer.getSample (0, 100), 0.25f);
    EXPECT_EQ (buffer.getSample (1, 100), 0.25f);
}

TEST (AudioPath, TransportStartClearsTheLinesOnce)
{
    // Timeline at 500-sample blocks: the first impulse in the block at 0, a stopped block at 500,
    // the restart block at 1000 with a second impulse at its first sample, and y collected from
    // 1500.
    HostedProcessor h (48000.0, 500);
    h.set ("master_mix", 1.0f);
    settleConstant (h, 0.0f, 2);

    // Impulse while playing, then stop and play again before the echo: the start clears it.
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), 500);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    h.process (buffer);
    h.playHead.playing = false;
    buffer.clear();
    h.process (buffer);
    h.playHead.playing = true;

    // A second impulse right after the restart still echoes: only one clear happened.
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    // This impulse must still echo, which shows the clear happens before this block's samples
    // enter the lines.
    h.process (buffer);
    std::vector<float> y;
    for (int done = 0; done < 19000; done += 500)
    {
        buffer.clear();
        h.process (buffer);
        for (int i = 0; i < 500; ++i)
            y.push_back (buffer.getSample (0, i));
    }
    // y starts at sample 1500: the first impulse would echo at y[16500], the second at y[17500].
    EXPECT_LT (std::abs (y[16500]), 1e-6f);
    EXPECT_GT (std::abs (y[17500]), 0.05f);
}

TEST (AudioPath, DuckerKeyedByDryOrSideChain)
{
    struct Case
    {
        bool sideChain;
        float dryLevel;
        float sideLevel;
        bool expectDucked;
    };
    // dryLevel fills both main channels and sideLevel fills the side chain; an envelopeDb above 1
    // counts as ducked, and exactly 0 counts as untouched.
    const Case cases[] = {
        { false, 0.5f, 0.0f, true },  // loud dry input ducks the wet signal
        { false, 0.0f, 0.5f, false }, // side chain ignored while the dry signal keys
        { true, 0.0f, 0.5f, true },   // side-chain key
        { true, 0.0f, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        HostedProcessor h (48000.0, 480);
        h.set ("master_mix", 1.0f);
        h.set ("ducker_onoff", 1.0f);
        h.set ("ducker_sc", c.sideChain ? 1.0f : 0.0f);
        h.set ("ducker_sens", 1.0f);
        h.set ("ducker_atk", 0.0f);
        h.set ("simpl_fb", 0.0f);
        auto& engine = *h.processor->mainEngine;
        juce::AudioBuffer<float> buffer (h.numBufferChannels(), 480);
        const int sideIndex = h.processor->getBus (true, 1)->getChannelIndexInProcessBlockBuffer (0);
        // 20 blocks of 480 samples make 9600 samples, 0.2 s at 48 kHz, with ducker_atk at 0.
        for (int b = 0; b < 20; ++b)
        {
            buffer.clear();
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), c.dryLevel, 480);
            juce::FloatVectorOperations::fill (buffer.getWritePointer (1), c.dryLevel, 480);
            juce::FloatVectorOperations::fill (buffer.getWritePointer (sideIndex), c.sideLevel, 480);
            h.process (buffer);
        }
        // The result is read from the engine's ducker state after the last block, not from the
        // audio.
        const float envelope = engine.masterOut.ducker.envelopeDb;
        if (c.expectDucked)
            EXPECT_GT (envelope, 1.0f) << c.sideChain << " " << c.dryLevel << " " << c.sideLevel;
        else
            EXPECT_EQ (envelope, 0.0f) << c.sideChain << " " << c.dryLevel << " " << c.sideLevel;
    }
}

TEST (AudioPath, MetersReceiveTheFinalSamples)
{
    HostedProcessor h (48000.0, 512);
    h.set ("master_byp", 1.0f);
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), 512);
    buffer.clear();
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 512);
    // The right input at 30 shows that the meter reads after the clip (20, not 30); the left input
    // at 0.5 is under the clip and stays the same.
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 30.0f, 512);
    h.process (buffer);
    h.processor->meterLeft.useTimeSlice();
    h.processor->meterRight.useTimeSlice();
    EXPECT_FLOAT_EQ (h.processor->meterLeft.getHeldPeak(), 0.5f);
    EXPECT_FLOAT_EQ (h.processor->meterRight.getHeldPeak(), 20.0f); // after the clip
}

TEST (AudioPath, InputLevelIsReportedEvery4096Samples)
{
    HostedProcessor h (48000.0, 512);
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), 512);
    int reports = 0;
    juce::uint32 lastCount = h.processor->mainEngine->inputLevelReportCount.load();
    // 24 blocks of 512 samples make 12288 samples, three windows of 4096 samples (8 blocks each);
    // reports are expected in blocks 0, 8 and 16 only.
    for (int b = 0; b < 24; ++b)
    {
        buffer.clear();
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), -0.25f, 512);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), -0.5f, 512);
        h.process (buffer);
        const auto count = h.processor->mainEngine->inputLevelReportCount.load();
        if (count != lastCount)
        {
            ++reports;
            lastCount = count;
            EXPECT_EQ (b % 8, 0) << "report after block " << b;
        }
    }
    EXPECT_EQ (reports, 3);
    // The hand-over poll moves the engine's report into inputLevel; −0.25 is the larger signed
    // value of −0.25 and −0.5.
    h.processor->timerCallback (TarnixAudioProcessor::jobHandOverPoll);
    // The largest value, not the largest magnitude: all samples negative.
    EXPECT_NEAR ((double) h.processor->inputLevel.getValue(), -0.25, 1e-6);
}

TEST (AudioPath, NonFiniteInputNeverSticks)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (float value : bad)
    {
        HostedProcessor h (48000.0, 256);
        h.set ("simpl_fb", 0.9f);
        h.set ("ducker_onoff", 1.0f);
        h.set ("master_lim", 1.0f);
        h.set ("eq_onoff", 1.0f);
        juce::AudioBuffer<float> buffer (h.numBufferChannels(), 256);
        buffer.clear();
        // The bad value goes into channel 0 at sample 10 and into the third buffer channel at
        // sample 20, in one block only.
        buffer.setSample (0, 10, value);
        buffer.setSample (2, 20, value);
        h.process (buffer);
        float lastPeak = 0.0f;
        // 200 blocks of 256 samples (about 1.07 s at 48 kHz) with simpl_fb at 0.9 and the ducker,
        // limiter and EQ on: every sample must be finite and the last peak above 0.01, so the path
        // was neither poisoned nor left silent.
        for (int b = 0; b < 200; ++b)
        {
            buffer.clear();
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.1f, 256);
            juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.1f, 256);
            h.process (buffer);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
            lastPeak = buffer.getMagnitude (0, 0, 256);
        }
        EXPECT_GT (lastPeak, 0.01f) << "output silenced after " << value;
    }
}

TEST (AudioPath, AnyBlockSizeAndRateGivesFiniteOutput)
{
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    for (double rate : rates)
    {
        HostedProcessor h (rate, 512);
        h.set ("simpl_pingpong", 1.0f);
        h.set ("simpl_fb", 0.7f);
        h.set ("master_lim", 1.0f);
        // Sizes from 1 to 4096 include odd ones and ones larger than the 512 the processor was
        // built with; one seed keeps the input repeatable.
        const int sizes[] = { 1, 17, 512, 333, 4096, 2000, 1 };
        juce::Random rng (3);
        for (int size : sizes)
        {
            juce::AudioBuffer<float> buffer (h.numBufferChannels(), size);
            for (int ch = 0; ch < h.numBufferChannels(); ++ch)
                for (int i = 0; i < size; ++i)
                    buffer.setSample (ch, i, rng.nextFloat() - 0.5f);
            h.process (buffer);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << rate << " " << size;
        }
    }
}

TEST (AudioPath, OutputFadeRampsToTheTarget)
{
    HostedProcessor h (48000.0, 480);
    h.set ("master_byp", 1.0f);
    h.processor->setOutputFadeTarget (0.0f);
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), 480);
    std::vector<float> y;
    for (int b = 0; b < 5; ++b)
    {
        buffer.clear();
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, 480);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 1.0f, 480);
        h.process (buffer);
        for (int i = 0; i < 480; ++i)
            y.push_back (buffer.getSample (0, i));
    }
    // 30 ms at 48 kHz: 1440 samples from 1 down to 0, linear.
    EXPECT_NEAR (y[0], 1.0f - 1.0f / 1440.0f, 1e-5f);
    // Sample n carries 1 − (n + 1)/1440, so y[719] = 1 − 720/1440 = 0.5 and y[1439] = 0, and the
    // level then stays there, as y[2000] shows.
    EXPECT_NEAR (y[719], 0.5f, 1e-3f);
    EXPECT_EQ (y[1439], 0.0f);
    EXPECT_EQ (y[2000], 0.0f);
}

TEST (AudioPath, BlocksNeverAllocate)
{
    HostedProcessor h (48000.0, 512);
    // Every unit is switched on before the count starts, so any allocation their set-up needs
    // falls outside it.
    for (auto [id, value] : { std::pair { "simpl_pingpong", 1.0f }, { "simpl_fb", 0.7f }, { "simpl_hp", 0.3f },
                              { "simpl_lp", 0.6f }, { "eq_onoff", 1.0f }, { "ducker_onoff", 1.0f },
                              { "master_lim", 1.0f } })
        h.set (id, value);

    // Sizes 1, 17, 512 and 2000; the last is larger than the 512 the processor was prepared for.
    juce::AudioBuffer<float> small (h.numBufferChannels(), 1), odd (h.numBufferChannels(), 17),
        normal (h.numBufferChannels(), 512), oversized (h.numBufferChannels(), 2000);
    for (auto* b : { &small, &odd, &normal, &oversized })
        for (int ch = 0; ch < b->getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (b->getWritePointer (ch), 0.3f, b->getNumSamples());
    h.process (normal); // warm-up outside the count
    // The parameter ids are built before the count, so their Strings' allocations are not counted.
    const juce::String limiterId ("master_lim"), timeId ("simpl_timel");

    // Automation may run the dispatch on the audio thread: it is counted too.
    tarnix::test::ScopedAllocationCount count;
    for (int round = 0; round < 20; ++round)
    {
        // The tempo alternates each round, and the transport stops on rounds 3, 8, 13 and 18, so
        // tempo changes and restart clears both run inside the count.
        h.playHead.bpm = round % 2 == 0 ? 120.0 : 97.0;
        h.playHead.playing = round % 5 != 3;
        for (auto* b : { &small, &odd, &normal, &oversized })
            h.process (*b);
        // parameterChanged is called on this thread, the one being counted.
        h.processor->parameterChanged (limiterId, (float) (round % 2));
        h.processor->parameterChanged (timeId, 0.1f * (float) (round % 7));
    }
    // The count covers only this thread; allocations made on any other thread would not show here.
    EXPECT_EQ (count.count(), 0);
}

// A transport restart and a preset load clear both 5.1 s lines; the clear is spread over
// the following blocks. With every sound unit on, at 64-sample blocks and 192 kHz, the
// output must equal, sample for sample, that of a twin whose lines were zeroed at once;
// and with the lines full of noise and silence after a restart, not one echo of what
// came before may sound.
TEST (AudioPath, RestartAndPresetLoadSilenceEveryOldEchoWithTheClearSpread)
{
    const double rate = 192000.0;
    const int block = 64;
    const struct { const char* id; float plain; } everyUnitOn[] = {
        { "simpl_pingpong", 1.0f }, { "simpl_fb", 0.8f },     { "simpl_hp", 0.3f },    { "simpl_lp", 0.7f },
        { "eq_onoff", 1.0f },       { "eq_low_gain", 0.7f },  { "ducker_onoff", 1.0f }, { "master_lim", 1.0f },
        { "simpl_timel_sync", 0.0f }, { "simpl_timerng", 2.0f }, { "simpl_timel", 0.9f },
    };

    for (const bool presetLoad : { false, true })
    {
        // Both processors get the same settings and the same input, and only immediate has its
        // lines zeroed directly, so any difference comes from spreading the clear.
        HostedProcessor spread (rate, block), immediate (rate, block);
        for (auto* h : { &spread, &immediate })
            for (const auto& s : everyUnitOn)
                h->set (s.id, s.plain);

        juce::AudioBuffer<float> a (spread.numBufferChannels(), block), b (immediate.numBufferChannels(), block);
        std::mt19937 rng (5);
        std::uniform_real_distribution<float> u (-0.4f, 0.4f);
        auto runBoth = [&] (bool noise) {
            a.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    a.setSample (ch, i, noise ? u (rng) : 0.0f);
            b.makeCopyOf (a);
            spread.process (a);
            immediate.process (b);
        };

        // 192000 / 64 = 3000 blocks per second; six seconds outlast the 5.1 s lines, so both are
        // full of noise when the clear starts.
        const int blocksPerSecond = (int) rate / block;
        for (int k = 0; k < 6 * blocksPerSecond; ++k) // longer than the lines
            runBoth (true);

        if (presetLoad)
        {
            for (auto* h : { &spread, &immediate })
                h->processor->timerCallback (TarnixAudioProcessor::jobFadeInAfterLoad);
            immediate.processor->mainEngine->getDelayModeEngine().getDelayEngine().clearDelayLineBuf();
        }
        else
        {
            spread.playHead.playing = immediate.playHead.playing = false;
            // One stopped block of noise, then playing again, so the next block is the restart.
            runBoth (true);
            spread.playHead.playing = immediate.playHead.playing = true;
            // The restart block resets the engine; zeroing the twin's lines now is the same as then.
            immediate.processor->mainEngine->getDelayModeEngine().getDelayEngine().clearDelayLineBuf();
        }

        int mismatches = 0;
        for (int k = 0; k < 6 * blocksPerSecond; ++k)
        {
            runBoth (k < blocksPerSecond); // one second of new input, then its echoes alone
            // The comparison is exact: spreading the clear must not change a single sample.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    mismatches += a.getSample (ch, i) != b.getSample (ch, i) ? 1 : 0;
        }
        EXPECT_EQ (mismatches, 0) << (presetLoad ? "preset load" : "transport restart");
    }

    // After a restart with nothing new coming in, every old echo is gone at once.
    HostedProcessor h (rate, block);
    h.set ("master_mix", 1.0f);
    juce::AudioBuffer<float> buffer (h.numBufferChannels(), block);
    std::mt19937 rng (9);
    std::uniform_real_distribution<float> u (-0.4f, 0.4f);
    // 18000 blocks of 64 samples give 6 s of noise at 192 kHz, which fills both lines, with
    // default delay settings and mix 1.
    for (int k = 0; k < 6 * 3000; ++k)
    {
        buffer.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                buffer.setSample (ch, i, u (rng));
        h.process (buffer);
    }
    h.playHead.playing = false;
    buffer.clear();
    h.process (buffer);
    h.playHead.playing = true;
    float loudest = 0.0f;
    for (int k = 0; k < 6 * 3000; ++k)
    {
        buffer.clear();
        h.process (buffer);
        for (int ch = 0; ch < 2; ++ch)
            loudest = std::max (loudest, buffer.getMagnitude (ch, 0, block));
    }
    // The output must be exactly 0 over the next 6 s: with no new input, nothing from before the
    // restart may sound at any point while the clear is spread.
    EXPECT_EQ (loudest, 0.0f);
}
} // namespace audiopathtest
