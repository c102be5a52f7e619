#pragma once

#include "gui/controls/QoCLAF_TimeRngButton.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// Three-way segmented selector ("Short", "Med", "Long") over a hidden slider that an attachment
// binds to an integer host parameter. The slider's value is the segment index. Message thread only.
class TimeRangeButton : public Tarnix_GuiBase
{
public:
    TimeRangeButton();
    ~TimeRangeButton() override;

    // Binds the hidden slider to the parameter and lights its segment. An id the tree does not
    // hold leaves the selector unattached.
    void setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    // 0: a row; any other value: a stack. The captions clicks are matched against become
    // "S", "M", "L" whatever the direction; the button texts stay as they are.
    void setDirection (int newDirection);
    void setButtonDispText (std::array<juce::String, 3> texts);

    // The hidden slider's value, for panels that follow the range.
    juce::Value& getRangeValue() { return rangeSlider.getValueObject(); }
    int getCurrentIndex() const noexcept { return currentIndex; }
    int getDirection() const noexcept { return direction; }
    juce::TextButton& getSegment (int index) { return buttons[(size_t) juce::jlimit (0, 2, index)]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void handleAsyncUpdate() override;

    static constexpr int radioGroup = 1000;

private:
    void setConnectedEdges();

    juce::SharedResourcePointer<QoCLAF_TimeRngButton> lookAndFeel;
    std::array<juce::TextButton, 3> buttons;
    int currentIndex = 0;
    int direction = 0;
    juce::Slider rangeSlider;
    juce::StringArray captions { "Short", "Med", "Long" };
    std::array<juce::Rectangle<int>, 3> buttonAreas;
    juce::Rectangle<int> wholeArea;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeRangeButton)
};
