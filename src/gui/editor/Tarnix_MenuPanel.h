#pragma once

#include "gui/controls/QoCLAF_FlatButton.h"
#include "gui/controls/QoCLAF_LogoLabel.h"
#include "gui/controls/QoCLAF_PresetButton.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <array>

class Tarnix_MenuPanel;

// The Save button's question in a call-out box: overwrite the current preset file, or save a
// new one. Either button sends its command to the editor above the bar and closes the box.
class QoOverWritePresetWndw : public Tarnix_GuiBase
{
public:
    QoOverWritePresetWndw (Tarnix_MenuPanel& ownerBar, juce::String messageText, juce::Colour background,
                           juce::Colour text);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    void exitWndw (juce::Button* button);

    juce::SharedResourcePointer<QoCLAF_FlatButton> flatLook;
    juce::Rectangle<int> textArea;
    juce::RectangleList<int> buttonSlots;
    juce::String message;
    juce::Colour backgroundColour, textColour;
    juce::TextButton overwriteButton { "Overwrite" };
    juce::TextButton saveAsNewButton { "Save as new" };
    Tarnix_MenuPanel& owner;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoOverWritePresetWndw)
};

// The strip across the top of the editor: product name, version, Menu, the preset name,
// arrows, Save, Save as, Undo, Redo and the maker's name. Every button hands its work to the
// editor above it (or to the undo manager); the Preset button's text follows the preset name.
class Tarnix_MenuPanel : public Tarnix_GuiBase
{
public:
    Tarnix_MenuPanel();
    ~Tarnix_MenuPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void valueChanged (juce::Value&) override;

    // The most characters of the preset name the button shows. A state may carry a name of
    // megabytes, which would be laid out glyph by glyph on every repaint; the name itself
    // stays whole in the state.
    static constexpr int maxShownNameLength = 200;
    static juce::String shownName (const juce::String& presetName);

    // Opens the overwrite question beside the Save button (what a click on Save does).
    void openOverwriteConfirmation();

    juce::SharedResourcePointer<QoCLAF_PresetButton> presetButtonLook;
    juce::SharedResourcePointer<QoCLAF_LogoLabel> logoLook;
    juce::RectangleList<int> buttonSlots;
    juce::Rectangle<int> logoArea, makerArea;
    juce::Path bottomLine;
    juce::Value presetNameValue;
    juce::TextButton versionButton, menuButton, presetButton, prevButton, nextButton, saveButton, saveAsButton,
        undoButton, redoButton;
    std::array<juce::Label, 2> logoLabels;

private:
    // The open confirmation, if any: it lives on its own (the modal manager deletes it) and
    // must let go of this bar's shared look before the look can go with the bar.
    juce::Component::SafePointer<juce::CallOutBox> confirmationBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_MenuPanel)
};
