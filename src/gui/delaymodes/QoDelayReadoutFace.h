#pragma once

#include "gui/controls/QoCLAF_TimeDispLabel.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <array>

// The green two-column readout under the delay time knobs: two captions, each over a value
// field, on a radial gradient. Derived readouts compute the two texts in handleAsyncUpdate and
// set them with setValueTexts. Message thread only.
class QoDelayReadoutFace : public Tarnix_GuiBase
{
public:
    QoDelayReadoutFace (juce::String leftCaption = "LEFT", juce::String rightCaption = "RIGHT");
    ~QoDelayReadoutFace() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    void setValueTexts (const juce::String& left, const juce::String& right);
    juce::String getValueText (int side) const { return valueLabels[side == 0 ? 0 : 1].getText(); }

    // A value field of a readout: "-----" until the first update, centred, dark green text.
    static void setUpValueLabel (juce::Component& owner, juce::Label& label, juce::LookAndFeel& look,
                                 const Tarnix_ColorTheme& theme);

    const juce::RectangleList<int>& getCaptionAreas() const noexcept { return captionAreas; }
    const juce::RectangleList<int>& getValueAreas() const noexcept { return valueAreas; }

protected:
    juce::SharedResourcePointer<QoCLAF_TimeDispLabel> timeDispLook;
    juce::RectangleList<int> captionAreas;
    juce::RectangleList<int> valueAreas;

public:
    std::array<juce::Label, 2> valueLabels;

protected:
    juce::ColourGradient backgroundGradient;
    std::array<juce::String, 2> captions;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoDelayReadoutFace)
};
