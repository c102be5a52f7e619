#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

// Every test run gets its own HOME and XDG data folder: the processor reads and
// writes a per-user settings file and a preset root there.
int main (int argc, char** argv)
{
    char pattern[] = "/tmp/tarnix-test-home-XXXXXX";
    const char* home = mkdtemp (pattern);
    if (home == nullptr)
        return 2;

    const std::string homeDir (home);
    setenv ("HOME", homeDir.c_str(), 1);
    setenv ("XDG_DATA_HOME", (homeDir + "/.local/share").c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (homeDir + "/.config").c_str(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    juce::File (homeDir).deleteRecursively();
    return result;
}
