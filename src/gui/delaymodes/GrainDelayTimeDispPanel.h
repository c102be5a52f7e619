#pragma once

#include "gui/controls/QoCLAF_TimeDispLabel.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <array>

// The Grain page's three-column readout: "TIME", "PITCH" and "GRAIN LEN". Reads the page's
// controls in its asynchronous update; without a Grain page above it, it changes nothing.
class GrainDelayTimeDispPanel : public Tarnix_GuiBase
{
public:
    GrainDelayTimeDispPanel();
    ~GrainDelayTimeDispPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void handleAsyncUpdate() override;

    // The texts from the page's values: the left Sync state, DLT, Tune and the Grain Len box.
    static juce::String timeText (bool synced, float dlt);
    static juce::String pitchText (float tune);
    static juce::String grainLengthText (float grainLength);

    juce::SharedResourcePointer<QoCLAF_TimeDispLabel> timeDispLook;
    juce::RectangleList<int> captionAreas, valueAreas;
    std::array<juce::Label, 3> valueLabels;
    juce::ColourGradient faceGradient;
    static constexpr float minTime = 0.03f, maxTime = 1.0f;
    const std::array<juce::String, 3> captions { "TIME", "PITCH", "GRAIN LEN" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainDelayTimeDispPanel)
};
