/*
 * Tests the menu handler that turns a preset folder into a popup menu of archives and steps
 * through them with arrow buttons, plus the fixed plugin menu, its popup options and its links.
 * Each fixture test builds files under a "Presets" folder in a scoped home, scans it with
 * addFilesToMenu and flattens the resulting menu with walk into one comparable line per item.
 * Archive ids count from 1 in menu order and match the handler's presetFiles list at index id - 1,
 * which presetSelectArrow also fills to pick the next or previous id.
 */
#include "gui/editor/QoMainMenuHandler.h"
#include "platform/ScopedHomeFolder.h"
#include "gui/editor/PipeWatchdog.h"
#include "gui/editor/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qomainmenuhandlertest
{
namespace
{
// One line per item: "text#id" with "[x]" for a tick, "---" for a separator, "> name" then
// the sub-menu's lines indented for a sub-menu.
juce::StringArray walk (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // The framework itself disables a sub-menu that has no items.
        EXPECT_EQ (item.isEnabled, item.subMenu == nullptr || item.subMenu->getNumItems() > 0) << item.text;
        // Separators are tested first; a sub-menu recurses with two more spaces of indent, so
        // nested lines in the expected arrays carry their depth, as "  50%" under "> Resize" does.
        if (item.isSeparator)
            lines.add (indent + "---");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + "> " + item.text);
            lines.addArray (walk (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + item.text + "#" + juce::String (item.itemID) + (item.isTicked ? "[x]" : ""));
    }
    return lines;
}

class QoMainMenuHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp skips the test body, so no test scans a folder outside the
        // scoped home.
        ASSERT_TRUE (scopedHome.created);
        root = scopedHome.home.getChildFile ("Presets");
        ASSERT_TRUE (root.createDirectory());
    }

    // Writes a one-byte placeholder under root and makes any missing parent folders first, so one
    // call such as make ("x/y/d.zip") builds a nested tree.
    juce::File make (const juce::String& relative)
    {
        auto f = root.getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("x");
        return f;
    }

    juce::StringArray scan (juce::String currentPath = {})
    {
        // Cleared first so the indices of presetFiles line up with the ids of this scan alone,
        // even when a test scans twice.
        handler.presetFiles.clear();
        juce::PopupMenu menu;
        // A local copy, because addFilesToMenu takes the folder text by reference and appends a
        // separator to it, as the next check expects.
        auto folder = root.getFullPathName();
        handler.addFilesToMenu (&menu, folder, currentPath);
        EXPECT_EQ (folder, root.getFullPathName() + "/") << "the caller's folder gets a trailing separator";
        return walk (menu);
    }

    qo::test::ScopedHomeFolder scopedHome;
    juce::File root;
    QoMainMenuHandler handler;
};
} // namespace

// Sub-folders come first, each as a top-level sub-menu even when nested, as y inside x shows; then
// the root archives, A before b. Ids run 1 to 4 in that order and the .zip extension is dropped
// from the text.
TEST_F (QoMainMenuHandlerTest, ScanOfTheWorkedExample)
{
    make ("b.zip");
    make ("A.zip");
    make ("x/c.zip");
    make ("x/y/d.zip");
    const juce::StringArray expected { "> x", "  c#1", "> y", "  d#2", "A#3", "b#4" };
    EXPECT_EQ (scan(), expected);
}

TEST_F (QoMainMenuHandlerTest, ScanListsSubFoldersFirstThenTheRootFiles)
{
    make ("b.zip");
    make ("A.zip");
    make ("x/c.zip");
    make ("x/y/d.zip");
    // An empty folder is still listed; walk checks that its sub-menu is disabled.
    root.getChildFile ("empty").createDirectory();
    make (".hidden.zip");         // hidden in the root: skipped
    make ("x/.h.zip");            // hidden in a sub-folder: listed
    make (".hiddendir/e.zip");    // hidden folder: skipped
    make ("C.ZIP");               // the pattern matches case-sensitively
    make ("notes.txt");

    // .hidden.zip, .hiddendir, C.ZIP and notes.txt are absent, and .h sorts before c inside x.
    const juce::StringArray expected { "> empty", "> x", "  .h#1", "  c#2", "> y", "  d#3", "A#4", "b#5" };
    EXPECT_EQ (scan(), expected) << scan().joinIntoString (" | ");
    // Five archives qualify, so ids run 1 to 5 and presetFiles holds five paths: index 1 is id 2
    // (x/c.zip) and index 4 is id 5 (b.zip).
    ASSERT_EQ (handler.presetFiles.size(), 5);
    EXPECT_EQ (handler.presetFiles[1], root.getChildFile ("x/c.zip").getFullPathName());
    EXPECT_EQ (handler.presetFiles[4], root.getChildFile ("b.zip").getFullPathName());
}

