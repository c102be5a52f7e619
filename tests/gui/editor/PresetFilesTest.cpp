#include "gui/editor/PresetFiles.h"
#include "params/QoSafeXml.h"
#include "platform/QoFiles.h"
#include "platform/ScopedHomeFolder.h"
#include "gui/editor/PresetTestSupport.h"
#include "gui/editor/PipeWatchdog.h"

#include <gtest/gtest.h>

#include <string>

// Named per file: the test files compile in batches, which share one scope.
namespace presetfilestest
{

using namespace presettest;

namespace
{
class PresetFilesTest : public ::testing::Test
{
protected:
    qo::test::ScopedHomeFolder scopedHome;
    const juce::File& home = scopedHome.home;
    const juce::String state { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TARNIXFREE presetName=\"X\"/>\r\n" };

    // Offset of the central directory's first entry (signature 0x02014b50).
    static size_t centralEntry (const juce::MemoryBlock& zip)
    {
        const auto* b = static_cast<const juce::uint8*> (zip.getData());
        for (size_t i = 0; i + 4 <= zip.getSize(); ++i)
            if (juce::ByteOrder::littleEndianInt (b + i) == 0x02014b50)
                return i;
        return 0;
    }

    static void setDeclaredSize (juce::MemoryBlock& zip, juce::uint32 size)
    {
        auto* b = static_cast<juce::uint8*> (zip.getData()) + centralEntry (zip) + 24;
        for (int k = 0; k < 4; ++k)
            b[k] = (juce::uint8) ((size >> (8 * k)) & 0xff);
    }
};
} // namespace

TEST_F (PresetFilesTest, ArchiveHoldsOneDeflatedEntryInTheDefaultTextForm)
{
    juce::XmlElement element ("TARNIXFREE");
    for (int i = 0; i < 40; ++i)
        element.setAttribute ("param_number_" + juce::String (i), i * 0.25);
    const auto text = presetfiles::stateText (element);

    // The framework's default form: declaration, "\r\n" only, attributes wrapped into many lines.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    juce::StringArray lines;
    lines.addTokens (text, "\r\n", {});
    lines.removeEmptyStrings();
    EXPECT_GT (lines.size(), 10);
    for (const auto& line : lines)
        EXPECT_LE (line.length(), 60 + 30) << line; // a line breaks once past column 60

    const auto archive = home.getChildFile ("Lead.zip");
    ASSERT_TRUE (presetfiles::writeArchive (archive, "Lead.qopreset", text));
    const auto entry = inspectArchive (archive);
    EXPECT_EQ (entry.numEntries, 1);
    EXPECT_EQ (entry.name, "Lead.qopreset");
    EXPECT_EQ (entry.text, text);
    EXPECT_EQ (entry.method, 8);
    EXPECT_EQ (entry.compressedSize, deflatedSize (text, 1)) << "deflate at level 1";
    EXPECT_FALSE (home.getChildFile ("Lead.qopreset").exists()) << "no XML file on disk";
    EXPECT_EQ (home.findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary left";
}

TEST_F (PresetFilesTest, SaveAsNamesFollowTheChosenFile)
{
    struct Row
    {
        const char* chosen;
        const char* entry;
        const char* archive;
        const char* name;
    };
    const Row rows[] = {
        { "Lead", "Lead.qopreset", "Lead.zip", "Lead" },
        { "Lead.zip", "Lead.qopreset", "Lead.zip", "Lead" },
        { "Lead.QOPRESET", "Lead.QOPRESET", "Lead.zip", "Lead" },
        { "Pad.txt", "Pad.txt.qopreset", "Pad.txt.zip", "Pad.txt" },
        { "Pad.ZIP", "Pad.ZIP.qopreset", "Pad.ZIP.zip", "Pad.ZIP" },
    };
    for (const auto& row : rows)
    {
        const auto t = presetfiles::saveAsTarget (home.getChildFile (row.chosen));
        EXPECT_TRUE (t.valid) << row.chosen;
        EXPECT_EQ (t.entryFile.getFileName(), row.entry) << row.chosen;
        EXPECT_EQ (t.archive, home.getChildFile (row.archive)) << row.chosen;
        EXPECT_EQ (t.presetName, row.name) << row.chosen;
    }

    // The name ".zip" alone would put "<folder>.zip" beside the folder.
    EXPECT_FALSE (presetfiles::saveAsTarget (home.getChildFile ("sub/.zip")).valid);
    // An over-long '<' would go into the preset's name, and from there into every save.
    EXPECT_FALSE (presetfiles::saveAsTarget (juce::File (rawString (home.getFullPathName().toStdString() + "/a\xc0\xbc.zip"))).valid);
}

TEST_F (PresetFilesTest, FailedWriteLeavesTheOldArchiveAndNoTemporary)
{
    const auto archive = home.getChildFile ("Lead.zip");
    ASSERT_TRUE (presetfiles::writeArchive (archive, "Lead.qopreset", state));
    juce::MemoryBlock before;
    ASSERT_TRUE (archive.loadFileAsData (before));

    // A stream that accepts 40 bytes and then refuses every write, as a full disk does.
    struct FailingStream : juce::OutputStream
    {
        juce::MemoryOutputStream sink;
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return sink.getPosition(); }
        bool write (const void* d, size_t n) override
        {
            if (sink.getDataSize() + n > 40)
                return false;
            return sink.write (d, n);
        }
    };
    const auto failing = [] (const juce::File& f) -> std::unique_ptr<juce::OutputStream> {
        f.create(); // the temporary exists, as a real one would
        return std::make_unique<FailingStream>();
    };

    EXPECT_FALSE (presetfiles::writeArchive (archive, "Lead.qopreset", state + "<!-- other -->", failing));
    juce::MemoryBlock after;
    ASSERT_TRUE (archive.loadFileAsData (after));
    EXPECT_EQ (after, before);
    EXPECT_EQ (home.findChildFiles (juce::File::findFiles, false).size(), 1);

    // A folder that is gone: nothing is written and nothing reports success.
    EXPECT_FALSE (presetfiles::writeArchive (home.getChildFile ("gone/Lead.zip"), "Lead.qopreset", state));
    EXPECT_FALSE (home.getChildFile ("gone").exists());
}

// A save cut short once its temporary is complete (a host that dies before the rename) leaves
// nothing the preset menu lists, in the preset folder or in a subfolder of it. The seam: the
// bytes go to the real temporary, and the menu is scanned when its stream closes.
TEST_F (PresetFilesTest, ASaveCutShortLeavesNothingInThePresetMenu)
{
    struct ScanOnClose : juce::OutputStream
    {
        ScanOnClose (const juce::File& f, std::function<void()> scan) : out (f), onClose (std::move (scan)) {}
        ~ScanOnClose() override
        {
            out.flush();
            onClose();
        }
        void flush() override { out.flush(); }
        bool setPosition (juce::int64 pos) override { return out.setPosition (pos); }
        juce::int64 getPosition() override { return out.getPosition(); }
        bool write (const void* d, size_t n) override { return out.write (d, n); }

        juce::FileOutputStream out;
        std::function<void()> onClose;
    };

    const auto root = home.getChildFile ("Presets");
    for (const auto& folder : { root, root.getChildFile ("Leads") })
    {
        SCOPED_TRACE (folder.getFullPathName());
        ASSERT_TRUE (folder.createDirectory());
        const auto archive = folder.getChildFile ("Lead.zip");
        juce::File temporary;
        juce::int64 temporarySize = 0;
        juce::StringArray listed;
        const auto opener = [&] (const juce::File& f) -> std::unique_ptr<juce::OutputStream> {
            temporary = f;
            return std::make_unique<ScanOnClose> (f, [&] {
                temporarySize = temporary.getSize();
                QoMainMenuHandler menus;
                juce::PopupMenu menu;
                auto rootText = root.getFullPathName();
                juce::String current;
                menus.addFilesToMenu (&menu, rootText, current);
                listed = menus.presetFiles;
            });
        };

        ASSERT_TRUE (presetfiles::writeArchive (archive, "Lead.qopreset", state, opener));
        EXPECT_GT (temporarySize, 0) << "the scan saw the complete temporary";
        EXPECT_EQ (temporary.getParentDirectory(), folder) << "beside the archive: the rename stays atomic";
        EXPECT_FALSE (listed.contains (temporary.getFullPathName())) << temporary.getFileName();
        for (const auto& path : listed)
            EXPECT_TRUE (juce::File (path).getFileName() == "Lead.zip") << path;
        EXPECT_FALSE (temporary.exists());
        EXPECT_TRUE (archive.existsAsFile());
    }
}

TEST_F (PresetFilesTest, ReadsTheFirstEntryWhateverItsNameAndEncoding)
{
    const auto utf16 = [&] {
        juce::MemoryOutputStream out;
        out.writeByte ((char) 0xff);
        out.writeByte ((char) 0xfe);
        const auto text = juce::String::fromUTF8 ("<TARNIXFREE presetName=\"Wide \xc3\xa4\"/>");
        const auto wide = text.toUTF16(); // points into `text`
        out.write (wide.getAddress(), juce::CharPointer_UTF16::getBytesRequiredFor (wide));
        return out.getMemoryBlock();
    }();

    // A character outside the basic plane is a surrogate pair in UTF-16: one character here.
    const char pairBytes[] = "\xfe\xff\0<\0T\0A\0R\0N\0I\0X\0F\0R\0E\0E\0 \0p\0r\0e\0s\0e\0t\0N\0a\0m\0e"
                             "\0=\0\"\xd8\x3d\xde\x00\0\"\0/\0>";
    const juce::MemoryBlock pair (pairBytes, sizeof (pairBytes) - 1);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "foreign name", makeZip ({ { "notes/whatever.xml", utf8 ("<TARNIXFREE presetName=\"F\"/>") },
                                     { "second.qopreset", utf8 ("<OTHER/>") } }) },
        { "stored, UTF-16", makeZip ({ { "x.qopreset", utf16 } }, 0) },
        { "UTF-16 big-endian, a surrogate pair", makeZip ({ { "x.qopreset", pair } }) },
    };
    const char* names[] = { "F", "Wide \xc3\xa4", "\xf0\x9f\x98\x80" };
    int i = 0;
    for (const auto& [what, bytes] : cases)
    {
        const auto file = home.getChildFile ("case.zip");
        ASSERT_TRUE (writeBytes (file, bytes));
        auto element = presetfiles::readArchive (file);
        ASSERT_NE (element, nullptr) << what;
        EXPECT_EQ (element->getStringAttribute ("presetName"), juce::String::fromUTF8 (names[i++])) << what;
    }
}

