#include "engine/HostStateBridge.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

namespace
{
std::atomic<bool> messageThreadStuck { false };
std::atomic<juce::uint64> waitsBegun { 0 };

// JUCE's wait for the message thread's lock has no time-out: only abort() from another thread
// ends it. One thread for the whole process ends the waits that run past their bound, so that a
// host call never has to start a thread of its own (which can fail, and costs every call).
class Watchdog
{
public:
    struct Waiter
    {
        const juce::MessageManager::Lock* lock = nullptr;
        std::chrono::steady_clock::time_point deadline;
        std::atomic<bool> gaveUp { false };
    };

    static Watchdog& instance()
    {
        static Watchdog watchdog;
        return watchdog;
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            quit = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

    // False when no watchdog can run, and so the wait cannot be bounded.
    bool watch (Waiter& waiter)
    {
        const std::lock_guard<std::mutex> hold (mutex);
        if (! thread.joinable())
        {
            try
            {
                thread = std::thread ([this] { run(); });
            }
            catch (...)
            {
                return false;
            }
        }
        waiters.push_back (&waiter);
        wake.notify_all();
        return true;
    }

    // After this the watchdog no longer touches the waiter's lock.
    void forget (Waiter& waiter)
    {
        const std::lock_guard<std::mutex> hold (mutex);
        waiters.erase (std::remove (waiters.begin(), waiters.end(), &waiter), waiters.end());
    }

private:
    Watchdog() = default;

    void run()
    {
        pthread_setname_np (pthread_self(), "Tarnix lock wait");
        std::unique_lock<std::mutex> hold (mutex);
        while (! quit)
        {
            if (waiters.empty())
            {
                wake.wait (hold);
                continue;
            }
            const auto first = std::min_element (waiters.begin(), waiters.end(), [] (auto* a, auto* b) {
                                   return a->deadline < b->deadline;
                               });
            const auto deadline = (*first)->deadline;
            if (std::chrono::steady_clock::now() < deadline)
            {
                wake.wait_until (hold, deadline);
                continue;
            }
            // The message thread has not answered within the bound: it is stuck, and every
            // call waiting for it now gives up too.
            HostStateBridge::markMessageThreadStuck();
            for (auto* waiter : waiters)
            {
                waiter->gaveUp = true;
                waiter->lock->abort();
            }
            waiters.clear();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Waiter*> waiters;
    std::thread thread;
    bool quit = false;
};
} // namespace

HostStateBridge::HostStateBridge (std::function<void()> applyParked) : applier (std::move (applyParked)) {}

HostStateBridge::~HostStateBridge() = default;

bool HostStateBridge::callWithMessageThreadLocked (const std::function<void()>& fn)
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr)
        return false;
    if (mm->currentThreadHasLockedMessageManager())
    {
        fn();
        return true;
    }
    // While this thread waits it holds no lock of ours, so nothing the message thread runs can
    // be waiting for it. A stopping loop refuses every lock request for ever.
    if (isMessageThreadStuck() || mm->hasStopMessageBeenSent())
        return false;

    juce::MessageManager::Lock lock;
    Watchdog::Waiter waiter;
    waiter.lock = &lock;
    waiter.deadline = std::chrono::steady_clock::now() + messageLockWait;
    if (! Watchdog::instance().watch (waiter))
        return false;
    ++waitsBegun;

    bool locked = false;
    // A try can also fail without an abort; only a stopping loop or the watchdog ends the wait.
    while (! (locked = lock.tryEnter()))
        if (mm->hasStopMessageBeenSent() || waiter.gaveUp.load())
            break;
    Watchdog::instance().forget (waiter);

    if (! locked)
        return false;
    // The lock's destructor lets go of it, even when fn throws.
    fn();
    return true;
}

bool HostStateBridge::isMessageThreadStuck() noexcept
{
    return messageThreadStuck.load();
}

void HostStateBridge::markMessageThreadStuck()
{
    if (messageThreadStuck.exchange (true))
        return;
    // The flag stays up until the message thread runs this; with its loop stopping, for good.
    try
    {
        juce::MessageManager::callAsync ([] { messageThreadStuck = false; });
    }
    catch (...)
    {
        // Nothing would clear it: later calls wait again instead.
        messageThreadStuck = false;
    }
}

juce::uint64 HostStateBridge::lockWaitsBegun() noexcept
{
    return waitsBegun.load();
}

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
    if (parkedRestore == applied)
        parkedRestore.reset();
}
