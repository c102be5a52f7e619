#include <benchmark/benchmark.h>

#include "PairedTiming.h"
#include "engine/Tarnix_SimpleDelayEngine.h"

#include <chrono>
#include <random>
#include <vector>

// The Simple delay engine alone beside the plain reference delay, both fed the
// same pre-generated audio in alternating blocks, so a busy machine slows both
// alike. Counters: ns per stereo frame of each and engine / reference.
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

struct Scenario
{
    const char* keys[8];
    float values[8];
};

// 0: host defaults ("1/8D" at 120 bpm = 0.375 s) with feedback 0.7;
// 1: unlinked times, cross feedback, inverted polarity and both loop filters moving the sound.
const Scenario scenarios[] = {
    { { "simpl_timel", "simpl_timel_sync", "simpl_timerng", "simpl_fb", "simpl_lp", "simpl_hp", nullptr },
      { 0.52f, 1.0f, 1.0f, 0.7f, 0.8f, 0.0f } },
    { { "simpl_unlink", "simpl_timel", "simpl_timer", "simpl_timerng", "simpl_fb", "simpl_xfb", "simpl_fbinv", "simpl_lp" },
      { 1.0f, 0.3f, 0.6f, 1.0f, 0.7f, 0.3f, 1.0f, 0.6f } },
};

const BenchNoise& noise()
{
    static const BenchNoise input ((int) rate); // one second, cycled
    return input;
}


struct Pair
{
    explicit Pair (int scenario) : engine (data)
    {
        data.createParamMap();
        const auto& s = scenarios[scenario];
        for (int i = 0; i < 8 && s.keys[i] != nullptr; ++i)
            data.setParamVal (s.keys[i], s.values[i]);
        engine.prepare ({ rate, (juce::uint32) block, 2 });
        engine.bpm = 120.0f;
    }

    void run (const std::vector<float>& left, const std::vector<float>& right, int& pos, int blocks, bool timed)
    {
        timer.run (left, right, pos, blocks, timed, [this] (const float* l, const float* r) {
            std::copy (l, l + block, engineBuf.getWritePointer (0));
            std::copy (r, r + block, engineBuf.getWritePointer (1));
            juce::dsp::AudioBlock<float> audio (engineBuf);
            engine.process (juce::dsp::ProcessContextReplacing<float> (audio));
            benchmark::DoNotOptimize (engineBuf.getReadPointer (0));
        });
    }

    void report (benchmark::State& state) const { timer.report (state, "engine"); }

    Tarnix_DelayData data;
    Tarnix_SimpleDelayEngine engine;
    juce::AudioBuffer<float> engineBuf { 2, block };
    ReferencePairTimer timer { rate, block };
};

constexpr int blocksPerIteration = 32;

void BM_SimpleDelayVsReference (benchmark::State& state)
{
    Pair pair ((int) state.range (0));
    const auto& in = noise();
    int pos = 0;
    pair.run (in.left, in.right, pos, (int) in.left.size() / block, false); // fill the lines first

    for (auto _ : state)
        pair.run (in.left, in.right, pos, blocksPerIteration, true);
    pair.report (state);
}

// The engine by itself, as BM_PlainReferenceDelay times the reference by itself.
void BM_SimpleDelayEngine (benchmark::State& state)
{
    Pair pair ((int) state.range (0));
    const auto& in = noise();
    const int blocksPerCycle = (int) in.left.size() / block;
    juce::AudioBuffer<float> buf (2, block);
    int pos = 0;
    for (auto _ : state)
    {
        std::copy (in.left.data() + pos * block, in.left.data() + (pos + 1) * block, buf.getWritePointer (0));
        std::copy (in.right.data() + pos * block, in.right.data() + (pos + 1) * block, buf.getWritePointer (1));
        pos = (pos + 1) % blocksPerCycle;
        juce::dsp::AudioBlock<float> audio (buf);
        pair.engine.process (juce::dsp::ProcessContextReplacing<float> (audio));
        benchmark::DoNotOptimize (buf.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * block);
}

// One second of noise, then silence: the echoes decay through the small values
// where denormals would cost. 100 s of silence pass before the timing starts, so
// the timed stretch holds the deep tail of both delays.
void BM_SimpleDelaySilentTail (benchmark::State& state)
{
    Pair pair ((int) state.range (0));
    runSilentTail (state, pair, noise(), block, blocksPerIteration);
}
} // namespace

BENCHMARK (BM_SimpleDelayEngine)->Arg (0)->Arg (1);
BENCHMARK (BM_SimpleDelayVsReference)->Arg (0)->Arg (1)->MinTime (1.0);
// 40 s of the tail after the 100 s pre-roll.
BENCHMARK (BM_SimpleDelaySilentTail)->Arg (0)->Arg (1)->Iterations (40 * 187 / blocksPerIteration);
