#pragma once

#include "gui/controls/Tarnix_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Common base of every panel and composite control: the listener interfaces a panel needs,
// the shared palette, a base colour and the working rectangles that resize_guiBounds() computes.
// Message thread only.
class Tarnix_GuiBase : public juce::Component,
                       public juce::AsyncUpdater,
                       public juce::MultiTimer,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       public juce::Value::Listener
{
public:
    Tarnix_GuiBase();
    ~Tarnix_GuiBase() override;

    void timerCallback (int timerID) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void valueChanged (juce::Value&) override;

    virtual void setBaseColor (juce::Colour& colour);
    virtual void tryToGetDispSrcValue();
    virtual void updateCompColor();
    // Every derived resized() calls this first, then places its children from the rectangles.
    virtual void resize_guiBounds();
    void handleAsyncUpdate() override;

    // The standard rotary knob; the last two arguments are unused and kept for callers' shape.
    virtual void makePanelKnob (juce::Slider& knob, juce::LookAndFeel_V4& knobLookAndFeel, juce::String name,
                                juce::String tooltip, bool, juce::Component*);

    static constexpr int numNoteDivisions = 27;

protected:
    juce::Rectangle<int> guiBounds;
    juce::Rectangle<float> guiBoundsF;
    juce::SharedResourcePointer<Tarnix_ColorTheme> colorTheme;
    juce::Colour baseColor { 0xffffffff };
    // Slowest to fastest, for panels that show tempo-synced rates.
    std::array<juce::String, numNoteDivisions> noteDivisionNames;
    std::array<juce::String, 3> bandPrefixes;
    std::array<juce::String, 8> unitPrefixes;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_GuiBase)
};
