#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Delay-time readouts: no background of their own, so the panel shows around the digits.
class QoCLAF_TimeDispLabel : public QoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
