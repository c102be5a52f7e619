#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "PlainReferenceDelay.h"

#include <algorithm>
#include <vector>

// ns per stereo frame: each benchmark sets items processed to the frame count.
// The input is generated before timing (one second of noise, cycled), so only the
// delay's own work is measured, as in the other delay benchmarks.
static void BM_PlainReferenceDelay (benchmark::State& state)
{
    constexpr int block = 256;
    constexpr int blocksPerCycle = 48000 / block;
    PlainReferenceDelay d;
    d.prepare (48000.0, block);
    d.setParams (0.375f, 0.7f, 8000.0f, 0.5f);

    std::vector<float> noiseL ((size_t) (blocksPerCycle * block)), noiseR (noiseL.size());
    juce::Random rng (1);
    for (size_t i = 0; i < noiseL.size(); ++i)
    {
        noiseL[i] = rng.nextFloat() - 0.5f;
        noiseR[i] = rng.nextFloat() - 0.5f;
    }

    std::vector<float> l (block, 0.0f), r (block, 0.0f);
    int pos = 0;
    for (auto _ : state)
    {
        std::copy (noiseL.begin() + pos * block, noiseL.begin() + (pos + 1) * block, l.begin());
        std::copy (noiseR.begin() + pos * block, noiseR.begin() + (pos + 1) * block, r.begin());
        pos = (pos + 1) % blocksPerCycle;
        d.process (l.data(), r.data(), block);
        benchmark::DoNotOptimize (l.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}
BENCHMARK (BM_PlainReferenceDelay);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
