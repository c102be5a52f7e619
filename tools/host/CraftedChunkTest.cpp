#include "PluginLoader.h"
#include "StateChunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// JUCE's VST3 wrapper appends its private data to our chunk: an int64 0, a ValueTree, the
// ValueTree's size as an int64 and "JUCEPrivateData". Each case rewrites that size field in a
// state saved through the VST3 and loads it there, in a child process of its own: a size that
// does not fit inside the block must be ignored, and our chunk before it still applies.
constexpr const char* lyingTailCaseVariable = "TARNIX_LYING_TAIL_CASE";
constexpr char lyingTailMagic[] = "JUCEPrivateData";
constexpr size_t lyingTailMagicSize = sizeof (lyingTailMagic) - 1;

struct LyingTailCase
{
    const char* name;
    // The size field's bits, from the true size and the whole block's size.
    juce::uint64 (*sizeField) (juce::uint64 trueSize, juce::uint64 blockSize);
    bool privateDataRead;
};

const LyingTailCase lyingTailCases[] = {
    { "TrueSize", [] (juce::uint64 trueSize, juce::uint64) { return trueSize; }, true },
    { "TwoToThe31", [] (juce::uint64, juce::uint64) { return juce::uint64 { 1 } << 31; }, false },
    { "TwoToThe32Minus1", [] (juce::uint64, juce::uint64) { return (juce::uint64 { 1 } << 32) - 1; }, false },
    { "TwoToThe63Minus1", [] (juce::uint64, juce::uint64) { return (juce::uint64 { 1 } << 63) - 1; }, false },
    { "MinusTwoToThe31", [] (juce::uint64, juce::uint64) { return (juce::uint64) (juce::int64 { -2147483648LL }); }, false },
    // Everything before the field: no room is left for the int64 0 in front of the section.
    { "AllOfTheBlockBeforeIt", [] (juce::uint64, juce::uint64 blockSize) { return blockSize - lyingTailMagicSize - 8; }, false },
};

void PrintTo (const LyingTailCase& c, std::ostream* os) { *os << c.name; }

class LyingTailSize : public testing::TestWithParam<LyingTailCase> {};

TEST_P (LyingTailSize, TheHostProcessLivesAndOurChunkApplies)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("tarnix-lying-tail", {}, false);
    ASSERT_TRUE (folder.createDirectory());
    setenv (lyingTailCaseVariable, GetParam().name, 1);
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", folder.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    juce::ChildProcess child;
    ASSERT_TRUE (child.start ({ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                "--gtest_also_run_disabled_tests", "--gtest_filter=LyingTailSizeChild.*" },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = child.readAllProcessOutput();
    EXPECT_TRUE (child.waitForProcessToFinish (120000));
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // Printed only by a process that lived to the end of its test.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    folder.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (Vst3, LyingTailSize, testing::ValuesIn (lyingTailCases),
                          [] (const testing::TestParamInfo<LyingTailCase>& info) { return std::string (info.param.name); });

// Runs only in the child started above.
TEST (LyingTailSizeChild, DISABLED_LoadsTheCaseIntoTheVst3)
{
    const auto* caseName = std::getenv (lyingTailCaseVariable);
    ASSERT_NE (caseName, nullptr);
    const auto* tailCase = std::find_if (std::begin (lyingTailCases), std::end (lyingTailCases),
                                         [&] (const LyingTailCase& c) { return juce::String (c.name) == caseName; });
    ASSERT_NE (tailCase, std::end (lyingTailCases)) << caseName;

    juce::ScopedJuceInitialiser_GUI gui;
    PluginLoader loader;
    juce::String error;
    ASSERT_TRUE (loader.open (TARNIX_TEST_VST3, error)) << error;
    auto instance = loader.createInstance (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    ASSERT_LT (bypass->getValue(), 0.5f);

    // The component state as the wrapper saved it, split at its private data section.
    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    ASSERT_NE (hostXml, nullptr);
    ASSERT_NE (hostXml->getChildByName ("IComponent"), nullptr);
    juce::MemoryBlock saved;
    ASSERT_TRUE (saved.fromBase64Encoding (hostXml->getChildByName ("IComponent")->getAllSubText().trim()));
    const auto* bytes = static_cast<const char*> (saved.getData());
    const auto savedSize = saved.getSize();
    ASSERT_GT (savedSize, lyingTailMagicSize + 16);
    ASSERT_EQ (std::memcmp (bytes + savedSize - lyingTailMagicSize, lyingTailMagic, lyingTailMagicSize), 0);
    juce::uint64 trueSize = 0;
    std::memcpy (&trueSize, bytes + savedSize - lyingTailMagicSize - 8, 8);
    trueSize = juce::ByteOrder::swapIfBigEndian (trueSize);
    ASSERT_LE (trueSize + lyingTailMagicSize + 16, savedSize);
    const auto sectionStart = savedSize - lyingTailMagicSize - 8 - (size_t) trueSize;
    const auto chunkSize = sectionStart - 8;

    // Our chunk with a name to look for, and JUCE's section with Bypass on, so that a read shows.
    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes, (int) chunkSize);
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("presetName", "probe");
    auto privateData = juce::ValueTree::readFromData (bytes + sectionStart, (size_t) trueSize);
    ASSERT_TRUE (privateData.hasProperty ("Bypass"));
    privateData.setProperty ("Bypass", true, nullptr);

    juce::MemoryBlock section;
    {
        juce::MemoryOutputStream out (section, false);
        privateData.writeToStream (out);
    }
    const auto chunk = pluginChunkFromXmlText (xml->toString (juce::XmlElement::TextFormat().singleLine()));
    const auto blockSize = chunk.getSize() + 8 + section.getSize() + 8 + lyingTailMagicSize;
    juce::MemoryOutputStream state;
    state.write (chunk.getData(), chunk.getSize());
    state.writeInt64 (0);
    state.write (section.getData(), section.getSize());
    state.writeInt64 ((juce::int64) tailCase->sizeField (section.getSize(), blockSize));
    state.write (lyingTailMagic, lyingTailMagicSize);
    ASSERT_EQ (state.getDataSize(), blockSize);

    juce::MemoryBlock crafted;
    ASSERT_TRUE (hostStateFromPluginChunk (*instance, state.getMemoryBlock(), crafted, error)) << error;
    instance->setStateInformation (crafted.getData(), (int) crafted.getSize());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    juce::MemoryBlock after;
    instance->getStateInformation (after);
    const auto applied = pluginStateFromHostState (*instance, after);
    ASSERT_NE (applied, nullptr);
    EXPECT_EQ (applied->getStringAttribute ("presetName"), "probe");
    EXPECT_EQ (bypass->getValue() >= 0.5f, tailCase->privateDataRead);
    for (auto* param : instance->getParameters())
    {
        const auto value = param->getValue();
        EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << param->getName (64) << " = " << value;
    }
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
