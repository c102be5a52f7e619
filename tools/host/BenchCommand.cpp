/*
 * Runs the bench subcommand: it parses the timing options, loads one plugin bundle and generates
 * stereo noise once. It then times a plain reference delay, followed by the plugin in three
 * parameter scenarios. Each result is the median over several runs of wall time per stereo frame,
 * printed with a real-time factor and a ratio to the reference. Every timed run first copies the
 * same noise into the work buffer, and the exit status is 1 if any scenario fails.
 */
#include "Commands.h"

#include "PlainReferenceDelay.h"
#include "PluginLoader.h"
#include "Renderer.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace
{
int benchMisuse (const juce::String& message)
{
    return ::misuse ("bench", message,
                     "usage: tarnix-host bench <bundle> [--seconds 10] [--runs 5] [--block 256] [--rate 48000]\n");
}

struct Settings
{
    double rate = 48000.0;
    int block = 256;
    double seconds = 10.0;
    int runs = 5;
};

// assignments holds name=value strings applied to each fresh instance. silentTail makes the timed
// part run on silent input after a warm-up.
struct Scenario
{
    const char* name;
    juce::StringArray assignments;
    bool silentTail;
};

// Every sound unit on: ping-pong, strong feedback, both loop filters, EQ, ducker, limiter.
const juce::StringArray allUnitsOn {
    "simpl_pingpong=1", "simpl_fb=0.7", "simpl_xfb=0.2", "simpl_hp=0.3", "simpl_lp=0.7",
    "amp_pan=0.3", "eq_onoff=1", "eq_low_gain=0.7", "eq_mid_gain=0.35", "eq_high_gain=0.6",
    "ducker_onoff=1", "master_lim=1"
};

// Uniform noise in [-0.25, 0.25) on every channel.
void fillNoise (juce::AudioBuffer<float>& audio, juce::Random& rng)
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, 0.25f * (rng.nextFloat() * 2.0f - 1.0f));
}

// Sorts its own copy of the values. For four values {3, 1, 4, 2} it averages 2 and 3 into 2.5.
// runs is at least 1 by its option range, so values is never empty here.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

using Clock = std::chrono::steady_clock;

// Median ns per stereo frame of the timed part of a run.
template <typename TimedRun>
double medianNsPerFrame (const Settings& settings, TimedRun&& timedRun)
{
    std::vector<double> nsPerFrame;
    // 10 s at 48 kHz gives 480000 frames; each run's total nanoseconds are divided by this count.
    const int frames = (int) (settings.seconds * settings.rate);
    for (int run = 0; run < settings.runs; ++run)
        nsPerFrame.push_back (timedRun() / frames);
    return median (nsPerFrame);
}

void printRow (const juce::String& name, double nsPerFrame, double rate, double referenceNs)
{
    // Seconds of audio per second of compute. For example, 100 ns/frame at 48 kHz costs 4.8 ms per
    // second of audio, about 208 x real time.
    const double realTime = 1.0e9 / (nsPerFrame * rate);
    std::cout << name.paddedRight (' ', 26) << juce::String (nsPerFrame, 1).paddedLeft (' ', 10) << " ns/frame"
              << juce::String (juce::roundToInt (realTime)).paddedLeft (' ', 9) << " x real time"
              << juce::String (nsPerFrame / referenceNs, 2).paddedLeft (' ', 8) << " x reference" << std::endl;
}
} // namespace

