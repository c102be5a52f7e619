#pragma once

#include "gui/controls/Tarnix_GuiBase.h"

// The BYPASS mode's page: no controls, a green area with a dark green frame. Built by the
// delay host and never shown.
class Tarnix_BypassPanel : public Tarnix_GuiBase
{
public:
    Tarnix_BypassPanel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_BypassPanel)
};
