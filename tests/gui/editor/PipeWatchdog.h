#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace presettest
{
// A named pipe for tests of code that must never open one.
inline bool makePipe (const juce::File& file)
{
    return ::mkfifo (file.getFullPathName().toRawUTF8(), 0644) == 0;
}

// Runs the work and tells whether it blocked on the pipe. A reader that opens the pipe waits
// for a writer; after a few seconds this opens the pipe for writing (again and again), which
// lets such a reader through to an empty read, so a regression fails instead of hanging.
inline bool blockedOnPipe (const juce::File& pipe, const std::function<void()>& work)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false, fired = false;
    std::thread watchdog ([&] {
        std::unique_lock<std::mutex> lock (mutex);
        if (finished.wait_for (lock, std::chrono::seconds (5), [&] { return done; }))
            return;
        fired = true;
        while (! finished.wait_for (lock, std::chrono::milliseconds (50), [&] { return done; }))
        {
            // Without a reader waiting, a non-blocking open for writing fails: nothing happens.
            const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close (fd);
        }
    });
    work();
    {
        const std::lock_guard<std::mutex> lock (mutex);
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    return fired;
}
} // namespace presettest
