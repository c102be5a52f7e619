#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Where the plug-in keeps its files. JUCE's own Linux defaults would put the settings
// file in ~/Zarvelle and the presets under /opt, which a user cannot write, so every
// root is chosen here: macOS keeps its usual places, Linux follows the XDG layout.
namespace qo::folders
{
// The user's home. On Linux HOME when it is an absolute path of well-formed UTF-8, else the
// user database's entry under the same rule, else File(): then there is no settings file and
// no preset folder of the user's (unless XDG_DATA_HOME names one).
juce::File homeFolder();

// Options of the per-user settings file "Tarnix free.ini": ~/Library/Application Support/Zarvelle
// on macOS, ~/.config/Zarvelle on Linux (and /var/.config/Zarvelle for the all-users file).
juce::PropertiesFile::Options settingsFileOptions();

// The per-user and the all-users settings file those options name.
juce::File userSettingsFile();
juce::File commonSettingsFile();

// Preset folders: /Library/Audio/Presets/Zarvelle/<name> on macOS; on Linux
// $XDG_DATA_HOME/Audio/Presets/Zarvelle/<name> (default ~/.local/share/...), created when
// missing so that the preset menu and save-as have a folder the user can write. File() when
// there is neither a data home nor a home.
juce::File presetRootFolder();        // "Tarnix_free", the main preset folder
juce::File fxUnitPresetFolder();      // "Tarnix_FxUnit"
juce::File waveshaperPresetFolder();  // "Pellor"
juce::File stepLfoPresetFolder();     // "Mirrat"
juce::File mpePresetFolder();         // "Ostune"

// Shows an existing folder in the system's file browser. Returns false, starting nothing,
// when the folder does not exist or the browser could not be started. On Linux the path goes
// to xdg-open as one argument, never through a shell.
bool openFolderInFileBrowser (const juce::File& folder);

// Opens a web address in the default browser: only http and https addresses, handed to
// xdg-open as one argument on Linux (JUCE's own launcher builds a shell command line).
// Returns false, starting nothing, for any other text or when the browser could not start.
bool openLinkInBrowser (const juce::String& address);
} // namespace qo::folders
