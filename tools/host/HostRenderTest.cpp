#include "ChildProcessSupport.h"
#include "WavFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

// Renders an impulse file through each built bundle with the real tarnix-host, and looks
// for the echo in the written file. At 120 bpm the default delay is a dotted eighth:
// 0.375 s, 18000 samples at 48 kHz, on both channels.
namespace
{
constexpr int impulseAt = 12000; // after the transport start, which clears the delay lines
constexpr int echoDelay = 18000;

class HostRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("tarnix-host-test", {}, false);
        ASSERT_TRUE (folder.createDirectory());
        // The plug-in keeps a per-user settings file: give the host a home of its own.
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", folder.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override { folder.deleteRecursively(); }

    static constexpr std::nullopt_t anyExit = std::nullopt;

    // Runs the host; returns its output and checks that it exited, with the expected code unless
    // told any will do. A host killed by a signal always fails.
    juce::String host (juce::StringArray args, std::optional<int> expectedExit = 0)
    {
        args.insert (0, TARNIX_HOST_EXE);
        const auto run = tarnix::test::runToTheEnd (args);
        EXPECT_TRUE (tarnix::test::exitedWith (run, expectedExit)) << args.joinIntoString (" ");
        return run.output;
    }

    juce::File folder;
};

TEST_F (HostRender, DefaultStateEchoesAfterADottedEighthAt120Bpm)
{
    const auto in = folder.getChildFile ("impulse.wav");
    host ({ "generate", "--out", in.getFullPathName(), "--signal", "impulse", "--seconds", "1.5", "--rate", "48000",
            "--at", juce::String (impulseAt / 48000.0, 6) });
    juce::AudioBuffer<float> input;
    double inRate = 0.0;
    juce::String error;
    ASSERT_TRUE (readStereoWav (in, input, inRate, error)) << error;

    // Both hosting paths render the same echo.
    for (const juce::String bundle : { TARNIX_TEST_VST3, TARNIX_TEST_LV2 })
    {
        SCOPED_TRACE (bundle);
        const auto out = folder.getChildFile ("out.wav");
        host ({ "render", "--in", in.getFullPathName(), "--out", out.getFullPathName(), "--plugin", bundle,
                "--bpm", "120", "--rate", "48000", "--block", "256", "--tail", "0.5" });

        juce::AudioBuffer<float> output;
        double outRate = 0.0;
        ASSERT_TRUE (readStereoWav (out, output, outRate, error)) << error;
        ASSERT_EQ (outRate, 48000.0);
        ASSERT_EQ (output.getNumSamples(), input.getNumSamples() + 24000); // the input's length plus the tail

        // A plug-in that hands the input back unchanged has lost its delay path.
        float largestChange = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
            {
                const float dry = i < input.getNumSamples() ? input.getSample (ch, i) : 0.0f;
                largestChange = juce::jmax (largestChange, std::abs (output.getSample (ch, i) - dry));
            }
        ASSERT_GE (largestChange, 1.0e-6f) << "the plug-in passes the audio through unchanged";

        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE (ch == 0 ? "left" : "right");
            const float* y = output.getReadPointer (ch);

            // The first echo is the loudest sample after the dry impulse has passed...
            int echo = impulseAt + 64;
            for (int i = echo; i < impulseAt + echoDelay + 2000; ++i)
                if (std::abs (y[i]) > std::abs (y[echo]))
                    echo = i;
            EXPECT_NEAR (echo - impulseAt, echoDelay, 1);
            EXPECT_GT (std::abs (y[echo]), 0.05f);

            // ...and nothing of note comes between the impulse and the echo.
            float between = 0.0f;
            for (int i = impulseAt + 64; i < impulseAt + echoDelay - 64; ++i)
                between = juce::jmax (between, std::abs (y[i]));
            EXPECT_LT (between, 0.1f * std::abs (y[echo]));
        }
    }
}

