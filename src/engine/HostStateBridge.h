#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// Between a host's state calls, which may come on any thread, and the message thread, which owns
// the state's texts and trees. A call off that thread takes its lock for a bounded time; when it
// cannot, a restore is parked until the message thread runs, and a save is written from copies the
// message thread keeps here. Once a wait has run out, no call in the process waits again until the
// message thread has run: a stuck thread costs one wait, not one per call and instance.
class HostStateBridge
{
public:
    // How long a call off the message thread waits for that thread's lock.
    static constexpr std::chrono::milliseconds messageLockWait { 2000 };

    // The parts of a saved state that the message thread owns, as it last set them.
    struct Texts
    {
        juce::String presetName;
        juce::String presetPath;
        juce::String order;
        int masterLock = 0;
        int rndFxType = 0;
        int rndMod = 0;
    };

    // A restore that could not be applied: its element, and its checked text, which is what a save
    // meanwhile returns (it passed the reader once, so it passes again).
    struct Parked
    {
        std::unique_ptr<juce::XmlElement> element;
        juce::String text;
    };

    // applyParked runs on the message thread, when it runs again after a restore was parked.
    explicit HostStateBridge (std::function<void()> applyParked);
    ~HostStateBridge();

    // Runs fn on the message thread's side: there, or on this thread holding that thread's lock.
    // Returns false, without running fn, when the lock cannot be had: no message manager, its
    // loop stopping, the message thread already found stuck, or no hand-over within the bound.
    static bool callWithMessageThreadLocked (const std::function<void()>& fn);

    // Whether a wait has run out and the message thread has not run since. Any thread.
    static bool isMessageThreadStuck() noexcept;
    // What a wait that runs out does: later calls go without waiting until a message clears it.
    static void markMessageThreadStuck();
    // How many waits for the lock have begun in this process, for tests of who waited.
    static juce::uint64 lockWaitsBegun() noexcept;

    // Message thread (or its lock held): the texts as they are now.
    void keepTexts (const Texts& texts);
    // Any thread: the texts as the message thread last kept them.
    Texts keptTexts() const;

    // Any thread: parks a restore (superseding one already parked) and asks the message thread
    // to apply it.
    void park (Parked parked);
    // Any thread: a restore superseded by one applied at once.
    void dropParked();
    // Any thread: the restore parked now, if any.
    std::shared_ptr<const Parked> parked() const;
    // Message thread: the given restore has been applied; it is dropped unless superseded meanwhile.
    void parkedApplied (const std::shared_ptr<const Parked>& applied);

private:
    class Applier : public juce::AsyncUpdater
    {
    public:
        explicit Applier (std::function<void()> fn) : apply (std::move (fn)) {}
        ~Applier() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { apply(); }

    private:
        std::function<void()> apply;
    };

    juce::CriticalSection lock;
    Texts texts;
    std::shared_ptr<const Parked> parkedRestore;
    Applier applier;

    JUCE_DECLARE_NON_COPYABLE (HostStateBridge)
};
