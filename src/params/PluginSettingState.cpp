#include "params/PluginSettingState.h"

#include "platform/QoFolders.h"
#include "platform/QoUtf8.h"

#include <cmath>
#include <utility>

namespace
{
// True when the per-user set or its all-users fallback holds the key.
bool hasStoredKey (const juce::PropertySet& settings, juce::StringRef key)
{
    if (settings.containsKey (key))
        return true;

    auto* fallback = settings.getFallbackPropertySet();
    return fallback != nullptr && fallback->containsKey (key);
}

// A stored folder path longer than any real one is no folder: the default stays instead.
bool fitsAsPath (const juce::String& path)
{
    return path.getNumBytesAsUTF8() <= (size_t) PluginSettingState::maxPathBytes;
}
} // namespace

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
    settingsFiles.setStorageParameters (qo::folders::settingsFileOptions());

    // A missing, unreadable or refused file gives an empty set: every key takes its default.
    auto* settings = settingsFiles.getUserSettings();
    if (settings == nullptr)
        return;

    // An empty stored text is kept: the default applies only when no file has the key.
    const auto storedLocation = settings->getValue ("presetLocation");
    presetLocation.setValue (hasStoredKey (*settings, "presetLocation") && fitsAsPath (storedLocation)
                                 ? storedLocation
                                 : qo::folders::presetRootFolder().getFullPathName());

    for (auto [key, folder] : { std::pair { "presetLocation_fxunit", &presetLocation_fxunit },
                                std::pair { "presetLocation_ws", &presetLocation_ws },
                                std::pair { "presetLocation_steplfo", &presetLocation_steplfo },
                                std::pair { "presetLocation_mpe", &presetLocation_mpe } })
        if (const auto stored = settings->getValue (key, *folder); fitsAsPath (stored))
            *folder = stored;

    openglonoff = settings->getBoolValue ("openglonoff", false);

    const int storedWidth = settings->getIntValue ("window_width", defaultWindowWidth);
    const int storedHeight = settings->getIntValue ("window_height", defaultWindowHeight);

    window_scalefactor = clampedScaleFactor (settings->getDoubleValue ("window_scalefactor", 1.0));
    resize_rightcorner = settings->getBoolValue ("resize_rightcorner", true);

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
    if (settingsFiles.getStorageParameters().applicationName.isEmpty())
        return;

    auto* settings = settingsFiles.getUserSettings();
    if (settings == nullptr)
        return;

    // Setting an unchanged text leaves the set untouched; only a change marks it for writing.
    settings->setValue ("presetLocation", presetLocation.toString());
    settings->setValue ("presetLocation_fxunit", presetLocation_fxunit);
    settings->setValue ("presetLocation_ws", presetLocation_ws);
    settings->setValue ("presetLocation_steplfo", presetLocation_steplfo);
    settings->setValue ("presetLocation_mpe", presetLocation_mpe);
    settings->setValue ("openglonoff", openglonoff);

    const bool useStoredSize = window_width > 0;
    settings->setValue ("window_width", useStoredSize ? window_width : defaultWindowWidth);
    settings->setValue ("window_height", useStoredSize ? window_height : defaultWindowHeight);

    settings->setValue ("window_scalefactor", (double) clampedScaleFactor (window_scalefactor));
    settings->setValue ("resize_rightcorner", resize_rightcorner);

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
    if (chosen == juce::File() || ! qo::utf8::isValid (chosen.getFullPathName()))
        return;

    presetLocation.setValue (chosen.getFullPathName());
    updateAndSaveSettingFile();
}
