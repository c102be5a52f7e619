#include "gui/GuiTestSupport.h"
#include "gui/controls/QoCLAF_Base.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_basetypefacetest
{
namespace
{
struct FaceCase
{
    juce::String name;    // the typeface name a font asks for
    const char* family;   // family and style as FreeType reads them from the embedded file
    const char* style;
};

// Listed names pick their face; everything else, near misses included, is Asap Regular.
// "Thin" and "Light" have no face of their own and "Black" borrows Bold: no weight is synthesised.
const FaceCase faceCases[] = {
    { "Thin", "Asap", "Regular" },
    { "Light", "Asap", "Regular" },
    { "Regular", "Asap", "Regular" },
    { "Medium", "Asap", "Medium" },
    { "SemiBold", "Asap", "SemiBold" },
    { "Bold", "Asap", "Bold" },
    { "Black", "Asap", "Bold" },
    { "Logo", "Mogra", "Regular" },
    { "Numb", "Chelsea Market", "Regular" },
    { "semibold", "Asap", "Regular" },
    { "Semi Bold", "Asap", "Regular" },
    { "Asap", "Asap", "Regular" },
    { "", "Asap", "Regular" },
    { juce::Font::getDefaultSansSerifFontName(), "Asap", "Regular" },
    { juce::Font::getDefaultSerifFontName(), "Asap", "Regular" },
    { juce::Font::getDefaultMonospacedFontName(), "Asap", "Regular" },
};

const char* const listedNames[] = { "Thin", "Light", "Regular", "Medium", "SemiBold",
                                    "Bold", "Black", "Logo", "Numb" };

using TypefaceLookup = guitest::BaseLookAndFeelTest;

TEST_F (TypefaceLookup, EachNameSelectsItsEmbeddedFaceDirectlyAndThroughTheDefault)
{
    for (const auto& c : faceCases)
    {
        SCOPED_TRACE ("typeface name \"" + c.name.toStdString() + "\"");

        // Asked directly, with and without the bold flag: the style never changes the choice.
        for (const int style : { juce::Font::plain, juce::Font::bold })
        {
            const auto face = base->getTypefaceForFont (juce::Font (c.name, 14.0f, style));
            ASSERT_NE (face, nullptr);
            EXPECT_EQ (face->getName(), c.family);
            EXPECT_EQ (face->getStyle(), c.style);
        }

        // Through an ordinary font while the base is the default: what every text in the editor gets.
        // The framework's typeface cache asserts on an empty name, so that one is asked directly only.
        if (c.name.isEmpty())
            continue;
        const juce::Font font (c.name, 14.0f, juce::Font::bold);
        const auto resolved = font.getTypefacePtr();
        ASSERT_NE (resolved, nullptr);
        EXPECT_EQ (resolved->getName(), c.family);
        EXPECT_EQ (resolved->getStyle(), c.style);
    }
}

TEST_F (TypefaceLookup, EveryLookupMakesAFreshTypeface)
{
    const juce::Font font ("Medium", 14.0f, juce::Font::bold);
    const auto first = base->getTypefaceForFont (font);
    const auto second = base->getTypefaceForFont (font);
    EXPECT_NE (first.get(), second.get());
}

// Sum of coverage of one word: more weight, more ink.
double inkOf (const juce::String& faceName, const juce::String& word)
{
    const auto image = guitest::renderWith (400, 80, [&] (juce::Graphics& g) {
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font (faceName, 48.0f, juce::Font::plain));
        g.drawText (word, 0, 0, 400, 80, juce::Justification::centred, false);
    });
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getAlpha();
    return sum;
}

TEST_F (TypefaceLookup, InkRisesStrictlyFromRegularToBold)
{
    const double regular = inkOf ("Regular", "Feedback");
    const double medium = inkOf ("Medium", "Feedback");
    const double semiBold = inkOf ("SemiBold", "Feedback");
    const double bold = inkOf ("Bold", "Feedback");
    EXPECT_LT (regular, medium);
    EXPECT_LT (medium, semiBold);
    EXPECT_LT (semiBold, bold);

    // The faces without a file of their own draw exactly as the one they borrow.
    EXPECT_EQ (inkOf ("Light", "Feedback"), regular);
    EXPECT_EQ (inkOf ("Thin", "Feedback"), regular);
    EXPECT_EQ (inkOf ("Black", "Feedback"), bold);
}

TEST_F (TypefaceLookup, NineNamesPicture)
{
    guitest::Sheet sheet (juce::Colour (0xffe8e8e8), 900);
    for (const auto* name : listedNames)
    {
        const auto face = base->getTypefaceForFont (juce::Font (name, 14.0f, juce::Font::bold));
        const auto image = guitest::renderWith (420, 44, [name] (juce::Graphics& g) {
            g.setColour (juce::Colour (0xff1d4443));
            g.setFont (juce::Font (name, 30.0f, juce::Font::bold));
            g.drawText ("Tarnix 1/4 Delay 120.5 ms", 4, 0, 412, 44, juce::Justification::centredLeft, false);
        });
        sheet.add (image, juce::String ("\"") + name + "\": " + face->getName() + " " + face->getStyle());
    }
    sheet.write ("typefaces");
    EXPECT_TRUE (guitest::snapshotFolder().getChildFile ("typefaces.png").existsAsFile());
}
} // namespace
} // namespace qoclaf_basetypefacetest