// What each format hands a host: the plug-in's tail, infinite for VST3 (its kInfiniteTail) and
// none at all for LV2, which has no such field; and a restore in force when the host's call
// returns, made from the host's thread, which is not the plug-in's message thread. Only these
// lines count here: CI runs the whole validation as a step of its own.
TEST_F (HostRender, ValidateChecksWhatEachFormatHandsAHost)
{
    struct Case
    {
        const char* bundle;
        juce::StringArray lines;
    };
    const juce::String restoreLine ("PASS restored state in force when setState returns:");
    const Case cases[] = {
        { TARNIX_TEST_VST3, { "PASS tail: infinite\n", restoreLine } },
        { TARNIX_TEST_LV2, { "PASS tail: LV2 carries no tail length", restoreLine } },
    };
    for (const auto& c : cases)
    {
        const auto output = host ({ "validate", c.bundle }, anyExit);
        for (const auto& line : c.lines)
            EXPECT_TRUE (output.contains (line)) << c.bundle << " lacks \"" << line << "\"\n" << output;
    }
}

// Renders past 5 s show progress. Into a log (not a terminal) each update is a line of its own
// and the count ends at 100 %; no carriage return runs them together.
TEST_F (HostRender, ProgressInALogIsOneLinePerUpdate)
{
    const auto in = folder.getChildFile ("in.wav"), out = folder.getChildFile ("out.wav");
    host ({ "generate", "--out", in.getFullPathName(), "--seconds", "6", "--rate", "48000" });
    const auto output = host ({ "render", "--in", in.getFullPathName(), "--out", out.getFullPathName(),
                                "--plugin", TARNIX_TEST_VST3, "--tail", "1" });
    EXPECT_FALSE (output.containsChar ('\r')) << output;
    juce::StringArray progress;
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.contains ("rendering"))
            progress.add (line);
    ASSERT_GE (progress.size(), 2) << output;
    for (const auto& line : progress)
        EXPECT_TRUE (line.matchesWildcard ("rendering * %", false) && line.indexOf ("rendering") == 0) << line;
    EXPECT_EQ (progress[progress.size() - 1], "rendering 100 %");
}

// Each bad input stops the render with its own message and writes no output file.
TEST_F (HostRender, BadInputsAreRefusedWithAClearMessage)
{
    const auto in = folder.getChildFile ("in.wav"), out = folder.getChildFile ("out.wav");
    host ({ "generate", "--out", in.getFullPathName(), "--seconds", "0.1" });
    const auto notWav = folder.getChildFile ("text.wav");
    notWav.replaceWithText ("not audio");
    const auto wrongRoot = folder.getChildFile ("other.xml");
    wrongRoot.replaceWithText ("<OTHERPLUGIN simpl_fb=\"0.5\"/>");
    const auto notXml = folder.getChildFile ("broken.xml");
    notXml.replaceWithText ("<TARNIXFREE simpl_fb=");

    struct Case
    {
        const char* what;
        juce::StringArray extra;
        juce::String inPath;
        const char* message;
    };
    const Case cases[] = {
        { "missing input", {}, folder.getChildFile ("nothing.wav").getFullPathName(), "input file not found" },
        { "unreadable WAV", {}, notWav.getFullPathName(), "not a readable WAV file" },
        { "unknown parameter id", { "--set", "no_such_param=0.5" }, in.getFullPathName(),
          "unknown parameter id \"no_such_param\"" },
        { "value that is not a number", { "--set", "simpl_fb=loud" }, in.getFullPathName(),
          "bad value \"loud\" for simpl_fb" },
        { "state with a foreign root", { "--state", wrongRoot.getFullPathName() }, in.getFullPathName(),
          "not <TARNIXFREE>" },
        { "state that is not XML", { "--state", notXml.getFullPathName() }, in.getFullPathName(), "is not XML" },
        { "missing state file", { "--state", folder.getChildFile ("none.xml").getFullPathName() },
          in.getFullPathName(), "state file not found" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        out.deleteFile();
        juce::StringArray args { "render", "--in", c.inPath, "--out", out.getFullPathName(), "--plugin",
                                 TARNIX_TEST_VST3 };
        args.addArray (c.extra);
        const auto output = host (args, 1);
        EXPECT_TRUE (output.contains (c.message)) << output;
        EXPECT_FALSE (out.exists());
    }
}
} // namespace
