#include "gui/GuiTestSupport.h"
#include "gui/controls/QoCLAF_Base.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_basetest
{
namespace
{
using BaseLook = guitest::BaseLookAndFeelTest;

//==============================================================================
// Alert windows: fonts and flags need no window.

struct TallerButtons : QoCLAF_Base
{
    int getAlertWindowButtonHeight() override { return 40; }
};

TEST_F (BaseLook, AlertFontsAreMediumBoldSizedFromTheButtonHeight)
{
    EXPECT_EQ (base->getAlertWindowButtonHeight(), 28);
    // windowAppearsOnTaskbar (1) + windowHasDropShadow (256)
    EXPECT_EQ (base->getAlertBoxWindowFlags(), 257);

    struct Row
    {
        const char* which;
        juce::Font (*get) (QoCLAF_Base&);
        float share;      // of the button height, in points
        float points28;   // share × 28
    };
    const Row rows[] = {
        { "title", [] (QoCLAF_Base& l) { return l.getAlertWindowTitleFont(); }, 0.58f, 16.24f },
        { "message", [] (QoCLAF_Base& l) { return l.getAlertWindowMessageFont(); }, 0.57f, 15.96f },
        { "window", [] (QoCLAF_Base& l) { return l.getAlertWindowFont(); }, 0.4f, 11.2f },
    };

    TallerButtons taller;
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.which);
        const auto font = r.get (base.getObject());
        EXPECT_EQ (font.getTypefaceName(), "Medium");
        EXPECT_TRUE (font.isBold());
        EXPECT_NEAR (font.getHeightInPoints(), r.points28, 1.0e-3f);

        // The height comes through the virtual button height, so a member that changed it would follow.
        EXPECT_NEAR (r.get (taller).getHeightInPoints(), r.share * 40.0f, 1.0e-3f);
    }
}

//==============================================================================
// Alert windows with a display: the window's constructor puts it on the desktop.

juce::TextButton* findButton (juce::AlertWindow& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            if (b->getButtonText() == text)
                return b;
    return nullptr;
}

struct ButtonExpectation
{
    const char* text;
    int result;
    std::vector<juce::KeyPress> keys;   // exactly these of the probed keys trigger it
};

struct AlertCase
{
    const char* what;
    int numButtons;
    const char* texts[3];
    std::vector<ButtonExpectation> buttons;
};

juce::KeyPress letter (char c) { return juce::KeyPress ((int) c, 0, 0); }
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey), returnKey (juce::KeyPress::returnKey);

