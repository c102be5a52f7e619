#include "gui/editor/PresetFiles.h"

#include "params/QoSafeXml.h"
#include "platform/QoFiles.h"
#include "platform/QoUtf8.h"

namespace presetfiles
{
namespace
{
// Passes writes on and remembers whether any of them failed: the zip builder ignores the
// results of most of its writes.
class CheckedOutputStream : public juce::OutputStream
{
public:
    explicit CheckedOutputStream (juce::OutputStream& target) : out (target) {}

    void flush() override { out.flush(); }
    bool setPosition (juce::int64 pos) override { return note (out.setPosition (pos)); }
    juce::int64 getPosition() override { return out.getPosition(); }
    bool write (const void* data, size_t numBytes) override { return note (out.write (data, numBytes)); }
    bool writeRepeatedByte (juce::uint8 byte, size_t numTimes) override
    {
        return note (out.writeRepeatedByte (byte, numTimes));
    }

    bool failed = false;

private:
    bool note (bool ok)
    {
        failed = failed || ! ok;
        return ok;
    }

    juce::OutputStream& out;
};
} // namespace

juce::String stateText (const juce::XmlElement& state)
{
    return state.toString (juce::XmlElement::TextFormat());
}

std::unique_ptr<juce::XmlElement> readArchive (const juce::File& archive)
{
    juce::MemoryBlock archiveBytes;
    if (! qo::files::readRegularFile (archive, maxArchiveBytes, archiveBytes))
        return {};

    juce::ZipFile zip (new juce::MemoryInputStream (archiveBytes, false), true);
    const auto* entry = zip.getEntry (0);
    if (entry == nullptr || entry->uncompressedSize > (juce::int64) qo::safexml::maxTextBytes)
        return {};

    std::unique_ptr<juce::InputStream> entryStream (zip.createStreamForEntry (0));
    if (entryStream == nullptr)
        return {};

    // The header's size is only a claim: reading stops one byte past the limit whatever it says.
    juce::MemoryOutputStream bytes;
    const auto limit = (juce::int64) qo::safexml::maxTextBytes;
    const auto got = bytes.writeFromInputStream (*entryStream, limit + 1);
    if (got > limit)
        return {};

    // UTF-8, or UTF-16 after a byte-order mark, checked before a String is made of it.
    const auto text = qo::utf8::decodeFileText (bytes.getData(), bytes.getDataSize());
    return text ? qo::safexml::parse (*text) : nullptr;
}

SaveAsTarget saveAsTarget (const juce::File& chosen)
{
    SaveAsTarget target;
    auto f = chosen;
    if (f.getFileExtension() == ".zip")
        f = juce::File (f.getFullPathName().dropLastCharacters (4));
    if (! f.getFileExtension().equalsIgnoreCase (".qopreset"))
        f = juce::File (f.getFullPathName() + ".qopreset");

    target.entryFile = f;
    target.archive = f.withFileExtension ("zip");
    target.presetName = f.getFileNameWithoutExtension();
    // A name that is only ".zip" leaves the folder itself, whose archive sits one level up. A
    // path that is not well-formed UTF-8 (the chooser hands over its bytes as they came) would
    // put them into the preset's name and the state.
    target.valid = target.archive.getParentDirectory() == chosen.getParentDirectory()
                   && target.presetName.isNotEmpty() && qo::utf8::isValid (chosen.getFullPathName());
    return target;
}

std::unique_ptr<juce::OutputStream> openFileStream (const juce::File& file)
{
    return std::make_unique<juce::FileOutputStream> (file, 16384);
}

bool writeArchive (const juce::File& archive, const juce::String& entryName, const juce::String& xmlText,
                   const StreamOpener& openStream)
{
    if (entryName.isEmpty())
        return false;

    // Hidden and not ending in ".zip" (".<name>.zip_temp<hex>.part") beside the archive: a save cut
    // short by a dying host leaves nothing the preset menu lists, not even in a sub-folder (whose
    // hidden archives are listed), and the final rename stays within one folder.
    const juce::TemporaryFile temp (
        archive, archive.getParentDirectory().getNonexistentChildFile (
                     "." + archive.getFileName() + "_temp" + juce::String::toHexString (juce::Random().nextInt()),
                     ".part", false));
    bool written = false;
    {
        auto stream = openStream (temp.getFile());
        if (stream == nullptr)
            return false;
        if (auto* fileStream = dynamic_cast<juce::FileOutputStream*> (stream.get()))
            if (! fileStream->openedOk())
                return false;

        // The entry is built from memory: no file of the entry's name is ever written, so a
        // user's own "<name>.qopreset" beside the archive is left alone.
        juce::ZipFile::Builder builder;
        const auto utf8 = xmlText.toUTF8();
        builder.addEntry (new juce::MemoryInputStream (utf8.getAddress(), utf8.sizeInBytes() - 1, true), 1, entryName,
                          juce::Time::getCurrentTime());
        CheckedOutputStream checked (*stream);
        written = builder.writeToStream (checked, nullptr);
        checked.flush();
        written = written && ! checked.failed;
        if (auto* fileStream = dynamic_cast<juce::FileOutputStream*> (stream.get()))
            written = written && fileStream->getStatus().wasOk();
    }
    // The temporary goes away with `temp` either way; only a complete archive replaces the old one.
    return written && temp.overwriteTargetFileWithTemporary();
}
} // namespace presetfiles
