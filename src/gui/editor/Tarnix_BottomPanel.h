#pragma once

#include "gui/controls/QoCLAF_InfoSvgLabel.h"
#include "gui/controls/QoCLAF_TooltipLabel.h"
#include "gui/controls/Tarnix_GuiBase.h"

// The one line where tooltips appear: every 123 ms it shows the tooltip of the component
// directly under the mouse (its parents are not asked).
class TooltipComponent : public juce::Label,
                         private juce::Timer
{
public:
    TooltipComponent();
    ~TooltipComponent() override;

    virtual juce::String getTipFor (juce::Component* component);

    static constexpr int pollMs = 123;

    // One poll, as the timer runs it.
    void pollMouse() { timerCallback(); }

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};

// The strip along the bottom of the editor: the info icon and the tooltip line.
class Tarnix_BottomPanel : public Tarnix_GuiBase
{
public:
    Tarnix_BottomPanel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::SharedResourcePointer<QoCLAF_InfoSvgLabel> infoLook;
    juce::SharedResourcePointer<QoCLAF_TooltipLabel> tooltipLook;
    juce::Rectangle<int> infoArea, tipArea;
    juce::Label infoLabel;
    TooltipComponent tooltipLine;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_BottomPanel)
};
