#include <benchmark/benchmark.h>

#include "PairedTiming.h"
#include "ScratchHome.h"
#include "engine/PluginProcessor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

// The whole processor (input gain, delay, amp, EQ, ducker, mix, output gain, limiter,
// fade, clip, meters) driven as a host drives it, beside the plain reference delay fed
// the same pre-generated audio in alternating stretches, so a busy machine slows both
// alike. Counters: ns per stereo frame of each and processor / reference.
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int blocksPerIteration = 32;

struct Setting
{
    const char* id;
    float plain;
};

// 0: the state a new instance starts in;
// 1: every sound unit on: ping-pong, feedback 0.7, both loop filters, EQ with
//    non-flat gains, ducker, limiter;
// 2..5: one part of 1 at a time over the defaults (delay settings, EQ, ducker,
//    limiter), to show what each adds.
const std::vector<Setting> scenarios[] = {
    {},
    { { "simpl_pingpong", 1.0f }, { "simpl_fb", 0.7f }, { "simpl_hp", 0.3f }, { "simpl_lp", 0.7f },
      { "eq_onoff", 1.0f }, { "eq_low_gain", 0.7f }, { "eq_mid_gain", 0.35f }, { "eq_high_gain", 0.6f },
      { "ducker_onoff", 1.0f }, { "master_lim", 1.0f } },
    { { "simpl_pingpong", 1.0f }, { "simpl_fb", 0.7f }, { "simpl_hp", 0.3f }, { "simpl_lp", 0.7f } },
    { { "eq_onoff", 1.0f }, { "eq_low_gain", 0.7f }, { "eq_mid_gain", 0.35f }, { "eq_high_gain", 0.6f } },
    { { "ducker_onoff", 1.0f } },
    { { "master_lim", 1.0f } },
};


void useScratchHome()
{
    static const ScratchHome home;
}

// A host transport: 120 bpm, playing unless stopped, advancing with each block.
class PlayingHead : public juce::AudioPlayHead
{
public:
    explicit PlayingHead (double sampleRate) : rate (sampleRate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setTimeInSamples (samples);
        return info;
    }

    void advance (int numSamples)
    {
        samples += numSamples;
        ppq += numSamples * 120.0 / (60.0 * rate);
    }

    bool playing = true;

private:
    double rate;
    double ppq = 0.0;
    juce::int64 samples = 0;
};

const BenchNoise& noise()
{
    static const BenchNoise input ((int) rate); // one second, cycled
    return input;
}


struct ChainPair
{
    explicit ChainPair (int scenario, double sampleRate = rate, int blockSize = block)
        : blockLength (blockSize), playHead (sampleRate), timer (sampleRate, blockSize)
    {
        useScratchHome();
        processor = std::make_unique<TarnixAudioProcessor>();
        processor->setPlayHead (&playHead);
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);

        for (const auto& s : scenarios[scenario])
        {
            auto* p = processor->getValueTreeState().getParameter (s.id);
            if (p == nullptr)
                throw std::invalid_argument (std::string ("no parameter ") + s.id);
            p->setValueNotifyingHost (p->convertTo0to1 (s.plain));
        }

        // Main input, output and side-chain channels; the side-chain stays silent.
        const int channels = juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
        buffer.setSize (channels, blockSize);
        buffer.clear();
    }

    ~ChainPair() { processor->releaseResources(); }

    void processBlock (const float* left, const float* right)
    {
        std::copy (left, left + blockLength, buffer.getWritePointer (0));
        std::copy (right, right + blockLength, buffer.getWritePointer (1));
        processor->processBlock (buffer, midi);
        playHead.advance (blockLength);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    void run (const std::vector<float>& left, const std::vector<float>& right, int& pos, int blocks, bool timed)
    {
        timer.run (left, right, pos, blocks, timed, [this] (const float* l, const float* r) { processBlock (l, r); });
    }

    void report (benchmark::State& state) const { timer.report (state, "chain"); }

    int blockLength;
    PlayingHead playHead;
    std::unique_ptr<TarnixAudioProcessor> processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    ReferencePairTimer timer;
};

void BM_WholeChainVsReference (benchmark::State& state)
{
    ChainPair pair ((int) state.range (0));
    const auto& in = noise();
    int pos = 0;
    // One second fills the lines and lets every ramp and switch fade settle.
    pair.run (in.left, in.right, pos, (int) in.left.size() / block, false);

    for (auto _ : state)
        pair.run (in.left, in.right, pos, blocksPerIteration, true);
    pair.report (state);
}

