#pragma once

#include "gui/controls/QoCLAF_Base.h"

// The tape icon of the delay panels, shown only for the text "Tape".
class QoCLAF_IconLabel : public QoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
