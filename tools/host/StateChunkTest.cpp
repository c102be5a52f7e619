/*
 * Unit tests for the state-file reader, the chunk layout and the expected parameter table. The
 * StateFile fixture gives each test its own temporary folder and removes it afterwards; write
 * drops text into a new file there. These tests run without loading a plug-in: they exercise
 * StateChunk's functions directly and read the table that the validator compares hosted parameters
 * against.
 */
#include "ExpectedParameters.h"
#include "StateChunk.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class StateFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // getNonexistentChildFile picks a fresh name, so tests running in parallel or left over
        // from an earlier run do not collide.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("tarnix-host-state", {}, false);
        ASSERT_TRUE (folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& text)
    {
        // Each call makes a new file, so one test can write several cases without overwriting any
        // of them.
        auto file = folder.getNonexistentChildFile ("state", ".xml", false);
        file.replaceWithText (text);
        return file;
    }

    juce::File folder;
};

// The chunk is byte for byte the layout JUCE's plug-in side reads back.
TEST_F (StateFile, ChunkHasTheXmlInBinaryLayout)
{
    juce::String xml, error;
    // The preset name holds escaped UTF-8 bytes beyond ASCII, so the byte count checked below
    // differs from the character count. The file is also spread over several lines, to show that
    // the reader joins it onto one.
    const juce::String text (juce::CharPointer_UTF8 ("<?xml version=\"1.0\"?>\n<TARNIXFREE presetName=\"Wide \xc3\xa9\"\n"
                                                     "  simpl_fb=\"0.7\">\n  <wsshape/>\n</TARNIXFREE>\n"));
    ASSERT_TRUE (readStateXmlFile (write (text), xml, error)) << error;
    const auto chunk = pluginChunkFromXmlText (xml);
    const auto* bytes = static_cast<const juce::uint8*> (chunk.getData());
    const auto textBytes = xml.getNumBytesAsUTF8();

    // Eight header bytes, plus the text, plus one zero byte.
    ASSERT_EQ (chunk.getSize(), 8 + textBytes + 1);
    EXPECT_EQ (bytes[0], 0x56); // 0x21324356, little-endian
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length field must equal the UTF-8 byte count of the single-line text.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) textBytes);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);
    EXPECT_FALSE (xml.containsChar ('\n'));

    // The round trip through JUCE's own reader proves the layout is accepted, and that attributes
    // and children survive.
    const auto back = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->hasTagName ("TARNIXFREE"));
    EXPECT_EQ (back->getStringAttribute ("presetName"), juce::String::fromUTF8 ("Wide \xc3\xa9"));
    EXPECT_EQ (back->getDoubleAttribute ("simpl_fb"), 0.7);
    EXPECT_NE (back->getChildByName ("wsshape"), nullptr);
}

TEST_F (StateFile, OutsideInputIsRefusedBeforeParsing)
{
    // Two hundred nested elements, far deeper than the limit of 64 that the reader enforces.
    juce::String deep;
    for (int i = 0; i < 200; ++i)
        deep << "<a>";
    for (int i = 0; i < 200; ++i)
        deep << "</a>";

    struct Case
    {
        const char* what;
        juce::String text;
        const char* message;
    };
    // Each case is built to fail at a different gate. The DOCTYPE and depth checks come before
    // parsing. The cut-off and not-XML texts both fail the trailing '>' check, and the foreign
    // root fails only after a successful parse.
    const Case cases[] = {
        { "DOCTYPE", "<!DOCTYPE x [<!ENTITY e \"e\">]><TARNIXFREE/>", "DOCTYPE" },
        { "deep nesting", "<TARNIXFREE>" + deep + "</TARNIXFREE>", "nests" },
        { "cut off", "<TARNIXFREE simpl_fb=\"0.5\"", "not XML" },
        { "not XML", "simpl_fb=0.5", "not XML" },
        { "foreign root", "<OTHER simpl_fb=\"0.5\"/>", "not <TARNIXFREE>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::String xml, error;
        EXPECT_FALSE (readStateXmlFile (write (c.text), xml, error));
        EXPECT_TRUE (error.contains (c.message)) << error;
    }

    // Larger than the cap: refused by its size, whatever it holds.
    auto big = folder.getChildFile ("big.xml");
    {
        juce::FileOutputStream out (big);
        out << "<TARNIXFREE a=\"";
        // One MiB of 'x'; seventeen of them make the file larger than the 16 MiB cap, so it must
        // be refused on size alone.
        const juce::String block = juce::String::repeatedString ("x", 1 << 20);
        for (int i = 0; i < 17; ++i)
            out << block;
        out << "\"/>";
    }
    juce::String xml, error;
    EXPECT_FALSE (readStateXmlFile (big, xml, error));
    EXPECT_TRUE (error.contains ("larger than 16 MB")) << error;
}

// The list validate checks against: 122 distinct ids, each default inside its range.
TEST (ExpectedParameterList, HasTheHostParameters)
{
    // The table is fixed at 122 rows; a changed count fails here before the spot checks run.
    const auto& rows = expectedParameters();
    ASSERT_EQ (rows.size(), 122u);
    std::set<juce::String> ids;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        // insert reports false on a duplicate id, which fails that row's expectation.
        EXPECT_TRUE (ids.insert (row.id).second);
        EXPECT_GE (row.defaultValue, row.minimum);
        EXPECT_LE (row.defaultValue, row.maximum);
    }
    // Host order, as the wrappers number the parameters.
    EXPECT_EQ (rows[1].id, "delaymix");
    EXPECT_EQ (rows[4].id, "simpl_timel_modsrc1");
    EXPECT_EQ (rows[4].name, "Delay TimeL ModS1");
    EXPECT_EQ (rows[23].id, "simpl_fbinv");
    EXPECT_EQ (rows[60].id, "eq_low_freq_modsrc1");
    EXPECT_EQ (rows[83].id, "eq_high_gain_moddep2");
    EXPECT_EQ (rows[102].name, "Master In ModS1");
    EXPECT_EQ (rows[121].id, "rnd_range_eq");
}
} // namespace
