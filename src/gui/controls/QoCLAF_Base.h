#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Root of the editor's look-and-feel family. One shared instance is the framework's default
// while an editor is open, so its typeface lookup decides the face of every text in the editor.
// Every family member derives from it directly; each class has one instance at a time, held
// through juce::SharedResourcePointer. Message thread only.
class QoCLAF_Base : public juce::LookAndFeel_V4
{
public:
    QoCLAF_Base();
    ~QoCLAF_Base() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawLasso (juce::Graphics&, juce::Component&) override;
    void preparePopupMenuWindow (juce::Component&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                   juce::Image& cachedImage) override;

private:
    juce::Colour accent1 { 0xff72bff3 }, accent2 { 0xff72bff3 }, accent3 { 0xff5bb5f1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_Base)
};
