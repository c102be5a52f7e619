/*
 * Builds and lays out a number-box slider with two modulation slots, in a column at its right when
 * layoutType is false or in a row under it when true. The constructor styles the slider and the
 * slots from the shared palette. On each resize, resize_guiBounds() fills numbBoxArea and the two
 * slot squares, and resized() then applies them. A slot gets empty bounds when its square was not
 * produced. setKnobColour recolours the background, the slider and both slots together.
 */
#include "gui/controls/QoModulatableNumbBox.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Just under one third and two thirds, so that a 60-pixel row puts its thirds at 19 and 39.
float floatFromBits (std::uint32_t bits)
{
    // memcpy copies the bit pattern into a float without breaking aliasing rules.
    float f;
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}

const float justUnderOneThird = floatFromBits (0x3eaaaa9f);
const float justUnderTwoThirds = floatFromBits (0x3f2aaa9f);
} // namespace

QoModulatableNumbBox::QoModulatableNumbBox (juce::String name)
    : paramName (std::move (name))
{
    addAndMakeVisible (numbBox);
    numbBox.setLookAndFeel (&numbBoxLook.get());
    numbBox.setName (paramName);
    numbBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    numbBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The rotary arc runs from 1.3π to 2.7π with stop-at-end on; dragging is vertical or
    // horizontal, with no text box.
    numbBox.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    numbBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    numbBox.setPopupMenuEnabled (true);
    numbBox.setOpaque (true);

    numbBox.setColour (juce::Slider::backgroundColourId, colorTheme->getColour (2));
    numbBox.setColour (juce::Slider::textBoxOutlineColourId, colorTheme->getColour (9));
    numbBox.setColour (juce::Slider::textBoxTextColourId, colorTheme->getColour (9));
    numbBox.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0x50ffffff));

    // Both slots are coloured from palette entry 8 until setKnobColour replaces it.
    for (auto* slot : { &modKnob1, &modKnob2 })
    {
        addAndMakeVisible (*slot);
        slot->setKnobColour (colorTheme->getColour (8));
        slot->depthKnob.repaint();
    }

    // Declared opaque; paint fills the whole area with bgColour.
    setOpaque (true);
}

QoModulatableNumbBox::~QoModulatableNumbBox()
{
    // The attachment is released before the slider's look-and-feel pointer is cleared.
    numbBoxAttachment.reset();
    numbBox.setLookAndFeel (nullptr);
}

void QoModulatableNumbBox::paint (juce::Graphics& g)
{
    g.fillAll (bgColour);
}

void QoModulatableNumbBox::resized()
{
    resize_guiBounds();
    numbBox.setBounds (numbBoxArea);
    // addPair adds either both squares or none, so n is 0 or 2; with 0, both slots get empty
    // bounds.
    const int n = modKnobAreas.getNumRectangles();
    modKnob1.setBounds (n > 0 ? modKnobAreas.getRectangle (0) : juce::Rectangle<int>());
    modKnob2.setBounds (n > 1 ? modKnobAreas.getRectangle (1) : juce::Rectangle<int>());
}

void QoModulatableNumbBox::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();

    const int W = getWidth();
    const int H = getHeight();
    numbBoxArea = { 0, 0, W, H };
    // Cleared on every resize so that squares from earlier sizes are not kept.
    modKnobAreas.clear();

    auto addPair = [this] (juce::Rectangle<int> first, juce::Rectangle<int> second) {
        // A zero-width first square adds nothing, so both slots then stay empty.
        if (first.getWidth() <= 0)
            return;
        // Kept as two whole squares even where they overlap (a list would merge them).
        modKnobAreas.addWithoutMerging (first);
        modKnobAreas.addWithoutMerging (second);
    };

    // Products in single precision, truncated toward zero.
    if (! layoutType)
    {
        // Example with W = 100 and H = 60: cw = 30 and left = 70, so mx = 3, my = 4 and the box is
        // {3,4,64,52}. Then inset = 1, s = 28, gap = 0 and y = 2, giving slots {71,2,28,28} and
        // {71,30,28,28}.
        const int cw = juce::jmin (W, juce::jmax ((int) (0.5f * (float) H), (int) (0.3f * (float) W)));
        const int left = W - cw;
        const int mx = (int) (0.05f * (float) left);
        const int my = (int) (0.07f * (float) H);
        numbBoxArea = { mx, my, juce::jmax (0, left - 2 * mx), juce::jmax (0, H - 2 * my) };

        const int inset = (int) (0.05f * (float) cw);
        const int s = juce::jmax (0, cw - 2 * inset);
        const int gap = (int) (0.035f * (float) s);
        const int y = (int) (0.5f * (float) (H - 2 * s - gap));
        addPair ({ left + inset, y, s, s }, { left + inset, y + s + gap, s, s });
    }
    else
    {
        // Example with W = H = 60: b = 36, R = 22, B = 23 and Bv = 17, so s = 17 and y = 37 + 11 −
        // 8 = 40. The slot centres fall at 19 and 39 px, so x1 = 10 and x2 = 30.
        const int b = (int) (0.61f * (float) H);
        numbBoxArea = { 0, 0, W, b };

        const int y0 = b + 1;
        const int R = juce::jmax (0, H - 2 - b);
        const int B = juce::jmax (0, H - 1 - b);
        const int Bv = juce::jmax (0, B - 2 * (int) (0.15f * (float) B));
        const int s = juce::jmin (Bv, (int) std::floor ((float) (W - 3) / 2.0f));
        const int y = juce::jmin (y0, H - 1) + R / 2 - s / 2;
        // Each square is centred on its third: the truncated third position minus half the side,
        // truncated again.
        const auto x1 = (int) ((float) (int) (justUnderOneThird * (float) W) - 0.5f * (float) s);
        const auto x2 = (int) ((float) (int) (justUnderTwoThirds * (float) W) - 0.5f * (float) s);
        addPair ({ x1, y, s, s }, { x2, y, s, s });
    }
}

void QoModulatableNumbBox::setKnobColour (juce::Colour c)
{
    bgColour = c;
    numbBox.setColour (juce::Slider::backgroundColourId, c);
    modKnob1.setKnobColour (c);
    modKnob2.setKnobColour (c);
    numbBox.repaint();
    repaint();
}

void QoModulatableNumbBox::setSlotOutlineColour (juce::Colour c)
{
    modKnob1.setSlotOutlineColour (c);
    modKnob2.setSlotOutlineColour (c);
}
