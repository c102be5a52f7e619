#pragma once

#include "gui/controls/QoCLAF_NumbBoxSlider2.h"
#include "gui/controls/QoCLAF_RCButton.h"
#include "gui/controls/QoCLAF_RndUnitLabel.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One randomiser row: the section name over a dice button over a range number box.
// A dice press randomises the section (right button or Ctrl: resets it) through the editor.
class RndUnitPanel : public Tarnix_GuiBase
{
public:
    explicit RndUnitPanel (const juce::String& name);

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    // Binds the range box to a host parameter, replacing an earlier binding.
    void attachRange (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId);

    // Acts on the press alone: it never takes the pressed state and never sends a click.
    class QoRndRstButton : public juce::TextButton
    {
    public:
        QoRndRstButton();
        void mouseDown (const juce::MouseEvent&) override;
        // JUCE's drag handling would put the button down and its release would click.
        void mouseDrag (const juce::MouseEvent&) override {}
        void mouseUp (const juce::MouseEvent&) override {}
        // 1 (reset) with the right button or Ctrl down, else 0 (randomise). Both flags are
        // tested: JUCE's isPopupMenu() counts Ctrl only on macOS.
        static int modeFor (juce::ModifierKeys mods) noexcept
        {
            return mods.testFlags (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::ctrlModifier) ? 1 : 0;
        }
    };

    juce::SharedResourcePointer<QoCLAF_RCButton> diceLook;
    juce::SharedResourcePointer<QoCLAF_NumbBoxSlider2> rangeLook;
    juce::SharedResourcePointer<QoCLAF_RndUnitLabel> labelLook;
    juce::Rectangle<int> labelArea, diceArea, sliderArea;
    juce::Label nameLabel;
    QoRndRstButton diceButton;
    juce::Slider rangeSlider;
    juce::String unitName;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> rangeAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RndUnitPanel)
};
