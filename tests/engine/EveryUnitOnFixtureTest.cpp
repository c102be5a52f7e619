#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace everyunitonfixturetest
{
using tarnix::test::HostedProcessor;

// The whole processor with every sound unit on, against a recording of its output made
// before the speed work on the delay, ducker and dispatch: those changes may move results
// by float rounding only. Regenerate the recording (only when a change of sound is meant)
// with TARNIX_WRITE_FIXTURES=1.
namespace
{
constexpr double rate = 48000.0;
constexpr int totalFrames = 24000; // 0.5 s
constexpr int maxBlock = 512;
constexpr int blockPattern[] = { 256, 100, 37, 512, 1, 203 };

juce::File fixtureFile()
{
    // __FILE__ may be relative to the build folder, where the test binary lives.
    const auto source = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getChildFile (__FILE__);
    return source.getSiblingFile ("fixtures").getChildFile ("every_unit_on_48k.f32");
}

// A fixed input that needs no library's random numbers: noise from a 32-bit LCG whose
// level steps loud, quiet and silent (so the ducker and the limiter both move), with
// impulses on top.
std::vector<float> makeInput (int channel)
{
    std::vector<float> x ((size_t) totalFrames);
    uint32_t state = 12345u + 977u * (uint32_t) channel;
    for (int i = 0; i < totalFrames; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const float white = (float) (state >> 8) / 16777216.0f - 0.5f;
        const int stretch = (i / 3000) % 4; // 62.5 ms stretches
        const float level = stretch == 0 ? 1.6f : stretch == 1 ? 0.05f : stretch == 2 ? 0.6f : 0.0f;
        x[(size_t) i] = level * white;
        if (i % 4800 == 17 + 50 * channel)
            x[(size_t) i] += 0.9f;
    }
    return x;
}

struct Automation
{
    int frame;
    const char* id;
    float plain;
};

// Changes inside the run.
const Automation automation[] = {
    { 2546, "simpl_fb", 0.85f },       { 2546, "eq_mid_gain", 0.2f },   { 5092, "ducker_sens", 0.8f },
    { 7638, "amp_pan", 0.7f },          { 7638, "master_mix", 0.7f },    { 10184, "simpl_xfb", 0.4f },
    { 12730, "ducker_atk", 0.2f },      { 12730, "ducker_rel", 0.8f },   { 15276, "eq_low_gain", 0.3f },
    { 17822, "master_out", 0.65f },     { 17822, "simpl_hp", 0.1f },     { 20368, "simpl_lp", 0.9f },
};

// Renders the run: every sound unit on, blocks of changing size, automation, one
// transport restart and one line clear request (what a preset load ends with).
std::vector<float> render()
{
    HostedProcessor h (rate, maxBlock);
    const struct { const char* id; float plain; } settings[] = {
        { "simpl_timel_sync", 0.0f }, { "simpl_timerng", 0.0f }, { "simpl_timel", 0.35f },
        { "simpl_offst", 0.6f },      { "simpl_pingpong", 1.0f }, { "simpl_fb", 0.7f },
        { "simpl_xfb", 0.2f },        { "simpl_hp", 0.3f },       { "simpl_lp", 0.7f },
        { "amp_vol", 0.6f },          { "amp_pan", 0.3f },        { "eq_onoff", 1.0f },
        { "eq_low_gain", 0.7f },      { "eq_mid_gain", 0.35f },   { "eq_high_gain", 0.6f },
        { "ducker_onoff", 1.0f },     { "master_in", 0.6f },      { "master_mix", 0.6f },
        { "master_lim", 1.0f },
    };
    for (const auto& s : settings)
        h.set (s.id, s.plain);

    const auto left = makeInput (0), right = makeInput (1);
    std::vector<float> out;
    out.reserve ((size_t) totalFrames * 2);

    juce::AudioBuffer<float> buffer (h.numBufferChannels(), maxBlock);
    int frame = 0;
    for (int b = 0; frame < totalFrames; ++b)
    {
        const int n = juce::jmin (blockPattern[b % (int) std::size (blockPattern)], totalFrames - frame);
        // Each event lands before the block that holds its frame.
        const auto inBlock = [&] (int at) { return at >= frame && at < frame + n; };
        for (const auto& a : automation)
            if (inBlock (a.frame))
                h.set (a.id, a.plain);
        if (inBlock (9147))
            h.playHead.playing = false;
        if (inBlock (9147 + 600))
            h.playHead.playing = true;
        if (inBlock (14839))
            h.processor->delayData.clearRequest = true;

        buffer.setSize (h.numBufferChannels(), n, false, false, true);
        buffer.clear();
        std::copy (left.begin() + frame, left.begin() + frame + n, buffer.getWritePointer (0));
        std::copy (right.begin() + frame, right.begin() + frame + n, buffer.getWritePointer (1));
        h.process (buffer);
        for (int i = 0; i < n; ++i)
        {
            out.push_back (buffer.getSample (0, i));
            out.push_back (buffer.getSample (1, i));
        }
        frame += n;
    }
    return out;
}
} // namespace

TEST (EveryUnitOnFixture, OutputMatchesTheRecordingWithin100dB)
{
    const auto out = render();
    const auto file = fixtureFile();

    if (std::getenv ("TARNIX_WRITE_FIXTURES") != nullptr)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        for (float s : out)
            stream.writeFloat (s); // little-endian
        GTEST_SKIP() << "wrote " << file.getFullPathName();
    }

    juce::FileInputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    ASSERT_EQ (stream.getTotalLength(), (juce::int64) (out.size() * sizeof (float)));

    // -100 dB below full scale, sample by sample.
    const float tolerance = std::pow (10.0f, -100.0f / 20.0f);
    float worst = 0.0f, peak = 0.0f;
    size_t worstAt = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float expected = stream.readFloat();
        peak = std::max (peak, std::abs (expected));
        const float e = std::abs (out[i] - expected);
        if (! (e <= worst))
        {
            worst = e;
            worstAt = i;
        }
    }
    // The recording must hold signal, or the comparison proves nothing.
    EXPECT_GT (peak, 0.3f);
    EXPECT_LE (worst, tolerance) << "frame " << worstAt / 2 << " channel " << worstAt % 2;
}
} // namespace everyunitonfixturetest
