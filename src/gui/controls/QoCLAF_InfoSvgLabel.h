#pragma once

#include "gui/controls/QoCLAF_Base.h"

// The info icon beside the tooltip line; the text is never drawn.
class QoCLAF_InfoSvgLabel : public QoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
