#include "gui/GuiTestSupport.h"
#include "params/ParamTestProcessor.h"

#include "gui/controls/QoMessageWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qomessagewindowtest
{
namespace
{
const juce::Colour black (0xff000000), boxColour (0xff5c8a70), textColour (0xffcbcbbf);
// Kept by the window and never drawn: colours that appear nowhere else in the picture.
const juce::Colour unused[] = { juce::Colour (0xffff0000), juce::Colour (0xff00ff00), juce::Colour (0xff0000ff),
                                juce::Colour (0xffff00ff) };

std::unique_ptr<QoMessageWindow> makeWindow (const juce::String& text)
{
    return std::make_unique<QoMessageWindow> (text, boxColour, textColour, unused[0], unused[1], unused[2],
                                              unused[3]);
}

struct TestEditor : juce::AudioProcessorEditor
{
    explicit TestEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (950, 390); }
};

void clickOn (juce::Component& c, juce::Point<float> where)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), where, juce::ModifierKeys(),
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                              juce::MouseInputSource::defaultTiltY, &c, &c, now, where, now, 1, false);
    c.mouseDown (e);
}
// Text drawn in the embedded faces, as inside an open editor.
class QoMessageWindowText : public guitest::BaseLookAndFeelTest
{
};
} // namespace

// Box margin m = trunc(0.35 H) on all four sides; text inset n = trunc(0.15 box height), then the
// bottom trunc(0.1 text height) rows go.
TEST (QoMessageWindow, BoxAndTextAreasFollowTheHeight)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> box, text;
    };
    const Case cases[] = {
        // m = trunc(136.5) = 136; n = trunc(17.7) = 17; text 84 high less trunc(8.4) = 8.
        { 950, 390, { 136, 136, 678, 118 }, { 153, 153, 644, 76 } },
        // m = 35, box 30 high; n = trunc(4.5) = 4; text 22 high less 2.
        { 200, 100, { 35, 35, 130, 30 }, { 39, 39, 122, 20 } },
        // The margin comes from the height even when it swallows the width.
        { 50, 390, { 136, 136, 0, 118 }, { 153, 153, 0, 76 } },
        { 10, 2, { 0, 0, 10, 2 }, { 0, 0, 10, 2 } },
    };
    for (const auto& c : cases)
    {
        auto window = makeWindow ({});
        window->setSize (c.w, c.h);
        EXPECT_EQ (window->getBoxArea(), c.box) << c.w << " x " << c.h;
        EXPECT_EQ (window->getTextArea(), c.text) << c.w << " x " << c.h;
        // Painting a squeezed window is harmless.
        EXPECT_FALSE (guitest::render (*window).isNull());
    }
}

TEST_F (QoMessageWindowText, PaintsBlackMarginBoxAndTextInsideTheTextArea)
{
    auto window = makeWindow ("Tarnix free 1.2.0\nA tempo-aware stereo delay");
    window->setSize (950, 390);
    EXPECT_TRUE (window->isOpaque());
    const auto image = guitest::render (*window);
    guitest::writePng (image, "QoMessageWindow_950x390");
    guitest::writePng (guitest::render (*window, 0.4f), "QoMessageWindow_950x390_40pct");
    guitest::writePng (guitest::render (*window, 2.0f), "QoMessageWindow_950x390_200pct");

    // Box (136, 136, 678, 118): its first and last pixels, and the black just outside it.
    EXPECT_TRUE (guitest::pixelIs (image, 136, 136, boxColour, 0));
    EXPECT_TRUE (guitest::pixelIs (image, 813, 253, boxColour, 0));
    EXPECT_TRUE (guitest::pixelIs (image, 135, 200, black, 0));
    EXPECT_TRUE (guitest::pixelIs (image, 814, 200, black, 0));
    EXPECT_TRUE (guitest::pixelIs (image, 400, 135, black, 0));
    EXPECT_TRUE (guitest::pixelIs (image, 400, 254, black, 0));
    EXPECT_TRUE (guitest::pixelIs (image, 0, 0, black, 0));
    const auto ink = guitest::inkBoundsOf (image, textColour, 40);
    EXPECT_FALSE (ink.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (153, 153, 644, 76).contains (ink)) << ink.toString();
    for (auto c : unused)
        EXPECT_EQ (guitest::countColour (image, c, 60), 0);
}

