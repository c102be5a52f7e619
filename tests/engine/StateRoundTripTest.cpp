#include "MessageThreadStallProbe.h"
#include "ProcessorTestSupport.h"

#include "gui/editor/PresetFiles.h"
#include "params/QoSafeXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <string>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace stateroundtriptest
{
namespace
{
using tarnix::test::chunkWithText;
using tarnix::test::textOf;

// What a save writes and a restore reads back.
struct Held
{
    std::vector<float> values;
    juce::String name, order, orderRecord;
    int masterLock;
};

Held heldBy (TarnixAudioProcessor& p)
{
    Held held;
    for (auto& id : p.hostParamIds)
        held.values.push_back (p.getValueTreeState().getRawParameterValue (id)->load());
    held.name = p.presetNameValue.toString();
    held.order = p.uistateTree.getProperty ("procorder").toString();
    held.orderRecord = p.procOrderData.orderText;
    held.masterLock = p.getMasterLockState() ? 1 : 0;
    return held;
}

void expectSameHeld (TarnixAudioProcessor& a, TarnixAudioProcessor& b, const std::string& what)
{
    const auto before = heldBy (a);
    const auto after = heldBy (b);
    EXPECT_EQ (after.values, before.values) << what;
    EXPECT_EQ (after.name, before.name) << what;
    EXPECT_EQ (after.order, before.order) << what;
    EXPECT_EQ (after.orderRecord, before.orderRecord) << what;
    EXPECT_EQ (after.masterLock, before.masterLock) << what;
}

// The host save and the preset file's text of a must pass the gate, and a fresh instance
// restored from either must hold what a holds.
void expectSaveLoadsBack (TarnixAudioProcessor& a, const std::string& what)
{
    juce::MemoryBlock saved;
    a.getStateInformation (saved);
    EXPECT_TRUE (qo::safexml::isAcceptable (textOf (saved))) << what << ": a save of " << saved.getSize() << " bytes";
    TarnixAudioProcessor b;
    b.setStateInformation (saved.getData(), (int) saved.getSize());
    expectSameHeld (a, b, what + " (host save)");

    const auto presetText = presetfiles::stateText (a.getXmlStateForSaveingPreset());
    const auto preset = qo::safexml::parse (presetText);
    EXPECT_NE (preset, nullptr) << what << ": a preset of " << presetText.getNumBytesAsUTF8() << " bytes";
    TarnixAudioProcessor c;
    c.loadStateFromXML (preset.get(), false);
    expectSameHeld (a, c, what + " (preset file)");
}

// The chunk that a holds restored while the message thread is stuck: it is parked, and a save
// meanwhile must pass the gate and restore into a fresh instance what a holds; so must the
// parked restore once the message thread has run.
void expectParkedSaveLoadsBack (TarnixAudioProcessor& a, const juce::MemoryBlock& chunk, const std::string& what)
{
    TarnixAudioProcessor parked;
    const auto before = heldBy (parked);
    juce::MemoryBlock saved;
    MessageThreadStallProbe::markMessageThreadStuck();
    std::thread host ([&] {
        parked.setStateInformation (chunk.getData(), (int) chunk.getSize());
        parked.getStateInformation (saved);
    });
    host.join();
    ASSERT_EQ (heldBy (parked).values, before.values) << what << ": applied without the message thread";
    EXPECT_TRUE (qo::safexml::isAcceptable (textOf (saved))) << what << ": a save while parked of " << saved.getSize() << " bytes";
    TarnixAudioProcessor b;
    b.setStateInformation (saved.getData(), (int) saved.getSize());
    expectSameHeld (a, b, what + " (saved while parked)");

    for (int i = 0; i < 100 && MessageThreadStall::isMessageThreadStuck(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    expectSameHeld (a, parked, what + " (parked, then applied)");
}

// A state as the plug-in writes it (one line, as in a host chunk, or wrapped, as in a preset
// file), with slots for the raw XML of three values, and the given parameter values.
juce::String stateWithSlots (const std::vector<std::pair<juce::String, double>>& parameters, bool wrapped)
{
    TarnixAudioProcessor p;
    auto state = p.getXmlStateForSaveingPreset();
    state.setAttribute ("presetName", "@NAME@");
    state.setAttribute ("procorder", "@ORDER@");
    state.setAttribute ("lastPresetFolder", "@PATH@");
    for (const auto& [id, value] : parameters)
        state.setAttribute (id, value);
    return state.toString (wrapped ? juce::XmlElement::TextFormat() : juce::XmlElement::TextFormat().singleLine());
}

juce::String fill (const juce::String& state, const juce::String& name, const juce::String& order, const juce::String& path)
{
    return state.replace ("@NAME@", name).replace ("@ORDER@", order).replace ("@PATH@", path);
}

// Seeded generator of attribute values as raw XML between double quotes: newlines, '>', quotes,
// the named and numeric entities, ASCII, and characters of two, three and four bytes; now and
// then a piece the gate refuses ('<', a bare '&', a stray '"', an unknown entity). Lengths are
// spread evenly over the powers of two up to the size limit.
class ValueGenerator
{
public:
    explicit ValueGenerator (unsigned seed) : random (seed) {}

    juce::String value()
    {
        static const char* const pieces[] = { "\n", "\r\n", "\t", ">", "'", " ", "Dub", "x", "&amp;", "&lt;", "&gt;",
                                              "&quot;", "&apos;", "&#10;", "&#13;", "&#62;", "&#233;", "&#x10FFFF;",
                                              "&#x1D11E;", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9d\x84\x9e", "\xe6\x97\xa5" };
        static const char* const refused[] = { "<", "&", "\"", "&nbsp;" };
        const auto bytes = (size_t) 1 << (random() % 23);
        const bool hostile = random() % 10 == 0;
        juce::MemoryOutputStream out;
        while (out.getDataSize() < bytes)
        {
            const char* piece = hostile && random() % 64 == 0 ? refused[random() % std::size (refused)]
                                                              : pieces[random() % std::size (pieces)];
            out.write (piece, std::strlen (piece));
        }
        return out.toUTF8();
    }

    // A path as the editor would hold it: characters, not XML.
    juce::String path()
    {
        static const juce::juce_wchar characters[] = { '/', 'a', ' ', '\n', '>', '<', '&', '"', 0xe9, 0x20ac, 0x1d11e };
        const int length = 1 << (random() % 15);
        juce::String s;
        for (int i = 0; i < length; ++i)
            s << juce::String::charToString (characters[random() % std::size (characters)]);
        return s;
    }

    std::vector<std::pair<juce::String, double>> parameters (const juce::StringArray& ids)
    {
        std::vector<std::pair<juce::String, double>> values;
        for (auto& id : ids)
            if (random() % 3 == 0)
                values.emplace_back (id, (double) (random() % 20001) / 1000.0 - 10.0);
        return values;
    }

    std::mt19937 random;
};

// Every generated state the gate accepts, restored from a host chunk into a, with a path the editor
// might hold, of any length, handed to check. Counts what is past the bounds a restore keeps.
struct AcceptedStates
{
    int accepted = 0, longNames = 0, longOrders = 0, longPaths = 0;
};

template <typename Check>
AcceptedStates forEachAcceptedState (int numCases, Check&& check)
{
    constexpr unsigned seed = 20261214;
    ValueGenerator generate (seed);
    const auto ids = TarnixAudioProcessor().hostParamIds;

    AcceptedStates counts;
    for (int i = 0; i < numCases && ! ::testing::Test::HasFailure(); ++i)
    {
        const bool wrapped = generate.random() % 2 == 0;
        auto state = stateWithSlots (generate.parameters (ids), wrapped);
        const auto text = fill (state, generate.random() % 2 == 0 ? generate.value() : "Preset",
                                generate.random() % 2 == 0 ? generate.value() : "TB:2 1 3 4 6 5",
                                generate.random() % 2 == 0 ? generate.value() : juce::String());
        const auto path = generate.path();
        if (! qo::safexml::isAcceptable (text))
            continue;
        ++counts.accepted;
        if (const auto element = qo::safexml::parse (text))
        {
            counts.longNames += element->getStringAttribute ("presetName").length() > PluginSettingState::maxPresetNameChars;
            counts.longOrders += element->getStringAttribute ("procorder").length() > ProcOrderData::maxOrderTextChars;
        }
        counts.longPaths += path.getNumBytesAsUTF8() > (size_t) PluginSettingState::maxPathBytes;

        TarnixAudioProcessor a;
        const auto chunk = chunkWithText (text);
        a.setStateInformation (chunk.getData(), (int) chunk.getSize());
        a.currentPresetPath = path;
        check (a, chunk, "case " + std::to_string (i) + ": " + text.substring (0, 200).toStdString());
    }
    return counts;
}

// Enough accepted states, and among them names, order lists and paths past what is kept.
void expectEnoughOfEachKind (const AcceptedStates& counts, int numCases)
{
    EXPECT_GT (counts.accepted, numCases / 4);
    EXPECT_GT (counts.longNames, numCases / 40);
    EXPECT_GT (counts.longOrders, numCases / 40);
    EXPECT_GT (counts.longPaths, numCases / 40);
}
} // namespace

// For every generated state the gate accepts: the restored instance's own save passes the gate,
// and restores into a fresh instance with the same parameters, name and order list.
TEST (StateRoundTrip, EveryAcceptedStateSavesWhatLoadsBack)
{
    constexpr int numCases = 800;
    expectEnoughOfEachKind (forEachAcceptedState (numCases, [] (auto& a, auto&, const std::string& what) {
                                expectSaveLoadsBack (a, what);
                            }),
                            numCases);
}

// The same states restored while the message thread is stuck. Fewer under the sanitizers, which
// are many times slower (ThreadSanitizer runs this test for its host threads).
TEST (StateRoundTrip, EveryAcceptedStateSavedWhileParkedLoadsBack)
{
#if defined(__SANITIZE_THREAD__)
    constexpr int numCases = 100;
#elif defined(__SANITIZE_ADDRESS__)
    constexpr int numCases = 200;
#else
    constexpr int numCases = 800;
#endif
    expectEnoughOfEachKind (forEachAcceptedState (numCases, [] (auto& a, auto& chunk, const std::string& what) {
                                expectParkedSaveLoadsBack (a, chunk, what);
                            }),
                            numCases);
}

// A megabyte of characters that JUCE's writer turns into entities of 4 to 6 bytes, in the name
// or the order list: as a host chunk (refused whole), handed to the loader (as a preset or a
// paste hands over what the gate let through), and as a host chunk of 30 KB that the gate takes.
// Before, the plug-in kept them whole and its save grew to 2.5 to 21 MB: refused on reload
// above 4 MiB, seconds to parse below.
TEST (StateRoundTrip, NamesAndOrderListsOfEscapedCharacters)
{
    const juce::String e (juce::CharPointer_UTF8 ("\xc3\xa9"));
    struct Case
    {
        const char* attribute;
        juce::String piece;
        int bytes;
        bool throughLoader;
        bool applied;
    };
    const Case cases[] = {
        { "presetName", "\n", 1 << 20, false, false }, { "presetName", ">", 1 << 20, false, false },
        { "presetName", e, 1 << 20, false, false },    { "procorder", "\n", 1 << 20, false, false },
        { "procorder", ">", 1 << 20, false, false },   { "procorder", e, 1 << 20, false, false },
        { "presetName", "\n", 1 << 20, true, true },   { "presetName", ">", 1 << 20, true, true },
        { "presetName", e, 1 << 20, true, true },      { "procorder", "\n", 1 << 20, true, true },
        { "procorder", ">", 1 << 20, true, true },     { "procorder", e, 1 << 20, true, true },
        { "presetName", "\n", 30000, false, true },    { "presetName", e, 30000, false, true },
        { "procorder", ">", 30000, false, true },      { "procorder", e, 30000, false, true },
    };
    const float defaultFeedback = TarnixAudioProcessor().getValueTreeState().getRawParameterValue ("simpl_fb")->load();
    for (const auto& c : cases)
    {
        const auto given = juce::String::repeatedString (c.piece, c.bytes / (int) c.piece.getNumBytesAsUTF8());
        const auto what = std::string (c.attribute) + " of " + std::to_string (c.bytes) + " bytes of "
                          + juce::String::toHexString (c.piece.toRawUTF8(), (int) c.piece.getNumBytesAsUTF8()).toStdString()
                          + (c.throughLoader ? " to the loader" : " in a chunk");
        TarnixAudioProcessor a;
        if (c.throughLoader)
        {
            auto element = a.getXmlStateForSaveingPreset();
            element.setAttribute ("simpl_fb", 0.25);
            element.setAttribute (c.attribute, given);
            a.loadStateFromXML (&element, false);
        }
        else
        {
            const bool isName = juce::String (c.attribute) == "presetName";
            const auto text = fill (stateWithSlots ({ { "simpl_fb", 0.25 } }, false), isName ? given : "Preset",
                                    isName ? "TB:1 2 3 4 5 6" : given, {});
            const auto chunk = chunkWithText (text);
            a.setStateInformation (chunk.getData(), (int) chunk.getSize());
            expectParkedSaveLoadsBack (a, chunk, what);
        }
        const auto feedback = a.getValueTreeState().getRawParameterValue ("simpl_fb")->load();
        EXPECT_EQ (feedback, c.applied ? 0.25f : defaultFeedback) << what;
        const auto name = a.presetNameValue.toString();
        EXPECT_LE (name.length(), PluginSettingState::maxPresetNameChars) << what;
        EXPECT_LE (a.procOrderData.orderText.length(), ProcOrderData::maxOrderTextChars) << what;
        if (c.applied && juce::String (c.attribute) == "presetName")
        {
            EXPECT_TRUE (name.isNotEmpty() && given.startsWith (name)) << what;
        }
        expectSaveLoadsBack (a, what);
    }
}
// JUCE's parser writes the number of a numeric reference as a character in as many bytes as
// it takes: past U+10FFFF that is an over-long sequence, which later copies of the text read as
// a shorter one (a heap overflow in the order list's reading). Such a state changes nothing.
TEST (StateRoundTrip, ReferencesToNoCharacterChangeNothing)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* order;
    };
    const Case cases[] = {
        { "past U+10FFFF in the order list", "Preset", "TB:&#x80000000;1 2 3 4 5 6" },
        { "past U+10FFFF, in decimal", "Preset", "TB:&#4294967295;1 2" },
        { "a surrogate in the name", "&#xD800;&#xDC00;", "TB:1 2 3 4 5 6" },
        { "zero in the name", "a&#0;b", "TB:1 2 3 4 5 6" },
    };
    TarnixAudioProcessor reference;
    const auto defaults = heldBy (reference);
    for (const auto& c : cases)
    {
        const auto text = fill (stateWithSlots ({ { "simpl_fb", 0.25 } }, false), c.name, c.order, {});
        const auto chunk = chunkWithText (text);
        TarnixAudioProcessor a;
        a.setStateInformation (chunk.getData(), (int) chunk.getSize());
        const auto held = heldBy (a);
        EXPECT_EQ (held.values, defaults.values) << c.what;
        EXPECT_EQ (held.name, defaults.name) << c.what;
        EXPECT_EQ (held.orderRecord, defaults.orderRecord) << c.what;
        expectSaveLoadsBack (a, c.what);
    }
}
} // namespace stateroundtriptest
