#include "params/PluginSettingState.h"

#include "platform/QoFolders.h"
#include "platform/QoUtf8.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace
{
// The keys in file order: the folder paths, then numbers and switches. Nothing else is written.
enum Key
{
    presetLocationKey,
    fxUnitFolderKey,
    waveshaperFolderKey,
    stepLfoFolderKey,
    mpeFolderKey,
    openGlKey,
    windowWidthKey,
    windowHeightKey,
    scaleFactorKey,
    cornerResizerKey,
    numKeys
};
constexpr int numFolderKeys = openGlKey;
constexpr const char* keyNames[] = { "presetLocation", "presetLocation_fxunit", "presetLocation_ws",
                                     "presetLocation_steplfo", "presetLocation_mpe", "openglonoff",
                                     "window_width", "window_height", "window_scalefactor", "resize_rightcorner" };
static_assert (std::size (keyNames) == numKeys);

// Everything written keeps to the file's own bounds: one element with two attributes for each
// key; the numbers and switches are plain ASCII, and JUCE's writer turns at most every byte of a
// folder path into an entity of up to 6 bytes ('"' is &quot;). Five paths of 'é' take more
// entities than a state may hold; the whole file stays far below a state's size.
constexpr int entityBytesPerByte = 6;
constexpr qo::safexml::Limits fileLimits = [] {
    qo::safexml::Limits limits;
    limits.textBytes = 256 * 1024;
    limits.entities = std::max (qo::safexml::maxEntities, numFolderKeys * PluginSettingState::maxPathBytes);
    return limits;
}();
static_assert (numFolderKeys * PluginSettingState::maxPathBytes <= fileLimits.entities);
static_assert (PluginSettingState::maxPathBytes * entityBytesPerByte <= fileLimits.valueBytes);
static_assert (1 + numKeys <= fileLimits.elements && 2 * numKeys <= fileLimits.attributes);
static_assert (numKeys * (PluginSettingState::maxPathBytes * entityBytesPerByte + 100) <= fileLimits.textBytes);

// True when the per-user set or its all-users fallback holds the key.
bool hasStoredKey (const juce::PropertySet& settings, juce::StringRef key)
{
    if (settings.containsKey (key))
        return true;

    auto* fallback = settings.getFallbackPropertySet();
    return fallback != nullptr && fallback->containsKey (key);
}

// A folder path the file keeps: no longer than any real one, and absolute (or empty, for none).
// JUCE's writer stores a value that reads as XML as elements, nested as deep as it goes.
bool isKeptFolder (const juce::String& path)
{
    return path.getNumBytesAsUTF8() <= (size_t) PluginSettingState::maxPathBytes
           && (path.isEmpty() || path.startsWithChar ('/'));
}
} // namespace

const qo::safexml::Limits PluginSettingState::settingsFileLimits = fileLimits;

PluginSettingState::PluginSettingState()
    : presetLocation_fxunit (qo::folders::fxUnitPresetFolder().getFullPathName()),
      presetLocation_ws (qo::folders::waveshaperPresetFolder().getFullPathName()),
      presetLocation_steplfo (qo::folders::stepLfoPresetFolder().getFullPathName()),
      presetLocation_mpe (qo::folders::mpePresetFolder().getFullPathName())
{
}

float PluginSettingState::clampedScaleFactor (double scale) noexcept
{
    // "nan" and "inf" in the file would otherwise slip through both comparisons.
    if (! std::isfinite (scale))
        scale = 0.0;

    if (scale < (double) minScaleFactor)
        scale = (double) minScaleFactor;
    else if (scale > (double) maxScaleFactor)
        scale = (double) maxScaleFactor;

    return (float) scale;
}