TEST_F (PresetFilesTest, RefusesWhatIsNotASmallSafeArchive)
{
    const auto good = makeZip ({ { "a.qopreset", utf8 (state) } });
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);

    juce::String deep;
    for (int i = 0; i < 33; ++i)
        deep << "<e" << i << ">";
    for (int i = 32; i >= 0; --i)
        deep << "</e" << i << ">";

    auto declaredTooBig = good;
    setDeclaredSize (declaredTooBig, (juce::uint32) qo::safexml::maxTextBytes + 1);

    // Five MiB of blanks inside the element deflate to a few KiB; the header claims 0 bytes.
    const auto huge = "<TARNIXFREE presetName=\"H\"" + juce::String::repeatedString (" ", 5 * 1024 * 1024) + "/>";
    auto inflatesTooBig = makeZip ({ { "h.qopreset", utf8 (huge) } });
    setDeclaredSize (inflatesTooBig, 0);

    // A whole, readable archive whose first entry is a good preset, made big by a stored second
    // entry: only the file-size cap refuses it (JUCE finds its directory in the last few bytes).
    const auto oversized = makeZip ({ { "a.qopreset", utf8 (state) },
                                      { "padding.bin", juce::MemoryBlock ((size_t) presetfiles::maxArchiveBytes, true) } },
                                    0);
    ASSERT_GT ((juce::int64) oversized.getSize(), presetfiles::maxArchiveBytes);

    // Bytes JUCE would read without complaint: over-long forms (its parser decodes them, and a
    // nest of them runs it off its stack), a Windows-1252 byte, a lone UTF-16 surrogate.
    const auto bytes = [] (const std::string& text) { return juce::MemoryBlock (text.data(), text.size()); };
    std::string overlongNest = "<TARNIXFREE presetName=\"N\">";
    for (int i = 0; i < 300'000; ++i)
        overlongNest += "\xc0\xbc" "b" "\xc0\xbe";
    overlongNest += "</TARNIXFREE>";
    const std::string overlongOrder = "<TARNIXFREE presetName=\"O\" procorder=\"TB:"
                                      + std::string (100, ' ') + "\xe0\x80\xb1\xe0\x80\xb2\"/>";

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "not a zip", utf8 ("just text, named .zip") },
        { "nest of over-long forms", makeZip ({ { "a.qopreset", bytes (overlongNest) } }) },
        { "over-long digits in the order list", makeZip ({ { "a.qopreset", bytes (overlongOrder) } }) },
        { "Windows-1252 byte", makeZip ({ { "a.qopreset", bytes ("<TARNIXFREE presetName=\"caf\xe9\"/>") } }) },
        { "UTF-16 lone surrogate",
          makeZip ({ { "a.qopreset", bytes (std::string ("\xff\xfe<\0R\0 \0a\0=\0\"\0\x00\xd8\"\0/\0>\0", 22)) } }) },
        { "empty", {} },
        { "entry not XML", makeZip ({ { "a.qopreset", utf8 ("hello") } }) },
        { "truncated", truncated },
        { "DOCTYPE", makeZip ({ { "a.qopreset", utf8 ("<!DOCTYPE x [<!ENTITY a \"b\">]><TARNIXFREE/>") } }) },
        { "depth 33", makeZip ({ { "a.qopreset", utf8 (deep) } }) },
        { "declared over the cap", declaredTooBig },
        { "inflates over the cap", inflatesTooBig },
        { "file over 8 MiB", oversized },
        { "no entry", makeZip ({}) },
    };
    for (const auto& [what, archive] : cases)
    {
        const auto file = home.getChildFile ("bad.zip");
        ASSERT_TRUE (writeBytes (file, archive)) << what;
        EXPECT_EQ (presetfiles::readArchive (file), nullptr) << what;
    }
    EXPECT_EQ (presetfiles::readArchive (home.getChildFile ("missing.zip")), nullptr);

    // The same bytes with an honest header load: the refusals above are about the cases.
    ASSERT_TRUE (writeBytes (home.getChildFile ("good.zip"), good));
    EXPECT_NE (presetfiles::readArchive (home.getChildFile ("good.zip")), nullptr);
}

