#include <benchmark/benchmark.h>

#include "gui/controls/QoCLAF_Base.h"
#include "gui/editor/Tarnix_MenuPanel.h"

// ms per paint of the preset bar (948 × 25, as in a 1x window) showing a preset name of
// the given length in bytes: 8 for an ordinary name, 4 MiB for the longest a state may carry.
static juce::String presetName (benchmark::State& state)
{
    return juce::String::repeatedString ("Dub ", (int) state.range (0) / 4);
}

// Paints the component into an image of its size once per iteration.
static void paintEachIteration (benchmark::State& state, juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (component.getWidth() / 2, component.getHeight() / 2));
    }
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
        paintEachIteration (state, bar);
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
        paintEachIteration (state, button);
        button.setLookAndFeel (nullptr);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_PresetButtonWholeName)->Arg (8)->Arg (4 << 20)->Unit (benchmark::kMillisecond)->MinTime (0.5);