TEST_F (BaseLook, AlertButtonsGiveTheStandardResultsAndShortcuts)
{
    ASSERT_TRUE (guitest::requireDisplay());

    const AlertCase cases[] = {
        { "one button answers Escape and Return with 0", 1, { "OK", "", "" },
          { { "OK", 0, { escapeKey, returnKey } } } },
        { "two buttons", 2, { "Yes", "No", "" },
          { { "Yes", 1, { returnKey, letter ('y') } }, { "No", 0, { escapeKey, letter ('n') } } } },
        { "three buttons", 3, { "Save", "Discard", "Cancel" },
          { { "Save", 1, { letter ('s') } }, { "Discard", 2, { letter ('d') } }, { "Cancel", 0, { escapeKey } } } },
        { "two sharing a first letter: only the first gets it", 2, { "Replace", "Rename", "" },
          { { "Replace", 1, { returnKey, letter ('r') } }, { "Rename", 0, { escapeKey } } } },
        { "three, the first two sharing a letter", 3, { "Keep", "Kill", "Cancel" },
          { { "Keep", 1, { letter ('k') } }, { "Kill", 2, {} }, { "Cancel", 0, { escapeKey } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::unique_ptr<juce::AlertWindow> window (base->createAlertWindow ("Title", "Message", c.texts[0], c.texts[1],
                                                                            c.texts[2], juce::MessageBoxIconType::QuestionIcon,
                                                                            c.numButtons, nullptr));
        ASSERT_NE (window, nullptr);
        ASSERT_EQ (window->getNumButtons(), c.numButtons);

        std::vector<juce::KeyPress> probes { escapeKey, returnKey };
        for (const auto& b : c.buttons)
            probes.push_back (letter ((char) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) b.text[0])));

        for (const auto& expected : c.buttons)
        {
            SCOPED_TRACE (expected.text);
            auto* button = findButton (*window, expected.text);
            ASSERT_NE (button, nullptr);
            EXPECT_EQ (button->getCommandID(), expected.result);
            for (const auto& key : probes)
            {
                const bool wanted = std::find (expected.keys.begin(), expected.keys.end(), key) != expected.keys.end();
                EXPECT_EQ (button->isRegisteredForShortcut (key), wanted) << key.getTextDescription();
            }
        }
        // Text-only buttons: the window carries a transparent fill for both states.
        EXPECT_EQ (window->findColour (juce::TextButton::buttonColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (window->findColour (juce::TextButton::buttonOnColourId), juce::Colours::transparentBlack);
    }
}

juce::Colour gradientAt (float x, float end)
{
    // Linear from 0xff1d4443 at x = 0 to 0xff315554 at x = end.
    const float t = x / end;
    auto mix = [t] (int a, int b) { return (juce::uint8) juce::roundToInt ((float) a + (float) (b - a) * t); };
    return juce::Colour (mix (0x1d, 0x31), mix (0x44, 0x55), mix (0x43, 0x54));
}

bool isTextInk (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; }

TEST_F (BaseLook, AlertBoxBackgroundIconAndTextPlacement)
{
    ASSERT_TRUE (guitest::requireDisplay());

    constexpr int w = 400, h = 160;
    const juce::Rectangle<int> textArea (20, 30, 360, 100);

    juce::AttributedString text;
    text.append ("Overwrite the preset?", juce::Font ("Regular", 18.0f, juce::Font::plain), juce::Colours::white);
    juce::TextLayout layout;
    layout.createLayout (text, 300.0f);

    const std::pair<juce::MessageBoxIconType, const char*> icons[] = {
        { juce::MessageBoxIconType::NoIcon, "none" },
        { juce::MessageBoxIconType::WarningIcon, "warning" },
        { juce::MessageBoxIconType::InfoIcon, "info" },
        { juce::MessageBoxIconType::QuestionIcon, "question" },
    };

    guitest::Sheet sheet (juce::Colour (0xff808080), 1700);
    int textLeftWithoutIcon = -1;
    for (const auto& [icon, name] : icons)
    {
        SCOPED_TRACE (name);
        std::unique_ptr<juce::AlertWindow> window (
            base->createAlertWindow ("Preset", "Overwrite the preset?", "Yes", "No", "", icon, 2, nullptr));
        window->setSize (w, h);
        const auto image = guitest::renderWith (w, h, [&] (juce::Graphics& g) {
            base->drawAlertBox (g, *window, textArea, layout);
        });
        sheet.add (image, juce::String ("drawAlertBox, icon ") + name);
        sheet.add (guitest::render (*window), juce::String ("whole window, icon ") + name);

        // Gradient ends: x = 0 and the far end at trunc (1.2 × 400) = 480, beyond the window. The gradient
        // runs across, so the bottom-left corner (clear of every icon) shows its start colour.
        EXPECT_TRUE (guitest::pixelIs (image, 0, h - 1, juce::Colour (0xff1d4443), 2));
        EXPECT_TRUE (guitest::pixelIs (image, w - 1, h / 2, gradientAt ((float) w - 0.5f, 480.0f), 2));
        // No outline: the bottom-right corner is background too.
        EXPECT_TRUE (guitest::pixelIs (image, w - 1, h - 1, gradientAt ((float) w - 0.5f, 480.0f), 2));

        const auto textInk = guitest::inkBounds (image, isTextInk);
        ASSERT_FALSE (textInk.isEmpty());
        if (icon == juce::MessageBoxIconType::NoIcon)
        {
            textLeftWithoutIcon = textInk.getX();
            EXPECT_LT (textLeftWithoutIcon, textArea.getX() + 4);
            // Nothing but background in the icon's corner.
            EXPECT_TRUE (guitest::pixelIs (image, 10, 10, gradientAt (10.5f, 480.0f), 2));
        }
        else
        {
            EXPECT_EQ (textInk.getX(), textLeftWithoutIcon + 80);
        }

        if (icon == juce::MessageBoxIconType::InfoIcon)
        {
            // Icon size min (130, 160 + 20) = 130 (two buttons, no extra component); box (-13, -13, 130, 130),
            // centre (52, 52). The disc is tinted 0x605555ff; left of the "i" the tint shows.
            const auto bg = gradientAt (17.5f, 480.0f);
            const auto tinted = bg.overlaidWith (juce::Colour (0x605555ff));
            EXPECT_TRUE (guitest::pixelIs (image, 17, 52, tinted, 2));
            // The glyph is cut out: some pixels inside the disc's middle show the bare background.
            int bare = 0;
            for (int y = 30; y < 80; ++y)
                bare += guitest::colourNear (image.getPixelAt (52, y), gradientAt (52.5f, 480.0f), 2) ? 1 : 0;
            EXPECT_GT (bare, 10);
        }
    }
    sheet.write ("alert-boxes");
}

//==============================================================================
// Slider value popup.

TEST_F (BaseLook, SliderPopupFontIsSemiBoldAtAThirdOfTheHeightAndShowsAbove)
{
    struct Row
    {
        int sliderHeight;
        float fontHeight;   // roundToInt (0.35 × h), ties to even
    };
    const Row rows[] = { { 20, 7.0f }, { 10, 4.0f /* 3.5 */ }, { 30, 10.0f /* 10.5 */ } };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.sliderHeight);
        juce::Slider slider;
        slider.setSize (120, r.sliderHeight);
        const auto font = base->getSliderPopupFont (slider);
        EXPECT_EQ (font.getTypefaceName(), "SemiBold");
        EXPECT_TRUE (font.isBold());
        EXPECT_FLOAT_EQ (font.getHeight(), r.fontHeight);
        EXPECT_EQ (base->getSliderPopupPlacement (slider), (int) juce::BubbleComponent::above);
    }
}

//==============================================================================
// Value bubble.

struct PlainBubble : juce::BubbleComponent
{
    void getContentSize (int& w, int& h) override { w = h = 10; }
    void paintContent (juce::Graphics&, int, int) override {}
};

// Width of the ink in one image row.
int rowInkWidth (const juce::Image& image, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y).getAlpha() >= 16)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F (BaseLook, BubbleColoursAndArrowBase)
{
    PlainBubble bubble;
    // Their own colour ids are ignored: these must not appear.
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::lime);
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colours::red);

    struct Row
    {
        const char* what;
        juce::Rectangle<float> body;
        float expectedBase;   // half-width of the arrow where it meets the body
    };
    const Row rows[] = {
        { "50 x 20: 0.2 x 20 = 4", { 10.0f, 10.0f, 50.0f, 20.0f }, 4.0f },
        { "200 x 100: min (15, 40, 20) = 15", { 10.0f, 10.0f, 200.0f, 100.0f }, 15.0f },
    };

    guitest::Sheet sheet (juce::Colour (0xff808080));
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        // The drawn body is inset by half a pixel: its bottom edge lies at body bottom - 0.5.
        // The tip hangs L = 2 × base pixels below that edge, so the arrow's width shrinks by one pixel
        // per row: two rows `base` apart differ in width by base (the stroke adds the same to both).
        const float edge = r.body.getBottom() - 0.5f;
        const float length = 2.0f * r.expectedBase;
        const juce::Point<float> tip (r.body.getCentreX(), edge + length);

        const auto image = guitest::renderWith ((int) r.body.getRight() + 10, (int) (tip.y + 10.0f),
                                                [&] (juce::Graphics& g) { base->drawBubble (g, bubble, tip, r.body); });
        sheet.add (image, r.what);

        const int nearRow = (int) edge + (int) (r.expectedBase / 2.0f);
        const int farRow = nearRow + (int) r.expectedBase;
        const float measured = (float) (rowInkWidth (image, nearRow) - rowInkWidth (image, farRow));
        // Each row's width counts whole pixels, so the difference is good to about one pixel.
        EXPECT_NEAR (measured, r.expectedBase, 1.0f);

        // Fill in the middle, outline on the left edge (x = 10.5, one pixel wide).
        const int midY = (int) r.body.getCentreY();
        EXPECT_TRUE (guitest::pixelIs (image, (int) r.body.getCentreX(), midY, juce::Colour (0x70303030), 2));
        EXPECT_TRUE (guitest::pixelIs (image, 10, midY, juce::Colour (0xffdddddd), 1));
        EXPECT_EQ (guitest::countColour (image, juce::Colours::lime, 40), 0);
        EXPECT_EQ (guitest::countColour (image, juce::Colours::red, 40), 0);
    }
    sheet.write ("bubbles");
}

