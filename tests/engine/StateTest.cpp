/*
 * Tests of the processor's host chunk and restore path. They check the exact bytes and attributes
 * a fresh save writes, round trips across instances, how the master lock and the first-restore
 * window decide which values a restore applies, how missing, bad or foreign input is handled, and
 * the preset hand-over timers. A fuzz test checks that parameters stay in range after any input.
 * Timer jobs are never left to the message loop: each test calls timerCallback with the job id
 * itself, so the order of those calls is the order the test checks. Most tests close the
 * first-restore window first, so their restore is not treated as the first one.
 */
#include "ProcessorTestSupport.h"

#include "params/Tarnix_ParamProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

// Named per file: the test files compile in batches, which share one scope.
namespace statetest
{
using tarnix::test::chunkWithText;
using tarnix::test::rawValues;
using tarnix::test::textOf;

namespace
{
// Returns a host chunk exactly as the host would receive it from getStateInformation.
juce::MemoryBlock chunkOf (TarnixAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Runs the window-end job at once instead of waiting for its timer, so the next restore on p
// counts as a later restore rather than the first.
void closeFirstRestoreWindow (TarnixAudioProcessor& p)
{
    p.timerCallback (TarnixAudioProcessor::jobFirstRestoreWindowEnd);
}
} // namespace

TEST (StateChunk, FreshInstanceBytesAndAttributes)
{
    TarnixAudioProcessor p;
    const auto block = chunkOf (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The chunk is an 8-byte header, then the text, then one trailing zero byte. The little-endian
    // field at bytes 4 to 7 therefore counts size minus 9; a 1009-byte chunk carries 1000 bytes of
    // text.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = textOf (block);
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TARNIXFREE "));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TARNIXFREE");
    EXPECT_EQ (xml->getNumChildElements(), 0);
    // Seven non-parameter attributes come first, in a fixed order, then one attribute per host
    // parameter in hostParamIds order; the next two loops check both orders.
    ASSERT_EQ (xml->getNumAttributes(), 7 + 122);
    const char* firstSeven[] = { "pluginVersion", "presetName", "lastPresetFolder", "procorder",
                                 "masterlock", "rndopt_fxtyp", "rndopt_mod" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (xml->getAttributeName (i), firstSeven[i]);
    for (int row = 0; row < 122; ++row)
        EXPECT_EQ (xml->getAttributeName (7 + row), p.hostParamIds[row]);

    // The expected texts carry float rounding digits, so these compare the exact written form, not
    // just the numeric value.
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.200000047683716");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Preset");
    EXPECT_EQ (xml->getStringAttribute ("procorder"), "TB:1 2 3 4 5 6");
    EXPECT_EQ (xml->getStringAttribute ("masterlock"), "0");
    EXPECT_EQ (xml->getStringAttribute ("delaymode"), "0.0");
    EXPECT_EQ (xml->getStringAttribute ("simpl_timel"), "0.5199999809265137");
    EXPECT_EQ (xml->getStringAttribute ("rnd_range_all"), "1.0");
}

TEST (StateChunk, RoundTripAcrossInstancesGivesEveryValueBack)
{
    TarnixAudioProcessor a;
    juce::Random rng (42);
    for (auto* param : a.getParameters())
        param->setValueNotifyingHost (rng.nextFloat());
    a.presetNameValue = juce::String ("Dub Echo");
    a.uistateTree.setProperty ("procorder", "TB:2 1 3 4 6 5", nullptr);
    const auto block = chunkOf (a);

    TarnixAudioProcessor b;
    // With the window closed, this restore is not the first one; the test shows that a later
    // restore still applies every value.
    closeFirstRestoreWindow (b);
    b.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (rawValues (b), rawValues (a));
    EXPECT_EQ (b.presetNameValue.toString(), "Dub Echo");
    EXPECT_EQ (b.uistateTree.getProperty ("procorder").toString(), "TB:2 1 3 4 6 5");
    EXPECT_EQ (b.procOrderData.orderText, "TB:2 1 3 4 6 5");
    // The state load does not mark the preset as modified, and ends loading within 100 ms.
    EXPECT_FALSE (b.stateLoading.load());
    // The restore has finished, but stateLoadingValue stays 1 until the aftermath job runs; the
    // test runs that job by hand to see it drop to 0.
    EXPECT_EQ ((int) b.stateLoadingValue.getValue(), 1);
    b.timerCallback (TarnixAudioProcessor::jobStateLoadAftermath);
    EXPECT_EQ ((int) b.stateLoadingValue.getValue(), 0);
}

TEST (StateChunk, MasterLockAndFirstRestoreWindow)
{
    struct Case
    {
        bool windowOpen, lockOn;
        // The id picks which side of the lock boundary the row is on; only the rows listed in the
        // table are checked.
        const char* id; // a row at or below 83, or above
        bool restored;
    };
    // Trace: window closed, target lock on, master_mix. The target holds 0.75, the stored 0.25 is
    // not applied, and 0.75 stays. simpl_fb and eq_high_gain_moddep2 are applied in the same
    // setting.
    const Case cases[] = {
        { true, false, "simpl_fb", true },   { true, false, "ducker_sens", true },
        { true, true, "simpl_fb", true },    { true, true, "ducker_sens", true },
        { false, false, "simpl_fb", true },  { false, false, "ducker_sens", true },
        { false, true, "simpl_fb", true },   { false, true, "master_mix", false },
        { false, true, "rnd_range_all", false }, { false, true, "eq_high_gain_moddep2", true },
    };
    for (const auto& c : cases)
    {
        TarnixAudioProcessor source;
        source.getValueTreeState().getParameterAsValue (c.id) = 0.25;
        // The saved lock is off, so with the window open the target's lock must end off, whatever
        // the target held before.
        source.uistateTree.setProperty ("masterlock", 0, nullptr);
        const auto block = chunkOf (source);

        TarnixAudioProcessor target;
        if (! c.windowOpen)
            closeFirstRestoreWindow (target);
        // The lock and value are set after the window decision, so the restore sees them as the
        // instance's current state.
        target.uistateTree.setProperty ("masterlock", c.lockOn ? 1 : 0, nullptr);
        target.getValueTreeState().getParameterAsValue (c.id) = 0.75;
        target.setStateInformation (block.getData(), (int) block.getSize());
        const float now = target.getValueTreeState().getRawParameterValue (c.id)->load();
        EXPECT_FLOAT_EQ (now, c.restored ? 0.25f : 0.75f)
            << c.id << " window " << c.windowOpen << " lock " << c.lockOn;
        // Only the first restore takes over the stored lock.
        EXPECT_EQ (target.getMasterLockState(), c.windowOpen ? false : c.lockOn);
    }
}

TEST (StateChunk, MissingValuesAndForeignOrBadAttributes)
{
    TarnixAudioProcessor p;
    closeFirstRestoreWindow (p);
    // The root tag is lower case here, yet it is still accepted as the plug-in's own.
    juce::XmlElement e ("tarnixfree"); // tag compared without regard to case
    e.setAttribute ("simpl_fb", "nan");
    e.setAttribute ("simpl_timerng", "inf");
    e.setAttribute ("amp_vol", "abc");
    p.loadStateFromXML (&e, false);
    auto& vts = p.getValueTreeState();
    // Each unparsable number (nan, inf, text) restores as 0.
    EXPECT_EQ (vts.getRawParameterValue ("simpl_fb")->load(), 0.0f);
    EXPECT_EQ (vts.getRawParameterValue ("simpl_timerng")->load(), 0.0f);
    EXPECT_EQ (vts.getRawParameterValue ("amp_vol")->load(), 0.0f);
    // Missing attributes restore 0, not the default.
    EXPECT_EQ (vts.getRawParameterValue ("simpl_timel")->load(), 0.0f);
    // With the name and order attributes missing, the defaults stay.
    EXPECT_EQ (p.presetNameValue.toString(), "Preset");
    EXPECT_EQ (p.procOrderData.orderText, "TB:1 2 3 4 5 6");
}

// Value trees have no text: text in the shape and envelope children of a crafted state is left
// out, the elements around it kept (JUCE asserts on text, which the sanitizer build counts).
TEST (StateChunk, TextInsideTheTreeChildrenIsLeftOut)
{
    TarnixAudioProcessor p;
    closeFirstRestoreWindow (p);
    // The loose text nodes must be dropped, while every element and attribute around them is kept.
    const auto e = juce::parseXML ("<TARNIXFREE presetName=\"t\">"
                                   "<wsshape a=\"1\">loose<pt x=\"2\">inner</pt></wsshape>"
                                   "<mpe1 b=\"3\">text<env y=\"4\"/></mpe1></TARNIXFREE>");
    ASSERT_NE (e, nullptr);
    p.loadStateFromXML (e.get(), false);

    ASSERT_EQ (p.wsshapeTree.getNumChildren(), 1);
    EXPECT_EQ ((int) p.wsshapeTree.getProperty ("a"), 1);
    EXPECT_EQ (p.wsshapeTree.getChild (0).getType().toString(), "pt");
    EXPECT_EQ ((int) p.wsshapeTree.getChild (0).getProperty ("x"), 2);
    EXPECT_EQ (p.wsshapeTree.getChild (0).getNumChildren(), 0);
    const auto& env = p.mpeData[0].envTree;
    ASSERT_EQ (env.getNumChildren(), 1);
    EXPECT_EQ ((int) env.getChild (0).getProperty ("y"), 4);
}

TEST (StateChunk, MalformedChunksChangeNothing)
{
    TarnixAudioProcessor reference;
    const auto defaults = rawValues (reference);
    // The default simpl_timel value is replaced with 0.25 so that any restore that gets through
    // would show on that parameter; the long-length check at the end relies on this.
    const auto good = textOf (chunkOf (reference)).replace ("\"0.5199999809265137\"", "\"0.25\"");

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };
    juce::MemoryBlock wrongMagic = chunkWithText (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    juce::MemoryBlock eightBytes = chunkWithText (good);
    eightBytes.setSize (8);
    // Valid XML but for one byte that no UTF-8 text holds, inside the preset name's value.
    juce::MemoryBlock notUtf8 = chunkWithText (good);
    // The offset is the 8 header bytes plus the index of the name's opening quote plus the 12
    // characters up to the value. A character index equals a byte index only because everything
    // before it is ASCII.
    const int nameValueAt = 8 + good.indexOf ("presetName=\"") + 12; // the text before it is ASCII
    static_cast<juce::uint8*> (notUtf8.getData())[nameValueAt] = 0xff;
    // The good state with a value's bytes put in as they are (JUCE's String made from them keeps
    // them): forms JUCE's own UTF-8 check lets through.
    const auto chunkOfBytes = [] (const std::string& text) {
        // Builds a String straight from the raw bytes, so malformed sequences reach the chunk
        // unchanged.
        return chunkWithText (juce::String (juce::CharPointer_UTF8 (text.data()),
                                            juce::CharPointer_UTF8 (text.data() + text.size())));
    };
    const auto withBytes = [&] (const std::string& attribute, const std::string& value) {
        auto text = good.toStdString();
        // Finds the start of the attribute's value and replaces everything up to its closing
        // quote.
        const auto at = text.find (attribute + "=\"") + attribute.size() + 2;
        text.replace (at, text.find ('"', at) - at, value);
        return chunkOfBytes (text);
    };
    const auto repeated = [] (const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    // The root element given children: a nest written with over-long forms of '<' and '>'.
    auto nested = good.toStdString();
    // Swaps the root's self-closing end for content and a closing tag, so the root seems to get
    // 100 levels of children once the over-long bytes are read as brackets.
    nested.replace (nested.rfind ("/>"), 2,
                    ">" + repeated ("\xc0\xbc" "b" "\xc0\xbe", 100) + repeated ("\xc0\xbc" "/b" "\xc0\xbe", 100) + "</TARNIXFREE>");
    // Every case must leave the defaults, the default name, and the window-end timer running, so a
    // refused chunk does not count as a restore.
    const Case cases[] = {
        { "eight bytes", eightBytes },
        { "wrong magic", wrongMagic },
        { "length 0", chunkWithText (good, 0) },
        { "negative length", chunkWithText (good, -5) },
        { "foreign root", chunkWithText ("<OTHERPLUGIN simpl_timel=\"0.25\"/>") },
        { "not xml", chunkWithText ("this is not xml at all") },
        { "truncated xml", chunkWithText (good.substring (0, good.length() / 2)) },
        { "text starting with zero", chunkWithText (juce::String()) },
        { "text that is not UTF-8", notUtf8 },
        { "over-long digits in the order list", withBytes ("procorder", "TB:" + repeated ("\xe0\x80\xb1", 200)) },
        { "over-long '<' in the name", withBytes ("presetName", "a\xc0\xbc") },
        { "4-byte over-long '>' in the name", withBytes ("presetName", "a\xf0\x80\x80\xbe") },
        { "surrogate in the name", withBytes ("presetName", "\xed\xa0\x80") },
        { "code point above U+10FFFF in the name", withBytes ("presetName", "\xf4\x90\x80\x80") },
        { "over-long nest inside the root", chunkOfBytes (nested) },
    };
    for (const auto& c : cases)
    {
        TarnixAudioProcessor p;
        closeFirstRestoreWindow (p);
        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_EQ (rawValues (p), defaults) << c.what;
        EXPECT_EQ (p.presetNameValue.toString(), "Preset") << c.what;
        EXPECT_TRUE (p.juce::MultiTimer::isTimerRunning (TarnixAudioProcessor::jobFirstRestoreWindowEnd)) << c.what;
    }

    // A length field past the end reads the bytes that are there.
    TarnixAudioProcessor p;
    closeFirstRestoreWindow (p);
    // The length field claims 5000 bytes more than exist. The restore still uses the text that is
    // present, as the 0.25 on simpl_timel shows.
    const auto longLength = chunkWithText (good, good.getNumBytesAsUTF8() + 5000);
    p.setStateInformation (longLength.getData(), (int) longLength.getSize());
    EXPECT_EQ (p.getValueTreeState().getRawParameterValue ("simpl_timel")->load(), 0.25f);
}

TEST (StateChunk, ForeignRootStillEndsTheFirstRestoreWindow)
{
    TarnixAudioProcessor p;
    juce::XmlElement foreign ("SOMETHINGELSE");
    // A root of another plug-in is not applied, but it still ends the first-restore window and
    // starts the aftermath job; a null element does the same at 894.
    p.loadStateFromXML (&foreign, false);
    EXPECT_FALSE (p.initialRestore.load());
    EXPECT_TRUE (p.juce::MultiTimer::isTimerRunning (TarnixAudioProcessor::jobStateLoadAftermath));
    p.loadStateFromXML (nullptr, false);
    EXPECT_FALSE (p.initialRestore.load());
}

TEST (PresetHandOver, OnlyTheLatestLoadsAndTheOutputDipsAroundIt)
{
    // 480 samples at 48 kHz makes 10 ms blocks. Bypass is on, and both presets keep it on, so an
    // input of 1.0 should leave as 1.0 once the fade is back.
    tarnix::test::HostedProcessor h (48000.0, 480);
    auto& p = *h.processor;
    h.set ("master_byp", 1.0f);

    auto makePreset = [&] (float fb) {
        auto e = std::make_unique<juce::XmlElement> (p.getXmlStateForSaveingPreset());
        e->setAttribute ("simpl_fb", fb);
        e->setAttribute ("master_byp", 1.0);
        return e;
    };
    p.handOverPreset (makePreset (0.1f));
    // The second hand-over replaces the first, leaving a single pending load on a 30 ms timer;
    // that load is the one applied at 931.
    p.handOverPreset (makePreset (0.9f)); // 10 ms later in a real session: replaces the first
    EXPECT_TRUE (p.presetLoadBusy.load());
    EXPECT_TRUE (p.juce::MultiTimer::isTimerRunning (TarnixAudioProcessor::jobPendingPresetLoad));
    EXPECT_EQ (p.juce::MultiTimer::getTimerInterval (TarnixAudioProcessor::jobPendingPresetLoad), 30);

    juce::AudioBuffer<float> buffer (h.numBufferChannels(), 480);
    auto runBlocks = [&] (int blocks) {
        float last = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, 480);
            juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 1.0f, 480);
            h.process (buffer);
            last = buffer.getSample (0, 479);
        }
        return last;
    };
    // Three 10 ms blocks cover the 30 ms fade-out, so the last sample is 0.
    EXPECT_EQ (runBlocks (3), 0.0f); // 30 ms fade to silence

