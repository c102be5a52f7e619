#include "units/QoMod_SahEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qomod_sahenginetest
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Rig
{
    explicit Rig (std::function<void (SahData&)> setUp)
    {
        record.createParamMap (0);
        setUp (record);
        engine = std::make_unique<QoMod_SahEngine> (record, 0);
        engine->initialize();
        engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    std::vector<float> render (int n = blockSize, float ppq = 0.0f, bool playing = false)
    {
        std::vector<float> out ((size_t) std::max (n, 1), -5.0f);
        float* ptr = out.data();
        juce::dsp::AudioBlock<float> block (&ptr, 1, (size_t) n), none;
        engine->processBlock (block, none, none, ppq, playing, -1, false, n);
        return out;
    }

    SahData record;
    std::unique_ptr<QoMod_SahEngine> engine;
};

double freeSourceHz (double v) { return 0.01 * std::pow (2000.0, v); }
float sourceSettingFor (double hz) { return (float) (std::log (hz / 0.01) / std::log (2000.0)); }
float clockSettingFor (double hz) { return (float) (std::log (hz / 0.01) / std::log (30000.0)); }

constexpr float quarterSetting = 14.5f / 27.0f; // "1/4": 2 Hz at 120 bpm
} // namespace

TEST (QoMod_SahEngine, RateLaws)
{
    struct Case { bool srcSync; float srcRate; bool dstSync; float dstRate; double sourceHz, clockHz; };
    const Case cases[] = {
        { false, 1.0f, false, 0.0f, 20.0, 0.01 },
        { false, 0.0f, false, 0.5f, 0.01, std::sqrt (30000.0) * 0.01 }, // 1.732 Hz
        { false, 0.5f, false, 1.0f, freeSourceHz (0.5), 300.0 },
        { false, 4.0f, false, 9.0f, 20.0, 300.0 },                      // settings limited to 1
        { true, 0.0f, true, quarterSetting, 0.03125 * 1.0001, 2.0 * 1.0001 },
        { true, 1.0f, false, 0.5f, 32.0 * 1.0001, std::sqrt (30000.0) * 0.01 },
    };
    for (const auto& c : cases)
    {
        Rig rig ([&] (SahData& d) {
            d.isContain ("mod1_sah_srcsync", c.srcSync ? 1.0f : 0.0f);
            d.isContain ("mod1_sah_srcrate", c.srcRate);
            d.isContain ("mod1_sah_dstsync", c.dstSync ? 1.0f : 0.0f);
            d.isContain ("mod1_sah_dstrate", c.dstRate);
        });
        rig.render();
        EXPECT_NEAR (rig.engine->getSourcePhasor().getRate(), c.sourceHz, c.sourceHz * 1e-5) << c.srcRate;
        EXPECT_NEAR (rig.engine->getClockPhasor().getRate(), c.clockHz, c.clockHz * 1e-5) << c.dstRate;
        EXPECT_FALSE (rig.record.srcRateChanged.load());
        EXPECT_FALSE (rig.record.dstRateChanged.load());
    }

    // A later source change glides to the synced rate without the 1.0001 factor.
    Rig rig ([] (SahData& d) { d.isContain ("mod1_sah_srcsync", 1.0f); });
    rig.render();
    rig.record.isContain ("mod1_sah_srcrate", quarterSetting);
    rig.render();
    EXPECT_FLOAT_EQ (rig.engine->getSourcePhasor().getTargetRate(), 2.0f);
    rig.engine->setBpm (60.0f);
    rig.engine->parameterChanged ("mod1_sah_srcrate", quarterSetting);
    EXPECT_FLOAT_EQ (rig.engine->getSourcePhasor().getTargetRate(), 1.0f);
    rig.engine->setBpm (5.0f);
    EXPECT_EQ (rig.engine->getSourcePhasor().getTempo(), 10.0f);
    EXPECT_EQ (rig.engine->getClockPhasor().getTempo(), 10.0f);
}

// The law, modelled here: when the clock wraps inside a block and ends at phase
// c, k = trunc(c / (clock Hz / fs)) and the value is taken from source sample
// min(k, n - 1) and output from there on; otherwise the held value is output.
TEST (QoMod_SahEngine, HoldsAcrossBlocksAndTakesTheTickedSample)
{
    const double sourceHz = 1.0, clockHz = 17.0;
    Rig rig ([&] (SahData& d) {
        d.isContain ("mod1_sah_srcwave", 2.0f); // rising ramp: the source value is its phase
        d.isContain ("mod1_sah_srcrate", sourceSettingFor (sourceHz));
        d.isContain ("mod1_sah_dstrate", clockSettingFor (clockHz));
    });

    const double clockInc = clockHz / sampleRate, sourceInc = sourceHz / sampleRate;
    double held = 0.0, previousClock = 1.0;
    int blocksHeld = 0, ticks = 0;
    for (int b = 0; b < 120; ++b)
    {
        const auto out = rig.render();
        const long j0 = (long) b * blockSize;
        const double clockEnd = std::fmod ((double) (j0 + blockSize) * clockInc, 1.0);
        int position = blockSize;
        const double before = held;
        if (previousClock > clockEnd)
        {
            position = std::min ((int) std::trunc (clockEnd / clockInc), blockSize - 1);
            held = std::fmod ((double) (j0 + position) * sourceInc, 1.0);
            ++ticks;
        }
        else
        {
            ++blocksHeld;
        }
        previousClock = clockEnd;

        for (int i = 0; i < blockSize; ++i)
        {
            if (std::abs (i - position) <= 1)
                continue; // a tick right at a rounding tie may land one sample either way
            const double expected = i < position ? before : held;
            ASSERT_NEAR (out[(size_t) i], expected, 3.0 * sourceInc) << "block " << b << " sample " << i;
        }
    }
    EXPECT_GT (ticks, 15);
    EXPECT_GT (blocksHeld, 60) << "most blocks hold the value through";
}

