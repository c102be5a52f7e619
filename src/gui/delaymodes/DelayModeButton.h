#pragma once

#include "gui/delaymodes/QoRadioStrip.h"

// The six-way delay-mode strip over `delaymode` (0 SIMPLE, 1 DUAL, 2 GRAIN, 3 GROOVE, 4 PM,
// 5 BYPASS). Built, bound and kept in step, but its host never gives it a size.
class DelayModeButton : public QoRadioStrip
{
public:
    DelayModeButton();

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    static constexpr int numModes = 6;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayModeButton)
};
