#include "PluginLoader.h"
#include "StateChunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A host state chunk built to make a recursive XML parser run off its stack: deep nesting
// behind a stray quote in a tag. The chunk goes to the built VST3 in a child process (this
// test binary again, running the disabled test below), so a crash shows as a failed check
// here instead of taking the test run down.
namespace
{
constexpr const char* chunkFileVariable = "TARNIX_CRAFTED_CHUNK_FILE";

juce::String craftedState()
{
    // About 3 MB: under the size cap, so only the nesting count can refuse it.
    juce::String text ("<TARNIXFREE presetName=\"crafted\"><a \"><b>");
    text.preallocateBytes (3'100'000);
    for (int i = 0; i < 1'000'000; ++i)
        text << "<b>";
    return text + "</TARNIXFREE>";
}

// The plug-in's own XML inside the VST3 host's saved state.
std::unique_ptr<juce::XmlElement> pluginXmlFromHostState (const juce::MemoryBlock& hostState)
{
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (host == nullptr || host->getChildByName ("IComponent") == nullptr)
        return {};
    juce::MemoryBlock chunk;
    if (! chunk.fromBase64Encoding (host->getChildByName ("IComponent")->getAllSubText()))
        return {};
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

TEST (CraftedChunk, IsRefusedAndTheHostProcessLives)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("tarnix-crafted-chunk", {}, false);
    ASSERT_TRUE (folder.createDirectory());
    const auto chunkFile = folder.getChildFile ("crafted.xml");
    ASSERT_TRUE (chunkFile.replaceWithText (craftedState()));
    setenv (chunkFileVariable, chunkFile.getFullPathName().toRawUTF8(), 1);
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", folder.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    juce::ChildProcess child;
    ASSERT_TRUE (child.start ({ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                "--gtest_also_run_disabled_tests", "--gtest_filter=CraftedChunkChild.*" },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = child.readAllProcessOutput();
    EXPECT_TRUE (child.waitForProcessToFinish (120000));
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("crafted chunk refused")) << output;
    EXPECT_TRUE (output.contains ("valid chunk applied")) << output;
    // Printed only by a process that lived to the end of its test.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    folder.deleteRecursively();
}

// Runs only in the child started above.
TEST (CraftedChunkChild, DISABLED_LoadsTheChunkIntoTheVst3)
{
    const auto* path = std::getenv (chunkFileVariable);
    ASSERT_NE (path, nullptr);
    const auto crafted = juce::File (path).loadFileAsString();
    ASSERT_GT (crafted.length(), 1'000'000);

    juce::ScopedJuceInitialiser_GUI gui;
    PluginLoader loader;
    juce::String error;
    ASSERT_TRUE (loader.open (TARNIX_TEST_VST3, error)) << error;
    auto instance = loader.createInstance (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    auto settle = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (500); };
    auto load = [&] (const juce::String& text) {
        juce::MemoryBlock hostState;
        ASSERT_TRUE (hostStateFromPluginChunk (*instance, pluginChunkFromXmlText (text), hostState, error)) << error;
        instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
        settle();
    };
    auto saved = [&] {
        juce::MemoryBlock hostState;
        instance->getStateInformation (hostState);
        return pluginXmlFromHostState (hostState);
    };

    const auto before = saved();
    ASSERT_NE (before, nullptr);
    load (crafted);
    const auto afterCrafted = saved();
    ASSERT_NE (afterCrafted, nullptr);
    if (afterCrafted->isEquivalentTo (before.get(), false))
        std::printf ("crafted chunk refused\n");

    // The same path does apply a state that differs, so "unchanged" above means refused.
    auto valid = std::make_unique<juce::XmlElement> (*before);
    valid->setAttribute ("presetName", "probe");
    load (valid->toString (juce::XmlElement::TextFormat().singleLine()));
    const auto afterValid = saved();
    ASSERT_NE (afterValid, nullptr);
    if (afterValid->getStringAttribute ("presetName") == "probe")
        std::printf ("valid chunk applied\n");
    std::fflush (stdout);
}
// Over-long UTF-8 forms, which JUCE's parser decodes: "C0 BC" is '<' and "C0 BE" is '>'. A
// nest written with them is flat text to a reader of bytes and hundreds of thousands of levels
// to the parser; in the order list they overrun the buffer of JUCE's one-argument String
// constructor. Each case goes through both built bundles, in a child process as above.
struct OverlongCase
{
    const char* name;
    std::string bytes;
};

std::string repeatedBytes (const std::string& piece, int times)
{
    std::string text;
    text.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// `savedState` is the plug-in's own state text, for the case that changes one value of it.
std::vector<OverlongCase> overlongCases (const std::string& savedState)
{
    const auto nest = [] (const std::string& level, int levels) {
        return "<TARNIXFREE presetName=\"nest\">" + repeatedBytes (level, levels) + "</TARNIXFREE>";
    };
    // Under the 4 MiB cap, so only the reading of the bytes can refuse them.
    std::vector<OverlongCase> cases {
        { "2-byte nest", nest ("\xc0\xbc" "b" "\xc0\xbe", 600'000) },
        { "3-byte nest", nest ("\xe0\x80\xbc" "b" "\xe0\x80\xbe", 500'000) },
    };
    const std::string order = "procorder=\"";
    const auto at = savedState.find (order);
    const auto end = at == std::string::npos ? at : savedState.find ('"', at + order.size());
    if (end != std::string::npos)
        cases.push_back ({ "over-long order list",
                           savedState.substr (0, at + order.size()) + "TB:" + repeatedBytes ("\xe0\x80\xb1", 20'000)
                               + savedState.substr (end) });
    return cases;
}

// JUCE's XML-in-binary layout around text bytes taken as they are.
juce::MemoryBlock chunkOfBytes (const std::string& text)
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out (chunk, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();
    return chunk;
}

TEST (OverlongUtf8Chunk, IsRefusedThroughBothBundlesAndTheHostProcessLives)
{
    // A name of its own: another run of the suite on this machine may be making the same folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("tarnix-overlong-chunk-"
                                                          + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()),
                                                      {}, false);
    ASSERT_TRUE (folder.createDirectory());
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", folder.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    juce::ChildProcess child;
    ASSERT_TRUE (child.start ({ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                "--gtest_also_run_disabled_tests", "--gtest_filter=OverlongUtf8ChunkChild.*" },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = child.readAllProcessOutput();
    EXPECT_TRUE (child.waitForProcessToFinish (300000));
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    for (const auto* format : { "VST3", "LV2" })
    {
        for (const auto& c : overlongCases ("procorder=\"TB:1\""))
            EXPECT_TRUE (output.contains (juce::String (format) + ": refused " + c.name)) << output;
        EXPECT_TRUE (output.contains (juce::String (format) + ": valid chunk applied")) << output;
    }
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    folder.deleteRecursively();
}

// Runs only in the child started above.
TEST (OverlongUtf8ChunkChild, DISABLED_LoadsEachChunkIntoBothBundles)
{
    juce::ScopedJuceInitialiser_GUI gui;
    for (const auto* bundle : { TARNIX_TEST_VST3, TARNIX_TEST_LV2 })
    {
        PluginLoader loader;
        juce::String error;
        ASSERT_TRUE (loader.open (bundle, error)) << error;
        auto instance = loader.createInstance (48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        const auto format = instance->getPluginDescription().pluginFormatName;

        auto load = [&] (const juce::MemoryBlock& chunk) {
            juce::MemoryBlock hostState;
            ASSERT_TRUE (hostStateFromPluginChunk (*instance, chunk, hostState, error)) << error;
            instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        };
        auto saved = [&] {
            juce::MemoryBlock hostState;
            instance->getStateInformation (hostState);
            return pluginStateFromHostState (*instance, hostState);
        };

        const auto before = saved();
        ASSERT_NE (before, nullptr);
        const auto savedText = before->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
        for (const auto& c : overlongCases (savedText))
        {
            load (chunkOfBytes (c.bytes));
            const auto after = saved();
            ASSERT_NE (after, nullptr) << c.name;
            for (auto* param : instance->getParameters())
                ASSERT_TRUE (std::isfinite (param->getValue())) << c.name;
            if (after->isEquivalentTo (before.get(), false))
                std::printf ("%s: refused %s\n", format.toRawUTF8(), c.name);
        }

        // The same path applies a state that differs, so "unchanged" above means refused.
        auto valid = std::make_unique<juce::XmlElement> (*before);
        valid->setAttribute ("presetName", "probe");
        load (chunkOfBytes (valid->toString (juce::XmlElement::TextFormat().singleLine()).toStdString()));
        const auto afterValid = saved();
        ASSERT_NE (afterValid, nullptr);
        if (afterValid->getStringAttribute ("presetName") == "probe")
            std::printf ("%s: valid chunk applied\n", format.toRawUTF8());
        std::fflush (stdout);
    }
}
} // namespace
