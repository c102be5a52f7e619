#include "PluginLoader.h"
#include "StateChunk.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
        return pluginStateFromHostState (*instance, hostState);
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
} // namespace
