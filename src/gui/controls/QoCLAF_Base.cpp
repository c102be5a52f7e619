#include "gui/controls/QoCLAF_Base.h"

#include <BinaryData.h>

namespace
{
struct EmbeddedFace
{
    const char* data;
    int size;
};

// Names are compared exactly; anything unlisted (the framework's default-font placeholders
// included) gets Asap Regular. No weight is synthesised: "Light" and "Thin" are plain Regular.
EmbeddedFace embeddedFaceFor (const juce::String& name)
{
    static const struct
    {
        const char* name;
        EmbeddedFace face;
    } table[] = {
        { "Thin", { BinaryData::Asap_400Regular_ttf, BinaryData::Asap_400Regular_ttfSize } },
        { "Light", { BinaryData::Asap_400Regular_ttf, BinaryData::Asap_400Regular_ttfSize } },
        { "Regular", { BinaryData::Asap_400Regular_ttf, BinaryData::Asap_400Regular_ttfSize } },
        { "Medium", { BinaryData::Asap_500Medium_ttf, BinaryData::Asap_500Medium_ttfSize } },
        { "SemiBold", { BinaryData::Asap_600SemiBold_ttf, BinaryData::Asap_600SemiBold_ttfSize } },
        { "Bold", { BinaryData::Asap_700Bold_ttf, BinaryData::Asap_700Bold_ttfSize } },
        { "Black", { BinaryData::Asap_700Bold_ttf, BinaryData::Asap_700Bold_ttfSize } },
        { "Logo", { BinaryData::Mogra_400Regular_ttf, BinaryData::Mogra_400Regular_ttfSize } },
        { "Numb", { BinaryData::ChelseaMarket_400Regular_ttf, BinaryData::ChelseaMarket_400Regular_ttfSize } },
    };

    for (const auto& row : table)
        if (name == row.name)
            return row.face;
    return { BinaryData::Asap_400Regular_ttf, BinaryData::Asap_400Regular_ttfSize };
}
} // namespace

// Placeholder bodies: each falls back to the framework's fourth look-and-feel until the
// family's own drawing lands.
QoCLAF_Base::QoCLAF_Base() = default;
QoCLAF_Base::~QoCLAF_Base() = default;

juce::Typeface::Ptr QoCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // A new typeface per call: the framework's typeface cache decides how often we are asked.
    const auto face = embeddedFaceFor (font.getTypefaceName());
    return juce::Typeface::createSystemTypefaceFor (face.data, static_cast<size_t> (face.size));
}

juce::AlertWindow* QoCLAF_Base::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    return juce::LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, iconType,
                                                    numButtons, associatedComponent);
}

void QoCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& w, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& layout)
{
    juce::LookAndFeel_V4::drawAlertBox (g, w, textArea, layout);
}

int QoCLAF_Base::getAlertBoxWindowFlags() { return juce::LookAndFeel_V4::getAlertBoxWindowFlags(); }
int QoCLAF_Base::getAlertWindowButtonHeight() { return 28; }
juce::Font QoCLAF_Base::getAlertWindowTitleFont() { return juce::LookAndFeel_V4::getAlertWindowTitleFont(); }
juce::Font QoCLAF_Base::getAlertWindowMessageFont() { return juce::LookAndFeel_V4::getAlertWindowMessageFont(); }
juce::Font QoCLAF_Base::getAlertWindowFont() { return juce::LookAndFeel_V4::getAlertWindowFont(); }

void QoCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& c, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    juce::LookAndFeel_V4::drawBubble (g, c, tip, body);
}

void QoCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& c) { juce::LookAndFeel_V4::drawLasso (g, c); }
void QoCLAF_Base::preparePopupMenuWindow (juce::Component& c) { juce::LookAndFeel_V4::preparePopupMenuWindow (c); }
juce::Font QoCLAF_Base::getSliderPopupFont (juce::Slider& s) { return juce::LookAndFeel_V4::getSliderPopupFont (s); }
int QoCLAF_Base::getSliderPopupPlacement (juce::Slider&) { return juce::BubbleComponent::above; }

void QoCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                            juce::Image& cachedImage)
{
    juce::LookAndFeel_V4::drawCallOutBoxBackground (box, g, path, cachedImage);
}
