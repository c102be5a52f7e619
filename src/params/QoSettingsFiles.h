#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file and its all-users twin (the fallback), kept as
// juce::ApplicationProperties keeps them, except that JUCE's PropertiesFile, which parses its
// file itself and with no limits, only ever reads a file whose bytes passed the checks every
// text from outside passes: a regular file, well-formed UTF-8, XML the gate accepts. A file
// that fails them counts as absent: its set starts empty and the file is left as it is until
// a setting changes, when a complete file of ours replaces it. The all-users file is never
// written. Message thread only.
class QoSettingsFiles
{
public:
    QoSettingsFiles() = default;
    ~QoSettingsFiles();

    void setStorageParameters (const juce::PropertiesFile::Options& newOptions);
    const juce::PropertiesFile::Options& getStorageParameters() const noexcept { return options; }

    // The user's set, opened on first use; nullptr before the storage parameters are set.
    juce::PropertiesFile* getUserSettings();

    // Writes the user's set when it changed; false when that failed (it stays marked).
    bool saveIfNeeded();

    // True when JUCE may open the file: it is missing, or it passes the checks above.
    static bool mayBeRead (const juce::File& file);

private:
    void openUserFile();

    juce::PropertiesFile::Options options;
    std::unique_ptr<juce::PropertiesFile> common;
    std::unique_ptr<juce::PropertiesFile> user;
    bool userFileRefused = false;

    JUCE_DECLARE_NON_COPYABLE (QoSettingsFiles)
};