// Point height 0.16 x text area height: 0.16 x 76 = 12.16, 0.16 x 20 = 3.2.
TEST_F (QoMessageWindowText, TextPointHeightIsASixthOfTheTextArea)
{
    struct Case
    {
        int w, h;
        float points;
    };
    for (const auto& c : { Case { 950, 390, 12.16f }, Case { 200, 100, 3.2f } })
    {
        auto window = makeWindow ("x");
        window->setSize (c.w, c.h);
        const auto font = window->getTextFont();
        EXPECT_NEAR (font.getHeightInPoints(), c.points, 0.01f) << c.h;
        EXPECT_EQ (font.getTypefaceName(), "SemiBold");
        EXPECT_TRUE (font.isBold());
    }
}

TEST_F (QoMessageWindowText, LongTextStaysInsideTheTextArea)
{
    juce::String text;
    for (int i = 0; i < 60; ++i)
        text << "Tarnix free tempo-aware stereo delay " << i << " ";
    auto window = makeWindow (text);
    window->setSize (950, 390);
    const auto image = guitest::render (*window);
    guitest::writePng (image, "QoMessageWindow_long_text");

    // Squeezed and wrapped over the text area's width; the framework lets the last of its ten
    // lines overhang the text area by a few rows, never beyond the box.
    const auto ink = guitest::inkBoundsOf (image, textColour, 40);
    EXPECT_FALSE (ink.isEmpty());
    const auto area = window->getTextArea();
    EXPECT_GE (ink.getX(), area.getX());
    EXPECT_LE (ink.getRight(), area.getRight()) << ink.toString();
    EXPECT_TRUE (window->getBoxArea().contains (ink)) << ink.toString();
}

TEST (QoMessageWindow, ClickInsideAnEditorHidesItAndSendsItBack)
{
    ParamTestProcessor processor;
    TestEditor editor (processor);
    juce::Component panel;
    editor.addAndMakeVisible (panel);

    auto window = makeWindow ("About");
    editor.addAndMakeVisible (*window);
    window->setBounds (editor.getLocalBounds());
    ASSERT_EQ (editor.getIndexOfChildComponent (window.get()), 1);
    EXPECT_FALSE (window->isCurrentlyModal());

    // A click inside the box and one in the black margin both dismiss it.
    for (auto where : { juce::Point<float> (475.0f, 195.0f), juce::Point<float> (10.0f, 10.0f) })
    {
        window->setVisible (true);
        window->toFront (false);
        clickOn (*window, where);
        EXPECT_FALSE (window->isVisible());
        EXPECT_EQ (editor.getIndexOfChildComponent (window.get()), 0);
        EXPECT_EQ (window->getParentComponent(), &editor);  // kept, not deleted
    }
}

TEST (QoMessageWindow, ClickOutsideAnEditorDoesNothing)
{
    juce::Component host;
    host.setSize (950, 390);
    juce::Component panel;
    host.addAndMakeVisible (panel);
    auto window = makeWindow ("About");
    host.addAndMakeVisible (*window);
    window->setBounds (host.getLocalBounds());

    clickOn (*window, { 475.0f, 195.0f });
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (host.getIndexOfChildComponent (window.get()), 1);

    auto loose = makeWindow ("About");
    loose->setSize (100, 100);
    loose->setVisible (true);
    clickOn (*loose, { 50.0f, 50.0f });
    EXPECT_TRUE (loose->isVisible());
}
} // namespace qomessagewindowtest