void PluginSettingState::readSettingFile()
{
    settingsFiles.setStorageParameters ({ qo::folders::settingsFileOptions(), qo::folders::userSettingsFile(),
                                          qo::folders::commonSettingsFile(), fileLimits });

    // A missing, unreadable or refused file gives an empty set: every key takes its default.
    auto* settings = settingsFiles.getUserSettings();
    if (settings == nullptr)
        return;

    // An empty stored text is kept: the default applies only when no file has the key.
    const auto storedLocation = settings->getValue (keyNames[presetLocationKey]);
    presetLocation.setValue (hasStoredKey (*settings, keyNames[presetLocationKey]) && isKeptFolder (storedLocation)
                                 ? storedLocation
                                 : qo::folders::presetRootFolder().getFullPathName());

    for (auto [key, folder] : { std::pair { fxUnitFolderKey, &presetLocation_fxunit },
                                std::pair { waveshaperFolderKey, &presetLocation_ws },
                                std::pair { stepLfoFolderKey, &presetLocation_steplfo },
                                std::pair { mpeFolderKey, &presetLocation_mpe } })
        if (const auto stored = settings->getValue (keyNames[key], *folder); isKeptFolder (stored))
            *folder = stored;

    openglonoff = settings->getBoolValue (keyNames[openGlKey], false);

    const int storedWidth = settings->getIntValue (keyNames[windowWidthKey], defaultWindowWidth);
    const int storedHeight = settings->getIntValue (keyNames[windowHeightKey], defaultWindowHeight);

    window_scalefactor = clampedScaleFactor (settings->getDoubleValue (keyNames[scaleFactorKey], 1.0));
    resize_rightcorner = settings->getBoolValue (keyNames[cornerResizerKey], true);

    // The stored pair is taken only when the width differs from the default; the width decides
    // for both.
    if (storedWidth != window_width)
    {
        window_width = storedWidth;
        window_height = storedHeight;
    }
}

void PluginSettingState::updateAndSaveSettingFile()
{
    // Nothing to write to before the settings have been read.
    if (settingsFiles.getStorageParameters().options.applicationName.isEmpty())
        return;

    auto* settings = settingsFiles.getUserSettings();
    if (settings == nullptr)
        return;

    const bool useStoredSize = window_width > 0;
    const juce::var values[] = { presetLocation.toString(),
                                 presetLocation_fxunit,
                                 presetLocation_ws,
                                 presetLocation_steplfo,
                                 presetLocation_mpe,
                                 openglonoff,
                                 useStoredSize ? window_width : defaultWindowWidth,
                                 useStoredSize ? window_height : defaultWindowHeight,
                                 (double) clampedScaleFactor (window_scalefactor),
                                 resize_rightcorner };
    static_assert (sizeof (values) / sizeof (values[0]) == numKeys);

    // Setting an unchanged text leaves the set untouched; only a change marks it for writing. A
    // folder the file cannot keep is left out: the next start takes the default again.
    for (int key = 0; key < numKeys; ++key)
    {
        if (key < numFolderKeys && ! isKeptFolder (values[key].toString()))
            settings->removeValue (keyNames[key]);
        else
            settings->setValue (keyNames[key], values[key]);
    }
    // Nor is a key of no use to us, read from a file written by hand or by another program.
    for (const auto& key : juce::StringArray (settings->getAllProperties().getAllKeys()))
        if (std::none_of (std::begin (keyNames), std::end (keyNames), [&] (const char* own) { return key == own; }))
            settings->removeValue (key);

    // Saves now (cancelling the delayed automatic save) only when something changed. A failed
    // save is not reported; the set stays marked and the next save tries again.
    settingsFiles.saveIfNeeded();
}

juce::File PluginSettingState::getFolderChooserStartLocation() const
{
    const auto path = presetLocation.toString();
    if (! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path).getParentDirectory();
}

void PluginSettingState::selectPresetFolderLocation()
{
    // The slot replaces an older chooser and keeps the host's working directory.
    folderChooser.launch (std::make_unique<juce::FileChooser> ("Select Preset Folder of Tarnix free",
                                                               getFolderChooserStartLocation(),
                                                               juce::String(),
                                                               true,
                                                               false,
                                                               nullptr),
                          juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [this] (const juce::FileChooser& chooser) { applyPresetFolderChoice (chooser.getResult()); });
}

void PluginSettingState::applyPresetFolderChoice (const juce::File& chosen)
{
    // The chooser hands over the path's bytes as they came: one that is not well-formed UTF-8
    // is no folder to keep.
    const auto path = chosen.getFullPathName();
    if (chosen == juce::File() || ! qo::utf8::isValid (path) || ! isKeptFolder (path))
        return;

    presetLocation.setValue (path);
    updateAndSaveSettingFile();
}
