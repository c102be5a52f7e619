#pragma once

#include "params/QoMidiLearnHandler.h"
#include "params/QoSafeXml.h"
#include "params/QoSettingsFiles.h"
#include "platform/QoChooserSlot.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

// The user's own settings that outlive a session (preset folders, window scale and size,
// corner resizer), kept in the per-user settings file, plus a few state values that the
// processor, the state XML and the editor share. One per plug-in instance, as a base of the
// processor; message thread only, apart from playHeadPassed.
class PluginSettingState : public QoMidiLearnHandler
{
public:
    PluginSettingState();

    // Opens the settings file (and its read-only all-users twin) and reads the ten keys.
    // Called once, at the end of the processor's construction.
    void readSettingFile();

    // Writes the ten keys from the members and saves the file when any of them changed; the
    // file then holds nothing else, and what it holds passes its own reader.
    void updateAndSaveSettingFile();

    // Lets the user pick the main preset folder; the choice is stored and saved.
    void selectPresetFolderLocation();

    // What the folder chooser's callback does with its result. A dismissed chooser gives an
    // empty file, which changes nothing: the user's folder must not be replaced by "". Nor does
    // a path that is not well-formed UTF-8, or longer than maxPathBytes.
    void applyPresetFolderChoice (const juce::File& chosen);

    // Where the folder chooser starts: the folder that holds the current preset folder.
    juce::File getFolderChooserStartLocation() const;

    // Keeps a scale within what the editor can show; non-finite numbers count as 0.
    static float clampedScaleFactor (double scale) noexcept;

    static constexpr float minScaleFactor = 0.4f;
    static constexpr float maxScaleFactor = 8.0f;

    // What a restore, a preset or a paste leaves in the name, and what the settings file leaves
    // in the folder paths, is held to these, so that what the plug-in writes back stays small:
    // JUCE's writer turns every newline, '>' or non-ASCII character of an attribute into an
    // entity of up to 10 bytes, and a state of a few MiB of them took seconds to load, or was
    // refused. A file name has at most 255 bytes; a path at most 4096 (PATH_MAX on Linux).
    static constexpr int maxPresetNameChars = 256;
    static constexpr int maxPathBytes = 4096;

    // What the settings file's reader allows: the gate's bounds, but 256 KiB in all and room for
    // every folder path written as entities end to end. What is written is held to them at
    // compile time.
    static const qo::safexml::Limits settingsFileLimits;

    QoSettingsFiles settingsFiles;
    // The three flags are atomic: state loads, host automation and the audio path may run
    // on other threads than the message thread.
    std::atomic<bool> playHeadPassed { false };
    bool openglonoff = false;
    juce::String currentPresetPath;
    juce::String lastSaveFolder;
    juce::Value presetNameValue { juce::var ("Preset") };
    juce::Value presetLocation { juce::var (juce::String()) };
    juce::String presetLocation_fxunit;
    juce::String presetLocation_ws;
    juce::String presetLocation_steplfo;
    juce::String presetLocation_mpe;
    int window_width = 1100;  // stored only; the editor's size follows window_scalefactor
    int window_height = 670;
    int defaultWindowWidth = 1100;  // saved instead of the stored pair while window_width <= 0
    int defaultWindowHeight = 670;
    float window_scalefactor = 1.0f;
    bool resize_rightcorner = true;
    juce::String stateRootTag { "TARNIXFREE" };
    std::atomic<bool> initialRestore { true };
    std::atomic<bool> stateLoading { false };
    QoChooserSlot folderChooser;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSettingState)
};
