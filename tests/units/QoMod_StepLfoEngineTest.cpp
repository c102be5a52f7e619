#include "units/QoMod_StepLfoEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qomod_steplfoenginetest
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float silentLevel = -9.0f;

// Step k plays the constant shape (index 12) at level (k + 1) / 16, so the
// output names the step being played.
void distinctConstantSteps (StepLfoData& d)
{
    for (int k = 1; k <= 16; ++k)
    {
        d.isContain ("mod1_slfo_w" + juce::String (k), 12.0f);
        d.isContain ("mod1_slfo_vl" + juce::String (k), (float) k / 16.0f);
    }
}

int stepFromLevel (float level) { return (int) std::lround (level * 16.0f) - 1; } // -1: silent

struct Rig
{
    explicit Rig (std::function<void (StepLfoData&)> setUp)
    {
        record.createParamMap (0);
        distinctConstantSteps (record);
        setUp (record);
        engine = std::make_unique<QoMod_StepLfoEngine> (record, 0);
        engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    // One block at the host position of `sample` (120 bpm: 2 beats a second).
    std::vector<float> render (bool playing = true, int trigger = -1, bool hold = false)
    {
        std::vector<float> out ((size_t) blockSize, silentLevel);
        float* ptr = out.data();
        juce::dsp::AudioBlock<float> block (&ptr, 1, (size_t) blockSize), none;
        const auto ppq = (float) (sample * 2.0 / sampleRate);
        engine->processBlock (block, none, none, ppq, playing, trigger, hold, blockSize);
        if (playing)
            sample += blockSize;
        return out;
    }

    // Renders `blocks` blocks and returns the steps heard in order with the
    // sample at which each began.
    std::vector<std::pair<int, long>> playedSteps (int blocks)
    {
        std::vector<std::pair<int, long>> runs;
        for (int b = 0; b < blocks; ++b)
        {
            const long first = sample;
            const auto out = render();
            for (int i = 0; i < blockSize; ++i)
            {
                const int step = stepFromLevel (out[(size_t) i]);
                if (runs.empty() || runs.back().first != step)
                    runs.emplace_back (step, first + i);
            }
        }
        return runs;
    }

    StepLfoData record;
    std::unique_ptr<QoMod_StepLfoEngine> engine;
    long sample = 0;
};

// The swing warp as the law states it: 512 points over one pattern (eight
// pairs of steps), the first step of a pair stretched to d step lengths, read
// with linear interpolation.
struct SwingModel
{
    explicit SwingModel (float swing) : d (swing == 0.5f ? 1.0 : swing * 1.5 + 0.3)
    {
        for (int i = 0; i < 512; ++i)
        {
            const double t = 8.0 * i / 511.0, frac = t - std::floor (t), w = 2.0 * frac;
            table.push_back ((2.0 * std::floor (t) + (w < d ? w / d : 1.0 + (w - d) / (2.0 - d))) / 16.0);
        }
        table.push_back (table[0]);
    }
    double operator() (double x) const
    {
        const double pos = x * 511.0;
        const auto i = (size_t) pos;
        return table[i] + (table[i + 1] - table[i]) * (pos - (double) i);
    }
    double d;
    std::vector<double> table;
};

// Where each of the first `count` steps must start at speed 1/32 and 120 bpm:
// the pattern phase is the time in seconds (1 Hz), the step number
// floor(phase * 15.9995), and a change starts 30 samples early but never
// before the block it is found in.
std::vector<long> expectedStepStarts (float swing, int count)
{
    const SwingModel warp (swing);
    std::vector<long> starts { 0 };
    int step = 0;
    for (long i = 0; (int) starts.size() < count; ++i)
    {
        const double phase = std::fmod ((double) i / sampleRate, 1.0);
        const int now = (int) std::floor ((swing == 0.5f ? phase : warp (phase)) * 15.9995);
        if (now != step)
        {
            starts.push_back (std::max (i - 30, i / blockSize * blockSize));
            step = now;
        }
    }
    return starts;
}

// The rate of note value 1/n (n = 4: a quarter) with factor f at tempo T.
double noteRate (double n, double f, double tempo) { return f * n * tempo / 240.0; }
} // namespace

