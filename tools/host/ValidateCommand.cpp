/*
 * Runs the validate command: it loads one plug-in bundle and runs a fixed series of checks on
 * fresh instances, printing a PASS or FAIL line for each. runValidate parses the arguments, checks
 * that the expected table has 122 rows, and opens the bundle through PluginLoader. Validator::run
 * then calls the checks in order and stops early only when the first instance cannot be created.
 * Each check builds its own instances, drives them through a Renderer, and compares the outputs or
 * parameters against expectedParameters, whose row i lines up with mapParameters' entry i. The
 * exit code is 0 when nothing failed, 1 on any failure, and 2 on bad usage.
 */
#include "Commands.h"

#include "ExpectedParameters.h"
#include "PluginLoader.h"
#include "Renderer.h"
#include "StateChunk.h"

#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>

namespace
{
// The plug-in clips its output to this magnitude whatever the input and the settings.
constexpr float outputLimit = 20.0f;
// Rate and tempo for every check except the sample-rate sweep.
constexpr double defaultRate = 48000.0;
constexpr double defaultBpm = 120.0;
// Largest block any check hands to processBlock, and the maximum block size the block-size checks
// prepare their instances with.
constexpr int maxBlock = 8192;

// Moderate noise with a few impulses: exercises the delay lines and the feedback.
void fillTestSignal (juce::AudioBuffer<float>& audio, juce::Random& rng, float level = 0.5f)
{
    // Values lie within plus or minus level. For the first 3000 samples of every 9000 the noise is
    // at full level, and for the rest at a tenth of it. At 48 kHz that is bursts of 62.5 ms every
    // 187.5 ms.
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        float* data = audio.getWritePointer (ch);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            data[i] = level * (rng.nextFloat() * 2.0f - 1.0f) * (i % 9000 < 3000 ? 1.0f : 0.1f);
        // The first sample of each channel is set to full level, acting as an impulse at the
        // start.
        if (audio.getNumSamples() > 0)
            data[0] = level;
    }
}

// Collects the results over any number of buffers: once a non-finite sample is seen, finite stays
// false, and peak keeps the largest magnitude so far.
struct OutputWatch
{
    bool finite = true;
    float peak = 0.0f;

    void add (const juce::AudioBuffer<float>& block)
    {
        finite = finite && allFinite (block);
        peak = juce::jmax (peak, peakMagnitude (block));
    }
    // peakMagnitude counts NaN as infinite, so NaN also pushes the peak past the limit.
    bool ok() const { return finite && peak <= outputLimit; }
    juce::String describe() const
    {
        if (! finite)
            return "non-finite output";
        return "peak " + juce::String (peak, 3) + (peak > outputLimit ? " exceeds the output clip of 20" : "");
    }
};

class Validator
{
public:
    // The loader must outlive the Validator, since only a reference is kept.
    explicit Validator (PluginLoader& loaderIn) : loader (loaderIn) {}

