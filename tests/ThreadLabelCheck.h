#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// Keeps the "threads" label honest. CTest tells each test whether it carries the label
// (TARNIX_THREAD_LABEL=1 or 0, set by tests/ThreadTests.cmake); the check counts the threads the
// test starts and fails a test that starts one of its own without the label, or carries the label
// and starts none. JUCE's shared timer thread is the framework's, not the test's. Run without the
// variable (the binary by hand) nothing is checked; sanitizer builds, which intercept thread
// creation themselves, are not checked either.
class ThreadLabelCheck : public ::testing::EmptyTestEventListener
{
public:
    // False where thread creation cannot be watched (sanitizer builds).
    static bool isWatching();
    // How many threads were started so far, as a mark to count from.
    static size_t mark();
    // Names of the threads started since the mark, the framework's shared ones left out.
    static std::vector<std::string> ownThreadsStartedSince (size_t mark);

private:
    size_t testStart = 0;

    void OnTestStart (const ::testing::TestInfo&) override;
    void OnTestEnd (const ::testing::TestInfo&) override;
};
