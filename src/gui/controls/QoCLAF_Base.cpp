/*
 * Gives the look-and-feel family its shared behaviour. Each font request is answered from font
 * files compiled into the binary and picked by typeface name. Alert windows, bubbles, the lasso,
 * the popup-menu fade-in, slider value popups and call-out boxes get their own drawing. The only
 * state used between calls is what the framework hands in, such as the call-out box's shadow
 * image. The destructor hands the framework default back only while this instance still holds it.
 */
#include "gui/controls/QoCLAF_Base.h"

#include <BinaryData.h>

namespace
{
// Points at font bytes compiled in through BinaryData, with their count, which getTypefaceForFont
// passes on as the size.
struct EmbeddedFace
{
    const char* data;
    int size;
};

// Names are compared exactly; anything unlisted (the framework's default-font placeholders
// included) gets Asap Regular. No weight is synthesised: "Light" and "Thin" are plain Regular.
EmbeddedFace embeddedFaceFor (const juce::String& name)
{
    // The table is built once and scanned in order. Matches are exact and case-sensitive, so
    // "bold" falls through to the default below.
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

QoCLAF_Base::QoCLAF_Base() = default;

// Several editors in one host share this instance and each makes it the default. Only the last
// holder's departure may hand the default back to the framework, so it happens here rather than
// in any one editor; open windows are told at once instead of finding out through a dead pointer.
QoCLAF_Base::~QoCLAF_Base()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // The check is by address, so a look-and-feel made default since then stays in place. Passing
    // nullptr returns the framework to its own default.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

juce::Typeface::Ptr QoCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // A new typeface per call: the framework's typeface cache decides how often we are asked.
    const auto face = embeddedFaceFor (font.getTypefaceName());
    return juce::Typeface::createSystemTypefaceFor (face.data, static_cast<size_t> (face.size));
}

//==============================================================================
juce::AlertWindow* QoCLAF_Base::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    // Nothing here keeps the returned window; the caller owns it.
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);

    // The buttons take their colours from the window: text only, no fill.
    window->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    window->setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);

    // A lone button returns 0 and answers both Escape and Return.
    if (numButtons == 1)
    {
        window->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey),
                           juce::KeyPress (juce::KeyPress::returnKey));
        return window;
    }

    // Each of the first two buttons also answers the lower-cased first letter of its text, so
    // "Yes" and "No" get y and n. When both letters match, as with "Save" and "Skip", only the
    // first button keeps its letter.
    const juce::KeyPress shortcut1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
    juce::KeyPress shortcut2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);
    if (shortcut1 == shortcut2)
        shortcut2 = {};

    // With two buttons, the first returns 1 and takes Return, and the second returns 0 and takes
    // Escape.
    if (numButtons == 2)
    {
        window->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), shortcut1);
        window->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), shortcut2);
    }
    else if (numButtons == 3)
    {
        // Three buttons return 1, 2 and 0. Only the third answers Escape, and none answers Return.
        window->addButton (button1, 1, shortcut1);
        window->addButton (button2, 2, shortcut2);
        window->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    }
    return window;
}

void QoCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& layout)
{
    const int w = alert.getWidth(), h = alert.getHeight();

    // The gradient's end stop lies at 1.2 × the width, past the right edge, so the right edge
    // never quite reaches the second colour. For a 400-wide window the stop is at x 480.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d4443), 0.0f, (float) h / 2.0f,
                                             juce::Colour (0xff315554), (float) (int) (1.2f * (float) w),
                                             (float) h / 2.0f, false));
    g.fillRect (alert.getLocalBounds());

    // The icon is at most 130, and at most 20 more than the window height. A height of 90 gives
    // 110.
    int iconSize = juce::jmin (130, h + 20);
    // With extra components or more than two buttons, the icon is also held to the text height
    // plus 50. A text area 40 high gives 90.
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    // The box starts a tenth of its size above and left of the origin, so a 130 icon sits at (−13,
    // −13) and is clipped by the window edge.
    const juce::Rectangle<int> iconBox (-iconSize / 10, -iconSize / 10, iconSize, iconSize);
    int iconSpace = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::uint32 colour;
        juce::juce_wchar glyph;

        // The warning icon is a triangle with its apex at the top centre and corners rounded by 5.
        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            colour = 0x55ff5555;
            glyph = '!';
            icon.addTriangle ((float) iconBox.getX() + (float) iconBox.getWidth() * 0.5f, (float) iconBox.getY(),
                              (float) iconBox.getRight(), (float) iconBox.getBottom(),
                              (float) iconBox.getX(), (float) iconBox.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            // Any type other than warning draws a circle: info gets i, any other type gets ?, each
            // with its own translucent colour.
            const bool info = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
            colour = info ? 0x605555ffu : 0x40b69900u;
            glyph = info ? 'i' : '?';
            icon.addEllipse (iconBox.toFloat());
        }

        // The glyph's outline is cut out of the shape by even-odd filling.
        juce::GlyphArrangement glyphs;
        // The glyph is 90 % of the box height and centred in the box.
        glyphs.addFittedText (juce::Font (juce::Font::getDefaultSansSerifFontName(),
                                          (float) iconBox.getHeight() * 0.9f, juce::Font::bold),
                              juce::String::charToString (glyph), (float) iconBox.getX(), (float) iconBox.getY(),
                              (float) iconBox.getWidth(), (float) iconBox.getHeight(),
                              juce::Justification::centred, false);
        glyphs.createPath (icon);
        icon.setUsingNonZeroWinding (false);

        g.setColour (juce::Colour (colour));
        g.fillPath (icon);
        // The message text moves right by 80 only when an icon was drawn.
        iconSpace = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId).withAlpha ((juce::uint8) 0xcc));
    layout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpace, textArea.getY(),
                                          textArea.getWidth() - iconSpace, textArea.getHeight())
                        .toFloat());
}