    int run()
    {
        if (! checkLoads())
            return finish();
        checkTail();
        checkParameters();
        checkStateRestore();
        checkRestoreInForce();
        for (double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
            checkSampleRate (rate);
        checkFixedBlockSizes();
        checkVaryingBlockSizes();
        checkAutomation();
        checkNonFiniteInput();
        checkLoudInput();
        checkRapidStateLoads();
        return finish();
    }

private:
    PluginLoader& loader;
    // Counted by report; finish turns failed into the exit code.
    int passed = 0, failed = 0;
    // A fixed seed, so every run draws the same random values and signals and a failure can be
    // reproduced.
    juce::Random rng { 20240611 };

    void report (bool ok, const juce::String& check, const juce::String& detail)
    {
        (ok ? passed : failed)++;
        std::cout << (ok ? "PASS " : "FAIL ") << check << ": " << detail << std::endl;
    }

    int finish()
    {
        std::cout << passed << " passed, " << failed << " failed" << std::endl;
        return failed == 0 ? 0 : 1;
    }

    // Reports the failure under the check's own name, so callers just return when it yields
    // nullptr.
    std::unique_ptr<juce::AudioPluginInstance> fresh (double rate, int block, const juce::String& check)
    {
        juce::String error;
        auto instance = loader.createInstance (rate, block, error);
        if (instance == nullptr)
            report (false, check, error);
        return instance;
    }

    // The hosted parameter for every expected row, or nullptr where it is missing.
    static std::vector<juce::AudioProcessorParameter*> mapParameters (juce::AudioProcessor& processor)
    {
        // Entry i belongs to expectedParameters()[i]. If several hosted parameters carry the same
        // id, the last one seen wins.
        std::vector<juce::AudioProcessorParameter*> mapped;
        for (const auto& expected : expectedParameters())
        {
            juce::AudioProcessorParameter* match = nullptr;
            for (auto* param : processor.getParameters())
                if (parameterHasId (*param, expected.id))
                    match = param;
            mapped.push_back (match);
        }
        return mapped;
    }

    static bool allMapped (const std::vector<juce::AudioProcessorParameter*>& mapped)
    {
        return std::find (mapped.begin(), mapped.end(), nullptr) == mapped.end();
    }

    // A random normalised value that the parameter can hold exactly (whole steps stay whole).
    float randomValueFor (const ExpectedParameter& expected)
    {
        // Continuous parameters take any value in [0, 1).
        if (! expected.wholeNumbers)
            return rng.nextFloat();
        // For a row from 0 to 3, steps is 3, and nextInt(4) picks 0, 1, 2 or 3 before normalising.
        // This keeps a stepped parameter from being rounded on its way back.
        const int steps = (int) (expected.maximum - expected.minimum);
        return expected.normalise (expected.minimum + (float) rng.nextInt (steps + 1));
    }

    // Every mapped entry is dereferenced, so callers check allMapped first. The returned values
    // are in table order, for compareValues and savedRowsDiffering.
    std::vector<float> randomiseAll (const std::vector<juce::AudioProcessorParameter*>& mapped)
    {
        std::vector<float> values;
        const auto& table = expectedParameters();
        for (size_t i = 0; i < table.size(); ++i)
        {
            values.push_back (randomValueFor (table[i]));
            mapped[i]->setValueNotifyingHost (values.back());
        }
        return values;
    }

    // Runs a few blocks and the message loop so that parameter changes travel both ways.
    static void settle (juce::AudioPluginInstance& instance, Renderer& renderer)
    {
        // Four silent blocks of 256, with the message loop pumped after each, so that asynchronous
        // parameter updates arrive before anyone reads the values.
        juce::AudioBuffer<float> block (2, 256);
        for (int i = 0; i < 4; ++i)
        {
            block.clear();
            renderer.processBlock (block.getWritePointer (0), block.getWritePointer (1), 256);
            pumpMessages (5);
        }
        juce::ignoreUnused (instance);
    }

    static juce::String compareValues (const std::vector<juce::AudioProcessorParameter*>& mapped,
                                       const std::vector<float>& values)
    {
        juce::StringArray wrong;
        const auto& table = expectedParameters();
        for (size_t i = 0; i < table.size(); ++i)
            if (std::abs (mapped[i]->getValue() - values[i]) > 1.0e-4f)
                wrong.add (table[i].id + " " + juce::String (mapped[i]->getValue(), 4) + " instead of "
                           + juce::String (values[i], 4));
        if (wrong.isEmpty())
            return {};
        // The summary shows the count and at most two examples, for instance "3 differ (a …, b …,
        // ...)".
        return juce::String (wrong.size()) + " differ (" + wrong[0] + (wrong.size() > 1 ? ", " + wrong[1] : "")
               + (wrong.size() > 2 ? ", ..." : "") + ")";
    }

    bool checkLoads()
    {
        const auto check = juce::String ("loads");
        // If even this instance cannot be made, run skips every other check, since each of them
        // needs one.
        auto instance = fresh (defaultRate, 512, check);
        if (instance == nullptr)
            return false;
        const auto& d = loader.getDescription();
        report (true, check, d.pluginFormatName + " \"" + d.name + "\" " + d.version + ", "
                                 + juce::String (instance->getTotalNumInputChannels()) + " in / "
                                 + juce::String (instance->getTotalNumOutputChannels()) + " out");
        return true;
    }

    // Feedback can ring for ever, so the plug-in reports an infinite tail: a host that suspends
    // plug-ins on silent input then keeps its echoes. VST3 passes it as kInfiniteTail, which JUCE's
    // host reads back as infinity. LV2 has no tail field: its hosts run a plug-in until told otherwise.
    void checkTail()
    {
        const auto check = juce::String ("tail");
        auto instance = fresh (defaultRate, 512, check);
        if (instance == nullptr)
            return;
        const double tail = instance->getTailLengthSeconds();
        if (loader.getDescription().pluginFormatName == "LV2")
        {
            report (tail == 0.0, check, "LV2 carries no tail length; the host keeps running the plug-in");
            return;
        }
        // Only positive infinity passes; any finite tail is printed in seconds.
        const bool infinite = std::isinf (tail) && tail > 0.0;
        report (infinite, check, infinite ? juce::String ("infinite") : juce::String (tail, 3) + " s instead of infinite");
    }

    void checkParameters()
    {
        auto instance = fresh (defaultRate, 512, "parameters");
        if (instance == nullptr)
            return;
        const auto mapped = mapParameters (*instance);
        const auto& table = expectedParameters();

        juce::StringArray missing, extra;
        // Collected before the names and defaults are compared, so the count report can say which
        // ids the instance lacks.
        for (size_t i = 0; i < table.size(); ++i)
            if (mapped[i] == nullptr)
                missing.add (table[i].id);

        juce::String bypassNote;
        for (auto* param : instance->getParameters())
        {
            // Parameters that matched an expected id are skipped; what remains is either the
            // wrapper's bypass or extra.
            if (std::find (mapped.begin(), mapped.end(), param) != mapped.end())
                continue;
            // A wrapper may add its own bypass switch; anything else is unexpected.
            if (param == instance->getBypassParameter() || param->getName (64).equalsIgnoreCase ("bypass"))
                bypassNote = " (+1 wrapper bypass \"" + param->getName (64) + "\")";
            else
                extra.add ("\"" + param->getName (64) + "\"");
        }

        // Example: if 2 ids are missing, matched is 120 and the count check fails even with no
        // extras.
        const int matched = (int) table.size() - missing.size();
        const bool countOk = missing.isEmpty() && extra.isEmpty();
        report (countOk, "122 parameters",
                juce::String (instance->getParameters().size()) + " published, " + juce::String (matched)
                    + " of 122 found by id" + bypassNote
                    + (missing.isEmpty() ? juce::String() : ", missing " + missing.joinIntoString (" ", 0, 4)
                                                                + (missing.size() > 4 ? " ..." : ""))
                    + (extra.isEmpty() ? juce::String() : ", unexpected " + extra.joinIntoString (" ", 0, 4)));

        juce::StringArray badNames, badDefaults;
        for (size_t i = 0; i < table.size(); ++i)
        {
            if (mapped[i] == nullptr)
                continue;
            const auto name = mapped[i]->getName (128);
            if (name != table[i].name)
                badNames.add (table[i].id + " is \"" + name + "\" not \"" + table[i].name + "\"");
            // Both the declared default and the value of a fresh instance must sit within 1e-3 of
            // the table's normalised default.
            const float wanted = table[i].normalisedDefault();
            if (std::abs (mapped[i]->getDefaultValue() - wanted) > 1.0e-3f
                || std::abs (mapped[i]->getValue() - wanted) > 1.0e-3f)
                badDefaults.add (table[i].id + " default " + juce::String (mapped[i]->getDefaultValue(), 4)
                                 + " value " + juce::String (mapped[i]->getValue(), 4) + " not "
                                 + juce::String (wanted, 4));
        }
        // matched > 0 keeps an instance that has none of the parameters from passing with zero
        // mismatches.
        report (matched > 0 && badNames.isEmpty(), "parameter names",
                badNames.isEmpty() ? juce::String (matched) + " match"
                                   : juce::String (badNames.size()) + " differ: " + badNames.joinIntoString ("; ", 0, 3));
        report (matched > 0 && badDefaults.isEmpty(), "parameter defaults",
                badDefaults.isEmpty() ? juce::String (matched) + " match (normalised default and initial value)"
                                      : juce::String (badDefaults.size()) + " differ: "
                                            + badDefaults.joinIntoString ("; ", 0, 3));
    }

    void checkStateRestore()
    {
        const auto check = juce::String ("state restores in another instance");
        auto source = fresh (defaultRate, 512, check);
        // The second instance is made only when the first succeeded; a null target covers both
        // failures.
        auto target = source != nullptr ? fresh (defaultRate, 512, check) : nullptr;
        if (target == nullptr)
            return;
        // Only the source is checked with allMapped; a missing target parameter shows up as a
        // crash-free difference only if compareValues can dereference it.
        const auto sourceParams = mapParameters (*source), targetParams = mapParameters (*target);
        if (! allMapped (sourceParams))
        {
            report (false, check, "the 122 parameters are not all there");
            return;
        }

        Renderer sourceRenderer (*source, defaultRate, 512, defaultBpm);
        Renderer targetRenderer (*target, defaultRate, 512, defaultBpm);
        const auto values = randomiseAll (sourceParams);
        // Settling lets the randomised values reach the processing side before the state is saved.
        settle (*source, sourceRenderer);

        juce::MemoryBlock state;
        source->getStateInformation (state);
        target->setStateInformation (state.getData(), (int) state.getSize());
        settle (*target, targetRenderer);

        const auto differences = compareValues (targetParams, values);
        report (differences.isEmpty(), check,
                differences.isEmpty() ? "122 random values came back (" + juce::String ((int) state.getSize())
                                            + " bytes of state)"
                                      : differences);
    }

    // A saved value written as a number ("nan" and "inf" are not).
    static bool isNumberText (const juce::String& text)
    {
        // "nan" and "inf" contain letters outside this set, so they fail; 'e' stays allowed for
        // exponents such as "1e-05".
        return text.isNotEmpty() && text.containsOnly ("0123456789.-+e");
    }

    // Rows of a saved plug-in state that differ from the values (normalised), or are not numbers.
    static int savedRowsDiffering (const juce::XmlElement& saved, const std::vector<float>& values)
    {
        int differing = 0;
        const auto& table = expectedParameters();
        for (size_t i = 0; i < table.size(); ++i)
        {
            // A missing attribute gives an empty string, so it counts as differing too.
            const auto text = saved.getStringAttribute (table[i].id);
            const double plain = text.getDoubleValue();
            // Saved rows are plain values, so each is normalised before being compared with the
            // normalised values it was set from.
            if (! isNumberText (text) || ! std::isfinite (plain)
                || std::abs (table[i].normalise ((float) plain) - values[i]) > 1.0e-4f)
                ++differing;
        }
        return differing;
    }

    // A host reads the parameters and may save as soon as its restore returns, and the plug-in's
    // message thread is not the thread the host calls it on. No message loop runs between a restore
    // and the reads here; the LV2 host learns values only from processed blocks, so it runs some.
    // The first restore of a new instance takes over the stored master lock and every row; a later
    // one, the lock being on, keeps the rows past 83.
    void checkRestoreInForce()
    {
        const auto check = juce::String ("restored state in force when setState returns");
        auto donor = fresh (defaultRate, 256, check);
        if (donor == nullptr)
            return;
        const auto donorParams = mapParameters (*donor);
        if (! allMapped (donorParams))
        {
            report (false, check, "the 122 parameters are not all there");
            return;
        }

        // State 0 has the lock and both options on, state 1 has them off.
        std::vector<float> values[2];
        std::unique_ptr<juce::XmlElement> states[2];
        {
            // Scoped so the donor's renderer goes away before the instance under test is created.
            Renderer donorRenderer (*donor, defaultRate, 256, defaultBpm);
            for (int s = 0; s < 2; ++s)
            {
                values[s] = randomiseAll (donorParams);
                settle (*donor, donorRenderer);
                juce::MemoryBlock hostState;
                donor->getStateInformation (hostState);
                states[s] = pluginStateFromHostState (*donor, hostState);
                if (states[s] == nullptr)
                {
                    report (false, check, "no plug-in state in the host's saved state");
                    return;
                }
                // The options are written into the saved XML itself, not set through parameters,
                // so each state carries them whatever the random draw was.
                for (auto* option : { "masterlock", "rndopt_fxtyp", "rndopt_mod" })
                    states[s]->setAttribute (option, s == 0 ? 1 : 0);
            }
        }

        // Created last, so its first-restore window (2 s from construction) is open.
        auto instance = fresh (defaultRate, 256, check);
        if (instance == nullptr)
            return;
        const auto params = mapParameters (*instance);
        Renderer renderer (*instance, defaultRate, 256, defaultBpm);
        const bool lv2 = loader.getDescription().pluginFormatName == "LV2";
        juce::StringArray problems;

        // Restores, saves at once and, for LV2, runs a few blocks; returns the saved plug-in state.
        auto restoreAndSave = [&] (const juce::XmlElement& state, const juce::String& what)
        {
            std::unique_ptr<juce::XmlElement> element;
            juce::MemoryBlock hostState, saved;
            juce::String error;
            // The XML goes through the same chunk and host-state path that a state file from the
            // command line takes.
            const auto text = state.toString (juce::XmlElement::TextFormat().singleLine());
            if (! hostStateFromPluginChunk (*instance, pluginChunkFromXmlText (text), hostState, error))
            {
                problems.add (what + ": " + error);
                return element;
            }
            instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
            // The save comes right after setStateInformation returns, before any block runs, so it
            // shows what the restore put in force.
            instance->getStateInformation (saved);
            juce::AudioBuffer<float> block (2, 256);
            // The blocks run only for LV2, after the save. They update the hosted parameter values
            // that expectRestored reads next.
            for (int i = 0; lv2 && i < 4; ++i)
            {
                block.clear();
                renderer.processBlock (block.getWritePointer (0), block.getWritePointer (1), 256);
            }
            element = pluginStateFromHostState (*instance, saved);
            if (element == nullptr)
                problems.add (what + ": no plug-in state in the save");
            return element;
        };
        auto expectRestored = [&] (const juce::XmlElement* saved, const juce::String& what,
                                   const std::vector<float>& expected, int options)
        {
            // Hosted parameter values are compared first; the saved rows and options are compared
            // only when a save was returned.
            if (const auto differences = compareValues (params, expected); differences.isNotEmpty())
                problems.add (what + ": parameters " + differences);
            if (saved == nullptr)
                return;
            if (const int rows = savedRowsDiffering (*saved, expected); rows > 0)
                problems.add (what + ": the save has " + juce::String (rows) + " rows not restored");
            for (auto* option : { "masterlock", "rndopt_fxtyp", "rndopt_mod" })
                if (saved->getIntAttribute (option) != options)
                    problems.add (what + ": " + option + " is not " + juce::String (options));
        };

        // JUCE's LV2 host builds the plug-in anew in prepareToPlay and restores the state it had (as
        // REAPER does on a rate change): that restore was the first, so the window is closed and
        // the lock stays off.
        const int firstOptions = lv2 ? 0 : 1;
        expectRestored (restoreAndSave (*states[0], "first restore").get(), "first restore", values[0],
                        firstOptions);
        // For VST3 the expectation starts from state 0's rows, and the loop below puts state 1
        // into rows 0 to 83, so row 90 expects values[0][90]. For LV2 every row comes from state
        // 1.
        auto lockedRows = values[lv2 ? 1 : 0];
        for (size_t i = 0; i <= 83; ++i)
            lockedRows[i] = values[1][i];
        // The options expected after the later restore are those in force after the first one, not
        // the ones state 1 carries.
        expectRestored (restoreAndSave (*states[1], "later restore").get(), "later restore", lockedRows,
                        firstOptions);

        // Rows that are no numbers restore as 0: every row saved is a number within its range.
        juce::XmlElement unreadable (*states[1]);
        // Every one of the 122 rows is made unreadable, while the rest of state 1 stays as saved.
        for (const auto& row : expectedParameters())
            unreadable.setAttribute (row.id, "nan");
        if (const auto saved = restoreAndSave (unreadable, "\"nan\" rows"))
        {
            int bad = 0;
            for (const auto& row : expectedParameters())
            {
                const auto text = saved->getStringAttribute (row.id);
                const auto plain = (float) text.getDoubleValue();
                // A saved row fails if it is not number text or lies outside its plain range
                // [minimum, maximum].
                if (! isNumberText (text) || plain < row.minimum || plain > row.maximum)
                    ++bad;
            }
            if (bad > 0)
                problems.add ("\"nan\" rows: " + juce::String (bad) + " saved as no number in range");
        }

        report (problems.isEmpty(), check,
                problems.isEmpty() ? juce::String (lv2 ? "every row at once; the host's own restore in prepareToPlay "
                                                         "closed the first-restore window"
                                                       : "every row and the lock at once after the first restore, "
                                                         "rows 84-121 kept under the lock")
                                         + ", \"nan\" rows saved as numbers"
                                   : problems.joinIntoString ("; ", 0, 4));
    }

    void checkSampleRate (double rate)
    {
        const auto check = "sample rate " + juce::String (rate / 1000.0, 1) + " kHz";
        auto instance = fresh (rate, 512, check);
        // Two instances: one takes the noise and one the impulse, so the echo measurement is not
        // muddied by noise still ringing in the feedback.
        auto impulseInstance = instance != nullptr ? fresh (rate, 512, check) : nullptr;
        if (impulseInstance == nullptr)
            return;

        Renderer renderer (*instance, rate, 512, defaultBpm);
        // One second of audio at each rate, processed in blocks of 512.
        juce::AudioBuffer<float> audio (2, (int) rate);
        fillTestSignal (audio, rng);
        renderer.process (audio.getWritePointer (0), audio.getWritePointer (1), audio.getNumSamples(), 512);
        OutputWatch watch;
        watch.add (audio);

        // The default delay is a dotted eighth at 120 bpm: its echo keeps its time at every rate.
        Renderer impulseRenderer (*impulseInstance, rate, 512, defaultBpm);
        // At 48 kHz the impulse sits at sample 12000 and the echo is expected 18000 samples later.
        // At 44.1 kHz, 0.375 × 44100 = 16537.5 rounds to 16538. The buffer adds a tenth of a
        // second after the expected echo.
        const int impulseAt = (int) (0.25 * rate), expected = (int) std::lround (0.375 * rate);
        juce::AudioBuffer<float> impulse (2, impulseAt + expected + (int) (0.1 * rate));
        impulse.clear();
        impulse.setSample (0, impulseAt, 1.0f);
        impulse.setSample (1, impulseAt, 1.0f);
        impulseRenderer.process (impulse.getWritePointer (0), impulse.getWritePointer (1), impulse.getNumSamples(), 512);
        watch.add (impulse);
        const float* left = impulse.getReadPointer (0);
        // The search starts 64 samples past the impulse, so the dry impulse itself is not taken as
        // the loudest sample.
        int echo = impulseAt + 64;
        for (int i = echo; i < impulse.getNumSamples(); ++i)
            if (std::abs (left[i]) > std::abs (left[echo]))
                echo = i;
        // The echo must land within 2 samples of the expected spot and be louder than 0.05.
        const bool echoOk = std::abs (echo - impulseAt - expected) <= 2 && std::abs (left[echo]) > 0.05f;

        report (watch.ok() && echoOk, check,
                "1 s in blocks of 512, " + watch.describe() + ", echo after " + juce::String (echo - impulseAt)
                    + " samples (" + juce::String (expected) + " expected)");
    }

    void checkFixedBlockSizes()
    {
        const auto check = juce::String ("block sizes 1 to 8192");
        auto instance = fresh (defaultRate, maxBlock, check);
        if (instance == nullptr)
            return;
        Renderer renderer (*instance, defaultRate, maxBlock, defaultBpm);
        OutputWatch watch;
        // One instance runs every size in turn, so any state left over from one size carries into
        // the next.
        const int sizes[] = { 1, 2, 3, 17, 64, 127, 256, 1000, 4097, 8191, 8192 };
        for (int size : sizes)
        {
            // At least 4800 samples per size: size 1 runs 4800 one-sample blocks, and size 8192
            // runs four blocks, 32768 samples in all.
            juce::AudioBuffer<float> audio (2, juce::jmax (size * 4, 4800));
            fillTestSignal (audio, rng);
            renderer.process (audio.getWritePointer (0), audio.getWritePointer (1), audio.getNumSamples(), size);
            watch.add (audio);
        }
        report (watch.ok(), check, "1 2 3 17 64 127 256 1000 4097 8191 8192, " + watch.describe());
    }

    void checkVaryingBlockSizes()
    {
        const auto check = juce::String ("varying block sizes");
        auto instance = fresh (defaultRate, maxBlock, check);
        if (instance == nullptr)
            return;
        Renderer renderer (*instance, defaultRate, maxBlock, defaultBpm);
        juce::AudioBuffer<float> audio (2, (int) (defaultRate * 4));
        fillTestSignal (audio, rng);
        int blocks = 0;
        for (int start = 0; start < audio.getNumSamples(); ++blocks)
        {
            // Mostly small odd sizes, now and then a large one, as hosts with automation splits do.
            const int size = juce::jmin (rng.nextInt (8) == 0 ? 1 + rng.nextInt (maxBlock) : 1 + 2 * rng.nextInt (300),
                                         audio.getNumSamples() - start);
            // Calls processBlock directly, since every size is already within the instance's
            // maximum block.
            renderer.processBlock (audio.getWritePointer (0) + start, audio.getWritePointer (1) + start, size);
            start += size;
        }
        OutputWatch watch;
        watch.add (audio);
        report (watch.ok(), check, "4 s in " + juce::String (blocks) + " random blocks, " + watch.describe());
    }

    void checkAutomation()
    {
        const auto check = juce::String ("random automation while processing");
        auto instance = fresh (defaultRate, 1024, check);
        if (instance == nullptr)
            return;
        const auto mapped = mapParameters (*instance);
        std::vector<juce::AudioProcessorParameter*> present;
        std::vector<const ExpectedParameter*> rows;
        // Only parameters found on the instance are automated; rows keeps each one's table entry,
        // so values are drawn as the parameter can hold them.
        for (size_t i = 0; i < mapped.size(); ++i)
            if (mapped[i] != nullptr)
            {
                present.push_back (mapped[i]);
                rows.push_back (&expectedParameters()[i]);
            }
        if (present.empty())
        {
            report (false, check, "no parameter to automate");
            return;
        }

        Renderer renderer (*instance, defaultRate, 1024, defaultBpm);
        juce::AudioBuffer<float> audio (2, (int) (defaultRate * 6));
        fillTestSignal (audio, rng);
        int changes = 0;
        for (int start = 0; start < audio.getNumSamples();)
        {
            // k starts at 0 to 7 and counts down through 0, so each block gets 1 to 8 changes.
            for (int k = rng.nextInt (8); k >= 0; --k, ++changes)
            {
                const auto pick = (size_t) rng.nextInt ((int) present.size());
                present[pick]->setValueNotifyingHost (randomValueFor (*rows[pick]));
            }
            // Blocks of 32 to 1024 samples, which fits the 1024 the instance was prepared for.
            const int size = juce::jmin (32 + rng.nextInt (993), audio.getNumSamples() - start);
            renderer.processBlock (audio.getWritePointer (0) + start, audio.getWritePointer (1) + start, size);
            start += size;
        }
        OutputWatch watch;
        watch.add (audio);
        report (watch.ok(), check, juce::String (changes) + " changes over 6 s, " + watch.describe());
    }

    void checkNonFiniteInput()
    {
        const auto check = juce::String ("non-finite input");
        auto instance = fresh (defaultRate, 512, check);
        if (instance == nullptr)
            return;
        Renderer renderer (*instance, defaultRate, 512, defaultBpm);
        juce::AudioBuffer<float> audio (2, (int) (defaultRate * 3));
        fillTestSignal (audio, rng);
        // NaN, +inf and -inf, alone and in runs, in the first second; then ordinary audio.
        const float bad[] = { NAN, INFINITY, -INFINITY };
        // 40 events, cycling NaN, +inf and -inf. Each is a single sample or a run of up to 600,
        // starting within the first second, and each sample lands on a random channel. The last
        // two seconds of clean input show whether the output recovers.
        for (int i = 0; i < 40; ++i)
        {
            const int at = rng.nextInt ((int) defaultRate);
            const int run = rng.nextBool() ? 1 : 1 + rng.nextInt (600);
            for (int j = at; j < juce::jmin (at + run, audio.getNumSamples()); ++j)
                audio.setSample (rng.nextInt (2), j, bad[i % 3]);
        }
        renderer.process (audio.getWritePointer (0), audio.getWritePointer (1), audio.getNumSamples(), 512);
        OutputWatch watch;
        watch.add (audio);
        report (watch.ok(), check, "NaN and infinities in the first of 3 s, " + watch.describe());
    }

    void checkLoudInput()
    {
        const auto check = juce::String ("very loud input");
        auto instance = fresh (defaultRate, 512, check);
        if (instance == nullptr)
            return;
        Renderer renderer (*instance, defaultRate, 512, defaultBpm);
        juce::AudioBuffer<float> audio (2, (int) (defaultRate * 3));
        // Noise at up to 10^6, with 2000 single-sample spikes of ±10^12 scattered over both
        // channels; the output must still stay within the limit.
        fillTestSignal (audio, rng, 1.0e6f);
        for (int i = 0; i < 2000; ++i)
            audio.setSample (rng.nextInt (2), rng.nextInt (audio.getNumSamples()), rng.nextBool() ? 1.0e12f : -1.0e12f);
        renderer.process (audio.getWritePointer (0), audio.getWritePointer (1), audio.getNumSamples(), 512);
        OutputWatch watch;
        watch.add (audio);
        report (watch.ok(), check, "noise at 10^6 with peaks of 10^12 for 3 s, " + watch.describe());
    }

    void checkRapidStateLoads()
    {
        const auto check = juce::String ("rapid state loads while processing");
        auto donor = fresh (defaultRate, 256, check);
        auto instance = donor != nullptr ? fresh (defaultRate, 256, check) : nullptr;
        if (instance == nullptr)
            return;
        const auto donorParams = mapParameters (*donor), params = mapParameters (*instance);
        if (! allMapped (donorParams))
        {
            report (false, check, "the 122 parameters are not all there");
            return;
        }

        // Two different saved states from one instance.
        juce::MemoryBlock states[2];
        std::vector<float> values[2];
        {
            Renderer donorRenderer (*donor, defaultRate, 256, defaultBpm);
            // Two different random draws, each settled before saving, give two states that can be
            // told apart afterwards.
            for (int s = 0; s < 2; ++s)
            {
                values[s] = randomiseAll (donorParams);
                settle (*donor, donorRenderer);
                donor->getStateInformation (states[s]);
            }
        }

        // The audio thread keeps running while the message thread loads state after state.
        Renderer renderer (*instance, defaultRate, 256, defaultBpm);
        std::atomic<bool> running { true }, finite { true };
        std::atomic<int> blocks { 0 };
        // The audio thread uses its own Random, so the validator's rng is touched only by this
        // thread, and the flags it shares are atomic.
        std::thread audioThread ([&]
        {
            juce::AudioBuffer<float> block (2, 256);
            juce::Random noise (7);
            while (running)
            {
                fillTestSignal (block, noise);
                renderer.processBlock (block.getWritePointer (0), block.getWritePointer (1), 256);
                if (! allFinite (block) || peakMagnitude (block) > outputLimit)
                    finite = false;
                ++blocks;
            }
        });

        constexpr int loads = 100;
        // Loads alternate between the two states; messages are pumped on every tenth, so
        // asynchronous work queued by the loads gets to run while the audio thread is busy.
        for (int i = 0; i < loads; ++i)
        {
            const auto& state = states[i % 2];
            instance->setStateInformation (state.getData(), (int) state.getSize());
            if (i % 10 == 0)
                pumpMessages (1);
        }
        // A last longer pump lets pending work finish before the audio thread stops.
        pumpMessages (200);
        running = false;
        audioThread.join();
        // Settling after the join runs on this thread, so values are read with no other thread
        // processing.
        settle (*instance, renderer);

        // The last load was the second state.
        const auto differences = compareValues (params, values[1]);
        const bool ok = finite && differences.isEmpty();
        report (ok, check,
                juce::String (loads) + " loads during " + juce::String (blocks.load()) + " blocks, "
                    + (finite ? "output finite and within 20" : "non-finite or unclipped output")
                    + (differences.isEmpty() ? ", the last state holds" : ", " + differences));
    }
};
} // namespace

int runValidate (const juce::StringArray& args)
{
    CommandLine line;
    juce::String error;
    // Exactly one word, the bundle, is accepted; any other count or a parse error is a usage error
    // and exits with 2.
    if (! line.parse (args, {}, error) || line.words.size() != 1)
    {
        std::cerr << "tarnix-host validate: " << (error.isNotEmpty() ? error : juce::String ("name one bundle"))
                  << "\nusage: tarnix-host validate <bundle>\n";
        return 2;
    }

    // Every check indexes rows against this table, so a wrong size stops the command before any
    // plug-in is loaded.
    if (expectedParameters().size() != 122)
    {
        std::cerr << "tarnix-host validate: the expected parameter list has " << expectedParameters().size()
                  << " rows\n";
        return 1;
    }

    PluginLoader loader;
    if (! loader.open (line.words[0], error))
    {
        // A bundle that cannot be opened is printed in the same PASS or FAIL format as the checks,
        // with the totals line, so its output reads like a normal run.
        std::cout << "FAIL loads: " << error << "\n0 passed, 1 failed" << std::endl;
        return 1;
    }
    return Validator (loader).run();
}
