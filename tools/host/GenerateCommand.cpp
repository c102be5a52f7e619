/*
 * Writes a stereo test WAV for the other commands: silence holding one full-scale impulse, or a
 * click or a windowed tone burst on every beat from a start time on. runGenerate checks the
 * options, builds the whole buffer in memory and hands it to writeStereoWav. addClick and addBurst
 * each write one event at a sample position and stop at the buffer's end.
 */
#include "Commands.h"

#include "WavFiles.h"

#include <cmath>
#include <iostream>

namespace
{
int generateMisuse (const juce::String& message)
{
    return ::misuse ("generate", message,
                     "usage: tarnix-host generate --out file.wav [--signal impulse|clicks|bursts] [--seconds 2]\n"
                     "       [--rate 48000] [--bpm 120] [--at seconds]\n");
}

// Sample i is 0.8 × 0.75^i with alternating sign (0.8, -0.6, 0.45, ...); samples are overwritten,
// not added, and an event near the end is cut short.
void addClick (juce::AudioBuffer<float>& audio, int at)
{
    // A short decaying click: a few samples, so that echoes stay easy to see.
    for (int i = 0; i < 32 && at + i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample (ch, at + i, 0.8f * std::pow (0.75f, (float) i) * (i % 2 == 0 ? 1.0f : -1.0f));
}

void addBurst (juce::AudioBuffer<float>& audio, int at, double rate)
{
    // 60 ms of 880 Hz under a Hann window, at -6 dBFS.
    const int length = (int) (0.06 * rate);
    // At 48 kHz the burst is 2880 samples; dividing by length - 1 makes the window's first and
    // last samples zero.
    for (int i = 0; i < length && at + i < audio.getNumSamples(); ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (length - 1));
        const auto s = (float) (0.5 * window * std::sin (2.0 * juce::MathConstants<double>::pi * 880.0 * i / rate));
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample (ch, at + i, s);
    }
}
} // namespace

int runGenerate (const juce::StringArray& args)
{
    CommandLine line;
    juce::String error;
    if (! line.parse (args, { "out", "signal", "seconds", "rate", "bpm", "at" }, error))
        return generateMisuse (error);
    if (! line.words.isEmpty())
        return generateMisuse ("unexpected argument \"" + line.words[0] + "\"");
    if (! line.has ("out"))
        return generateMisuse ("--out is required");

    double seconds = 0.0, rate = 0.0, bpm = 0.0, at = 0.0;
    if (! numberOption (line, "seconds", 2.0, 0.001, 600.0, seconds, error)
        || ! numberOption (line, "rate", 48000.0, 8000.0, 384000.0, rate, error)
        || ! numberOption (line, "bpm", 120.0, 20.0, 999.0, bpm, error)
        || ! numberOption (line, "at", 0.0, 0.0, 600.0, at, error))
        return generateMisuse (error);

    const auto signal = line.get ("signal", "impulse");
    // 2 s at 48 kHz gives 96000 frames; at least one frame is kept however short the file.
    const int frames = juce::jmax (1, (int) std::round (seconds * rate));
    juce::AudioBuffer<float> audio (2, frames);
    audio.clear();

    if (signal == "impulse")
    {
        const int position = (int) std::round (at * rate);
        // A position equal to frames would lie past the buffer: --seconds 1 --at 1 at 48 kHz gives
        // position 48000 in a 48000-frame file.
        if (position >= frames)
            return generateMisuse ("--at lies beyond the end of the file");
        audio.setSample (0, position, 1.0f);
        audio.setSample (1, position, 1.0f);
    }
    else if (signal == "clicks" || signal == "bursts")
    {
        // One event on every beat, an accent-free pattern a delay's echoes are easy to hear against.
        const double beat = 60.0 / bpm * rate;
        // The beat stays fractional and each event is rounded on its own, so positions do not
        // drift: at 130 bpm and 48 kHz a beat is about 22153.8 samples. A start past the end
        // writes no events and is not an error.
        for (double t = at * rate; t < frames; t += beat)
        {
            if (signal == "clicks")
                addClick (audio, (int) std::round (t));
            else
                addBurst (audio, (int) std::round (t), rate);
        }
    }
    else
    {
        return generateMisuse ("--signal must be impulse, clicks or bursts, not \"" + signal + "\"");
    }

    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (line.get ("out"));
    if (! writeStereoWav (outFile, audio, rate, error))
    {
        std::cerr << "tarnix-host generate: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << outFile.getFullPathName() << " (" << signal << ", " << frames << " frames at " << rate
              << " Hz)\n";
    return 0;
}
