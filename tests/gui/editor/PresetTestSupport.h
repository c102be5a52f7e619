#pragma once

#include "gui/editor/PluginEditor.h"
#include "params/TextBytesSupport.h"
#include "platform/ScopedHomeFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace presettest
{
using tarnix::test::rawString;

inline std::unique_ptr<TarnixAudioProcessorEditor> openEditor (TarnixAudioProcessor& p)
{
    return std::unique_ptr<TarnixAudioProcessorEditor> (dynamic_cast<TarnixAudioProcessorEditor*> (p.createEditor()));
}

// A fresh processor whose preset folder is an empty "Presets" in a fresh home, and its editor.
class PresetFolderEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (scopedHome.created);
        root = scopedHome.home.getChildFile ("Presets");
        ASSERT_TRUE (root.createDirectory());
        processor = std::make_unique<TarnixAudioProcessor>();
        processor->initialRestore = false;
        processor->presetLocation = root.getFullPathName();
        beforeTheEditorOpens();
        editor = openEditor (*processor);
        ASSERT_NE (editor, nullptr);
    }

    virtual void beforeTheEditorOpens() {}

    qo::test::ScopedHomeFolder scopedHome;
    juce::File root;
    std::unique_ptr<TarnixAudioProcessor> processor;
    std::unique_ptr<TarnixAudioProcessorEditor> editor;
};

// A zip holding the given entries, each from bytes in memory (level 1 = deflated, 0 = stored).
inline juce::MemoryBlock makeZip (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries,
                                  int level = 1)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, bytes] : entries)
        builder.addEntry (new juce::MemoryInputStream (bytes, true), level, name, juce::Time());
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock utf8 (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

inline bool writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

// Files and folders named by bytes that are not well-formed UTF-8, made and removed with the C
// library (a juce::File path of them would already be the checked text), so they are gone before
// the fixture's home is deleted.
class RawNamedEntries
{
public:
    explicit RawNamedEntries (const juce::File& folder) : base (folder.getFullPathName().toStdString() + "/") {}

    ~RawNamedEntries()
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            std::remove (it->c_str());
    }

    bool file (const std::string& relative, const juce::MemoryBlock& bytes = juce::MemoryBlock ("x", 1))
    {
        const int fd = ::open (path (relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        made.push_back (path (relative));
        const bool written = ::write (fd, bytes.getData(), bytes.getSize()) == (ssize_t) bytes.getSize();
        return ::close (fd) == 0 && written;
    }

    bool folder (const std::string& relative)
    {
        if (::mkdir (path (relative).c_str(), 0755) != 0)
            return false;
        made.push_back (path (relative));
        return true;
    }

    std::string path (const std::string& relative) const { return base + relative; }

private:
    const std::string base;
    std::vector<std::string> made;
};

// The one entry of an archive: its stored name and its inflated text.
struct ArchiveEntry
{
    int numEntries = 0;
    juce::String name;
    juce::String text;
    int method = -1;             // compression method of the local header (8 = deflate)
    juce::int64 compressedSize = -1;
};

inline ArchiveEntry inspectArchive (const juce::File& archive)
{
    ArchiveEntry result;
    juce::ZipFile zip (archive);
    result.numEntries = zip.getNumEntries();
    if (auto* entry = zip.getEntry (0))
    {
        result.name = entry->filename;
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0));
        if (in != nullptr)
            result.text = in->readEntireStreamAsString();
    }
    juce::MemoryBlock raw;
    archive.loadFileAsData (raw);
    if (raw.getSize() > 30)
    {
        const auto* b = static_cast<const juce::uint8*> (raw.getData());
        result.method = b[8] | (b[9] << 8);
        result.compressedSize = (juce::int64) juce::ByteOrder::littleEndianInt (b + 18);
    }
    return result;
}

// Deflated size of a text at a compression level, by zlib itself, raw (as in a zip entry).
inline juce::int64 deflatedSize (const juce::String& text, int level)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream z (out, level, juce::GZIPCompressorOutputStream::windowBitsRaw);
        z.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
    return (juce::int64) out.getDataSize();
}

