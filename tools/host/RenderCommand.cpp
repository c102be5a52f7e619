/*
 * Renders a stereo WAV file through a hosted plug-in and writes the result. runRender checks the
 * options, reads the input, loads and prepares the plug-in, applies a saved state and then the
 * --set assignments, and feeds the audio through a Renderer in chunks of about a second, reporting
 * progress on long files. Usage errors go through renderMisuse; failures at run time go through
 * fail, which returns 1.
 */
#include "Commands.h"

#include "ExpectedParameters.h"

#include "PluginLoader.h"
#include "Renderer.h"
#include "StateChunk.h"
#include "WavFiles.h"

#include <iostream>

#include <unistd.h>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "tarnix-host render: " << message << "\n";
    return 1;
}

int renderMisuse (const juce::String& message)
{
    return ::misuse ("render", message,
                     "usage: tarnix-host render --in in.wav --out out.wav [--plugin bundle] [--state state.xml]\n"
                     "       [--set id=value ...] [--bpm 120] [--rate <input rate>] [--block 256] [--tail seconds]\n");
}

// " id=value" for every known parameter whose value is not its default, in plain units.
juce::String describeChangedParameters (juce::AudioProcessor& processor)
{
    // Only listed parameters the plug-in exposes are reported; one counts as changed when its
    // normalised value is more than 1e-5 from the normalised default, and is mapped back linearly:
    // 0.25 on a 0 to 100 range prints 25.0000.
    juce::String text;
    for (const auto& expected : expectedParameters())
        if (auto* param = findParameter (processor, expected.id))
            if (std::abs (param->getValue() - expected.normalisedDefault()) > 1.0e-5f)
                text << " " << expected.id << "="
                     << juce::String (expected.minimum + param->getValue() * (expected.maximum - expected.minimum), 4);
    return text.isEmpty() ? juce::String (" none") : text;
}

// Files longer than this many seconds of audio report their progress.
constexpr double progressAfterSeconds = 5.0;
} // namespace

int runRender (const juce::StringArray& args)
{
    CommandLine line;
    juce::String error;
    if (! line.parse (args, { "in", "out", "plugin", "state", "bpm", "rate", "block", "tail" }, error))
        return renderMisuse (error);
    if (! line.words.isEmpty())
        return renderMisuse ("unexpected argument \"" + line.words[0] + "\"");
    if (! line.has ("in") || ! line.has ("out"))
        return renderMisuse ("--in and --out are required");

    double bpm = 0.0, block = 0.0, tail = 0.0, rate = 0.0;
    if (! numberOption (line, "bpm", 120.0, 20.0, 999.0, bpm, error)
        || ! numberOption (line, "block", 256.0, 1.0, 8192.0, block, error)
        || ! numberOption (line, "tail", 0.0, 0.0, 3600.0, tail, error))
        return renderMisuse (error);
    // A fractional block such as 256.5 is refused here.
    if (block != std::floor (block))
        return renderMisuse ("--block must be a whole number");

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto inFile = cwd.getChildFile (line.get ("in"));
    const auto outFile = cwd.getChildFile (line.get ("out"));

    juce::AudioBuffer<float> input;
    double fileRate = 0.0;
    // The input is read before --rate is parsed, because the rate defaults to the file's own.
    if (! readStereoWav (inFile, input, fileRate, error))
        return fail (error);
    if (! numberOption (line, "rate", fileRate, 8000.0, 384000.0, rate, error))
        return renderMisuse (error);
    // No resampling is done: a 44100 Hz file with --rate 48000 is refused, while differences up to
    // 0.5 Hz pass.
    if (std::abs (rate - fileRate) > 0.5)
        return fail ("the input is at " + juce::String (fileRate) + " Hz but --rate is " + juce::String (rate)
                     + " Hz: resample the input first");

    juce::String stateXml;
    // The state file is read before the plug-in is loaded, so a bad file fails without loading
    // anything.
    if (line.has ("state") && ! readStateXmlFile (cwd.getChildFile (line.get ("state")), stateXml, error))
        return fail (error);

    PluginLoader loader;
    const auto bundle = line.get ("plugin", defaultPluginBundle());
    if (! loader.open (bundle, error))
        return fail (error);
    auto plugin = loader.createInstance (rate, (int) block, error);
    if (plugin == nullptr)
        return fail (error);

    // The state goes in first and the --set assignments after it, so an assignment wins over the
    // same parameter in the state.
    if (stateXml.isNotEmpty())
    {
        juce::MemoryBlock hostState;
        if (! hostStateFromPluginChunk (*plugin, pluginChunkFromXmlText (stateXml), hostState, error))
            return fail (error);
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
        pumpMessages (50);
    }
    for (const auto& assignment : line.assignments)
        if (! applyAssignment (*plugin, assignment, error))
            return fail (error);

    const int inputFrames = input.getNumSamples();
    // A 1.5 s input at 48 kHz with --tail 0.5 gives 72000 + 24000 = 96000 frames; the tail starts
    // as silence.
    const int totalFrames = inputFrames + (int) std::round (tail * rate);
    juce::AudioBuffer<float> audio (2, totalFrames);
    audio.clear();
    for (int ch = 0; ch < 2; ++ch)
        audio.copyFrom (ch, 0, input, ch, 0, inputFrames);

    Renderer renderer (*plugin, rate, (int) block, bpm);
    const bool showProgress = totalFrames > progressAfterSeconds * rate;
    // A terminal redraws one line in place; a log gets a line per update.
    const bool redrawInPlace = isatty (STDERR_FILENO) != 0;
    // At 48 kHz with blocks of 256 this is 256 × 187 = 47872 frames, a whole number of blocks, so
    // only the final call can end on a short block; a block longer than a second gives a step of
    // one block.
    const int step = (int) block * juce::jmax (1, (int) (rate / block)); // about a second of audio
    int lastPercent = -1;
    for (int start = 0; start < totalFrames; start += step)
    {
        const int n = juce::jmin (step, totalFrames - start);
        renderer.process (audio.getWritePointer (0) + start, audio.getWritePointer (1) + start, n, (int) block);
        // Measured after each chunk, so the last chunk always gives 100 %; a figure is printed
        // only when it changes.
        const int percent = (int) (100.0 * (start + n) / totalFrames);
        if (showProgress && percent != lastPercent)
        {
            if (redrawInPlace)
                std::cerr << "\rrendering " << percent << " %" << std::flush;
            else
                std::cerr << "rendering " << percent << " %\n" << std::flush;
            lastPercent = percent;
        }
    }
    if (showProgress && redrawInPlace)
        std::cerr << "\n";

    // Read back after rendering: an LV2 plug-in reports its values to the host while it runs.
    if (stateXml.isNotEmpty() || ! line.assignments.isEmpty())
    {
        pumpMessages (20);
        std::cerr << "settings away from their defaults:" << describeChangedParameters (*plugin) << "\n";
    }
    plugin->releaseResources();

    // Non-finite samples are reported, but the file is still written.
    if (! allFinite (audio))
        std::cerr << "tarnix-host render: warning: the output holds non-finite samples\n";
    if (! writeStereoWav (outFile, audio, rate, error))
        return fail (error);

    std::cout << "wrote " << outFile.getFullPathName() << " (" << totalFrames << " frames at " << rate
              << " Hz, " << loader.getDescription().pluginFormatName << " " << loader.getDescription().name << ")\n";
    return 0;
}
