#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toolbar whose items stay in it when dragged out: leaving only re-lays them out.
class QoDraggableToolbar : public juce::Toolbar
{
public:
    QoDraggableToolbar() = default;

    void resized() override;
    void itemDragExit (const SourceDetails&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoDraggableToolbar)
};
