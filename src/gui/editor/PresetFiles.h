#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Preset archives: a zip holding one deflated "<name>.qopreset" entry with the state XML.
// Everything read here comes from outside and is capped before it is read.
namespace presetfiles
{
// An archive larger than this is refused unopened.
constexpr juce::int64 maxArchiveBytes = 8 * 1024 * 1024;

// The state XML as text: declaration, 60-column attribute wrap, "\r\n" line ends.
juce::String stateText (const juce::XmlElement& state);

// The element of an archive's first entry, or nothing: the file is missing, not a regular file
// or too large, the archive has no entry, the entry declares or inflates to more than the XML size limit,
// or its text is not acceptable, well-formed XML. Accepts UTF-8 and UTF-16 with a BOM.
std::unique_ptr<juce::XmlElement> readArchive (const juce::File& archive);

// What a save as writes for a chosen file.
struct SaveAsTarget
{
    juce::File entryFile;   // never written: only its name becomes the entry's name
    juce::File archive;
    juce::String presetName;
    bool valid = false;     // false: the derived archive would land outside the chosen folder
};

// "Lead" and "Lead.zip" give Lead.zip holding Lead.qopreset; an exact ".zip" is dropped, any
// extension other than ".qopreset" (ignoring case) gets ".qopreset" appended. A path that is not
// well-formed UTF-8 gives no valid target.
SaveAsTarget saveAsTarget (const juce::File& chosen);

// Opens the stream the archive bytes go to; tests put in failing streams.
using StreamOpener = std::function<std::unique_ptr<juce::OutputStream> (const juce::File&)>;
std::unique_ptr<juce::OutputStream> openFileStream (const juce::File& file);

// Writes the archive through a hidden temporary file beside it and replaces the old archive only
// when every byte was written: a failure leaves the old archive as it was and no temporary.
bool writeArchive (const juce::File& archive, const juce::String& entryName, const juce::String& xmlText,
                   const StreamOpener& openStream = openFileStream);
} // namespace presetfiles
