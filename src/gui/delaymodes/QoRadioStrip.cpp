#include "gui/delaymodes/QoRadioStrip.h"

#include <cmath>

// Keeps a row of toggle buttons in step with a hidden slider. A click writes the button's index to
// the slider; a slider change from an attachment or from elsewhere relights a button in an async
// update. buttonClicked and handleAsyncUpdate both compare against currentIndex, so each change
// makes one trip and stops there.
QoRadioStrip::QoRadioStrip (std::unique_ptr<LookHolder> lookHolder, const juce::StringArray& texts)
    : look (std::move (lookHolder)), buttonTexts (texts)
{
    const int n = buttonTexts.size();
    for (int i = 0; i < n; ++i)
    {
        // One button per text, owned by the array. All of them share the radio group, so turning
        // one on turns the others off.
        auto* b = buttons.add (new juce::TextButton());
        addAndMakeVisible (b);
        b->setRadioGroupId (radioGroup);
        b->setClickingTogglesState (true);
        b->setLookAndFeel (&look->get());
        b->setOpaque (true);
        b->setButtonText (buttonTexts[i]);
        b->addListener (this);
        using B = juce::Button;
        // For n = 3: button 0 joins on the right, button 1 on both sides and button 2 on the left.
        // A single button joins nothing.
        b->setConnectedEdges (i == 0       ? (n > 1 ? B::ConnectedOnRight : 0)
                              : i == n - 1 ? B::ConnectedOnLeft
                                           : B::ConnectedOnLeft | B::ConnectedOnRight);
        // One empty area per button keeps the indexes of buttonAreas in line with buttons before
        // the first layout.
        buttonAreas.add ({});
    }

    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    setOpaque (true);
}

QoRadioStrip::~QoRadioStrip()
{
    cancelPendingUpdate();
    // The attachments go first, while the hidden slider they point at still exists.
    attachments.clear (true);
    hiddenSlider.removeListener (this);
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void QoRadioStrip::setButtonColours (juce::Colour on, juce::Colour off, juce::Colour textOff, juce::Colour textOn)
{
    for (auto* b : buttons)
    {
        b->setColour (juce::TextButton::buttonOnColourId, on);
        b->setColour (juce::TextButton::buttonColourId, off);
        b->setColour (juce::TextButton::textColourOffId, textOff);
        b->setColour (juce::TextButton::textColourOnId, textOn);
    }
}

void QoRadioStrip::setAllTooltips (const juce::String& tooltip)
{
    for (auto* b : buttons)
        b->setTooltip (tooltip);
}

std::optional<int> QoRadioStrip::indexOfValue (double value) const
{
    // Decided on the double: casting NaN or a huge value to int is undefined.
    if (! (value > -1.0 && value < (double) buttons.size()))
        return std::nullopt;
    const int k = (int) value;
    if (k < 0)
        return std::nullopt;
    return k;
}

void QoRadioStrip::setAttachments (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId)
{
    // A missing parameter or an empty strip binds nothing. The empty check also keeps
    // buttons.size() - 1 from being -1 in the jlimit below.
    if (apvts.getParameter (parameterId) == nullptr || buttons.isEmpty())
        return;

    // Creating the attachment sets the hidden slider to the parameter's current value, which is
    // read on the next line.
    attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (apvts, parameterId, hiddenSlider));

    const double value = hiddenSlider.getValue();
    if (! std::isfinite (value))
        return;
    // For two buttons: 5 becomes 2 in the inner clamp and then 1; -3 becomes -1 and then 0.
    currentIndex = juce::jlimit (0, buttons.size() - 1, (int) juce::jlimit (-1.0, (double) buttons.size(), value));
    // No notification is sent, so buttonClicked does not run. Any async update the attachment
    // queued will find currentIndex already equal and stop.
    buttons.getUnchecked (currentIndex)->setToggleState (true, juce::dontSendNotification);
}

void QoRadioStrip::buttonClicked (juce::Button* button)
{
    // Only the button that ends up lit counts; buttons the radio group switched off are ignored.
    if (button == nullptr || ! button->getToggleState())
        return;

    // The index is found by the button's text, so with duplicate texts the first match wins.
    const int k = buttonTexts.indexOf (button->getButtonText());
    if (k < 0 || k == currentIndex)
        return;

    currentIndex = k;
    // Asynchronous: the attachment writes the parameter as one complete gesture when the
    // notification arrives, and this strip's own listener then finds nothing to change.
    hiddenSlider.setValue ((double) k, juce::sendNotificationAsync);
    // The hook runs after currentIndex already holds the new index.
    indexChangedByClick();
}

void QoRadioStrip::sliderValueChanged (juce::Slider*)
{
    // Cancelling and then triggering again collapses a burst of slider changes into one update.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QoRadioStrip::handleAsyncUpdate()
{
    // The slider is read when the update runs, so only the latest value counts. A value with no
    // button leaves the buttons as they are.
    const auto k = indexOfValue (hiddenSlider.getValue());
    if (! k.has_value() || *k == currentIndex)
        return;

    currentIndex = *k;
    // No notification: the radio group turns the others off, and no click or state callback runs.
    buttons.getUnchecked (currentIndex)->setToggleState (true, juce::dontSendNotification);
}
