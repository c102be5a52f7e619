#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Panel titles: the text centred in SemiBold at 0.8 of the height.
class QoCLAF_PanelLabel : public QoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
