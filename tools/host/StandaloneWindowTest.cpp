/*
 * Checks that the built standalone app opens its editor window at the stored window scale, as seen
 * on the X display rather than from inside the process. For each scale the test writes a settings
 * file into a fresh temporary home, points HOME and XDG_DATA_HOME at it, and starts the app. It
 * then polls xwininfo until a window with the plug-in's title reaches the editor's size at that
 * scale. Finally it kills the app and deletes the home folder.
 */
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

// Starts the built Standalone on the test display and looks for its top-level window by name
// with xwininfo, as a person would see it on screen.
namespace
{
// Pixel size of a found window; zero means nothing was parsed.
struct WindowSize
{
    int width = 0, height = 0;
};

// The first top-level window titled "Tarnix_free" in `xwininfo -root -tree`, or none.
std::optional<WindowSize> findPluginWindow()
{
    // xwininfo lists every window under the root, so one run sees all top-level windows at once.
    juce::ChildProcess xwininfo;
    if (! xwininfo.start (juce::StringArray { "xwininfo", "-root", "-tree" }))
        return std::nullopt;
    // The output is read to the end before waiting, so the child cannot block on a full pipe.
    const auto lines = juce::StringArray::fromLines (xwininfo.readAllProcessOutput());
    xwininfo.waitForProcessToFinish (5000);
    for (const auto& line : lines)
    {
        // Only lines that carry the title in quotes are parsed; the first of these with a usable
        // size wins.
        if (! line.contains ("\"Tarnix_free\""))
            continue;
        // "0x1a00007 "Tarnix_free": ("Tarnix_free" "Tarnix_free")  952x430+0+0  +0+0"
        const auto geometry = line.fromLastOccurrenceOf (")", false, false).trim().upToFirstOccurrenceOf ("+", false, false);
        // Tracing the example line: the text after the last ")" trims to "952x430+0+0  +0+0", and
        // cutting at the first "+" leaves "952x430", giving w 952 and h 430.
        const auto w = geometry.upToFirstOccurrenceOf ("x", false, false).getIntValue();
        const auto h = geometry.fromFirstOccurrenceOf ("x", false, false).getIntValue();
        // Sizes of 1 or less are skipped, so a placeholder window that is not mapped yet does not
        // count as found.
        if (w > 1 && h > 1)
            return WindowSize { w, h };
    }
    return std::nullopt;
}

// Writes the properties file the app reads at start: the window scale factor, plus
// resize_rightcorner set to 1.
void writeScale (const juce::File& home, float scale)
{
    // The path is resolved under the given home, which the test later exports as HOME, so the
    // running app finds this file and not the user's own.
    const auto file = home.getChildFile (".config/Zarvelle/Tarnix free.ini");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"window_scalefactor\" val=\""
                          + juce::String (scale) + "\"/>\n  <VALUE name=\"resize_rightcorner\" val=\"1\"/>\n</PROPERTIES>\n");
}
} // namespace

TEST (StandaloneWindow, ShowsTheEditorAtTheStoredScale)
{
    // Without an X server neither the app nor xwininfo can run, so the test fails at once with a
    // hint instead of timing out.
    const char* display = std::getenv ("DISPLAY");
    ASSERT_TRUE (display != nullptr && *display != 0) << "needs an X display (scripts/test runs under xvfb-run)";

    for (const float scale : { 1.0f, 2.0f })
    {
        // Each scale gets its own empty home, so a file saved by the previous run cannot leak into
        // the next.
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("tarnix-standalone-test", {}, false);
        ASSERT_TRUE (home.createDirectory());
        writeScale (home, scale);
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

        juce::ChildProcess app;
        // The zero stream flags mean the app's output is not piped back to the test.
        ASSERT_TRUE (app.start (juce::StringArray { TARNIX_TEST_STANDALONE }, 0));
        std::optional<WindowSize> window;
        for (int attempt = 0; attempt < 300 && ! window; ++attempt) // up to 30 s on a busy machine
        {
            juce::Thread::sleep (100);
            window = findPluginWindow();
            // At scale 2 the window must reach at least 1900 x 780; anything smaller is treated as
            // not there yet, and polling goes on.
            if (window && (window->width < static_cast<int> (950 * scale) || window->height < static_cast<int> (390 * scale)))
                window.reset(); // still growing to the editor's size
        }
        // This is checked before the window result, so a crash is reported as such and not as a
        // missing window.
        ASSERT_TRUE (app.isRunning()) << "the Standalone quit";
        EXPECT_TRUE (window.has_value()) << "no window \"Tarnix_free\" holding the " << scale << " x editor";
        EXPECT_TRUE (app.kill());
        app.waitForProcessToFinish (5000);
        home.deleteRecursively();
    }
}
