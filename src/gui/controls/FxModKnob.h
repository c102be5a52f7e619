#pragma once

#include "gui/controls/QoCLAF_ModKnob2.h"
#include "gui/controls/QoCLAF_ModKnob3.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

// One modulation slot: a small bipolar depth knob over a hidden slider that holds the source
// (0 none, 1-4 modulation unit, 5-8 macro). The source is picked from the depth knob's popup
// menu or by dropping "Mod1".."macro4" onto the slot. Message thread only.
class FxModKnob : public Tarnix_GuiBase,
                  public juce::DragAndDropTarget
{
public:
    // The depth knob: a popup click opens the slot's source menu instead of dragging.
    class PopupSlider : public juce::Slider
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        double snapValue (double attemptedValue, juce::Slider::DragMode) override;

    private:
        // The rest of a popup click (its drag and release) must not reach the slider.
        bool inPopupClick = false;
    };

    FxModKnob();
    ~FxModKnob() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override;

    // Recolours the depth knob (and the owning knob's source colour) for the current source.
    // Never writes a parameter.
    void updateModTargetDisp();
    // An id the tree does not hold leaves that widget unattached.
    void setAttachments (juce::AudioProcessorValueTreeState& tree, juce::String sourceId, juce::String depthId);
    void openPopupMenu (const juce::MouseEvent&);
    // What the source menu does with its result; safe to call after the slot is gone.
    std::function<void (int)> makeMenuResultHandler();

    // The colour the slot shows with no source, also the depth knob's background.
    void setKnobColour (juce::Colour);
    void setSlotOutlineColour (juce::Colour);

    // Current source 0..8; anything else in the hidden slider counts as none.
    int currentSource() const;

    static constexpr int numSources = 9;

    juce::SharedResourcePointer<QoCLAF_ModKnob3> modKnobLook;
    juce::SharedResourcePointer<QoCLAF_ModKnob2> modKnobLook2;
    int slotIndex = 0;
    int colourSet = 0;
    PopupSlider depthKnob;
    juce::Slider sourceSelector;
    juce::Colour bgColour { 0xff000000 };
    juce::Colour outlineColour { 0xff909090 };
    juce::Colour textBgColour { 0xff303030 };
    std::array<juce::Colour, 4> modColours;

private:
    void pickSource (int source);
    void clearSlot();

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> depthAttachment, sourceAttachment;
    std::array<juce::String, 11> sourceLabels { "", "1", "2", "3", "4", "1", "2", "3", "4", "", "" };
    juce::StringArray acceptedSources { "Mod1", "Mod2", "Mod3", "Mod4", "macro1", "macro2", "macro3", "macro4" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModKnob)
};
