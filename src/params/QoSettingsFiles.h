#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file, with the all-users one as its fallback (never written). JUCE's
// PropertiesFile parses its file itself, with no limits, so it only gets a file that passed the
// checks every outside text passes; any other counts as absent until a setting changes and a
// file of ours replaces it. Message thread only.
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
