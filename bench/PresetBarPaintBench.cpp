#include <benchmark/benchmark.h>

#include "gui/controls/QoCLAF_Base.h"
#include "gui/editor/Tarnix_MenuPanel.h"

// ms per paint of the preset bar (948 × 25, as in a 1x window) showing a preset name of
// the given length in bytes: 8 for an ordinary name, 4 MiB for the longest a state may carry.
static juce::String presetName (benchmark::State& state)
{
    return juce::String::repeatedString ("Dub ", (int) state.range (0) / 4);
}

static void BM_PresetBarPaint (benchmark::State& state)
{
    juce::SharedResourcePointer<QoCLAF_Base> look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look.get());
    {
        Tarnix_MenuPanel bar;
        juce::Value name (juce::var (presetName (state)));
        bar.presetNameValue.referTo (name);
        bar.valueChanged (bar.presetNameValue);
        bar.setSize (948, 25);
        juce::Image image (juce::Image::ARGB, 948, 25, true);
        for (auto _ : state)
        {
            juce::Graphics g (image);
            bar.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (400, 12));
        }
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_PresetBarPaint)->Arg (8)->Arg (4 << 20)->Unit (benchmark::kMillisecond)->MinTime (0.5);

// The Preset button alone in its slot (176 × 15) with the whole name as its text: what the
// bar drew before it shortened long names.
static void BM_PresetButtonWholeName (benchmark::State& state)
{
    juce::SharedResourcePointer<QoCLAF_Base> look;
    juce::SharedResourcePointer<QoCLAF_PresetButton> buttonLook;
    juce::LookAndFeel::setDefaultLookAndFeel (&look.get());
    {
        juce::TextButton button;
        button.setLookAndFeel (&buttonLook.get());
        button.setButtonText (presetName (state));
        button.setSize (176, 15);
        juce::Image image (juce::Image::ARGB, 176, 15, true);
        for (auto _ : state)
        {
            juce::Graphics g (image);
            button.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (80, 7));
        }
        button.setLookAndFeel (nullptr);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_PresetButtonWholeName)->Arg (8)->Arg (4 << 20)->Unit (benchmark::kMillisecond)->MinTime (0.5);
