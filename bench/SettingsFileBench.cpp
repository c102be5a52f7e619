#include <benchmark/benchmark.h>

#include "ScratchHome.h"

#include "params/PluginSettingState.h"
#include "params/QoSafeXml.h"

#include <functional>
#include <vector>

// ms per read of the settings file, as every new instance reads it at construction: the gate,
// then JUCE's parser, on files at the bounds the file's reader allows.
namespace
{
juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Zarvelle/Tarnix free.ini");
}

juce::String valueElements (int count, const std::function<juce::String (int)>& value)
{
    juce::String elements;
    for (int i = 0; i < count; ++i)
        elements << "<VALUE name=\"k" << i << "\" val=\"" << value (i) << "\"/>";
    return elements;
}

struct Shape
{
    const char* name;
    std::function<void()> write;
};

const std::vector<Shape>& shapes()
{
    static const std::vector<Shape> all {
        // What a read costs besides the file: the default folders are looked up and created.
        { "no file", [] { settingsFile().deleteFile(); } },
        // The plug-in's own file with every folder at maxPathBytes, each byte written as &quot;.
        { "own file at the kept bounds", [] {
             settingsFile().deleteFile();
             PluginSettingState settings;
             settings.readSettingFile();
             const auto folder = "/" + juce::String::repeatedString ("\"", PluginSettingState::maxPathBytes - 1);
             settings.presetLocation = folder;
             settings.presetLocation_fxunit = settings.presetLocation_ws = folder;
             settings.presetLocation_steplfo = settings.presetLocation_mpe = folder;
             settings.updateAndSaveSettingFile();
         } },
        // Every entity the file may hold, in values of the longest length: the parser copies a
        // whole value for each one.
        { "bound: 4 values of 32 KiB, 5120 entities each", [] {
             const auto value = juce::String::repeatedString ("x", qo::safexml::maxValueBytes - 5120 * 5)
                                + juce::String::repeatedString ("x&lt;", 5120);
             settingsFile().replaceWithText ("<PROPERTIES>" + valueElements (4, [&] (int) { return value; }) + "</PROPERTIES>");
         } },
        { "bound: comments up to the size bound", [] {
             const auto comments = juce::String::repeatedString ("<!---->", (PluginSettingState::settingsFileLimits.textBytes - 100) / 7);
             settingsFile().replaceWithText ("<PROPERTIES>" + comments + "</PROPERTIES>");
         } },
    };
    return all;
}

void BM_SettingsFileRead (benchmark::State& state)
{
    static const ScratchHome home;
    const auto& shape = shapes()[(size_t) state.range (0)];
    settingsFile().getParentDirectory().createDirectory();
    shape.write();
    juce::MemoryBlock bytes;
    settingsFile().loadFileAsData (bytes);
    state.counters["accepted"] = qo::safexml::isAcceptable (bytes.toString(), PluginSettingState::settingsFileLimits) ? 1 : 0;

    double window = 0;
    for (auto _ : state)
    {
        PluginSettingState settings;
        settings.readSettingFile();
        window = settings.window_scalefactor;
    }
    benchmark::DoNotOptimize (window);
    state.SetLabel (shape.name);
    state.counters["KiB"] = (double) settingsFile().getSize() / 1024;
}
BENCHMARK (BM_SettingsFileRead)->DenseRange (0, (int) shapes().size() - 1)->Unit (benchmark::kMillisecond)->MinTime (0.3);
} // namespace