// The processor by itself, as BM_PlainReferenceDelay times the reference by itself;
// also the one to profile.
void BM_WholeChain (benchmark::State& state)
{
    ChainPair pair ((int) state.range (0));
    const auto& in = noise();
    const int blocksPerCycle = (int) in.left.size() / block;
    int pos = 0;
    for (int b = 0; b < blocksPerCycle; ++b)
        pair.processBlock (in.left.data() + b * block, in.right.data() + b * block);

    for (auto _ : state)
    {
        pair.processBlock (in.left.data() + pos * block, in.right.data() + pos * block);
        pos = (pos + 1) % blocksPerCycle;
    }
    state.SetItemsProcessed (state.iterations() * block);
}

// One second of noise, then silence: the echoes decay through the small values where
// denormals would cost. 100 s of silence pass before the timing starts, so the timed
// stretch holds the deep tail of both delays.
void BM_WholeChainSilentTail (benchmark::State& state)
{
    ChainPair pair ((int) state.range (0));
    runSilentTail (state, pair, noise(), block, blocksPerIteration);
}
// Per-block cost at a small block, where one slow block is a dropout: 64 samples at
// 192 kHz (0.33 ms of audio), every sound unit on, with every host parameter automated,
// a transport restart and a preset load's line clear once a second each.
constexpr double smallBlockRate = 192000.0;
constexpr int smallBlock = 64;

// Every automatable host parameter in turn, a few a block: a continuous one steps 1 %
// away from its value and back on its next turn; a discrete one moves one step and
// comes back on the next block, so the scenario stays what it is.
class HostAutomation
{
public:
    explicit HostAutomation (juce::AudioProcessor& processor)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->isAutomatable())
                params.push_back ({ ranged, ranged->getValue(), false });
    }

    void beforeBlock()
    {
        for (auto* p : toRestore)
            p->param->setValueNotifyingHost (p->base);
        toRestore.clear();

        for (int k = 0; k < perBlock && ! params.empty(); ++k)
        {
            auto& p = params[next];
            next = (next + 1) % params.size();
            const int steps = p.param->getNumSteps();
            if (p.param->isDiscrete() || steps < 1000)
            {
                const float step = 1.0f / (float) juce::jmax (1, steps - 1);
                p.param->setValueNotifyingHost (p.base < 0.5f ? p.base + step : p.base - step);
                toRestore.push_back (&p);
            }
            else
            {
                p.away = ! p.away;
                p.param->setValueNotifyingHost (p.away ? (p.base < 0.5f ? p.base + 0.01f : p.base - 0.01f) : p.base);
            }
        }
    }

    size_t size() const noexcept { return params.size(); }

private:
    struct Automated
    {
        juce::RangedAudioParameter* param;
        float base;
        bool away;
    };
    static constexpr int perBlock = 4;
    std::vector<Automated> params;
    std::vector<Automated*> toRestore;
    size_t next = 0;
};

double threadCpuNs() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1.0e9 + (double) t.tv_nsec;
}

double percentile (std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    const auto k = (size_t) std::min ((double) v.size() - 1.0, std::floor (q * (double) v.size()));
    std::nth_element (v.begin(), v.begin() + (std::ptrdiff_t) k, v.end());
    return v[k];
}

