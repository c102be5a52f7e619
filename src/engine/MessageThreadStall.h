#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>

// What the whole process knows of its message thread's stalls, shared by every instance: the
// bounded wait for that thread's lock, and the mark a wait that runs out leaves. Once a wait has
// run out, no call waits again until the message thread has run: a stuck thread costs one wait,
// not one per call and instance. The mark belongs to the message manager that stalled; it ends
// when that manager's thread runs a message, or when JUCE shuts that manager down (a host that
// closes its last instance right after a stall), so a message manager started later begins
// unmarked.
class MessageThreadStall
{
public:
    // How long a call off the message thread waits for that thread's lock.
    static constexpr std::chrono::milliseconds messageLockWait { 2000 };

    // Runs fn on the message thread's side: there, or on this thread holding that thread's lock.
    // Returns false, without running fn, when the lock cannot be had: no message manager, its
    // loop stopping, its thread already found stuck, or no hand-over within the bound.
    static bool callWithMessageThreadLocked (const std::function<void()>& fn);

    // Whether a wait for the current message manager's thread has run out and that thread has
    // not run since. Any thread.
    static bool isMessageThreadStuck();

private:
    // What a wait that runs out does, also for tests that need a stall without waiting for one.
    static void markMessageThreadStuck();
    // How many waits for the lock have begun in this process, for tests of who waited.
    static juce::uint64 lockWaitsBegun() noexcept;

    friend class MessageThreadStallProbe;

    MessageThreadStall() = delete;
};