TEST (QoMod_StepLfoEngine, SpeedTable)
{
    struct Case { float speed; float tempo; double stepHz; };
    const Case cases[] = {
        { 0, 120, 16.0 },                             // 1/32
        { 9, 120, 2.0 },                              // 1/4
        { 9, 90, 1.5 },
        { 13, 120, noteRate (1, 1.5, 120) },          // 1/1 triplet
        { 14, 120, noteRate (2, 0.67, 120) },         // 1/2 dotted
        { 24, 120, noteRate (1.0 / 32.0, 1, 120) },   // 32/1
        { 40, 120, noteRate (1.0 / 32.0, 1, 120) },   // index clamped to the table
        { -2, 120, 16.0 },
        { 9, 5, noteRate (4, 1, 10) },                // tempo floor 10 bpm
    };
    for (const auto& c : cases)
    {
        Rig rig ([&] (StepLfoData& d) { d.isContain ("mod1_slfo_spd", c.speed); });
        rig.engine->setBpm (c.tempo);
        EXPECT_NEAR (rig.engine->getGlobalStepRate(), c.stepHz, 1e-9) << c.speed << " at " << c.tempo;
        EXPECT_NEAR (rig.engine->getStepPhasor().getTargetRate(), c.stepHz, 1e-9);
        EXPECT_NEAR (rig.engine->getPatternPhasor().getTargetRate(), c.stepHz / 16.0, 1e-9) << "one pattern is 16 steps";
    }

    // A speed change reaches the engine at the next block through the flag.
    Rig rig ([] (StepLfoData& d) { d.isContain ("mod1_slfo_spd", 9.0f); });
    rig.render();
    rig.record.isContain ("mod1_slfo_spd", 0.0f);
    rig.render();
    EXPECT_FALSE (rig.record.speedChanged.load());
    EXPECT_NEAR (rig.engine->getPatternPhasor().getTargetRate(), 1.0, 1e-9);
}

TEST (QoMod_StepLfoEngine, PerStepRates)
{
    struct Case { float mode, rate1Index, rate2Setting; double expectedHz; double storedRate; };
    const double multiplierTwo = (1.0 / 19.0 + 1.0) / 2.0; // maps to exactly 2 in the record
    const Case cases[] = {
        { 0, 0, 0.5f, 2.0, 0.0 },                               // no mode-1 rate: the global 1/4 rate
        { 0, 1, 0.5f, noteRate (64, 1, 120), 32.0 },            // 1/64
        { 0, 8, 0.5f, noteRate (8, 1.5, 120), 6.0 },            // 1/8 triplet
        { 0, 25, 0.5f, noteRate (0.25, 1, 120), 0.125 },        // 4/1
        { 0, 99, 0.5f, noteRate (0.25, 1, 120), 0.125 },        // index clamped
        { 1, 8, (float) multiplierTwo, 4.0, 6.0 },              // mode 2: 2 x 2 Hz
        { 1, 0, 0.0f, 0.2, 0.0 },                               // multiplier 0.1
    };
    for (const auto& c : cases)
    {
        Rig rig ([&] (StepLfoData& d) {
            d.isContain ("mod1_slfo_spd", 9.0f);
            d.isContain ("mod1_slfo_stepratemode", c.mode);
            d.isContain ("mod1_slfo_m1_r1", c.rate1Index);
            d.isContain ("mod1_slfo_m2_r1", c.rate2Setting);
        });
        rig.render();
        EXPECT_NEAR (rig.record.stepRateFactors[0].load(), c.storedRate, 1e-5) << c.rate1Index;
        EXPECT_NEAR (rig.engine->getStepPhasor().getTargetRate(), c.expectedHz, 1e-5) << c.mode << " " << c.rate1Index;
    }
}

// The played step is ((cycles * 16 + pattern step) mod (size + 1)) + start,
// wrapped into 0..15; each change starts 30 samples before the pattern phase
// reaches the boundary, never before its block.
TEST (QoMod_StepLfoEngine, PlayRangeCyclesAndStepTiming)
{
    struct Case { int start, size, offStep; std::vector<int> expected; };
    const Case cases[] = {
        { 0, 15, -1, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3 } },
        { 4, 3, -1, { 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7 } },
        { 14, 3, -1, { 14, 15, 0, 1, 14, 15, 0, 1, 14, 15, 0, 1, 14, 15, 0, 1, 14, 15, 0, 1 } },
        { 2, 2, -1, { 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3 } }, // runs on across the pattern wrap
        { 4, 3, 6, { 4, 5, -1, 7, 4, 5, -1, 7, 4, 5, -1, 7, 4, 5, -1, 7, 4, 5, -1, 7 } },
        { 30, 99, -1, { 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2 } }, // clamped to 15, size 15
    };

    for (const auto& c : cases)
    {
        Rig rig ([&] (StepLfoData& d) {
            d.isContain ("mod1_slfo_spd", 0.0f); // 16 steps a second: 3000 samples each
            d.isContain ("mod1_slfo_start", (float) c.start);
            d.isContain ("mod1_slfo_size", (float) c.size);
            if (c.offStep >= 0)
                d.isContain ("mod1_slfo_on" + juce::String (c.offStep + 1), 0.0f);
        });

        const auto runs = rig.playedSteps (20 * 3000 / blockSize + 2);
        const auto starts = expectedStepStarts (0.5f, (int) c.expected.size());
        ASSERT_GE (runs.size(), c.expected.size());
        for (size_t j = 0; j < c.expected.size(); ++j)
        {
            ASSERT_EQ (runs[j].first, c.expected[j]) << "start " << c.start << " size " << c.size << " step " << j;
            EXPECT_NEAR ((double) runs[j].second, (double) starts[j], 1.0) << "step " << j;
        }
        EXPECT_EQ (rig.record.displayStep.load(), rig.engine->getCurrentStep());
    }
}