// Only regular files (or links to them) are presets: a pipe or device named like one is
// neither listed nor stepped onto by the arrows.
TEST_F (QoMainMenuHandlerTest, PipesAndDevicesAreNotPresets)
{
    make ("a.zip");
    make ("c.zip");
    // Of the .zip names besides a and c, only b4, a link to the regular a.zip, qualifies; the
    // pipe, the link to it and the link to /dev/null are dropped, giving a 1, b4 2, c 3.
    const auto pipe = root.getChildFile ("b.zip");
    ASSERT_TRUE (presettest::makePipe (pipe));
    ASSERT_TRUE (pipe.createSymbolicLink (root.getChildFile ("b2.zip"), false));
    ASSERT_TRUE (juce::File ("/dev/null").createSymbolicLink (root.getChildFile ("b3.zip"), false));
    ASSERT_TRUE (root.getChildFile ("a.zip").createSymbolicLink (root.getChildFile ("b4.zip"), false));

    juce::StringArray listed;
    // The scan, and the arrow step below, each run inside blockedOnPipe with the pipe, which must
    // report false for both.
    EXPECT_FALSE (presettest::blockedOnPipe (pipe, [&] { listed = scan(); }));
    const juce::StringArray expected { "a#1", "b4#2", "c#3" };
    EXPECT_EQ (listed, expected) << listed.joinIntoString (" | ");

    auto folder = root.getFullPathName();
    auto current = root.getChildFile ("b4.zip").getFullPathName();
    int next = 0;
    EXPECT_FALSE (presettest::blockedOnPipe (pipe, [&] { next = handler.presetSelectArrow (true, current, folder); }));
    // Next from b4, id 2, is c, id 3: the arrow list drops the pipe entries exactly as the menu
    // does.
    EXPECT_EQ (next, 3);
}

TEST_F (QoMainMenuHandlerTest, TickIgnoresCaseWhileTheArrowsDoNot)
{
    for (auto name : { "p1.zip", "p2.zip", "p3.zip", "p4.zip" })
        make (name);
    const auto p2 = root.getChildFile ("p2.zip").getFullPathName();

    // Row 1 of the scan is p2. The second call upper-cases the whole path, then restores the
    // Presets folder and the base name, so only the home part and the extension differ in case,
    // and the tick still shows.
    EXPECT_EQ (scan (p2)[1], "p2#2[x]");
    EXPECT_EQ (scan (p2.toUpperCase().replace ("/PRESETS/", "/Presets/").replace ("P2.ZIP", "p2.ZIP"))[1], "p2#2[x]");

    struct Row
    {
        const char* what;
        juce::String current;
        bool next;
        int id;
    };
    // With four presets next and previous wrap around; an empty current gives 1 for next and 4 for
    // previous, while a current not in the list, p2 in another case included, gives 1 in either
    // direction.
    const Row rows[] = {
        { "next of 2", p2, true, 3 },
        { "previous of 2", p2, false, 1 },
        { "next of the last wraps", root.getChildFile ("p4.zip").getFullPathName(), true, 1 },
        { "previous of the first wraps", root.getChildFile ("p1.zip").getFullPathName(), false, 4 },
        { "none: next", {}, true, 1 },
        { "none: previous", {}, false, 4 },
        { "other case: not found", p2.replace ("p2.zip", "P2.zip"), false, 1 },
        { "unknown file", "/nowhere/q.zip", true, 1 },
    };
    for (const auto& row : rows)
    {
        auto current = row.current;
        auto folder = root.getFullPathName();
        EXPECT_EQ (handler.presetSelectArrow (row.next, current, folder), row.id) << row.what;
        // Every arrow call rescans, and the list stays at four entries, so repeated calls never
        // pile up duplicates.
        EXPECT_EQ (handler.presetFiles.size(), 4) << row.what;
    }
}

