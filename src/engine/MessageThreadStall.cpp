#include "engine/MessageThreadStall.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

namespace
{
std::atomic<juce::uint64> waitsBegun { 0 };

// The mark, and the message manager it belongs to. A manager is told apart by its era, the
// number of managers JUCE had shut down before it: the next one may well be allocated where the
// last one was. Plain globals, constant-initialised, so that a shutdown late in the process's
// exit still finds them.
std::mutex markMutex;
juce::uint64 erasEnded = 0;
bool eraEndArmed = false;
bool marked = false;
juce::uint64 markedEra = 0;
const juce::MessageManager* markedManager = nullptr;

// JUCE deletes every DeletedAtShutdown object as it shuts its message manager down, just before
// the manager itself, and with the manager goes its queue, with the message that would have
// cleared the mark. Deleting this ends the era, and so the mark.
struct EraEnd : juce::DeletedAtShutdown
{
    ~EraEnd() override
    {
        const std::lock_guard<std::mutex> hold (markMutex);
        ++erasEnded;
        eraEndArmed = false;
    }
};

// The era of the message manager running now, made sure to end when JUCE shuts it down.
juce::uint64 currentEra()
{
    const std::lock_guard<std::mutex> hold (markMutex);
    if (! eraEndArmed)
    {
        new EraEnd(); // owned by JUCE's list of objects deleted at shutdown
        eraEndArmed = true;
    }
    return erasEnded;
}

bool isMarked (const juce::MessageManager* manager)
{
    const std::lock_guard<std::mutex> hold (markMutex);
    return marked && markedEra == erasEnded && markedManager == manager;
}

void clearMark (juce::uint64 era)
{
    const std::lock_guard<std::mutex> hold (markMutex);
    if (marked && markedEra == era)
        marked = false;
}

void mark (juce::uint64 era, const juce::MessageManager* manager)
{
    {
        const std::lock_guard<std::mutex> hold (markMutex);
        if (marked && markedEra == era && markedManager == manager)
            return;
        marked = true;
        markedEra = era;
        markedManager = manager;
    }
    // The mark stays up until the message thread runs this, or its manager is shut down.
    bool posted = false;
    try
    {
        posted = juce::MessageManager::callAsync ([era] { clearMark (era); });
    }
    catch (...)
    {
    }
    // A stopping loop takes no message, and nothing else would clear it: later calls wait again.
    if (! posted)
        clearMark (era);
}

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
        juce::uint64 era = 0;
        const juce::MessageManager* manager = nullptr;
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
            mark ((*first)->era, (*first)->manager);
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

bool MessageThreadStall::callWithMessageThreadLocked (const std::function<void()>& fn)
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
    if (isMarked (mm) || mm->hasStopMessageBeenSent())
        return false;

    juce::MessageManager::Lock lock;
    Watchdog::Waiter waiter;
    waiter.lock = &lock;
    waiter.deadline = std::chrono::steady_clock::now() + messageLockWait;
    waiter.manager = mm;
    try
    {
        waiter.era = currentEra();
    }
    catch (...)
    {
        return false; // out of memory: a wait that could leave a mark for ever is not begun
    }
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

bool MessageThreadStall::isMessageThreadStuck()
{
    return isMarked (juce::MessageManager::getInstanceWithoutCreating());
}

void MessageThreadStall::markMessageThreadStuck()
{
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
        mark (currentEra(), mm);
}

juce::uint64 MessageThreadStall::lockWaitsBegun() noexcept
{
    return waitsBegun.load();
}
