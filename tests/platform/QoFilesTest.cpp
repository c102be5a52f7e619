#include "platform/QoFiles.h"
#include "platform/ScopedHomeFolder.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qofilestest
{
using QoFilesTest = qo::test::HomeFolderTest;

// The first free name from 1 up gets the file's bytes; taken names, files or folders, are
// skipped and keep theirs; the file itself stays where it was.
TEST_F (QoFilesTest, KeepUnderNewNameTakesTheFirstFreeNameAndOverwritesNothing)
{
    const auto file = home.getChildFile ("settings.ini");
    ASSERT_TRUE (file.replaceWithText ("refused bytes"));
    ASSERT_TRUE (home.getChildFile ("settings.ini.refused-1").replaceWithText ("first"));
    ASSERT_TRUE (home.getChildFile ("settings.ini.refused-2").createDirectory());

    const auto kept = qo::files::keepUnderNewName (file, "refused");
    EXPECT_EQ (kept, home.getChildFile ("settings.ini.refused-3"));
    EXPECT_EQ (kept.loadFileAsString(), "refused bytes");
    EXPECT_EQ (file.loadFileAsString(), "refused bytes");
    EXPECT_EQ (home.getChildFile ("settings.ini.refused-1").loadFileAsString(), "first");
    EXPECT_TRUE (home.getChildFile ("settings.ini.refused-2").isDirectory());

    // Replacing the file leaves the kept bytes as they were.
    ASSERT_TRUE (file.replaceWithText ("ours"));
    EXPECT_EQ (kept.loadFileAsString(), "refused bytes");
    EXPECT_EQ (qo::files::keepUnderNewName (file, "refused"), home.getChildFile ("settings.ini.refused-4"));
}

TEST_F (QoFilesTest, KeepUnderNewNameOfAMissingFileGivesNothing)
{
    EXPECT_EQ (qo::files::keepUnderNewName (home.getChildFile ("missing"), "refused"), juce::File());
    EXPECT_FALSE (home.getChildFile ("missing.refused-1").exists());
}
} // namespace qofilestest
