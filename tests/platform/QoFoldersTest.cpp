#include "platform/QoFolders.h"
#include "platform/ScopedHomeFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include <pwd.h>
#include <unistd.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qofolderstest
{
using qo::test::ScopedEnv;

namespace
{
using QoFoldersTest = qo::test::HomeFolderTest;
} // namespace

#if ! JUCE_MAC
TEST_F (QoFoldersTest, SettingsFileLivesUnderDotConfig)
{
    ScopedEnv config ("XDG_CONFIG_HOME", home.getChildFile ("elsewhere").getFullPathName().toStdString());

    EXPECT_EQ (qo::folders::userSettingsFile().getFullPathName(),
               home.getFullPathName() + "/.config/Zarvelle/Tarnix free.ini");
    EXPECT_EQ (qo::folders::commonSettingsFile().getFullPathName(), juce::String ("/var/.config/Zarvelle/Tarnix free.ini"));

    const auto options = qo::folders::settingsFileOptions();
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
}

TEST_F (QoFoldersTest, PresetFoldersFollowXdgDataHomeAndAreCreated)
{
    struct Row
    {
        const char* what;
        std::optional<std::string> xdgDataHome;  // relative to HOME when it begins with '/'
        const char* expectedBase;                // relative to HOME
    };
    const Row rows[] = {
        { "set", std::string ("/data"), "/data/Audio/Presets/Zarvelle" },
        { "unset", std::nullopt, "/.local/share/Audio/Presets/Zarvelle" },
        { "empty", std::string (""), "/.local/share/Audio/Presets/Zarvelle" },
        { "relative is ignored", std::string ("data"), "/.local/share/Audio/Presets/Zarvelle" },
        { "not UTF-8 is ignored", std::string ("/data\xc0\xaf" "x"), "/.local/share/Audio/Presets/Zarvelle" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        std::optional<std::string> value = row.xdgDataHome;
        if (value && ! value->empty() && value->front() == '/')
            value = home.getFullPathName().toStdString() + *value;
        ScopedEnv data ("XDG_DATA_HOME", value);

        const auto base = home.getFullPathName() + row.expectedBase;
        const std::pair<juce::File, const char*> folders[] = {
            { qo::folders::presetRootFolder(), "Tarnix_free" },
            { qo::folders::fxUnitPresetFolder(), "Tarnix_FxUnit" },
            { qo::folders::waveshaperPresetFolder(), "Pellor" },
            { qo::folders::stepLfoPresetFolder(), "Mirrat" },
            { qo::folders::mpePresetFolder(), "Ostune" },
        };
        for (const auto& [folder, name] : folders)
        {
            EXPECT_EQ (folder.getFullPathName(), base + "/" + name);
            EXPECT_TRUE (folder.isDirectory()) << name;
        }
    }
}

namespace
{
// Removes, deepest first, the folders of a chain that did not exist when it was made and are
// empty at the end: a test that must reach outside its own home leaves nothing there.
class RemovesFoldersMadeMeanwhile
{
public:
    explicit RemovesFoldersMadeMeanwhile (juce::File deepest)
    {
        for (auto f = deepest; f != f.getParentDirectory() && ! f.isDirectory(); f = f.getParentDirectory())
            made.add (f);
    }
    ~RemovesFoldersMadeMeanwhile()
    {
        for (const auto& f : made)
            if (f.isDirectory() && f.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
                f.deleteFile();
    }

private:
    juce::Array<juce::File> made;
};
} // namespace

// JUCE takes HOME's bytes as they come: one that is not well-formed UTF-8 (or not an absolute
// path) gave a preset folder whose presets were left out and a settings path of the same bytes.
// Such a HOME is no home, and the user database's entry is taken, as for an unset one.
TEST_F (QoFoldersTest, HomeThatIsNotUtf8GivesTheUserDatabasesHome)
{
    const auto* entry = getpwuid (getuid());
    ASSERT_NE (entry, nullptr);
    const juce::String databaseHome (juce::CharPointer_UTF8 (entry->pw_dir));
    ASSERT_TRUE (databaseHome.startsWithChar ('/'));
    const auto presetRoot = juce::File (databaseHome).getChildFile (".local/share/Audio/Presets/Zarvelle/Tarnix_free");
    RemovesFoldersMadeMeanwhile cleanUp (presetRoot);

    const std::optional<std::string> homes[] = { home.getFullPathName().toStdString() + "/caf\xe9",
                                                 home.getFullPathName().toStdString() + "/over\xc0\xaflong",
                                                 std::string ("relative/home"), std::string(), std::nullopt };
    ScopedEnv data ("XDG_DATA_HOME", std::nullopt);
    for (const auto& value : homes)
    {
        SCOPED_TRACE (value.value_or ("unset"));
        ScopedEnv badHome ("HOME", value);
        EXPECT_EQ (qo::folders::homeFolder().getFullPathName(), databaseHome);
        EXPECT_EQ (qo::folders::userSettingsFile().getFullPathName(), databaseHome + "/.config/Zarvelle/Tarnix free.ini");
        EXPECT_EQ (qo::folders::presetRootFolder().getFullPathName(), presetRoot.getFullPathName());
    }
}

TEST_F (QoFoldersTest, PresetRootThatCannotBeCreatedStillGivesThePath)
{
    // A plain file where the folder chain should go: creation fails, nothing throws.
    ScopedEnv data ("XDG_DATA_HOME", home.getChildFile ("blocked").getFullPathName().toStdString());
    ASSERT_TRUE (home.getChildFile ("blocked").replaceWithText ("not a folder"));

    const auto root = qo::folders::presetRootFolder();
    EXPECT_EQ (root.getFullPathName(), home.getFullPathName() + "/blocked/Audio/Presets/Zarvelle/Tarnix_free");
    EXPECT_FALSE (root.isDirectory());
}

TEST_F (QoFoldersTest, OpenFolderPassesThePathAsOneArgumentWithoutAShell)
{
    // A stand-in xdg-open that records its arguments, one per line.
    auto bin = home.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    auto record = home.getChildFile ("args.txt");
    auto fake = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (fake.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                                       + record.getFullPathName() + ".tmp\"\nmv \"" + record.getFullPathName()
                                       + ".tmp\" \"" + record.getFullPathName() + "\"\n",
                                       false, false, "\n"));
    ASSERT_TRUE (fake.setExecutePermission (true));

    const char* oldPath = std::getenv ("PATH");
    ScopedEnv path ("PATH", bin.getFullPathName().toStdString() + ":" + (oldPath != nullptr ? oldPath : "/usr/bin:/bin"));

    // Blanks, quotes and shell syntax must reach the program untouched and run nothing.
    auto folder = home.getChildFile ("My Presets; touch pwned $(touch pwned2) 'q'");
    ASSERT_TRUE (folder.createDirectory());

    ASSERT_TRUE (qo::folders::openFolderInFileBrowser (folder));

    for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (10);

    ASSERT_TRUE (record.existsAsFile());
    juce::StringArray args;
    args.addLines (record.loadFileAsString());
    args.removeEmptyStrings();
    ASSERT_EQ (args.size(), 1);
    EXPECT_EQ (args[0], folder.getFullPathName());
    EXPECT_FALSE (home.getChildFile ("pwned").exists());
    EXPECT_FALSE (home.getChildFile ("pwned2").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned2").exists());
}
#endif

TEST_F (QoFoldersTest, OpenFolderRefusesWhatIsNotAnExistingFolder)
{
    auto file = home.getChildFile ("a file.txt");
    ASSERT_TRUE (file.replaceWithText ("x"));

    EXPECT_FALSE (qo::folders::openFolderInFileBrowser (home.getChildFile ("missing")));
    EXPECT_FALSE (qo::folders::openFolderInFileBrowser (file));
    EXPECT_FALSE (qo::folders::openFolderInFileBrowser (juce::File()));
}
} // namespace qofolderstest
