#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest-spi.h>

// The test main's logger turns JUCE's assertion line into a failure of the running test,
// and lets every other message through.
TEST (AssertionLogger, JuceAssertionLineFailsTheRunningTest)
{
    EXPECT_NONFATAL_FAILURE (juce::Logger::writeToLog ("JUCE Assertion failure in juce_String.cpp:1234"),
                             "JUCE Assertion failure in juce_String.cpp:1234");
    juce::Logger::writeToLog ("an ordinary message fails nothing");
}
