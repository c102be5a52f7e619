#pragma once

#include "gui/controls/QoCLAF_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <optional>

// Rendering, pixel probes and pictures for GUI tests. Nothing here needs a display:
// components paint into images through createComponentSnapshot.
namespace guitest
{
// For tests that open native windows or use the clipboard: ASSERT_TRUE (guitest::requireDisplay());
// fails with a plain reason when the run has no X display (run them under xvfb-run -a).
inline ::testing::AssertionResult requireDisplay()
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        return ::testing::AssertionFailure() << "this test opens native windows and needs an X display; "
                                                "DISPLAY is unset (run it under xvfb-run -a)";
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return ::testing::AssertionFailure() << "this test needs an X display, but DISPLAY=" << name
                                             << " could not be opened";
    return ::testing::AssertionSuccess();
}

// Makes the shared QoCLAF_Base the default look-and-feel for one test, as an open editor does.
// The framework's typeface cache outlives any default look-and-feel, so it is emptied on entry
// (faces from an earlier default would answer) and on exit (ours must not leak into later tests).
class BaseLookAndFeelTest : public ::testing::Test
{
protected:
    BaseLookAndFeelTest()
    {
        juce::Typeface::clearTypefaceCache();
        juce::LookAndFeel::setDefaultLookAndFeel (&base.getObject());
    }

    ~BaseLookAndFeelTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    juce::SharedResourcePointer<QoCLAF_Base> base;
};

// The component's own paint (and its children's) into an ARGB image at the given scale.
inline juce::Image render (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

// Any drawing call (a look-and-feel method, say) into a cleared w × h image over a background.
inline juce::Image renderWith (int w, int h, const std::function<void (juce::Graphics&)>& draw,
                               juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
    juce::Graphics g (image);
    if (! background.isTransparent())
        g.fillAll (background);
    draw (g);
    return image;
}

// True when the pixel at (x, y) is within `tolerance` of the colour in every channel, alpha included.
inline bool colourNear (juce::Colour a, juce::Colour b, int tolerance = 1)
{
    auto near = [tolerance] (int p, int q) { return std::abs (p - q) <= tolerance; };
    return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen())
           && near (a.getBlue(), b.getBlue());
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                           int tolerance = 1)
{
    if (! image.getBounds().contains (x, y))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the image";
    const auto got = image.getPixelAt (x, y);
    if (colourNear (got, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x"
                                         << got.toDisplayString (true).toStdString() << ", expected 0x"
                                         << expected.toDisplayString (true).toStdString();
}

// Smallest rectangle holding every pixel for which `isInk` holds; empty when there is none.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, const std::function<bool (juce::Colour)>& isInk)
{
    int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                x0 = juce::jmin (x0, x);
                y0 = juce::jmin (y0, y);
                x1 = juce::jmax (x1, x);
                y1 = juce::jmax (y1, y);
            }
    if (x1 < 0)
        return {};
    return { x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
}

// Ink = any pixel that is not (nearly) transparent.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, int minAlpha = 16)
{
    return inkBounds (image, [minAlpha] (juce::Colour c) { return c.getAlpha() >= minAlpha; });
}

// Ink = any pixel within `tolerance` of the colour.
inline juce::Rectangle<int> inkBoundsOf (const juce::Image& image, juce::Colour colour, int tolerance = 8)
{
    return inkBounds (image, [colour, tolerance] (juce::Colour c) { return colourNear (c, colour, tolerance); });
}

inline int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& match)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += match (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

inline int countColour (const juce::Image& image, juce::Colour colour, int tolerance = 1)
{
    return countPixels (image, [colour, tolerance] (juce::Colour c) { return colourNear (c, colour, tolerance); });
}

// The build folder's gui-snapshots/ (next to the test binary: build/<kind>/gui-snapshots/).
inline juce::File snapshotFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                      .getParentDirectory()
                      .getChildFile ("gui-snapshots");
    folder.createDirectory();
    return folder;
}

inline void writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = snapshotFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

// Lays several images out on one sheet, left to right, wrapping at `maxWidth`, with a caption
// under each, so one PNG shows every state of a control.
class Sheet
{
public:
    explicit Sheet (juce::Colour bg = juce::Colour (0xff808080), int maxWidth = 1600)
        : background (bg), width (maxWidth) {}

    void add (const juce::Image& image, const juce::String& caption)
    {
        items.push_back ({ image, caption });
    }

    juce::Image build() const
    {
        constexpr int pad = 6, captionHeight = 14;
        int x = pad, y = pad, rowHeight = 0, totalW = pad;
        std::vector<juce::Point<int>> places;
        for (const auto& item : items)
        {
            const int w = juce::jmax (item.image.getWidth(), 60);
            if (x + w + pad > width && x > pad)
            {
                x = pad;
                y += rowHeight + captionHeight + pad;
                rowHeight = 0;
            }
            places.push_back ({ x, y });
            x += w + pad;
            totalW = juce::jmax (totalW, x);
            rowHeight = juce::jmax (rowHeight, item.image.getHeight());
        }
        const int totalH = y + rowHeight + captionHeight + pad;
        juce::Image sheet (juce::Image::ARGB, juce::jmax (1, totalW), juce::jmax (1, totalH), true);
        juce::Graphics g (sheet);
        g.fillAll (background);
        g.setFont (11.0f);
        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto p = places[i];
            g.drawImageAt (items[i].image, p.x, p.y);
            g.setColour (juce::Colours::black);
            g.drawText (items[i].caption, p.x, p.y + items[i].image.getHeight(), juce::jmax (items[i].image.getWidth(), 60),
                        captionHeight, juce::Justification::centredLeft, true);
        }
        return sheet;
    }

    void write (const juce::String& name) const { writePng (build(), name); }

private:
    struct Item
    {
        juce::Image image;
        juce::String caption;
    };
    std::vector<Item> items;
    juce::Colour background;
    int width;
};

// A control's picture and what it must show: more than a plain fill, and its own colours.
class Picture
{
public:
    explicit Picture (juce::Component& c, float scale = 1.0f) : image (render (c, scale)) {}

    // Something is drawn over the background: no colour covers the whole picture.
    ::testing::AssertionResult drawsSomething() const
    {
        const auto first = image.getPixelAt (0, 0);
        if (countColour (image, first, 0) < image.getWidth() * image.getHeight())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the whole picture is 0x" << first.toDisplayString (true);
    }

    // At least `minimum` pixels of the colour.
    ::testing::AssertionResult shows (juce::Colour colour, int minimum = 1, int tolerance = 1) const
    {
        const int n = countColour (image, colour, tolerance);
        if (n >= minimum)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << n << " pixels of 0x" << colour.toDisplayString (true) << ", expected "
                                             << minimum << " or more";
    }

    const juce::Image image;
};
} // namespace guitest