TEST_F (QoMainMenuHandlerTest, ArrowsWithoutPresetsAndMissingOrRelativeFolders)
{
    auto current = root.getChildFile ("p.zip").getFullPathName();
    auto folder = root.getFullPathName();
    // With no presets the arrows return 0 whatever the direction or current path, and a folder
    // that does not exist behaves the same.
    EXPECT_EQ (handler.presetSelectArrow (true, current, folder), 0) << "n = 0";
    juce::String none;
    EXPECT_EQ (handler.presetSelectArrow (false, none, folder), 0) << "n = 0, no current: previous gives n";

    auto missing = root.getChildFile ("missing").getFullPathName();
    EXPECT_EQ (handler.presetSelectArrow (true, current, missing), 0);

    make ("p.zip");
    juce::String relative ("Presets");
    juce::PopupMenu menu;
    handler.addFilesToMenu (&menu, relative, current);
    EXPECT_EQ (menu.getNumItems(), 0) << "a relative folder text is not scanned";
}

TEST_F (QoMainMenuHandlerTest, LinkedFoldersAreListedButNeverWalkedInto)
{
    make ("sub/s.zip");
    make ("b/in-b.zip");
    // loop -> . and sub/up -> .. ; chained links a -> b, c -> b, b2 -> root.
    const auto link = [] (const juce::File& target, const juce::File& at) {
        return symlink (target.getFullPathName().toRawUTF8(), at.getFullPathName().toRawUTF8()) == 0;
    };
    ASSERT_TRUE (link (root, root.getChildFile ("loop")));
    ASSERT_TRUE (link (root, root.getChildFile ("sub/up")));
    ASSERT_TRUE (link (root.getChildFile ("b"), root.getChildFile ("a")));
    ASSERT_TRUE (link (root.getChildFile ("b"), root.getChildFile ("c")));
    ASSERT_TRUE (link (root, root.getChildFile ("b/b2")));

    const auto lines = scan();
    // Each linked folder shows its own archives, undescended.
    const juce::StringArray expected { "> a", "  in-b#1", "> b", "  in-b#2", "> b2", "> c", "  in-b#3", "> loop",
                                       "> sub", "  s#4", "> up" };
    // Ids follow menu order, so the one in-b.zip gets three ids (1, 2, 3) through a, b and c;
    // loop, up and b2 point at root, which holds no archive directly, so their sub-menus are
    // empty.
    EXPECT_EQ (lines, expected) << lines.joinIntoString (" | ");
}

