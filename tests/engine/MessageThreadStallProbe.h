#pragma once

#include "engine/MessageThreadStall.h"

#include <gtest/gtest.h>

// The hooks of MessageThreadStall that only tests use: a stall without waiting 2 s for one, and
// the number of waits begun, to tell who waited.
class MessageThreadStallProbe
{
public:
    static void markMessageThreadStuck() { MessageThreadStall::markMessageThreadStuck(); }
    static juce::uint64 lockWaitsBegun() { return MessageThreadStall::lockWaitsBegun(); }
};

namespace tarnix::test
{
inline void runMessageLoop (int ms = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Each test starts with a message thread that has run since any earlier stall.
class AfterAnyStallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runMessageLoop (20);
        ASSERT_FALSE (MessageThreadStall::isMessageThreadStuck());
    }

    void TearDown() override { runMessageLoop (20); }
};
} // namespace tarnix::test
