#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Product and maker names in the logo face, with the label's own justification.
class QoCLAF_LogoLabel : public QoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