//==============================================================================
// Lasso.

TEST_F (BaseLook, LassoIsYellowGreenWithTheComponentsOutline)
{
    juce::Component lasso;
    lasso.setSize (60, 40);
    lasso.setColour (0x1000441, juce::Colours::red);    // LassoComponent's outline colour id
    lasso.setColour (0x1000440, juce::Colours::blue);   // its fill colour id: not used

    const auto image = guitest::renderWith (60, 40, [&] (juce::Graphics& g) { base->drawLasso (g, lasso); });
    guitest::writePng (image, "lasso");

    EXPECT_TRUE (guitest::pixelIs (image, 30, 20, juce::Colour (0xff9acd32), 0));
    EXPECT_TRUE (guitest::pixelIs (image, 1, 1, juce::Colour (0xff9acd32), 0));
    for (const auto& p : { juce::Point<int> (0, 0), { 59, 39 }, { 30, 0 }, { 0, 20 }, { 59, 20 }, { 30, 39 } })
        EXPECT_TRUE (guitest::pixelIs (image, p.x, p.y, juce::Colours::red, 0));
    EXPECT_EQ (guitest::countColour (image, juce::Colours::blue, 8), 0);
}

//==============================================================================
// Popup-menu fade-in.

// Lets the desktop animator run until it is done with the component (or a generous deadline passes).
void finishAnimation (juce::Component& c)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (animator.isAnimating (&c) && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

TEST_F (BaseLook, PopupMenuWindowFadesInUnlessAlreadyShowingOpaque)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    juce::Component shown;
    shown.setBounds (10, 10, 120, 80);
    shown.setVisible (true);
    base->preparePopupMenuWindow (shown);
    EXPECT_FALSE (animator.isAnimating (&shown));
    EXPECT_EQ (shown.getAlpha(), 1.0f);

    struct Row
    {
        const char* what;
        bool visible;
        float alpha;
    };
    const Row rows[] = { { "hidden", false, 1.0f }, { "visible but translucent", true, 0.5f } };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        juce::Component menu;
        menu.setBounds (10, 10, 120, 80);
        menu.setVisible (r.visible);
        menu.setAlpha (r.alpha);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        base->preparePopupMenuWindow (menu);
        EXPECT_TRUE (menu.isVisible());
        EXPECT_EQ (menu.getAlpha(), 0.0f);
        EXPECT_TRUE (animator.isAnimating (&menu));

        finishAnimation (menu);
        EXPECT_FALSE (animator.isAnimating (&menu));
        EXPECT_EQ (menu.getAlpha(), 1.0f);
        EXPECT_EQ (menu.getBounds(), juce::Rectangle<int> (10, 10, 120, 80));
        // The animator cannot have reached the end before its 50 ms were up.
        EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 49.0);
    }
}

