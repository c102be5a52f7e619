#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Randomiser row names: SemiBold at 1.1 of the height, centred; what overflows is clipped.
class QoCLAF_RndUnitLabel : public QoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
