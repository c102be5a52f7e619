#pragma once

#include "gui/controls/QoCLAF_ToolbarButton.h"
#include "gui/controls/Tarnix_ColorTheme.h"
#include "gui/editor/QoDraggableToolbar.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Tarnix_SecOrderPanel;

// The order strip's toolbar: six draggable unit items. A mouse release anywhere on it arms a
// 1 ms timer that writes the order the items now show.
class FxOrderToolBar : public juce::Component,
                       public juce::Timer,
                       public juce::Value::Listener,
                       public juce::AsyncUpdater
{
public:
    FxOrderToolBar (Tarnix_SecOrderPanel& owner, const juce::String& initialOrder);
    ~FxOrderToolBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback() override;
    void valueChanged (juce::Value&) override {}
    void handleAsyncUpdate() override {}

    // Rebuilds the items from an order text ("TB:" and ids).
    void restoreOrder (const juce::String& text);
    // "TB:" and at most the first six ids of an order text, blanks normalised.
    static juce::String firstSixIds (const juce::String& text);

    class DemoToolbarItemFactory : public juce::ToolbarItemFactory
    {
    public:
        void getAllToolbarItemIds (juce::Array<int>& ids) override;
        void getDefaultItemSet (juce::Array<int>& ids) override;
        juce::ToolbarItemComponent* createItem (int itemId) override;
        juce::ToolbarItemComponent* createButtonFromZipFileSVG (int itemId, const juce::String& label);

        static juce::String labelFor (int itemId);

        class CustomToolbarButton : public juce::ToolbarButton
        {
        public:
            CustomToolbarButton (int itemId, const juce::String& label, std::unique_ptr<juce::Drawable> image);
            ~CustomToolbarButton() override;

            bool getToolbarItemSizes (int toolbarDepth, bool isToolbarVertical, int& preferredSize, int& minSize,
                                      int& maxSize) override;

            juce::SharedResourcePointer<QoCLAF_ToolbarButton> buttonLook;
        };

        juce::SharedResourcePointer<QoCLAF_ToolbarButton> buttonLook;
        juce::SharedResourcePointer<Tarnix_ColorTheme> colourTheme;
    };

    juce::SharedResourcePointer<Tarnix_ColorTheme> colourTheme;
    QoDraggableToolbar toolbar;
    DemoToolbarItemFactory itemFactory;
    juce::String orderText;
    Tarnix_SecOrderPanel& owner;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxOrderToolBar)
};