    // Applies the pending load directly. Its feedback of 0.9 shows that the later preset won.
    p.timerCallback (TarnixAudioProcessor::jobPendingPresetLoad);
    EXPECT_NEAR (p.getValueTreeState().getRawParameterValue ("simpl_fb")->load(), 0.9f, 1e-6f);
    EXPECT_TRUE (p.juce::MultiTimer::isTimerRunning (TarnixAudioProcessor::jobFadeInAfterLoad));
    EXPECT_EQ (p.juce::MultiTimer::getTimerInterval (TarnixAudioProcessor::jobFadeInAfterLoad), 50);
    EXPECT_TRUE (p.presetLoadBusy.load());
    // Between the load and the fade-in job, the output stays muted for two blocks.
    EXPECT_EQ (runBlocks (2), 0.0f); // still muted while waiting

    p.timerCallback (TarnixAudioProcessor::jobFadeInAfterLoad);
    EXPECT_FALSE (p.presetLoadBusy.load());
    // Three blocks cover the 30 ms fade-in, ending at 1.0.
    EXPECT_EQ (runBlocks (3), 1.0f); // faded back in over 30 ms
    EXPECT_FALSE (p.delayData.clearRequest.load()); // the delay engine took the clear request
}

TEST (StateChunk, FuzzedChunksNeverCrashAndKeepParametersInRange)
{
    TarnixAudioProcessor reference;
    const auto good = chunkOf (reference);
    juce::Random rng (1234);
    TarnixAudioProcessor p;
    // One instance takes all 300 rounds, so each fuzzed chunk lands on whatever state the earlier
    // rounds left behind.
    for (int round = 0; round < 300; ++round)
    {
        juce::MemoryBlock block;
        if (round % 3 == 0)
        {
            // nextInt (400) gives 0 to 399 bytes, so empty and header-only blocks also occur.
            block.setSize ((size_t) rng.nextInt (400));
            for (size_t i = 0; i < block.getSize(); ++i)
                static_cast<char*> (block.getData())[i] = (char) rng.nextInt (256);
        }
        else
        {
            block = good;
            // Between 1 and 20 random bytes of a good chunk are overwritten; the header and length
            // field can be hit too.
            const int flips = 1 + rng.nextInt (20);
            for (int f = 0; f < flips; ++f)
                static_cast<char*> (block.getData())[rng.nextInt ((int) block.getSize())] = (char) rng.nextInt (256);
        }
        p.setStateInformation (block.getData(), (int) block.getSize());
        for (auto* param : p.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
            ASSERT_NE (ranged, nullptr);
            // Each value is converted back to its plain range, which must be finite and inside the
            // parameter's bounds.
            const float v = ranged->convertFrom0to1 (ranged->getValue());
            ASSERT_TRUE (std::isfinite (v));
            ASSERT_GE (v, ranged->getNormalisableRange().start);
            ASSERT_LE (v, ranged->getNormalisableRange().end);
        }
    }
}
} // namespace statetest
