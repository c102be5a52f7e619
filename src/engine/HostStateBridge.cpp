/*
 * Holds, under one lock, the texts the message thread last kept and at most one parked restore,
 * shared so a reader keeps its copy after replacement; park asks the message thread to apply it,
 * and parkedApplied then drops it.
 */
#include "engine/HostStateBridge.h"

HostStateBridge::HostStateBridge (std::function<void()> applyParked) : applier (std::move (applyParked)) {}

HostStateBridge::~HostStateBridge() = default;

void HostStateBridge::keepTexts (const Texts& newTexts)
{
    const juce::ScopedLock sl (lock);
    texts = newTexts;
}

HostStateBridge::Texts HostStateBridge::keptTexts() const
{
    const juce::ScopedLock sl (lock);
    return texts;
}

void HostStateBridge::park (Parked newParked)
{
    // Allocated before the lock is taken, so the critical section holds only the pointer swap.
    auto shared = std::make_shared<const Parked> (std::move (newParked));
    {
        const juce::ScopedLock sl (lock);
        parkedRestore = std::move (shared);
    }
    applier.triggerAsyncUpdate();
}

void HostStateBridge::dropParked()
{
    const juce::ScopedLock sl (lock);
    parkedRestore.reset();
}

std::shared_ptr<const HostStateBridge::Parked> HostStateBridge::parked() const
{
    const juce::ScopedLock sl (lock);
    return parkedRestore;
}

void HostStateBridge::parkedApplied (const std::shared_ptr<const Parked>& applied)
{
    const juce::ScopedLock sl (lock);
    // Compared by pointer: a restore parked while this one was being applied stays parked.
    if (parkedRestore == applied)
        parkedRestore.reset();
}
