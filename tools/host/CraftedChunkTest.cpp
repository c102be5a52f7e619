#include "ChildProcessSupport.h"
#include "PluginLoader.h"
#include "StateChunk.h"
#include "params/TextBytesSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>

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
    // Built as bytes: each append to a String measures the whole text again.
    std::string text ("<TARNIXFREE presetName=\"crafted\"><a \"><b>");
    text.reserve (3'100'000);
    for (int i = 0; i < 1'000'000; ++i)
        text += "<b>";
    text += "</TARNIXFREE>";
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// Runs this test binary again as a child that runs only the disabled tests the filter names,
// with a home folder of its own (prepare may put files there and set variables), and gives its
// output. A crash shows as a failed check here instead of taking the test run down.
juce::String runChild (const char* childFilter, const std::function<void (const juce::File& home)>& prepare = {},
                       int timeoutMs = 120000)
{
    // A name of its own: another run of the suite on this machine may be making the same folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("tarnix-child-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()),
                                                      {}, false);
    EXPECT_TRUE (folder.createDirectory());
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", folder.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
    if (prepare)
        prepare (folder);

    const auto output = tarnix::test::runTestInChild (childFilter, timeoutMs).output;
    folder.deleteRecursively();
    return output;
}

// A plug-in loaded from a built bundle through JUCE's hosting, as a host loads it (child tests).
struct LoadedPlugin
{
    explicit LoadedPlugin (const char* bundle)
    {
        if (loader.open (bundle, error))
            instance = loader.createInstance (48000.0, 512, error);
    }

    // Our chunk, wrapped in the host state its format keeps it in; then the message loop runs.
    void load (const juce::MemoryBlock& chunk, int settleMs)
    {
        juce::MemoryBlock hostState;
        EXPECT_TRUE (hostStateFromPluginChunk (*instance, chunk, hostState, error)) << error;
        instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
    }

    std::unique_ptr<juce::XmlElement> saved()
    {
        juce::MemoryBlock hostState;
        instance->getStateInformation (hostState);
        return pluginStateFromHostState (*instance, hostState);
    }