//==============================================================================
// Call-out box.

TEST_F (BaseLook, CallOutBoxShadowIsMadeOnceThenFillAndOutline)
{
    juce::Component parent, content;
    parent.setSize (500, 400);
    content.setSize (160, 80);
    juce::CallOutBox box (content, { 240, 300, 20, 20 }, &parent);
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff204060));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffe0c000));

    const int bw = box.getWidth(), bh = box.getHeight();
    ASSERT_GT (bw, 60);
    ASSERT_GT (bh, 60);
    juce::Path outline;
    outline.addRectangle (20.0f, 20.0f, (float) bw - 40.0f, (float) bh - 40.0f);

    juce::Image cached;
    const auto first = guitest::renderWith (bw, bh, [&] (juce::Graphics& g) {
        base->drawCallOutBoxBackground (box, g, outline, cached);
    });
    guitest::writePng (first, "callout-box");

    ASSERT_TRUE (cached.isValid());
    EXPECT_EQ (cached.getBounds(), box.getLocalBounds());
    EXPECT_TRUE (guitest::pixelIs (first, bw / 2, bh / 2, juce::Colour (0xff204060), 0));
    EXPECT_TRUE (guitest::pixelIs (first, bw / 2, 20, juce::Colour (0xffe0c000), 1));
    // The shadow is black and falls 2 px down: darker below the box than above it.
    const auto below = cached.getPixelAt (bw / 2, bh - 20 + 3);
    const auto above = cached.getPixelAt (bw / 2, 20 - 3);
    EXPECT_EQ (below.getRed(), 0);
    EXPECT_GT (below.getAlpha(), above.getAlpha());
    EXPECT_GT (above.getAlpha(), 0);

    // Mark the kept image: a second paint must draw the mark, not a fresh shadow.
    {
        juce::Graphics g (cached);
        g.setColour (juce::Colours::magenta);
        g.fillRect (2, 2, 4, 4);
    }
    const auto second = guitest::renderWith (bw, bh, [&] (juce::Graphics& g) {
        base->drawCallOutBoxBackground (box, g, outline, cached);
    });
    EXPECT_TRUE (guitest::pixelIs (second, 3, 3, juce::Colours::magenta, 0));
    EXPECT_TRUE (guitest::pixelIs (second, bw / 2, bh / 2, juce::Colour (0xff204060), 0));
}

