#pragma once

#include "gui/controls/QoCLAF_LimBypButton.h"
#include "gui/controls/QoCLAF_SecLabel2.h"
#include "gui/controls/Tarnix_GuiBase.h"
#include "gui/editor/RndUnitPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

// "RND": the randomiser rows. Thirteen rows and the two option toggles are built; only the
// rows ALL, DL, AMP and EQ are ever given a size, so the others never show.
class Tarnix_RndPanel : public Tarnix_GuiBase
{
public:
    Tarnix_RndPanel (bool rndOptFxType, bool rndOptMod);

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    // Binds the range boxes of the first four rows to their host parameters.
    void setAttachments (juce::AudioProcessorValueTreeState& apvts);

    static constexpr int numShownRows = 4;
    static const juce::StringArray& sectionNames();

    juce::SharedResourcePointer<QoCLAF_SecLabel2> secLabelLook;
    juce::SharedResourcePointer<QoCLAF_LimBypButton> toggleLook;
    juce::Rectangle<int> titleArea;
    juce::RectangleList<int> rowCells;
    juce::Path edgeLines;
    juce::Label titleLabel;
    juce::TextButton fxTypeToggle, modToggle;
    juce::OwnedArray<RndUnitPanel> rows;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_RndPanel)
};