TEST (QoMod_SahEngine, RandomSourceIsSampledAgainUntilItWraps)
{
    Rig rig ([] (SahData& d) {
        d.isContain ("mod1_sah_srcwave", 4.0f);
        d.isContain ("mod1_sah_srcrate", sourceSettingFor (2.0)); // wraps every 24000 samples
        d.isContain ("mod1_sah_dstrate", clockSettingFor (50.0)); // ticks at varied positions, repeating every 15 blocks
    });

    // Each tick position in a block maps to one random value until the source wraps.
    std::map<int, float> valueAt;
    int repeats = 0, renewed = 0;
    float lastOut = 0.0f;
    long sample = 0;
    for (int b = 0; b < 90; ++b, sample += blockSize)
    {
        const long cycle = (long) std::floor (sample * 2.0 / sampleRate);
        const long cycleAfter = (long) std::floor ((sample + blockSize) * 2.0 / sampleRate);
        const auto out = rig.render();
        const bool heldThrough = out.front() == lastOut && out.back() == lastOut;
        lastOut = out.back();
        if (cycleAfter != cycle)
        {
            valueAt.clear(); // new random values in this block
            ++renewed;
            continue;
        }
        if (heldThrough)
            continue; // no tick in this block

        int position = blockSize - 1;
        while (position > 0 && out[(size_t) position - 1] == out[blockSize - 1])
            --position;
        ASSERT_GE (out[blockSize - 1], 0.0f);
        ASSERT_LT (out[blockSize - 1], 1.0f);

        const auto found = valueAt.find (position);
        if (found != valueAt.end())
        {
            EXPECT_EQ (found->second, out[blockSize - 1]) << "block " << b << " position " << position;
            ++repeats;
        }
        valueAt[position] = out[blockSize - 1];
    }
    EXPECT_GT (repeats, 5);
    EXPECT_GE (renewed, 1);
}

TEST (QoMod_SahEngine, DisplaySamplesSourcePhaseAndSmoothing)
{
    // n = 512: samples 0 and 256 of every block; n = 300: the position runs on modulo n.
    Rig display ([] (SahData& d) {
        d.isContain ("mod1_sah_srcrate", 1.0f);
        d.isContain ("mod1_sah_dstrate", 1.0f);
    });
    auto out = display.render (512);
    EXPECT_EQ (display.record.outputSample1.load(), out[0]);
    EXPECT_EQ (display.record.outputSample2.load(), out[256]);
    out = display.render (300); // position 512 % 300 = 212, then (212 + 256) % 300 = 168
    EXPECT_EQ (display.record.outputSample1.load(), out[212]);
    EXPECT_EQ (display.record.outputSample2.load(), out[168]);

    // An empty block renders nothing (the display position is taken modulo the count).
    display.record.outputSample1 = -3.0f;
    display.render (0);
    EXPECT_EQ (display.record.outputSample1.load(), -3.0f);

    for (float phaseSetting : { 1.0f, -0.3f, 0.4f })
    {
        Rig rig ([&] (SahData& d) { d.isContain ("mod1_sah_srcph", phaseSetting); });
        rig.render();
        EXPECT_FLOAT_EQ (rig.engine->getSourcePhasor().phaseOffset, juce::jlimit (0.0f, 0.9999f, phaseSetting));
    }

    // A near-constant source (falling ramp at 0.01 Hz) and a clock that ticks once at
    // the end of the first block: the second block is the slide's step response.
    for (float smooth : { 0.0f, 0.01f, 0.1f, 1.0f })
    {
        Rig rig ([&] (SahData& d) {
            d.isContain ("mod1_sah_srcwave", 3.0f);
            d.isContain ("mod1_sah_srcrate", 0.0f);
            d.isContain ("mod1_sah_dstrate", 0.0f);
            d.isContain ("mod1_sah_smth", smooth);
        });
        rig.render();
        const auto second = rig.render();
        const double held = 1.0 - (blockSize - 1) * 0.01 / sampleRate;
        const double time = std::max ((std::pow ((double) smooth, 3.0) * 0.597 + 0.003) * sampleRate, 10.0);
        for (int i : { 0, 10, 100, 511 })
        {
            const double expected = smooth == 0.0f ? held : held * (1.0 - std::pow (1.0 - 1.0 / time, i + 2));
            EXPECT_NEAR (second[(size_t) i], expected, 2e-5) << "smooth " << smooth << " sample " << i;
        }
    }
}
} // namespace qomod_sahenginetest
