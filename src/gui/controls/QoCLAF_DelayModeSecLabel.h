#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Delay panels' section titles in Bold, with the label's own justification.
class QoCLAF_DelayModeSecLabel : public QoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