//==============================================================================
// Shared instances and the default look-and-feel. No fixture here: it would hold the instance itself.

struct SomeMember : QoCLAF_Base
{
    SomeMember() { ++alive; }
    ~SomeMember() override { --alive; }
    static inline int alive = 0;
};

juce::String faceNameNowFor (const char* name)
{
    juce::Typeface::clearTypefaceCache();
    return juce::Font (name, 14.0f, juce::Font::plain).getTypefacePtr()->getName();
}

TEST (QoCLAF_BaseShared, OneInstancePerClassLivingWithItsHolders)
{
    {
        auto first = std::make_unique<juce::SharedResourcePointer<QoCLAF_Base>>();
        juce::SharedResourcePointer<QoCLAF_Base> second;
        auto memberA = std::make_unique<juce::SharedResourcePointer<SomeMember>>();
        juce::SharedResourcePointer<SomeMember> memberB;

        EXPECT_EQ (&first->getObject(), &second.getObject());
        EXPECT_EQ (&memberA->getObject(), &memberB.getObject());
        EXPECT_NE (static_cast<QoCLAF_Base*> (&memberB.getObject()), &second.getObject());
        EXPECT_EQ (SomeMember::alive, 1);

        first.reset();
        memberA.reset();
        EXPECT_EQ (second.getReferenceCount(), 1);
        EXPECT_EQ (SomeMember::alive, 1);
    }
    EXPECT_EQ (SomeMember::alive, 0);

    // A reopened editor's holders get a fresh instance.
    juce::SharedResourcePointer<SomeMember> again;
    EXPECT_EQ (SomeMember::alive, 1);
    EXPECT_EQ (again.getReferenceCount(), 1);
}

TEST (QoCLAF_BaseShared, DefaultOutlivesTheFirstOfTwoHoldersAndLeavesWithTheLast)
{
    auto editorA = std::make_unique<juce::SharedResourcePointer<QoCLAF_Base>>();
    juce::LookAndFeel::setDefaultLookAndFeel (&editorA->getObject());
    auto editorB = std::make_unique<juce::SharedResourcePointer<QoCLAF_Base>>();
    juce::LookAndFeel::setDefaultLookAndFeel (&editorB->getObject());
    auto* shared = &editorB->getObject();

    editorA.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ (faceNameNowFor ("Medium"), "Asap");

    editorB.reset();
    auto& after = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (dynamic_cast<QoCLAF_Base*> (&after), nullptr);
    EXPECT_NE (faceNameNowFor ("Medium"), "Asap");

    // A holder that is not the default leaves someone else's default alone.
    juce::LookAndFeel_V4 other;
    juce::LookAndFeel::setDefaultLookAndFeel (&other);
    {
        juce::SharedResourcePointer<QoCLAF_Base> unrelated;
    }
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &other);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

TEST (QoCLAF_BaseShared, OpenWindowsHearWhenTheLastHolderHandsTheDefaultBack)
{
    ASSERT_TRUE (guitest::requireDisplay());

    struct Window : juce::Component
    {
        int changes = 0;
        void lookAndFeelChanged() override { ++changes; }
    } window;
    window.setBounds (0, 0, 50, 50);
    window.addToDesktop (0);

    {
        juce::SharedResourcePointer<QoCLAF_Base> editor;
        juce::LookAndFeel::setDefaultLookAndFeel (&editor.getObject());
        window.changes = 0;
    }
    EXPECT_EQ (window.changes, 1);
    EXPECT_EQ (dynamic_cast<QoCLAF_Base*> (&window.getLookAndFeel()), nullptr);
    window.removeFromDesktop();
    juce::Typeface::clearTypefaceCache();
}
} // namespace
} // namespace qoclaf_basetest
