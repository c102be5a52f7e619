/*
 * Draws a two-column readout: a rounded radial-gradient panel, one caption per column and a
 * non-editable value label under each caption. The constructor styles both labels with
 * setUpValueLabel. resize_guiBounds rebuilds the caption and value rectangles and the gradient
 * from the current size. resized places the labels from those rectangles, and paint draws the
 * captions into theirs.
 */
#include "gui/delaymodes/QoDelayReadoutFace.h"

#include "gui/editor/PanelLayout.h"

using panellayout::part;

QoDelayReadoutFace::QoDelayReadoutFace (juce::String leftCaption, juce::String rightCaption)
    : captions { std::move (leftCaption), std::move (rightCaption) }
{
    // Both labels share the one timeDispLook, which lives as long as this component holds it.
    for (auto& label : valueLabels)
        setUpValueLabel (*this, label, timeDispLook.get(), *colorTheme);
    setOpaque (true);
}

void QoDelayReadoutFace::setUpValueLabel (juce::Component& owner, juce::Label& label, juce::LookAndFeel& look,
                                          const Tarnix_ColorTheme& theme)
{
    owner.addAndMakeVisible (label);
    label.setText ("-----", juce::dontSendNotification);
    label.setLookAndFeel (&look);
    label.setEditable (false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, theme.getColour (0).darker (0.9f));
}

QoDelayReadoutFace::~QoDelayReadoutFace()
{
    // Stops a queued handleAsyncUpdate from running on a component that is being destroyed, then
    // detaches the shared look from the labels.
    cancelPendingUpdate();
    for (auto& label : valueLabels)
        label.setLookAndFeel (nullptr);
}

void QoDelayReadoutFace::setValueTexts (const juce::String& left, const juce::String& right)
{
    valueLabels[0].setText (left, juce::dontSendNotification);
    valueLabels[1].setText (right, juce::dontSendNotification);
}

void QoDelayReadoutFace::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // Both lists are rebuilt on each layout pass, so they must start empty; otherwise rectangles
    // from earlier sizes would pile up behind the current ones.
    captionAreas.clear();
    valueAreas.clear();

    const int w = getWidth(), h = getHeight();
    // Example with w = 200 and h = 400: hw 100, ch 90, cy 56, cw 46 and vw 82, so the left caption
    // is 46 by 90 at (27, 56).
    const int hw = juce::jmax (0, part (w, 0.5f));
    const int ch = juce::jmax (0, part (h, 0.225f));
    const int cy = part (h, 0.14f);
    const int cw = juce::jmax (0, part (hw, 0.46f));
    const int vw = juce::jmax (0, part (w, 0.41f));

    const juce::Rectangle<int> left (hw / 2 - cw / 2, cy, cw, ch);
    // The right caption is the left one moved so that its centre sits at three quarters of the
    // width, at the same height.
    const auto right = left.withCentre ({ hw + hw / 2, cy + ch / 2 });
    captionAreas.add (left);
    captionAreas.add (right);

    const int y0 = left.getBottom() + part (ch, 0.5f);
    const int y9 = part (h, 0.9f);
    // In the example, y0 is 146 + 45 = 191 and y9 is 360, so the left value is 82 by 169 at (9,
    // 191). The jmin and jmax keep the height from going negative when the caption ends below 90%
    // of a short face.
    const juce::Rectangle<int> leftValue (hw / 2 - vw / 2, juce::jmin (y0, y9), vw, juce::jmax (0, y9 - y0));
    valueAreas.add (leftValue);
    // The right value keeps the same y and size and is centred under the right caption; in the
    // example its x is 150 - 41 = 109.
    valueAreas.add (leftValue.withX (right.getCentreX() - vw / 2));

    // A radial gradient centred just above the top middle and reaching to the bottom edge; it
    // depends on the size, so it is rebuilt here.
    backgroundGradient = juce::ColourGradient (juce::Colour (0xff5dab70), (float) w / 2.0f, -0.1f * (float) h,
                                               juce::Colour (0xff438f55), (float) w / 2.0f, (float) h, true);
}

void QoDelayReadoutFace::resized()
{
    resize_guiBounds();
    // Each label takes the value rectangle with its own index.
    valueLabels[0].setBounds (panellayout::cell (valueAreas, 0));
    valueLabels[1].setBounds (panellayout::cell (valueAreas, 1));
}

void QoDelayReadoutFace::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3));
    g.fillAll (juce::Colour (0xff202020));

    g.setGradientFill (backgroundGradient);
    // A 3-pixel inset. The jmax calls keep the width and height at zero or more when the face is
    // under 6 pixels across.
    const auto inner = guiBoundsF.reduced (3.0f);
    g.fillRoundedRectangle (inner.withWidth (juce::jmax (0.0f, inner.getWidth()))
                                .withHeight (juce::jmax (0.0f, inner.getHeight())),
                            3.0f);

    const auto first = panellayout::cell (captionAreas, 0);
    // The font height comes from the first caption's height, and both captions use it.
    g.setFont (juce::Font ("SemiBold", 1.0f, juce::Font::bold).withPointHeight (0.95f * (float) first.getHeight()));
    for (int i = 0; i < captionAreas.getNumRectangles(); ++i)
    {
        g.setColour (colorTheme->getColour (0).darker (0.9f));
        // Any index past 0 shows the right caption. Each caption is drawn on one line and may be
        // squeezed to half its width.
        g.drawFittedText (captions[i == 0 ? 0 : 1], captionAreas.getRectangle (i), juce::Justification::centred, 1,
                          0.5f);
    }
}