int QoCLAF_Base::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

// This height is fixed, and the alert fonts below scale from it.
int QoCLAF_Base::getAlertWindowButtonHeight() { return 28; }

namespace
{
// The point height is share × button height. With 28 that is 16.24 for titles, 15.96 for messages
// and 11.2 for the rest, all in the face that "Medium" maps to above.
juce::Font alertFont (float share, int buttonHeight)
{
    return juce::Font ("Medium", 12.0f, juce::Font::bold).withPointHeight (share * (float) buttonHeight);
}
} // namespace

// Each font goes through the virtual button-height call, so a member that overrides it rescales
// all three fonts.
juce::Font QoCLAF_Base::getAlertWindowTitleFont() { return alertFont (0.58f, getAlertWindowButtonHeight()); }
juce::Font QoCLAF_Base::getAlertWindowMessageFont() { return alertFont (0.57f, getAlertWindowButtonHeight()); }
juce::Font QoCLAF_Base::getAlertWindowFont() { return alertFont (0.4f, getAlertWindowButtonHeight()); }

//==============================================================================
void QoCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    // The body is drawn half a pixel in and one pixel smaller, so the 1-pixel stroke stays inside
    // it. Sizes under 1 clamp to 0.
    const juce::Rectangle<float> bodyArea (body.getX() + 0.5f, body.getY() + 0.5f,
                                           juce::jmax (0.0f, body.getWidth() - 1.0f),
                                           juce::jmax (0.0f, body.getHeight() - 1.0f));
    // The body is grown to take in a 1 × 1 square at the tip, so the arrow can reach it.
    const auto maximumArea = body.getUnion (juce::Rectangle<float> (tip.x, tip.y, 1.0f, 1.0f));

    juce::Path bubble;
    // The corner size is 2. The arrow base is the least of 15 and a fifth of the body's width and
    // height, so a 50 × 30 body gives 6.
    bubble.addBubble (bodyArea, maximumArea, tip, 2.0f,
                      juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));

    g.setColour (juce::Colour (0x70303030));
    g.fillPath (bubble);
    g.setColour (juce::Colour (0xffdddddd));
    g.strokePath (bubble, juce::PathStrokeType (1.0f));
}

void QoCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    // The whole lasso is filled solid, then outlined 1 pixel in its own outline colour.
    g.fillAll (juce::Colours::yellowgreen);
    g.setColour (lasso.findColour (0x1000441 /* LassoComponent's lassoOutlineColourId */));
    g.drawRect (lasso.getLocalBounds(), 1);
}

void QoCLAF_Base::preparePopupMenuWindow (juce::Component& window)
{
    // A menu that is already showing at full opacity is left alone, so it never flickers.
    if (window.isVisible() && window.getAlpha() >= 1.0f)
        return;

    // The menu starts invisible and fades to full opacity over 50 ms at constant speed, in place
    // and without a proxy component.
    window.setAlpha (0.0f);
    window.setVisible (true);
    juce::Desktop::getInstance().getAnimator().animateComponent (&window, window.getBounds(), 1.0f, 50, false,
                                                                 1.0, 1.0);
}

juce::Font QoCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // The font is 35 % of the slider height, rounded, so a slider 40 high gives 14.
    return juce::Font ("SemiBold", (float) juce::roundToInt (0.35f * (float) slider.getHeight()), juce::Font::bold);
}

int QoCLAF_Base::getSliderPopupPlacement (juce::Slider&) { return juce::BubbleComponent::above; }

void QoCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                            juce::Image& cachedImage)
{
    // The box keeps the shadow image between paints; the framework empties it when the outline moves.
    if (cachedImage.isNull())
    {
        // The image is a transparent one as big as the box, holding a black shadow of radius 8
        // moved 2 down beneath the outline.
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colours::black, 8, { 0, 2 }).drawForPath (shadowGraphics, path);
    }

    g.setOpacity (1.0f);
    g.drawImageAt (cachedImage, 0, 0);

    // The fill and outline both take the box's bubble colours, so each box can be recoloured on
    // its own.
    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);
    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
