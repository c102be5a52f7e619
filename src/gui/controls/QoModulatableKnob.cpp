/*
 * Builds a composite control from a main rotary knob and two modulation slots, laid out from the
 * component's size. The constructor styles the knob through the base class's makePanelKnob and
 * then overrides some of its colours. It also links each slot's depth value to the knob. On each
 * resize, resize_guiBounds() computes knobArea and the two slot squares, and resized() places only
 * the knob. setAttachments binds the knob and both slots to a parameter tree through the parameter
 * id and its suffixed companions.
 */
#include "gui/controls/QoModulatableKnob.h"

#include <cmath>

QoModulatableKnob::QoModulatableKnob()
{
    // makePanelKnob applies the range, rotary angles and default outline and text colours; the
    // setColour calls below run after it and replace the outline and text colours it set.
    makePanelKnob (knob, *fxKnobLook, "----", "FX Knob  :  ", false, nullptr);

    knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xffd5d5c3));
    knob.setColour (juce::Slider::backgroundColourId, colorTheme->getColour (19));
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, colorTheme->getColour (19).brighter (0.16f));
    knob.setColour (juce::Slider::textBoxTextColourId, colorTheme->getColour (1));
    // Transparent until a slot sets its source colour here.
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x0000a1e9));
    knob.setColour (juce::Slider::trackColourId, juce::Colour (0x00e4007f));

    addAndMakeVisible (modKnob1);
    modKnob1.slotIndex = 0;
    // referTo makes both Values share one source, so knob.depthValue1 tracks slot 0's depth knob
    // (and slot 1's for depthValue2), although the slots are never given a size.
    knob.depthValue1.referTo (modKnob1.depthKnob.getValueObject());
    addAndMakeVisible (modKnob2);
    modKnob2.slotIndex = 1;
    knob.depthValue2.referTo (modKnob2.depthKnob.getValueObject());

    setOpaque (true);
}

QoModulatableKnob::~QoModulatableKnob()
{
    // The attachment is dropped first so it detaches while the knob still exists; the knob then
    // stops pointing at the shared look-and-feel.
    knobAttachment.reset();
    knob.setLookAndFeel (nullptr);
}

void QoModulatableKnob::enablementChanged()
{
    const bool enabled = isEnabled();
    modKnob1.setEnabled (enabled);
    modKnob2.setEnabled (enabled);
}

void QoModulatableKnob::paint (juce::Graphics& g)
{
    // The component is declared opaque, so paint must cover every pixel; fillAll does.
    g.fillAll (bgColour);
}

void QoModulatableKnob::resized()
{
    resize_guiBounds();
    // Only the knob is placed; modKnob1 and modKnob2 keep their default empty bounds, so
    // getModKnobAreas() reports squares that nothing occupies.
    knob.setBounds (knobArea);
}

void QoModulatableKnob::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();

    const int W = getWidth();
    const int H = getHeight();
    // The list is cleared on every resize so that old squares do not pile up.
    modKnobAreas.clear();

    auto addPair = [this] (juce::Rectangle<int> first, juce::Rectangle<int> second) {
        // A zero-width first square adds nothing, leaving the list empty. This happens when no
        // space is left below or beside the knob.
        if (first.getWidth() <= 0)
            return;
        // Kept as two whole squares even where they overlap (a list would merge them).
        modKnobAreas.addWithoutMerging (first);
        modKnobAreas.addWithoutMerging (second);
    };

    // Products in single precision, truncated toward zero; integer halves truncate.
    if (layoutType == 0)
    {
        // Example with W = 60 and H = 120: K = 67 and bottom = 118, so S = 51 and B = 41. Then s =
        // min(41, 28) = 28, g = 1 and o = 1, giving y = 67 + 25 − 14 = 78 and squares {1,78,28,28}
        // and {31,78,28,28}.
        const int K = (int) (1.13f * (float) W);
        knobArea = { 0, 0, W, K };

        const int bottom = (int) (0.99f * (float) H);
        const int y0 = juce::jmin (K, bottom);
        // When the knob reaches the bottom margin (K ≥ bottom), S, B and s are all 0, and addPair
        // adds nothing.
        const int S = juce::jmax (0, bottom - K);
        const int B = juce::jmax (0, S - 2 * (int) (0.1f * (float) S));
        const int s = juce::jmin (B, (int) std::floor ((float) (W - 3) / 2.0f));
        const int g = (int) (0.333333f * (float) (W - 2 * s));
        const int o = (int) (0.5f * (float) (W - 2 * s - g));
        const int y = y0 + S / 2 - s / 2;
        addPair ({ o, y, s, s }, { W - o - s, y, s, s });
    }
    else
    {
        const int K = (int) (0.9f * (float) H);
        knobArea = { 0, 0, K, H };

        const int right = (int) (0.99f * (float) W);
        const int x0 = juce::jmin (K, right);
        const int Q = juce::jmax (0, right - K);
        // The margin m is at least one pixel even on very short components.
        const int m = juce::jmax (1, (int) (0.05f * (float) H));
        const int t = (int) (0.07f * (float) H);
        const int A = juce::jmax (0, Q - 2 * m);
        const int B = juce::jmax (0, H - 2 * t);
        const int s = juce::jmin (A, (int) std::floor ((float) (B - 3) / 2.0f));
        const int g = (int) (0.333333f * (float) (H - 2 * s));
        const int o = (int) (0.5f * (float) (H - 2 * s - g));
        addPair ({ x0 + m + o, t, s, s }, { x0 + m + o, H - o - s, s, s });
    }
}

void QoModulatableKnob::setAttachments (juce::AudioProcessorValueTreeState& tree, juce::String parameterId)
{
    // Resetting first lets a second call replace the binding instead of leaving the old attachment
    // alive. No attachment is made for an id the tree does not hold.
    knobAttachment.reset();
    if (tree.getParameter (parameterId) != nullptr)
        knobAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, knob);

    // The slots bind to the companion ids formed by appending the suffixes to parameterId.
    modKnob1.setAttachments (tree, parameterId + "_modsrc1", parameterId + "_moddep1");
    modKnob2.setAttachments (tree, parameterId + "_modsrc2", parameterId + "_moddep2");
}

void QoModulatableKnob::setKnobColour (juce::Colour c)
{
    bgColour = c;
    knob.setColour (juce::Slider::backgroundColourId, c);
    modKnob1.setKnobColour (c);
    modKnob2.setKnobColour (c);
    knob.repaint();
    repaint();
}

void QoModulatableKnob::setSlotOutlineColour (juce::Colour c)
{
    modKnob1.setSlotOutlineColour (c);
    modKnob2.setSlotOutlineColour (c);
}
