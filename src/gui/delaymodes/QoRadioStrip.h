#pragma once

#include "gui/controls/Tarnix_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

// N toggle buttons in one radio group over a hidden slider that an attachment can bind to an
// integer parameter; the slider's value is the lit button's index. A click moves the slider (the
// attachment then writes the parameter as one gesture); a change from elsewhere lights its button
// in an asynchronous update without any click or state callback. Derived strips give colours,
// tooltips and the layout. Message thread only.
class QoRadioStrip : public Tarnix_GuiBase
{
public:
    // The strip's look-and-feel, held for as long as the buttons use it.
    struct LookHolder
    {
        virtual ~LookHolder() = default;
        virtual juce::LookAndFeel& get() = 0;
    };
    template <typename Look>
    static std::unique_ptr<LookHolder> sharedLook()
    {
        struct Holder : LookHolder
        {
            juce::LookAndFeel& get() override { return look.get(); }
            juce::SharedResourcePointer<Look> look;
        };
        return std::make_unique<Holder>();
    }

    QoRadioStrip (std::unique_ptr<LookHolder> look, const juce::StringArray& texts);
    ~QoRadioStrip() override;

    // Binds the hidden slider to the parameter and lights the button of its value (truncated and
    // clamped to 0..N-1) without notification. An id the tree does not hold binds nothing.
    void setAttachments (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId);

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;

    // The button a hidden-slider value selects: truncated, and only when finite and below N.
    std::optional<int> indexOfValue (double value) const;

    int getNumButtons() const noexcept { return buttons.size(); }
    juce::TextButton& getButton (int i) { return *buttons.getUnchecked (juce::jlimit (0, buttons.size() - 1, i)); }
    int getCurrentIndex() const noexcept { return currentIndex; }
    juce::Slider& getHiddenSlider() noexcept { return hiddenSlider; }

    static constexpr int radioGroup = 1000;

protected:
    // Runs after a click changed the index; strips that drive a readout override it.
    virtual void indexChangedByClick() {}
    void setButtonColours (juce::Colour on, juce::Colour off, juce::Colour textOff, juce::Colour textOn);
    void setAllTooltips (const juce::String& tooltip);

private:
    std::unique_ptr<LookHolder> look;

protected:
    juce::OwnedArray<juce::TextButton> buttons;
    int currentIndex = 0;
    juce::Slider hiddenSlider;
    juce::StringArray buttonTexts;
    juce::Array<juce::Rectangle<int>> buttonAreas;
    juce::Rectangle<int> wholeArea;

private:
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoRadioStrip)
};
