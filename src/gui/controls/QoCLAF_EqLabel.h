#pragma once

#include "gui/controls/QoCLAF_Base.h"

// EQ band labels: a stroked band-shape icon chosen by the exact text "low", "mid" or "high",
// stretched to the label (proportions not kept). The text is never drawn.
class QoCLAF_EqLabel : public QoCLAF_Base
{
public:
    QoCLAF_EqLabel();

    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Design outlines, y down, built once; each paint strokes a transformed copy.
    const juce::Path lowIconPath; // shelf: a stem at the right forking into two branches running left
    const juce::Path midIconPath; // bell above a baseline and its mirror dip below
};