int runBench (const juce::StringArray& args)
{
    CommandLine line;
    juce::String error;
    if (! line.parse (args, { "seconds", "runs", "block", "rate" }, error))
        return benchMisuse (error);
    if (line.words.size() != 1)
        return benchMisuse ("name one bundle");

    Settings settings;
    double runs = 0.0, block = 0.0;
    // Runs and block are read as doubles within these ranges, then truncated to int below.
    if (! numberOption (line, "seconds", 10.0, 0.1, 600.0, settings.seconds, error)
        || ! numberOption (line, "runs", 5.0, 1.0, 101.0, runs, error)
        || ! numberOption (line, "block", 256.0, 1.0, 8192.0, block, error)
        || ! numberOption (line, "rate", 48000.0, 8000.0, 384000.0, settings.rate, error))
        return benchMisuse (error);
    settings.runs = (int) runs;
    settings.block = (int) block;

    PluginLoader loader;
    if (! loader.open (line.words[0], error))
    {
        std::cerr << "tarnix-host bench: " << error << "\n";
        return 1;
    }

    const int frames = (int) (settings.seconds * settings.rate);
    // A fixed seed, so every invocation times the same noise.
    juce::Random rng (1);
    juce::AudioBuffer<float> noise (2, frames), work (2, frames);
    fillNoise (noise, rng);

    // The yardstick, in this process: the plain reference delay on the same audio.
    const double referenceNs = medianNsPerFrame (settings, [&]
    {
        PlainReferenceDelay reference;
        reference.prepare (settings.rate, settings.block);
        reference.setParams (0.375f, 0.7f, 8000.0f, 0.5f);
        work.makeCopyOf (noise, true);
        const auto start = Clock::now();
        // jmin shortens the last block when frames is not a multiple of the block size.
        for (int i = 0; i < frames; i += settings.block)
        {
            const int n = juce::jmin (settings.block, frames - i);
            reference.process (work.getWritePointer (0) + i, work.getWritePointer (1) + i, n);
        }
        return (double) std::chrono::duration_cast<std::chrono::nanoseconds> (Clock::now() - start).count();
    });

    std::cout << loader.getDescription().pluginFormatName << " " << loader.getDescription().name << ", "
              << settings.rate << " Hz, blocks of " << settings.block << ", " << settings.seconds
              << " s of stereo noise per run, median of " << settings.runs << " runs" << std::endl;
    printRow ("plain reference delay", referenceNs, settings.rate, referenceNs);

    const Scenario scenarios[] = {
        { "defaults", {}, false },
        { "every sound unit on", allUnitsOn, false },
        { "silent tail, units on", allUnitsOn, true },
    };

    int status = 0;
    for (const auto& scenario : scenarios)
    {
        const double ns = medianNsPerFrame (settings, [&]
        {
            // A null instance or a rejected assignment returns 0 ns, which the caller treats as a
            // failure.
            auto plugin = loader.createInstance (settings.rate, settings.block, error);
            if (plugin == nullptr)
                return 0.0;
            for (const auto& assignment : scenario.assignments)
                if (! applyAssignment (*plugin, assignment, error))
                    return 0.0;

            Renderer renderer (*plugin, settings.rate, settings.block, 120.0);
            work.makeCopyOf (noise, true);
            if (scenario.silentTail)
            {
                // Fill the delay lines and filters, then time the decay on silent input.
                juce::AudioBuffer<float> warm (2, (int) settings.rate);
                fillNoise (warm, rng);
                renderer.process (warm.getWritePointer (0), warm.getWritePointer (1), warm.getNumSamples(),
                                  settings.block);
                work.clear();
            }
            const auto start = Clock::now();
            renderer.process (work.getWritePointer (0), work.getWritePointer (1), frames, settings.block);
            // Elapsed time is taken before releaseResources, so teardown is not counted.
            const auto elapsed = Clock::now() - start;
            plugin->releaseResources();
            return (double) std::chrono::duration_cast<std::chrono::nanoseconds> (elapsed).count();
        });
        // A failed scenario prints the last error, sets the exit status and moves on to the next
        // scenario.
        if (ns <= 0.0)
        {
            std::cerr << "tarnix-host bench: " << scenario.name << ": " << error << "\n";
            status = 1;
            continue;
        }
        printRow (scenario.name, ns, settings.rate, referenceNs);
    }
    return status;
}
