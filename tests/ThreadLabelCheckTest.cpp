/*
 * Checks that the watcher reports a std::thread and a juce::Thread started after the mark, in the
 * order they started, and leaves out JUCE's timer thread whether or not this timer is the one that
 * starts it.
 */
#include "ThreadLabelCheck.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <pthread.h>
#include <thread>

TEST (ThreadLabelCheck, SeesTheThreadsATestStartsButNotTheSharedTimerThread)
{
    if (! ThreadLabelCheck::isWatching())
        GTEST_SKIP() << "the sanitizer builds watch thread creation themselves";

    const auto from = ThreadLabelCheck::mark();
    std::thread ([] { pthread_setname_np (pthread_self(), "probe std"); }).join();
    struct Probe : juce::Thread
    {
        Probe() : juce::Thread ("Probe Thread") {}
        void run() override {}
    } probe;
    ASSERT_TRUE (probe.startThread());
    ASSERT_TRUE (probe.stopThread (1000));
    // The first timer of the process starts JUCE's timer thread, which every timer shares.
    struct Idle : juce::Timer
    {
        void timerCallback() override {}
    } timer;
    timer.startTimer (1000);
    timer.stopTimer();

    // Both threads have ended by now, so their names come from what each one recorded as it
    // finished.
    EXPECT_EQ (ThreadLabelCheck::ownThreadsStartedSince (from), (std::vector<std::string> { "probe std", "Probe Thread" }));
}