// Swing d = 1.5 s + 0.3 (exactly 1 at 0.5): the first step of each pair lasts
// about d step lengths, the second 2 - d; exactly where each starts follows the
// 512-point warp table.
TEST (QoMod_StepLfoEngine, SwingSplitsEveryPair)
{
    struct Case { float swing; double first, second; };
    const Case cases[] = { { 0.5f, 1.0, 1.0 }, { 0.0f, 0.3, 1.7 }, { 1.0f, 1.8, 0.2 }, { 0.25f, 0.675, 1.325 } };
    for (const auto& c : cases)
    {
        Rig rig ([&] (StepLfoData& d) {
            d.isContain ("mod1_slfo_spd", 0.0f);
            d.isContain ("mod1_slfo_swg", c.swing);
        });
        const auto runs = rig.playedSteps (17 * 3000 / blockSize);
        const auto starts = expectedStepStarts (c.swing, 17);
        ASSERT_GE (runs.size(), 17u);
        for (size_t j = 0; j < 17; ++j)
        {
            EXPECT_EQ (runs[j].first, (int) j % 16);
            EXPECT_NEAR ((double) runs[j].second, (double) starts[j], 1.0) << "swing " << c.swing << " step " << j;
        }
        for (size_t j = 1; j + 1 < 16; ++j)
        {
            // Rounded by the table's kinks and the block-bound early start.
            const double length = (double) (runs[j + 1].second - runs[j].second);
            EXPECT_NEAR (length, 3000.0 * (j % 2 == 0 ? c.first : c.second), 130.0) << "swing " << c.swing << " step " << j;
        }
    }
}

TEST (QoMod_StepLfoEngine, StoppedHeldAndTriggered)
{
    Rig rig ([] (StepLfoData& d) { d.isContain ("mod1_slfo_spd", 0.0f); });
    rig.playedSteps (10); // into step 1

    // Not playing: nothing is written and nothing moves.
    const double phase = rig.engine->getPatternPhasor().phase;
    const auto stopped = rig.render (false);
    EXPECT_TRUE (std::all_of (stopped.begin(), stopped.end(), [] (float x) { return x == silentLevel; }));
    EXPECT_EQ (rig.engine->getPatternPhasor().phase, phase);

    // Hold: the current step stays while the pattern runs on for several steps.
    const int held = rig.engine->getCurrentStep();
    for (int b = 0; b < 40; ++b)
    {
        const auto out = rig.render (true, -1, true);
        ASSERT_EQ (stepFromLevel (out[0]), held);
        ASSERT_EQ (stepFromLevel (out[blockSize - 1]), held);
    }

    // A trigger near a step boundary jumps to that step at the trigger position.
    auto triggerAt = [&] (double endPhase, int position) {
        rig.sample = (long) std::lround (endPhase * sampleRate) - blockSize; // pattern phase = time at 1 Hz
        return rig.render (true, position);
    };
    const auto near = triggerAt (5.0 / 16.0, 100);
    EXPECT_EQ (rig.engine->getCurrentStep(), 5);
    EXPECT_EQ (stepFromLevel (near[99]), held);
    EXPECT_EQ (stepFromLevel (near[100]), 5);

    const auto far = triggerAt (9.5 / 16.0, 100); // halfway through step 9: no change inside this block
    EXPECT_EQ (rig.engine->getCurrentStep(), 10);
    EXPECT_EQ (stepFromLevel (far[100]), 5);
    EXPECT_EQ (stepFromLevel (far[blockSize - 1]), 5);
}
} // namespace qomod_steplfoenginetest
