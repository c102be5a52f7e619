#include <benchmark/benchmark.h>

#include "PairedTiming.h"
#include "engine/PluginProcessor.h"

#include <chrono>
#include <cstdlib>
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

// The processor reads and may write a per-user settings file and preset folder:
// keep them out of the real home, as the tests do.
struct ScratchHome
{
    ScratchHome()
    {
        char pattern[] = "/tmp/tarnix-bench-home-XXXXXX";
        if (const char* made = mkdtemp (pattern))
        {
            folder = made;
            setenv ("HOME", folder.c_str(), 1);
            setenv ("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
        }
    }
    ~ScratchHome()
    {
        if (! folder.empty())
            juce::File (folder).deleteRecursively();
    }
    std::string folder;
};

void useScratchHome()
{
    static const ScratchHome home;
}

// A host transport: 120 bpm, playing, advancing with each block.
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setTimeInSamples (samples);
        return info;
    }

    void advance (int numSamples)
    {
        samples += numSamples;
        ppq += numSamples * 120.0 / (60.0 * rate);
    }

private:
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
    explicit ChainPair (int scenario)
    {
        useScratchHome();
        processor = std::make_unique<TarnixAudioProcessor>();
        processor->setPlayHead (&playHead);
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);

        for (const auto& s : scenarios[scenario])
        {
            auto* p = processor->getValueTreeState().getParameter (s.id);
            if (p == nullptr)
                throw std::invalid_argument (std::string ("no parameter ") + s.id);
            p->setValueNotifyingHost (p->convertTo0to1 (s.plain));
        }

        // Main input, output and side-chain channels; the side-chain stays silent.
        const int channels = juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
        buffer.setSize (channels, block);
        buffer.clear();
    }

    ~ChainPair() { processor->releaseResources(); }

    void processBlock (const float* left, const float* right)
    {
        std::copy (left, left + block, buffer.getWritePointer (0));
        std::copy (right, right + block, buffer.getWritePointer (1));
        processor->processBlock (buffer, midi);
        playHead.advance (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    void run (const std::vector<float>& left, const std::vector<float>& right, int& pos, int blocks, bool timed)
    {
        timer.run (left, right, pos, blocks, timed, [this] (const float* l, const float* r) { processBlock (l, r); });
    }

    void report (benchmark::State& state) const { timer.report (state, "chain"); }

    PlayingHead playHead;
    std::unique_ptr<TarnixAudioProcessor> processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    ReferencePairTimer timer { rate, block };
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
} // namespace

BENCHMARK (BM_WholeChain)->DenseRange (0, 5);
BENCHMARK (BM_WholeChainVsReference)->Arg (0)->Arg (1)->MinTime (1.0);
// 40 s of the tail after the 100 s pre-roll.
BENCHMARK (BM_WholeChainSilentTail)->Arg (0)->Arg (1)->Iterations (40 * 187 / blocksPerIteration);