// A pipe named like an archive would keep a reader waiting for a writer for ever; a device
// or a folder is no archive either. None of them, nor a link to one, is read; a link to a
// real archive is.
TEST_F (PresetFilesTest, ReadsOnlyRegularFilesAndLinksToThem)
{
    const auto good = home.getChildFile ("good.zip");
    ASSERT_TRUE (writeBytes (good, makeZip ({ { "a.qopreset", utf8 (state) } })));
    const auto pipe = home.getChildFile ("pipe.zip");
    ASSERT_TRUE (makePipe (pipe));
    ASSERT_TRUE (home.getChildFile ("folder.zip").createDirectory());
    ASSERT_TRUE (pipe.createSymbolicLink (home.getChildFile ("to-pipe.zip"), false));
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (home.getChildFile ("to-device.zip"), false));
    ASSERT_TRUE (good.createSymbolicLink (home.getChildFile ("to-good.zip"), false));

    const std::pair<const char*, bool> cases[] = {
        { "pipe.zip", false }, { "to-pipe.zip", false }, { "to-device.zip", false },
        { "folder.zip", false }, { "good.zip", true },   { "to-good.zip", true },
    };
    for (const auto& [name, regular] : cases)
    {
        SCOPED_TRACE (name);
        const auto file = home.getChildFile (name);
        EXPECT_EQ (qo::files::isRegularFile (file), regular);
        std::unique_ptr<juce::XmlElement> element;
        EXPECT_FALSE (blockedOnPipe (pipe, [&] { element = presetfiles::readArchive (file); }));
        EXPECT_EQ (element != nullptr, regular);
    }
}
} // namespace presetfilestest
