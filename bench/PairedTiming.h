#pragma once

#include "PlainReferenceDelay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

// One second of stereo noise, made once and cycled by every benchmark.
struct BenchNoise
{
    explicit BenchNoise (int samples)
    {
        std::mt19937 rng (1);
        std::uniform_real_distribution<float> u (-0.5f, 0.5f);
        for (auto* ch : { &left, &right })
        {
            ch->resize ((size_t) samples);
            for (auto& s : *ch)
                s = u (rng);
        }
    }
    std::vector<float> left, right;
};

// Times a subject beside the plain reference delay on the same blocks. They alternate
// in stretches rather than single blocks, which keeps each one's working set warm,
// while load on the machine still hits both alike.
class ReferencePairTimer
{
public:
    ReferencePairTimer (double rate, int blockSize) : block (blockSize), refL ((size_t) blockSize), refR ((size_t) blockSize)
    {
        reference.prepare (rate, block);
        reference.setParams (0.375f, 0.7f, 8000.0f, 0.5f);
    }

    // Runs `blocks` blocks from `pos` through `subject (left, right)`, then through the
    // reference, adding each one's time when `timed`.
    template <typename Subject>
    void run (const std::vector<float>& left, const std::vector<float>& right, int& pos, int blocks, bool timed,
              Subject&& subject)
    {
        using Clock = std::chrono::steady_clock;
        const int blocksPerCycle = (int) left.size() / block;
        const int first = pos;
        const auto t0 = Clock::now();
        for (int b = 0, p = first; b < blocks; ++b, p = (p + 1) % blocksPerCycle)
            subject (left.data() + p * block, right.data() + p * block);
        const auto t1 = Clock::now();
        for (int b = 0, p = first; b < blocks; ++b, p = (p + 1) % blocksPerCycle)
        {
            std::copy (left.data() + p * block, left.data() + (p + 1) * block, refL.data());
            std::copy (right.data() + p * block, right.data() + (p + 1) * block, refR.data());
            reference.process (refL.data(), refR.data(), block);
            benchmark::DoNotOptimize (refL.data());
        }
        const auto t2 = Clock::now();
        pos = (first + blocks) % blocksPerCycle;
        if (timed)
        {
            subjectNs += (double) std::chrono::duration_cast<std::chrono::nanoseconds> (t1 - t0).count();
            referenceNs += (double) std::chrono::duration_cast<std::chrono::nanoseconds> (t2 - t1).count();
            frames += (double) blocks * block;
        }
    }

    // Counters: <subjectName>_ns_per_frame, reference_ns_per_frame, ratio.
    void report (benchmark::State& state, const std::string& subjectName) const
    {
        state.counters[subjectName + "_ns_per_frame"] = subjectNs / frames;
        state.counters["reference_ns_per_frame"] = referenceNs / frames;
        state.counters["ratio"] = subjectNs / referenceNs;
        state.SetItemsProcessed ((int64_t) frames);
    }

private:
    const int block;
    PlainReferenceDelay reference;
    std::vector<float> refL, refR;
    double subjectNs = 0.0, referenceNs = 0.0, frames = 0.0;
};

// One second of noise, then silence: the echoes decay through the small values where
// denormals would cost. 100 s of silence pass before the timing starts, so the timed
// stretch holds the deep tail of both delays. `Pair` has run (left, right, pos, blocks,
// timed) and report (state).
template <typename Pair>
void runSilentTail (benchmark::State& state, Pair& pair, const BenchNoise& in, int block, int blocksPerIteration)
{
    const int blocksPerSecond = (int) in.left.size() / block;
    int pos = 0;
    pair.run (in.left, in.right, pos, blocksPerSecond, false);

    const std::vector<float> silence ((size_t) (blocksPerSecond * block), 0.0f);
    pos = 0;
    pair.run (silence, silence, pos, 100 * blocksPerSecond, false);

    for (auto _ : state)
        pair.run (silence, silence, pos, blocksPerIteration, true);
    pair.report (state);
}
