#pragma once

#include "params/QoSafeXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file, with the all-users one as its fallback (never written). JUCE's
// PropertiesFile parses its file itself, with no limits, so it only gets a file that passed the
// checks every outside text passes. Any other counts as absent until a setting changes; it is then
// kept beside ours as "<its name>.refused-<n>", so a file edited by hand is not lost without a
// trace. Each save checks the file again: one replaced by hand after it was read goes aside too.
// Message thread only.
class QoSettingsFiles
{
public:
    struct Storage
    {
        juce::PropertiesFile::Options options;
        juce::File userFile;   // File(): nothing is read or saved
        juce::File commonFile;
        qo::safexml::Limits limits; // what a file's text must keep to, to be read
    };

    QoSettingsFiles() = default;
    ~QoSettingsFiles();

    void setStorageParameters (const Storage& newStorage);
    const Storage& getStorageParameters() const noexcept { return storage; }

    // The user's set, opened on first use; nullptr before the storage parameters are set.
    juce::PropertiesFile* getUserSettings();

    // Writes the user's set when it changed; false when that failed (it stays marked).
    bool saveIfNeeded();

private:
    // True when JUCE may open the file: it is missing, or it passes the checks above.
    bool mayBeRead (const juce::File& file) const;
    void openUserFile();
    // From now on the user's set is written only in the refused file's place, never over it.
    void refuseUserFile();

    Storage storage;
    std::unique_ptr<juce::PropertiesFile> common;
    std::unique_ptr<juce::PropertiesFile> user;
    bool userFileRefused = false;

    JUCE_DECLARE_NON_COPYABLE (QoSettingsFiles)
};
