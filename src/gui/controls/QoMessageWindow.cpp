/*
 * Paints a black opaque overlay with a filled box and wrapped text centred in it. resized lays out
 * the box and the text area from the window's height. A click hides the window only when it sits
 * inside an audio processor editor.
 */
#include "gui/controls/QoMessageWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

QoMessageWindow::QoMessageWindow (juce::String textToShow, juce::Colour box, juce::Colour textColourToUse,
                                  juce::Colour c3, juce::Colour c4, juce::Colour c5, juce::Colour c6)
    : text (std::move (textToShow)),
      boxColour (box),
      textColour (textColourToUse),
      extraColour1 (c3),
      extraColour2 (c4),
      extraColour3 (c5),
      extraColour4 (c6)
{
    setOpaque (true);
}

QoMessageWindow::~QoMessageWindow() = default;

void QoMessageWindow::resized()
{
    guiBounds = getLocalBounds();

    // Both margins come from the height, so a wide window gets a wide box.
    const int margin = (int) ((float) getHeight() * 0.35f);
    // A 400 × 200 window gets margin 70 and box (70, 70, 260, 60); an inset of 9 gives text area
    // (79, 79, 242, 42), and taking 4 from the bottom leaves it 38 high.
    boxArea = getLocalBounds().reduced (margin);

    const int inset = (int) ((float) boxArea.getHeight() * 0.15f);
    textArea = boxArea.reduced (inset);
    textArea.removeFromBottom ((int) ((float) textArea.getHeight() * 0.1f));
}

juce::Font QoMessageWindow::getTextFont() const
{
    // The point height is 0.16 of the text area's height, about 6 points for the 38 px example.
    return juce::Font ("SemiBold", 1.0f, juce::Font::bold).withPointHeight (0.16f * (float) textArea.getHeight());
}

void QoMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (boxColour);
    g.fillRect (boxArea);

    // A window too small for its margins has an empty text area and shows no text.
    if (textArea.isEmpty())
        return;

    g.setColour (textColour);
    g.setFont (getTextFont());
    // Up to ten lines, each squeezed to a tenth of its width before being shortened.
    g.drawFittedText (text, textArea, juce::Justification::centred, 10, 0.1f);
}

void QoMessageWindow::mouseDown (const juce::MouseEvent&)
{
    // Only a window inside an editor is dismissed; the editor keeps it until its next message.
    if (findParentComponentOfClass<juce::AudioProcessorEditor>() == nullptr)
        return;

    setVisible (false);
    toBack();
}
