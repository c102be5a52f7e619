#pragma once

#include "gui/delaymodes/QoRadioStrip.h"

// The Pm page's eight time multipliers in two rows ("x1" "x2" "x4" "x8" over "x1.5" "x3" "x6"
// "x12"). Bound to nothing; a click also asks the Pm page's readout for an update. Starts with no
// button lit.
class TimeMulButtonPanel : public QoRadioStrip
{
public:
    TimeMulButtonPanel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    static constexpr int numMultipliers = 8;

private:
    void indexChangedByClick() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeMulButtonPanel)
};
