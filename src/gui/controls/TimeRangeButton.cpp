#include "gui/controls/TimeRangeButton.h"

#include <cmath>
#include <optional>

namespace
{
// Segment index of a slider value: truncated towards zero, and only for a finite value in 0 … 2.
std::optional<int> segmentIndexOf (double value)
{
    if (! std::isfinite (value) || value <= -1.0 || value >= 3.0)
        return std::nullopt;
    return (int) value;
}
} // namespace

TimeRangeButton::TimeRangeButton()
{
    auto& theme = *colorTheme;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setRadioGroupId (radioGroup);
        b.setLookAndFeel (&lookAndFeel.getObject());
        b.setClickingTogglesState (true);
        // The tooltip's spelling is the product's own.
        b.setTooltip ("Delay Time Range: Sets the delya time range, short(30 ~ 300), med(100 ~ 1000), long(800 ~ 3200)");
        b.setOpaque (true);
        b.setColour (juce::TextButton::buttonOnColourId, theme.getColour (0).brighter (0.05f));
        b.setColour (juce::TextButton::buttonColourId, theme.getColour (3));
        b.setColour (juce::TextButton::textColourOffId, theme.getColour (3).darker (0.1f));
        b.setColour (juce::TextButton::textColourOnId, theme.getColour (0).darker (1.2f));
        b.setButtonText (captions[(int) i]);
        b.addListener (this);
    }
    setConnectedEdges();

    rangeSlider.setName ("Time Range");
    rangeSlider.addListener (this);
    rangeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    rangeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

    setOpaque (true);
}

TimeRangeButton::~TimeRangeButton()
{
    cancelPendingUpdate();
    // Last attachment first; each detaches from the slider before the slider goes.
    attachments.clear (true);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void TimeRangeButton::setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The framework asserts on an id it does not hold.
    if (state.getParameter (parameterId) == nullptr)
        return;

    attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, parameterId, rangeSlider));

    const double value = rangeSlider.getValue();
    if (! std::isfinite (value))
        return;

    currentIndex = juce::jlimit (0, 2, (int) juce::jlimit (-1.0, 3.0, value));
    buttons[(size_t) currentIndex].setToggleState (true, juce::dontSendNotification);
}

void TimeRangeButton::setDirection (int newDirection)
{
    direction = newDirection;
    setConnectedEdges();
    // Every direction installs the one-letter captions, which match the texts the stacked
    // selectors show.
    captions = { "S", "M", "L" };
    resized();
}

void TimeRangeButton::setButtonDispText (std::array<juce::String, 3> texts)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].getButtonText() != texts[i])
            buttons[i].setButtonText (texts[i]);
}

void TimeRangeButton::setConnectedEdges()
{
    using B = juce::Button;
    if (direction != 0)
    {
        buttons[0].setConnectedEdges (B::ConnectedOnBottom);
        buttons[1].setConnectedEdges (B::ConnectedOnTop | B::ConnectedOnBottom);
        buttons[2].setConnectedEdges (B::ConnectedOnTop);
    }
    else
    {
        buttons[0].setConnectedEdges (B::ConnectedOnRight);
        buttons[1].setConnectedEdges (B::ConnectedOnLeft | B::ConnectedOnRight);
        buttons[2].setConnectedEdges (B::ConnectedOnLeft);
    }
}

void TimeRangeButton::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3));
}

void TimeRangeButton::resized()
{
    resize_guiBounds();
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].setBounds (buttonAreas[i]);
}

void TimeRangeButton::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    wholeArea = guiBounds;
    const int x = wholeArea.getX(), y = wholeArea.getY();
    const int w = wholeArea.getWidth(), h = wholeArea.getHeight();

    if (direction != 0)
    {
        const int s = juce::jmax (0, (int) ((float) h * 0.33333334f));
        const int o = (int) ((float) (h - 3 * s) * 0.5f);
        for (int k = 0; k < 3; ++k)
            buttonAreas[(size_t) k] = { x, y + o + k * s, w, s };
    }
    else
    {
        const int s = juce::jmax (0, (int) ((float) w * 0.33333334f));
        const int o = (int) ((float) (w - 3 * s) * 0.5f);
        for (int k = 0; k < 3; ++k)
            buttonAreas[(size_t) k] = { x + o + k * s, y, s, h };
    }
}

void TimeRangeButton::buttonClicked (juce::Button* button)
{
    if (button == nullptr || ! button->getToggleState())
        return;

    const int i = captions.indexOf (button->getButtonText());
    if (i < 0 || i == currentIndex)
        return;

    currentIndex = i;
    // A click is one gesture: the attachment opens a new undo transaction at its start, and the
    // synchronous notification writes the parameter inside it. (An asynchronous one would arrive
    // after the gesture and land in the previous edit's transaction.)
    const juce::Slider::ScopedDragNotification gesture (rangeSlider);
    rangeSlider.setValue (i, juce::sendNotificationSync);
}

void TimeRangeButton::sliderValueChanged (juce::Slider*)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void TimeRangeButton::handleAsyncUpdate()
{
    const auto i = segmentIndexOf (rangeSlider.getValue());
    if (! i.has_value() || *i == currentIndex)
        return;

    currentIndex = *i;
    buttons[(size_t) currentIndex].setToggleState (true, juce::dontSendNotification);
}