    PluginLoader loader;
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST (CraftedChunk, IsRefusedAndTheHostProcessLives)
{
    const auto output = runChild ("CraftedChunkChild.*", [] (const juce::File& home) {
        const auto chunkFile = home.getChildFile ("crafted.xml");
        EXPECT_TRUE (chunkFile.replaceWithText (craftedState()));
        setenv (chunkFileVariable, chunkFile.getFullPathName().toRawUTF8(), 1);
    });
    EXPECT_TRUE (output.contains ("crafted chunk refused")) << output;
    EXPECT_TRUE (output.contains ("valid chunk applied")) << output;
}

// Runs only in the child started above.
TEST (CraftedChunkChild, DISABLED_LoadsTheChunkIntoTheVst3)
{
    const auto* path = std::getenv (chunkFileVariable);
    ASSERT_NE (path, nullptr);
    const auto crafted = juce::File (path).loadFileAsString();
    ASSERT_GT (crafted.length(), 1'000'000);

    juce::ScopedJuceInitialiser_GUI gui;
    LoadedPlugin plugin (TARNIX_TEST_VST3);
    ASSERT_NE (plugin.instance, nullptr) << plugin.error;
    auto load = [&] (const juce::String& text) { plugin.load (pluginChunkFromXmlText (text), 500); };
    auto saved = [&] { return plugin.saved(); };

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
// ValueTree's size as an int64 and "JUCEPrivateData". Each case rewrites that tail in a state saved
// through the VST3 and loads it there, in a child process of its own: a tail that is not what
// JUCE writes must be ignored, and our chunk before it still applies.
constexpr const char* privateDataCaseVariable = "TARNIX_PRIVATE_DATA_CASE";
constexpr char privateDataMagic[] = "JUCEPrivateData";
constexpr size_t privateDataMagicSize = sizeof (privateDataMagic) - 1;

struct PrivateDataCase
{
    const char* name;
    // The size field's bits, from the section's true size and the whole block's size.
    juce::uint64 (*sizeField) (juce::uint64 trueSize, juce::uint64 blockSize);
    // The section's bytes, from the one JUCE writes with the same Bypass value.
    juce::MemoryBlock (*section) (const juce::MemoryBlock& asWritten, bool bypass);
    bool privateDataRead;
};

juce::uint64 trueSizeField (juce::uint64 trueSize, juce::uint64) { return trueSize; }
juce::MemoryBlock sectionAsWritten (const juce::MemoryBlock& asWritten, bool) { return asWritten; }

const PrivateDataCase lyingTailCases[] = {
    { "TrueSize", trueSizeField, sectionAsWritten, true },
    { "TwoToThe31", [] (juce::uint64, juce::uint64) { return juce::uint64 { 1 } << 31; }, sectionAsWritten, false },
    { "TwoToThe32Minus1", [] (juce::uint64, juce::uint64) { return (juce::uint64 { 1 } << 32) - 1; }, sectionAsWritten, false },
    { "TwoToThe63Minus1", [] (juce::uint64, juce::uint64) { return (juce::uint64 { 1 } << 63) - 1; }, sectionAsWritten, false },
    { "MinusTwoToThe31", [] (juce::uint64, juce::uint64) { return (juce::uint64) (juce::int64 { -2147483648LL }); }, sectionAsWritten, false },
    // Everything before the field: no room is left for the int64 0 in front of the section.
    { "AllOfTheBlockBeforeIt", [] (juce::uint64, juce::uint64 blockSize) { return blockSize - privateDataMagicSize - 8; }, sectionAsWritten, false },
};

// Sections of an honest size in ValueTree::writeToStream's layout (type name, property count,
// name and var for each, child count, children; a var is its size with its marker, the marker,
// the value), shaped to make a reader recurse, reserve or loop without end. Each names JUCE's
// type and a Bypass property, holding the value to load where it is a bool, so a section that
// is read shows.
constexpr int hostileDepth = 100'000;
// Small enough that JUCE's growth of a reservation (half as much again) does not overflow an int.
constexpr int hostileCount = 1'000'000'000;

void writeTypeAndBypass (juce::MemoryOutputStream& out, int propertyCount)
{
    out.writeString (privateDataMagic);
    out.writeCompressedInt (propertyCount);
    out.writeString ("Bypass");
}

void writeBypass (juce::MemoryOutputStream& out, bool bypass)
{
    out.writeCompressedInt (1);
    out.writeByte (bypass ? 2 : 3); // var's markers for true and false
}

void writeLeafTree (juce::MemoryOutputStream& out)
{
    out.writeString ("a");
    out.writeCompressedInt (0);
    out.writeCompressedInt (0);
}

template <typename Write>
juce::MemoryBlock sectionBytes (Write&& write)
{
    juce::MemoryOutputStream out;
    write (out);
    return out.getMemoryBlock();
}

const PrivateDataCase hostileSectionCases[] = {
    { "DeepNest", trueSizeField, [] (const juce::MemoryBlock&, bool bypass) {
          return sectionBytes ([bypass] (juce::MemoryOutputStream& out) {
              writeTypeAndBypass (out, 1);
              writeBypass (out, bypass);
              for (int i = 0; i < hostileDepth; ++i)
              {
                  out.writeCompressedInt (1);
                  out.writeString ("a");
                  out.writeCompressedInt (0);
              }
              out.writeCompressedInt (0);
          });
      }, false },
    // Children follow, so a reservation that failed is written to.
    { "HugeChildCount", trueSizeField, [] (const juce::MemoryBlock&, bool bypass) {
          return sectionBytes ([bypass] (juce::MemoryOutputStream& out) {
              writeTypeAndBypass (out, 1);
              writeBypass (out, bypass);
              out.writeCompressedInt (hostileCount);
              writeLeafTree (out);
              writeLeafTree (out);
          });
      }, false },
    { "HugePropertyCount", trueSizeField, [] (const juce::MemoryBlock&, bool bypass) {
          return sectionBytes ([bypass] (juce::MemoryOutputStream& out) {
              writeTypeAndBypass (out, hostileCount);
              writeBypass (out, bypass);
          });
      }, false },
    { "HugeArrayCount", trueSizeField, [] (const juce::MemoryBlock&, bool) {
          return sectionBytes ([] (juce::MemoryOutputStream& out) {
              writeTypeAndBypass (out, 1);
              out.writeCompressedInt (2);
              out.writeByte (7); // var's marker for an array
              out.writeCompressedInt (hostileCount);
              out.writeCompressedInt (0);
          });
      }, false },
    { "BypassAsDeepArray", trueSizeField, [] (const juce::MemoryBlock&, bool bypass) {
          return sectionBytes ([bypass] (juce::MemoryOutputStream& out) {
              writeTypeAndBypass (out, 1);
              for (int i = 0; i < hostileDepth; ++i)
              {
                  out.writeCompressedInt (2);
                  out.writeByte (7);
                  out.writeCompressedInt (1);
              }
              writeBypass (out, bypass);
              out.writeCompressedInt (0);
          });
      }, false },
    // A binary value whose stated size is reserved before a byte of it is read.
    { "BypassAsHugeBinary", trueSizeField, [] (const juce::MemoryBlock&, bool) {
          return sectionBytes ([] (juce::MemoryOutputStream& out) {
              writeTypeAndBypass (out, 1);
              out.writeCompressedInt (std::numeric_limits<int>::max());
              out.writeByte (8); // var's marker for binary data
              out.writeByte (1);
              out.writeCompressedInt (0);
          });
      }, false },
};

void PrintTo (const PrivateDataCase& c, std::ostream* os) { *os << c.name; }

void expectTheChildLives (const char* caseName)
{
    runChild ("PrivateDataChild.*", [caseName] (const juce::File&) { setenv (privateDataCaseVariable, caseName, 1); });
}

class LyingTailSize : public testing::TestWithParam<PrivateDataCase> {};
class HostilePrivateData : public testing::TestWithParam<PrivateDataCase> {};

TEST_P (LyingTailSize, TheHostProcessLivesAndOurChunkApplies) { expectTheChildLives (GetParam().name); }
TEST_P (HostilePrivateData, TheHostProcessLivesAndOurChunkApplies) { expectTheChildLives (GetParam().name); }

std::string caseName (const testing::TestParamInfo<PrivateDataCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P (Vst3, LyingTailSize, testing::ValuesIn (lyingTailCases), caseName);
INSTANTIATE_TEST_SUITE_P (Vst3, HostilePrivateData, testing::ValuesIn (hostileSectionCases), caseName);

// A reservation of gigabytes, or a loop of a billion steps, must kill the child instead of
// passing on a machine with memory and time to spare. The child needs about 400 MB of address
// space and well under a second of processor time. (The sanitizer builds have no host.)
bool limitTheChildsMemoryAndTime()
{
    const rlimit addressSpace { 1ull << 30, 1ull << 30 };
    const rlimit cpuSeconds { 20, 20 };
    return setrlimit (RLIMIT_AS, &addressSpace) == 0 && setrlimit (RLIMIT_CPU, &cpuSeconds) == 0;
}

// Runs only in the child started above.
TEST (PrivateDataChild, DISABLED_LoadsTheCaseIntoTheVst3)
{
    const auto* name = std::getenv (privateDataCaseVariable);
    ASSERT_NE (name, nullptr);
    const PrivateDataCase* tailCase = nullptr;
    auto find = [&] (const auto& table) {
        for (const auto& c : table)
            if (juce::String (c.name) == name)
                tailCase = &c;
    };
    find (lyingTailCases);
    find (hostileSectionCases);
    ASSERT_NE (tailCase, nullptr) << name;
    ASSERT_TRUE (limitTheChildsMemoryAndTime());

    juce::ScopedJuceInitialiser_GUI gui;
    PluginLoader loader;
    juce::String error;
    ASSERT_TRUE (loader.open (TARNIX_TEST_VST3, error)) << error;
    auto instance = loader.createInstance (48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    // From bypass off a section with Bypass on is loaded, from bypass on one with Bypass off: a
    // section that is read moves the bypass either way, one that is ignored leaves it.
    for (const bool startBypassed : { false, true })
    {
        SCOPED_TRACE (startBypassed ? "from bypass on" : "from bypass off");
        bypass->setValueNotifyingHost (startBypassed ? 1.0f : 0.0f);
        ASSERT_EQ (bypass->getValue() >= 0.5f, startBypassed);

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
        ASSERT_GT (savedSize, privateDataMagicSize + 16);
        ASSERT_EQ (std::memcmp (bytes + savedSize - privateDataMagicSize, privateDataMagic, privateDataMagicSize), 0);
        juce::uint64 trueSize = 0;
        std::memcpy (&trueSize, bytes + savedSize - privateDataMagicSize - 8, 8);
        trueSize = juce::ByteOrder::swapIfBigEndian (trueSize);
        ASSERT_LE (trueSize + privateDataMagicSize + 16, savedSize);
        const auto sectionStart = savedSize - privateDataMagicSize - 8 - (size_t) trueSize;
        const auto chunkSize = sectionStart - 8;

        // Our chunk with a name to look for (another on each pass), and JUCE's section with the
        // other Bypass value, so that a read shows.
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes, (int) chunkSize);
        ASSERT_NE (xml, nullptr);
        const juce::String probe (startBypassed ? "probe from on" : "probe from off");
        xml->setAttribute ("presetName", probe);
        auto privateData = juce::ValueTree::readFromData (bytes + sectionStart, (size_t) trueSize);
        ASSERT_TRUE (privateData.hasProperty ("Bypass"));
        ASSERT_EQ ((bool) privateData.getProperty ("Bypass"), startBypassed) << "the wrapper saved another bypass";
        privateData.setProperty ("Bypass", ! startBypassed, nullptr);

        juce::MemoryBlock asWritten;
        {
            juce::MemoryOutputStream out (asWritten, false);
            privateData.writeToStream (out);
        }
        const auto section = tailCase->section (asWritten, ! startBypassed);
        const auto chunk = pluginChunkFromXmlText (xml->toString (juce::XmlElement::TextFormat().singleLine()));
        const auto blockSize = chunk.getSize() + 8 + section.getSize() + 8 + privateDataMagicSize;
        juce::MemoryOutputStream state;
        state.write (chunk.getData(), chunk.getSize());
        state.writeInt64 (0);
        state.write (section.getData(), section.getSize());
        state.writeInt64 ((juce::int64) tailCase->sizeField (section.getSize(), blockSize));
        state.write (privateDataMagic, privateDataMagicSize);
        ASSERT_EQ (state.getDataSize(), blockSize);

        juce::MemoryBlock crafted;
        ASSERT_TRUE (hostStateFromPluginChunk (*instance, state.getMemoryBlock(), crafted, error)) << error;
        instance->setStateInformation (crafted.getData(), (int) crafted.getSize());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

        juce::MemoryBlock after;
        instance->getStateInformation (after);
        const auto applied = pluginStateFromHostState (*instance, after);
        ASSERT_NE (applied, nullptr);
        EXPECT_EQ (applied->getStringAttribute ("presetName"), probe);
        EXPECT_EQ (bypass->getValue() >= 0.5f, tailCase->privateDataRead ? ! startBypassed : startBypassed);
        for (auto* param : instance->getParameters())
        {
            const auto value = param->getValue();
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << param->getName (64) << " = " << value;
        }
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

using tarnix::test::chunkOfBytes;
using tarnix::test::repeatedBytes;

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

TEST (OverlongUtf8Chunk, IsRefusedThroughBothBundlesAndTheHostProcessLives)
{
    const auto output = runChild ("OverlongUtf8ChunkChild.*", {}, 300000);
    for (const auto* format : { "VST3", "LV2" })
    {
        for (const auto& c : overlongCases ("procorder=\"TB:1\""))
            EXPECT_TRUE (output.contains (juce::String (format) + ": refused " + c.name)) << output;
        EXPECT_TRUE (output.contains (juce::String (format) + ": valid chunk applied")) << output;
    }
}

// Runs only in the child started above.
TEST (OverlongUtf8ChunkChild, DISABLED_LoadsEachChunkIntoBothBundles)
{
    juce::ScopedJuceInitialiser_GUI gui;
    for (const auto* bundle : { TARNIX_TEST_VST3, TARNIX_TEST_LV2 })
    {
        LoadedPlugin plugin (bundle);
        ASSERT_NE (plugin.instance, nullptr) << plugin.error;
        auto& instance = plugin.instance;
        const auto format = instance->getPluginDescription().pluginFormatName;
        auto load = [&] (const juce::MemoryBlock& chunk) { plugin.load (chunk, 300); };
        auto saved = [&] { return plugin.saved(); };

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
