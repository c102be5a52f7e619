#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "PlainReferenceDelay.h"

#include <vector>

// ns per stereo frame: each benchmark sets items processed to the frame count.
static void BM_PlainReferenceDelay (benchmark::State& state)
{
    constexpr int block = 256;
    PlainReferenceDelay d;
    d.prepare (48000.0, block);
    d.setParams (0.375f, 0.7f, 8000.0f, 0.5f);
    std::vector<float> l (block, 0.0f), r (block, 0.0f);
    juce::Random rng (1);
    for (auto _ : state)
    {
        for (int i = 0; i < block; ++i)
        {
            l[(size_t) i] = rng.nextFloat() - 0.5f;
            r[(size_t) i] = rng.nextFloat() - 0.5f;
        }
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
