#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// What one instance keeps for a host's state calls, which may come on any thread, when they
// cannot have the message thread's lock (MessageThreadStall): a restore parked until the message
// thread runs, and copies of the texts that thread owns, for a save meanwhile.
class HostStateBridge
{
public:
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
