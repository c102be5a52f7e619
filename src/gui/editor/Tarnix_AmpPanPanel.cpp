/*
 * Builds the AMP panel: a volume knob and a pan knob bound to the amp_vol and amp_pan parameters,
 * under a title label. resize_guiBounds turns the current size into a title area, two stacked knob
 * cells and the two vertical edge lines that paint strokes. resized must run it before placing the
 * children from those results.
 */
#include "gui/editor/Tarnix_AmpPanPanel.h"
#include "gui/editor/PanelLayout.h"

using panellayout::part;

Tarnix_AmpPanPanel::Tarnix_AmpPanPanel()
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };
    // A table of references to the two knob members, so both get the same styling, each with its
    // own parameter name and tooltip.
    const struct
    {
        QoModulatableKnob& knob;
        const char* name;
        const char* tooltip;
    } knobs[] = { { volKnob, "AmpVol", "Vol: Sets the amp level" }, { panKnob, "Pan", "Pan: Controls the pan position" } };
    for (const auto& k : knobs)
    {
        addAndMakeVisible (k.knob);
        k.knob.setKnobColour (theme (7));
        k.knob.knob.setName (k.name);
        k.knob.knob.setColour (juce::Slider::rotarySliderOutlineColourId, theme (20));
        k.knob.setSlotOutlineColour (theme (25));
        k.knob.knob.setTooltip (k.tooltip);
    }

    addAndMakeVisible (titleLabel);
    titleLabel.setText ("AMP", juce::dontSendNotification);
    titleLabel.setLookAndFeel (&panelLabelLook.get());
    titleLabel.setEditable (false);
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, theme (7).darker (0.9f));
    titleLabel.setColour (juce::Label::backgroundColourId, theme (7));

    setOpaque (true);
}

void Tarnix_AmpPanPanel::setAttachments (juce::AudioProcessorValueTreeState& apvts)
{
    volKnob.setAttachments (apvts, "amp_vol");
    panKnob.setAttachments (apvts, "amp_pan");
}

void Tarnix_AmpPanPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int w = getWidth();
    const int h = getHeight();

    // The lines are rebuilt from scratch on each resize, one sub-path at x = 0 and one at x = w,
    // both the full height.
    edgeLines.clear();
    edgeLines.startNewSubPath (0.0f, 0.0f);
    edgeLines.lineTo (0.0f, static_cast<float> (h));
    edgeLines.startNewSubPath (static_cast<float> (w), 0.0f);
    edgeLines.lineTo (static_cast<float> (w), static_cast<float> (h));

    const int lx = part (w, 0.115f);
    // Two pixels are kept free once the height is three or more; the jmin clamps keep the title
    // height o − r at zero or more.
    const int hi = h < 3 ? 0 : h - 2;
    const int o = juce::jmin (hi, part (hi, 0.125f));
    const int r = juce::jmin (o, part (o, 0.19f));
    const int innerW = juce::jmax (0, w - 2 * lx);
    titleArea = { lx, 1 + r, innerW, o - r };

    // Each knob cell is kh tall: the first starts a fifth of kh below the title band, the second a
    // tenth of kh below the first.
    const int kh = part (hi - o, 0.41f);
    knobCells.clear();
    const juce::Rectangle<int> cell0 (lx, o + 1 + part (kh, 0.2f), innerW, kh);
    knobCells.addWithoutMerging (cell0);
    knobCells.addWithoutMerging ({ lx, cell0.getY() + kh + part (kh, 0.1f), innerW, kh });
}

void Tarnix_AmpPanPanel::resized()
{
    resize_guiBounds();
    volKnob.setBounds (panellayout::cell (knobCells, 0));
    panKnob.setBounds (panellayout::cell (knobCells, 1));
    titleLabel.setBounds (titleArea);
}

void Tarnix_AmpPanPanel::paint (juce::Graphics& g)
{
    const auto fill = colorTheme->getColour (7);
    g.fillAll (fill);
    g.setColour (fill.darker (0.35f));
    g.strokePath (edgeLines, juce::PathStrokeType (1.0f));
}