// Puts an executable shell script `name` into `bin` and `bin` first on PATH while this lives.
class StandInCommand
{
public:
    StandInCommand (const juce::File& bin, const juce::String& name, const juce::String& script)
    {
        bin.createDirectory();
        auto fake = bin.getChildFile (name);
        fake.replaceWithText ("#!/bin/sh\n" + script, false, false, "\n");
        fake.setExecutePermission (true);
        const char* oldPath = std::getenv ("PATH");
        path = std::make_unique<qo::test::ScopedEnv> (
            "PATH", bin.getFullPathName().toStdString() + ":" + (oldPath != nullptr ? oldPath : "/usr/bin:/bin"));
    }

private:
    std::unique_ptr<qo::test::ScopedEnv> path;
};

// Puts a stand-in xdg-open first on PATH that appends each call's arguments, one per line,
// followed by a line "--" to the record file.
class RecordingXdgOpen
{
public:
    explicit RecordingXdgOpen (const juce::File& home)
        : bin (home.getChildFile ("bin")), record (home.getChildFile ("xdg-open-calls.txt")),
          command (bin, "xdg-open",
                   "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo --; } >> \"" + record.getFullPathName() + "\"\n")
    {
    }

    // The calls recorded so far, after waiting (at most 5 s) for `expected` of them.
    juce::StringArray calls (int expected)
    {
        for (int i = 0; i < 500 && count() < expected; ++i)
            juce::Thread::sleep (10);
        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    int count() const
    {
        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        return lines.indexOf ("--") < 0 ? 0 : [&] { int n = 0; for (auto& l : lines) n += l == "--" ? 1 : 0; return n; }();
    }

    const juce::File bin, record;

private:
    StandInCommand command;
};

// Puts a stand-in zenity first on PATH (and leaves KDE's kdialog out of the choice): JUCE then
// runs it for every chooser. It records its arguments and its process id, changes nothing and
// waits to be killed.
// Whatever is still running when this goes is killed and reaped. JUCE decides once per process
// whether an external chooser exists, so this must be in place before the process's first chooser.
class StandInZenity
{
public:
    explicit StandInZenity (const juce::File& home)
        : bin (home.getChildFile ("zenity-bin")), pidFile (home.getChildFile ("zenity-pids.txt")),
          argumentFile (home.getChildFile ("zenity-arguments.txt")),
          command (bin, "zenity",
                   "printf '%s\\n' \"$@\" > \"" + argumentFile.getFullPathName() + "\"\n"
                   "echo $$ >> \"" + pidFile.getFullPathName() + "\"\nexec sleep 300\n")
    {
    }

    // Only a process that is still a child of this one is killed: an id that was already
    // reaped may belong to someone else by now.
    ~StandInZenity()
    {
        for (const int pid : readPids())
            if (::waitpid (pid, nullptr, WNOHANG) == 0 && ::kill (pid, SIGKILL) == 0)
                ::waitpid (pid, nullptr, 0);
    }

    // True while the stand-in runs (a killed one that nobody reaped yet counts as gone).
    static bool isRunning (int pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        const auto state = stat.fromLastOccurrenceOf (")", false, false).trim();
        return stat.isNotEmpty() && ! state.startsWithChar ('Z');
    }

    // The ids of the stand-ins started so far, after waiting (at most 5 s) for `expected` of them.
    juce::Array<int> pids (int expected = 0) const
    {
        for (int i = 0; i < 500 && readPids().size() < expected; ++i)
            juce::Thread::sleep (10);
        return readPids();
    }

    // The arguments of the last stand-in started, one per line (read once its id is recorded).
    juce::StringArray lastArguments() const
    {
        juce::StringArray lines;
        lines.addLines (argumentFile.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    const juce::File bin, pidFile, argumentFile;

private:
    juce::Array<int> readPids() const
    {
        juce::StringArray lines;
        lines.addLines (pidFile.loadFileAsString());
        lines.removeEmptyStrings();
        juce::Array<int> result;
        for (const auto& line : lines)
            result.add (line.getIntValue());
        return result;
    }

    StandInCommand command;
    qo::test::ScopedEnv kde { "KDE_FULL_SESSION", std::nullopt };
};
} // namespace presettest
