#include "engine/MessageThreadStallProbe.h"
#include "engine/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace messagethreadstalltest
{
using tarnix::test::feedbackOf;
using tarnix::test::runMessageLoop;
using tarnix::test::stateNamed;
using tarnix::test::whileMessageThreadHeld;

using MessageThreadStallTest = tarnix::test::AfterAnyStallTest;

TEST_F (MessageThreadStallTest, OffTheMessageThreadFnRunsHoldingItsLock)
{
    bool ran = false, lockHeld = false;
    tarnix::test::onHostThread ([&] {
        EXPECT_TRUE (MessageThreadStall::callWithMessageThreadLocked ([&] {
            ran = true;
            lockHeld = juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager();
        }));
    });
    EXPECT_TRUE (ran);
    EXPECT_TRUE (lockHeld);

    // On the message thread itself it runs at once, stuck or not.
    MessageThreadStallProbe::markMessageThreadStuck();
    ran = false;
    EXPECT_TRUE (MessageThreadStall::callWithMessageThreadLocked ([&] { ran = true; }));
    EXPECT_TRUE (ran);
}

// A held message thread costs the first call one wait; every later call, from any thread, gives
// up at once until the message thread has run; then the next call waits again.
TEST_F (MessageThreadStallTest, OneWaitPerStall)
{
    const auto waitsBefore = MessageThreadStallProbe::lockWaitsBegun();
    int ran = 0;
    std::vector<bool> results;
    whileMessageThreadHeld ([&] {
        for (int call = 0; call < 5; ++call)
            results.push_back (MessageThreadStall::callWithMessageThreadLocked ([&] { ++ran; }));
    });
    std::thread other ([&] { results.push_back (MessageThreadStall::callWithMessageThreadLocked ([&] { ++ran; })); });
    other.join();

    EXPECT_EQ (results, std::vector<bool> (6, false));
    EXPECT_EQ (ran, 0);
    EXPECT_EQ (MessageThreadStallProbe::lockWaitsBegun() - waitsBefore, 1u);
    EXPECT_TRUE (MessageThreadStall::isMessageThreadStuck());

    runMessageLoop();
    EXPECT_FALSE (MessageThreadStall::isMessageThreadStuck()) << "the message thread ran: calls wait for it again";
    tarnix::test::onHostThread ([&] { EXPECT_TRUE (MessageThreadStall::callWithMessageThreadLocked ([&] { ++ran; })); });
    EXPECT_EQ (ran, 1);
    EXPECT_EQ (MessageThreadStallProbe::lockWaitsBegun() - waitsBefore, 2u);
}

// Calls that wait side by side when the stall is found all give up with the first.
TEST_F (MessageThreadStallTest, WaitsSideBySideEndTogether)
{
    const auto waitsBefore = MessageThreadStallProbe::lockWaitsBegun();
    std::atomic<int> gaveUp { 0 };
    std::vector<std::thread> hosts;
    for (int i = 0; i < 4; ++i)
        hosts.emplace_back ([&] {
            if (! MessageThreadStall::callWithMessageThreadLocked ([] {}))
                ++gaveUp;
        });
    for (auto& t : hosts)
        t.join();
    EXPECT_EQ (gaveUp.load(), 4);
    // Each waited at most once: none started a second wait after the stall was found.
    EXPECT_LE (MessageThreadStallProbe::lockWaitsBegun() - waitsBefore, 4u);
    EXPECT_GE (MessageThreadStallProbe::lockWaitsBegun() - waitsBefore, 1u);
}


namespace
{
// A host that closes its last instance right after a stall and opens another project: JUCE's
// wrappers shut the message manager down with the last instance and start a new one with the
// next. The new manager's thread has never stalled: a restore from a host thread is in force
// when the call returns, and a stall of the new thread costs a wait of its own. Returns the
// child's exit code: 0 when all holds.
int stallThenNewMessageManager()
{
    {
        TarnixAudioProcessor closing;
        juce::MemoryBlock saved;
        whileMessageThreadHeld ([&] { closing.getStateInformation (saved); });
        if (! MessageThreadStall::isMessageThreadStuck())
            return 2;
    }
    // The message that would clear the mark goes with the old manager's queue.
    juce::shutdownJuce_GUI();
    juce::initialiseJuce_GUI();
    runMessageLoop (300);

    TarnixAudioProcessor opened;
    const auto chunk = stateNamed ("Opened", 0.77);
    auto waitsBefore = MessageThreadStallProbe::lockWaitsBegun();
    float feedbackOnReturn = 0.0f;
    tarnix::test::onHostThread ([&] {
        opened.setStateInformation (chunk.getData(), (int) chunk.getSize());
        feedbackOnReturn = feedbackOf (opened);
    });
    const auto restoreWaits = MessageThreadStallProbe::lockWaitsBegun() - waitsBefore;
    const bool markedAfterRestore = MessageThreadStall::isMessageThreadStuck();
    std::fprintf (stderr, "restore: feedback on return %g, waits begun %llu, marked %d\n", (double) feedbackOnReturn,
                  (unsigned long long) restoreWaits, (int) markedAfterRestore);
    if (feedbackOnReturn != 0.77f || restoreWaits != 1 || markedAfterRestore)
        return 3;

    waitsBefore = MessageThreadStallProbe::lockWaitsBegun();
    juce::MemoryBlock saved;
    whileMessageThreadHeld ([&] { opened.getStateInformation (saved); });
    const auto stallWaits = MessageThreadStallProbe::lockWaitsBegun() - waitsBefore;
    const bool markedInStall = MessageThreadStall::isMessageThreadStuck();
    runMessageLoop();
    const bool markedAfterLoop = MessageThreadStall::isMessageThreadStuck();
    std::fprintf (stderr, "later stall: waits begun %llu, marked %d, after the loop %d\n", (unsigned long long) stallWaits,
                  (int) markedInStall, (int) markedAfterLoop);
    return stallWaits == 1 && markedInStall && ! markedAfterLoop ? 0 : 4;
}
} // namespace

// In a child: JUCE is shut down and started again there.
TEST (MessageThreadStallDeathTest, AStallEndsWithTheMessageManagerThatStalled)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (stallThenNewMessageManager()), ::testing::ExitedWithCode (0), "");
}
} // namespace messagethreadstalltest
