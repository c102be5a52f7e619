#include "ThreadLabelCheck.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

// The sanitizers intercept pthread_create themselves; a second interposer would fight theirs.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define TARNIX_WATCH_THREADS 0
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define TARNIX_WATCH_THREADS 0
    #endif
#endif
#ifndef TARNIX_WATCH_THREADS
    #define TARNIX_WATCH_THREADS 1
#endif

namespace
{
// One record per started thread, written by the thread itself: where to read its name while it
// runs, and its name once it has finished.
struct StartedThread
{
    std::atomic<long> tid { 0 };
    std::atomic<bool> finished { false };
    char name[16] {};
    char creatorName[16] {};
};

// The level lamp starts a worker per tick: a long test starts thousands. Past the table's end
// threads are still counted, with no name.
constexpr size_t maxRecorded = 1 << 16;
StartedThread started[maxRecorded];
std::atomic<size_t> numStarted { 0 };

// JUCE's timer thread is shared by every timer of the process and lives until shutdown.
const char* const frameworkThreads[] = { "JUCE Timer" };

[[maybe_unused]] StartedThread* recordStart()
{
    const auto index = numStarted.fetch_add (1);
    if (index >= maxRecorded)
        return nullptr;
    auto* slot = &started[index];
    pthread_getname_np (pthread_self(), slot->creatorName, sizeof (slot->creatorName));
    return slot;
}

std::string readComm (long tid)
{
    std::ifstream comm ("/proc/self/task/" + std::to_string (tid) + "/comm");
    std::string name;
    std::getline (comm, name);
    return name;
}

// A running thread names itself just after it starts: until then it carries its creator's name.
std::string nameOf (const StartedThread& t)
{
    for (int tries = 0; tries < 200; ++tries)
    {
        if (t.finished.load())
            return t.name;
        if (const auto tid = t.tid.load(); tid != 0)
        {
            const auto name = readComm (tid);
            if (t.finished.load())
                return t.name;
            if (! name.empty() && name != t.creatorName)
                return name;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return t.finished.load() ? std::string (t.name) : std::string ("(unnamed)");
}

bool isFrameworkThread (const std::string& name)
{
    for (const char* shared : frameworkThreads)
        if (name == shared)
            return true;
    return false;
}

#if TARNIX_WATCH_THREADS
struct Launch
{
    void* (*start) (void*);
    void* arg;
    StartedThread* slot;
};

void* runWatched (void* p)
{
    const Launch launch = *static_cast<Launch*> (p);
    delete static_cast<Launch*> (p);
    if (launch.slot != nullptr)
        launch.slot->tid = (long) syscall (SYS_gettid);
    void* result = launch.start (launch.arg);
    if (launch.slot != nullptr)
    {
        pthread_getname_np (pthread_self(), launch.slot->name, sizeof (launch.slot->name));
        launch.slot->finished = true;
    }
    return result;
}
#endif
} // namespace

#if TARNIX_WATCH_THREADS
// Every thread of the test binary starts here: juce::Thread, std::thread and the rest.
extern "C" int pthread_create (pthread_t* thread, const pthread_attr_t* attr, void* (*start) (void*),
                               void* arg) noexcept
{
    using Create = int (*) (pthread_t*, const pthread_attr_t*, void* (*) (void*), void*);
    static const auto realCreate = reinterpret_cast<Create> (dlsym (RTLD_NEXT, "pthread_create"));
    auto* launch = new Launch { start, arg, recordStart() };
    const int result = realCreate (thread, attr, runWatched, launch);
    if (result != 0)
        delete launch;
    return result;
}
#endif

bool ThreadLabelCheck::isWatching() { return TARNIX_WATCH_THREADS != 0; }

size_t ThreadLabelCheck::mark() { return numStarted.load(); }

std::vector<std::string> ThreadLabelCheck::ownThreadsStartedSince (size_t from)
{
    std::vector<std::string> names;
    const auto to = numStarted.load();
    for (auto i = from; i < to; ++i)
    {
        auto name = i < maxRecorded ? nameOf (started[i]) : std::string ("(unrecorded)");
        if (! isFrameworkThread (name))
            names.push_back (std::move (name));
    }
    return names;
}

void ThreadLabelCheck::OnTestStart (const ::testing::TestInfo&) { testStart = mark(); }

void ThreadLabelCheck::OnTestEnd (const ::testing::TestInfo& test)
{
    const char* label = std::getenv ("TARNIX_THREAD_LABEL");
    if (! isWatching() || label == nullptr || test.result()->Skipped())
        return;
    const bool labelled = std::strcmp (label, "1") == 0;
    const auto own = ownThreadsStartedSince (testStart);
    if (! labelled && ! own.empty())
    {
        std::string names;
        for (size_t i = 0; i < own.size() && i < 5; ++i)
            names += (i > 0 ? ", " : "") + own[i];
        ADD_FAILURE() << "this test starts threads of its own (" << own.size() << ": " << names
                      << ") but is not labelled \"threads\", so ThreadSanitizer never runs it: "
                         "add it to tests/ThreadTests.cmake";
    }
    if (labelled && own.empty())
        ADD_FAILURE() << "this test is labelled \"threads\" but starts no thread of its own: "
                         "take it out of tests/ThreadTests.cmake";
}
