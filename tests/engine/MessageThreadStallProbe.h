#pragma once

#include "engine/MessageThreadStall.h"

// The hooks of MessageThreadStall that only tests use: a stall without waiting 2 s for one, and
// the number of waits begun, to tell who waited.
class MessageThreadStallProbe
{
public:
    static void markMessageThreadStuck() { MessageThreadStall::markMessageThreadStuck(); }
    static juce::uint64 lockWaitsBegun() { return MessageThreadStall::lockWaitsBegun(); }
};
