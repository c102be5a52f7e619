#pragma once

#include "gui/delaymodes/QoRadioStrip.h"

// The Pm page's Vintage/Modern switch, stacked. Bound to nothing; starts with no button lit.
class PmModeButton : public QoRadioStrip
{
public:
    PmModeButton();

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    // 0: buttons stacked top to bottom (the only layout built).
    int layoutFlag = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmModeButton)
};