void BM_WholeChainBlockTimes (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    ChainPair pair (1, smallBlockRate, smallBlock);
    HostAutomation automation (*pair.processor);
    static const BenchNoise input ((int) smallBlockRate);
    const int blocksPerSecond = (int) input.left.size() / smallBlock;

    PlainReferenceDelay reference;
    reference.prepare (smallBlockRate, smallBlock);
    reference.setParams (0.375f, 0.7f, 8000.0f, 0.5f);
    std::vector<float> refL ((size_t) smallBlock), refR ((size_t) smallBlock);

    const auto at = [&] (int b) { return (size_t) ((b % blocksPerSecond) * smallBlock); };

    // One second first: lines filled, ramps settled.
    for (int b = 0; b < blocksPerSecond; ++b)
        pair.processBlock (input.left.data() + at (b), input.right.data() + at (b));

    const int seconds = 20;
    std::vector<double> chainNs, chainCpuNs, eventNs, restartNs, clearNs, referenceNs;
    for (auto _ : state)
    {
        chainNs.clear();
        chainCpuNs.clear();
        restartNs.clear();
        clearNs.clear();
        eventNs.clear();
        referenceNs.clear();
        for (int b = 0; b < seconds * blocksPerSecond; b += blocksPerIteration)
        {
            // The processor and the reference alternate in stretches, each block timed alone.
            for (int k = b; k < b + blocksPerIteration; ++k)
            {
                const int inSecond = k % blocksPerSecond;
                pair.playHead.playing = inSecond != 0; // one stopped block: the next one restarts
                const bool event = inSecond == 1 || inSecond == blocksPerSecond / 2;
                if (inSecond == blocksPerSecond / 2)
                    pair.processor->timerCallback (TarnixAudioProcessor::jobFadeInAfterLoad);

                // A VST3 host hands the block's automation to the processor on the audio
                // thread, just before the block: its cost counts as the block's.
                // Thread CPU time as well: on a shared machine the wall time of a block also
                // holds the times the thread was not running at all.
                const double cpu0 = threadCpuNs();
                const auto t0 = Clock::now();
                automation.beforeBlock();
                pair.processBlock (input.left.data() + at (k), input.right.data() + at (k));
                const double ns = (double) std::chrono::duration_cast<std::chrono::nanoseconds> (Clock::now() - t0).count();
                chainCpuNs.push_back (threadCpuNs() - cpu0);
                chainNs.push_back (ns);
                if (event)
                    eventNs.push_back (ns);
                if (inSecond == 1)
                    restartNs.push_back (ns);
                if (inSecond == blocksPerSecond / 2)
                    clearNs.push_back (ns);
            }
            for (int k = b; k < b + blocksPerIteration; ++k)
            {
                std::copy (input.left.data() + at (k), input.left.data() + at (k) + smallBlock, refL.data());
                std::copy (input.right.data() + at (k), input.right.data() + at (k) + smallBlock, refR.data());
                const auto t0 = Clock::now();
                reference.process (refL.data(), refR.data(), smallBlock);
                benchmark::DoNotOptimize (refL.data());
                referenceNs.push_back ((double) std::chrono::duration_cast<std::chrono::nanoseconds> (Clock::now() - t0).count());
            }
        }
    }

    const double median = percentile (chainNs, 0.5);
    const double maximum = *std::max_element (chainNs.begin(), chainNs.end());
    state.counters["automated_params"] = (double) automation.size();
    state.counters["block_median_ns"] = median;
    state.counters["block_p999_ns"] = percentile (chainNs, 0.999);
    state.counters["block_max_ns"] = maximum;
    state.counters["max_over_median"] = maximum / median;
    state.counters["cpu_block_median_ns"] = percentile (chainCpuNs, 0.5);
    state.counters["cpu_block_p999_ns"] = percentile (chainCpuNs, 0.999);
    state.counters["cpu_block_max_ns"] = *std::max_element (chainCpuNs.begin(), chainCpuNs.end());
    // Twenty of each: their median shows what the event itself costs, apart from the
    // machine's own interruptions, which set the maximum of any block here.
    state.counters["restart_median_ns"] = percentile (restartNs, 0.5);
    state.counters["clear_median_ns"] = percentile (clearNs, 0.5);
    state.counters["restart_clear_max_ns"] = *std::max_element (eventNs.begin(), eventNs.end());
    state.counters["reference_median_ns"] = percentile (referenceNs, 0.5);
    state.counters["reference_max_ns"] = *std::max_element (referenceNs.begin(), referenceNs.end());
    state.counters["median_ratio"] = median / percentile (referenceNs, 0.5);
    state.SetItemsProcessed ((int64_t) chainNs.size() * smallBlock);
}
} // namespace

BENCHMARK (BM_WholeChain)->DenseRange (0, 5);
BENCHMARK (BM_WholeChainVsReference)->Arg (0)->Arg (1)->MinTime (1.0);
// 40 s of the tail after the 100 s pre-roll.
BENCHMARK (BM_WholeChainSilentTail)->Arg (0)->Arg (1)->Iterations (40 * 187 / blocksPerIteration);
// 20 s of audio at 192 kHz per repetition.
BENCHMARK (BM_WholeChainBlockTimes)->Iterations (1)->Unit (benchmark::kMillisecond);
