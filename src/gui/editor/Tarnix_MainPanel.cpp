/*
 * Builds every panel of the editor, wires its parameters and places it. The constructor adds the
 * panels in a fixed order and runs each panel's attachments right after adding it.
 * resize_guiBounds splits the window into four parts: a top bar; a row holding the delay area
 * beside the amp/pan, EQ and ducker columns; a strip for the order panel; and a lower band shared
 * by the master strip and the bottom panel. resized then gives each child its rectangle, including
 * the order panel, which is never added as a child.
 */
#include "gui/editor/Tarnix_MainPanel.h"

#include "gui/editor/PanelLayout.h"

using panellayout::part;

Tarnix_MainPanel::Tarnix_MainPanel (juce::AudioProcessorValueTreeState& apvts, juce::UndoManager& undoManager,
                                    juce::ValueTree& uiStateTree, QoMeter& meterL, QoMeter& meterR,
                                    juce::Value inputLevel, ProcOrderData& procOrderData,
                                    const juce::Value& presetNameRef, bool masterLockState, bool rndOptFxType,
                                    bool rndOptMod)
    : secOrderPanel (procOrderData, uiStateTree, undoManager),
      inOutRndPanel (meterL, meterR, inputLevel, masterLockState, rndOptFxType, rndOptMod)
{
    // Children stack in this order; each panel's attachments run right after it is added,
    // and copy the parameters' current values into the controls.
    addAndMakeVisible (menuPanel);
    // The bar's value now shares the storage behind presetNameRef, so any later rename of the
    // preset reaches the bar's listener.
    menuPanel.presetNameValue.referTo (presetNameRef);
    menuPanel.presetNameValue.addListener (&menuPanel);
    // The listener was added after referTo, so it did not hear the name that was already set; this
    // direct call puts the current name on the Preset button.
    menuPanel.valueChanged (menuPanel.presetNameValue);

    addAndMakeVisible (delayModeMainPanel);
    delayModeMainPanel.setAttachments (apvts);

    // The order strip is never added: it only follows the stored order.
    addAndMakeVisible (inOutRndPanel);
    inOutRndPanel.setAttachments (apvts);
    addAndMakeVisible (bottomPanel);
    addAndMakeVisible (ampPanPanel);
    ampPanPanel.setAttachments (apvts);
    addAndMakeVisible (eqPanel);
    eqPanel.setAttachments (apvts);
    addAndMakeVisible (duckerPanel);
    duckerPanel.setAttachments (apvts);

    // paint fills the whole area with one colour, so the component can be marked opaque.
    setOpaque (true);
}

Tarnix_MainPanel::~Tarnix_MainPanel() = default;

void Tarnix_MainPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int w = getWidth();
    const int h = getHeight();

    // The jmin and jmax calls around each fraction keep every rectangle inside the window and stop
    // any width or height from going negative, even at very small sizes.
    const int hBar = juce::jmin (part (h, 0.065f), h);
    menuPanelBounds = { 0, 0, w, hBar };

    const int wDelay = juce::jmin (part (w, 0.58f), w);
    const int ySplit = part (h, 0.77f);

    // The order strip starts at the split line in the right-hand column. Its height is taken as a
    // fraction of the space below the menu bar, not of the whole window.
    orderPanelBounds = { wDelay, ySplit, juce::jmax (0, w - wDelay), juce::jmax (0, part (h - hBar, 0.058f)) };

    // Clamping yTop to ySplit keeps hTop at zero or more when the window is so short that the
    // split line lies above the bar.
    const int yTop = juce::jmin (hBar, ySplit);
    const int hTop = juce::jmax (0, ySplit - yTop);
    delayPanelBounds = { 0, yTop, wDelay, hTop };

    const int wRight = w - wDelay;
    const int wAmp = juce::jmin (part (wRight, 0.22f), wRight);
    ampPanPanelBounds = { wDelay, yTop, wAmp, hTop };
    const int wRest = wRight - wAmp;
    const int wEq = juce::jmin (part (wRest, 0.64f), wRest);
    eqPanelBounds = { wDelay + wAmp, yTop, wEq, hTop };
    // The ducker takes whatever width is left, not a fraction of it, so the row always ends at w.
    // For example, with w = 1000 and wDelay = 580, wRight is 420, and the ducker ends at 580 +
    // wAmp + wEq + (420 - wAmp - wEq) = 1000.
    duckerPanelBounds = { wDelay + wAmp + wEq, yTop, wRest - wEq, hTop };

    const int yLow = juce::jmin (ySplit, h);
    const int hLow = juce::jmax (0, h - ySplit);
    const int hBottom = juce::jmin (part (hLow, 0.29f), hLow);
    // The master strip and the bottom panel share the band below ySplit. Their heights are hLow -
    // hBottom and hBottom, which add up to hLow, so the bottom panel's lower edge lands on h.
    inOutPanelBounds = { 0, yLow, w, hLow - hBottom };
    bottomPanelBounds = { 0, yLow + hLow - hBottom, w, hBottom };
}

void Tarnix_MainPanel::resized()
{
    resize_guiBounds();
    menuPanel.setBounds (menuPanelBounds);
    delayModeMainPanel.setBounds (delayPanelBounds);
    secOrderPanel.setBounds (orderPanelBounds);
    inOutRndPanel.setBounds (inOutPanelBounds);
    bottomPanel.setBounds (bottomPanelBounds);
    ampPanPanel.setBounds (ampPanPanelBounds);
    eqPanel.setBounds (eqPanelBounds);
    duckerPanel.setBounds (duckerPanelBounds);
}

void Tarnix_MainPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3));
}