// A file or folder whose name is not well-formed UTF-8 names no preset: it is left out of the
// menu and of the arrows, and so is everything in such a folder. A name with valid non-ASCII
// letters is listed.
TEST_F (QoMainMenuHandlerTest, NamesThatAreNotUtf8AreLeftOut)
{
    make ("a.zip");
    make (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9.zip")));
    make ("z.zip");
    presettest::RawNamedEntries raw (root);
    std::string manyOverlong = "h";
    for (int i = 0; i < 80; ++i)
        manyOverlong += "\xe0\x80\xbc";
    // Seven file names and one folder, each with bytes that are not well-formed UTF-8, are written
    // through the C library; the folder also holds an archive, which must vanish along with it.
    const std::vector<std::string> names { "b\xc0\xaf.zip", "c\xe0\x80\xae\xe0\x80\xae.zip", "d\xf0\x80\x80\xbc.zip",
                                           "e\xed\xa0\x80.zip", "f\xff.zip", "g\x80.zip", manyOverlong + ".zip" };
    for (const auto& name : names)
        ASSERT_TRUE (raw.file (name)) << name;
    ASSERT_TRUE (raw.folder ("sub\xc0\xbc"));
    ASSERT_TRUE (raw.file ("sub\xc0\xbc/in.zip"));

    // The non-ASCII name is made through juce::String, so it is well-formed; it sorts after z and
    // gets id 3.
    const juce::StringArray expected { "a#1", "z#2", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9#3")) };
    EXPECT_EQ (scan(), expected) << scan().joinIntoString (" | ");

    auto folder = root.getFullPathName();
    auto current = root.getChildFile ("z.zip").getFullPathName();
    // Next from z, id 2, lands on id 3, and presetFiles holds the same three paths the menu shows.
    EXPECT_EQ (handler.presetSelectArrow (true, current, folder), 3);
    EXPECT_EQ (handler.presetFiles.size(), 3);
}

TEST (QoMainMenuHandler, PluginMenuTextsIdsSeparatorsAndTick)
{
    // Ids are constants, and index 8, the corner-resizer choice, is the only ticked item, driven
    // by the flag of buildPluginMenu.
    const juce::StringArray expected {
        "Copy Preset to Clipboard#100000015", "Paste From Clipboard#100000016", "---",
        "Initialize All Param Values#100000003", "---", "Set Preset Folder Location#100000006",
        "Open Preset Folder#100000007", "---", "Use Corner Resizer#100000018[x]", "> Resize",
        "  50%#100000019", "  60%#100000020", "  70%#100000021", "  80%#100000022", "  90%#100000023",
        "  100%#100000024", "  110%#100000025", "  120%#100000026", "  130%#100000027", "  140%#100000028",
        "  150%#100000029", "  160%#100000030", "  170%#100000031", "  180%#100000032", "  190%#100000033",
        "  200%#100000034", "---", "Reset Window Size#100000014", "---", "Visit Zarvelle#100000008",
        "Go to Manual Page#100000009", "Bug Report#100000010", "---", "About#100000013"
    };
    EXPECT_EQ (walk (QoMainMenuHandler::buildPluginMenu (true)), expected);

    auto unticked = expected;
    // With the flag false only that item loses its tick; every other line stays the same.
    unticked.set (8, "Use Corner Resizer#100000018");
    EXPECT_EQ (walk (QoMainMenuHandler::buildPluginMenu (false)), unticked);
}

TEST (QoMainMenuHandler, MenuOptionsFollowTheEditorWidth)
{
    juce::Component target;
    struct Row
    {
        int width, columns;
        juce::Point<float> mouse;
        int minWidth, itemHeight;
        juce::Point<int> at;
    };
    // 0.2 W and 0.024 W, truncated: 950 -> 190, 22.8 -> 22; 1235 -> 247, 29.64 -> 29.
    const Row rows[] = {
        { 950, 16, { 100.4f, 200.6f }, 190, 22, { 100, 201 } },
        { 950, 8, { 10.6f, 0.0f }, 190, 22, { 11, 0 } },
        { 1235, 16, { 0.0f, 0.0f }, 247, 29, { 0, 0 } },
    };
    for (const auto& row : rows)
    {
        // The mouse point is rounded to the nearest pixel, 100.4 to 100 and 200.6 to 201, and
        // becomes a zero-size target area; the column count passes through unchanged.
        const auto options = QoMainMenuHandler::menuOptions (row.width, row.mouse, row.columns, &target);
        EXPECT_EQ (options.getMinimumWidth(), row.minWidth);
        EXPECT_EQ (options.getStandardItemHeight(), row.itemHeight);
        EXPECT_EQ (options.getMaximumNumColumns(), row.columns);
        EXPECT_EQ (options.getTargetComponent(), &target);
        EXPECT_EQ (options.getTargetScreenArea(), juce::Rectangle<int> (row.at.x, row.at.y, 0, 0));
    }
}

TEST (QoMainMenuHandler, LinkAddresses)
{
    QoMainMenuHandler handler;
    EXPECT_EQ (handler.homeLink.getURL().toString (false), "https://zarvelle.example/");
    EXPECT_EQ (handler.manualLink.getURL().toString (false), "https://zarvelle.example/tarnix-free/manual");
    EXPECT_EQ (handler.contactLink.getURL().toString (false), "https://zarvelle.example/contact");
    EXPECT_EQ (handler.presetWildcard, "*.zip");
    // Only the link targets, the archive wildcard and the hidden home link right after
    // construction are checked.
    EXPECT_FALSE (handler.homeLink.isVisible());
}
} // namespace qomainmenuhandlertest
