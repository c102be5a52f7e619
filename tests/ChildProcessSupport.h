#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Child processes for tests that must survive what they run: a crash, a hang or a kill in the
// child is a failed check in the parent. Not JUCE's ChildProcess: it gives 0 as the exit code of
// a child that a signal killed.
namespace tarnix::test
{
struct ChildEnd
{
    juce::String output; // standard output and error, as written
    bool started = false;
    bool exited = false; // ended through exit; false when a signal ended it
    int exitCode = -1;
    int signal = 0;
    bool timedOut = false; // then killed with SIGKILL
};

// Runs a program (found on PATH when the name has no slash) with its output and error on one
// pipe, reads all of it and waits for the program to end; after `timeoutMs` it is killed.
inline ChildEnd runToTheEnd (const juce::StringArray& args, int timeoutMs = 300000)
{
    ChildEnd ended;
    std::vector<std::string> strings;
    for (const auto& a : args)
        strings.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& a : strings)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    int pipeEnds[2];
    if (argv.size() < 2 || ::pipe (pipeEnds) != 0)
        return ended;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[1]);
    pid_t pid = 0;
    ended.started = ::posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    ::close (pipeEnds[1]);

    juce::MemoryOutputStream out;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    char buffer[4096];
    while (ended.started)
    {
        const auto left = deadline - juce::Time::getMillisecondCounterHiRes();
        pollfd readable { pipeEnds[0], POLLIN, 0 };
        const int ready = left > 0 ? ::poll (&readable, 1, (int) left + 1) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
        {
            // A child that hangs is killed, not left running.
            ended.timedOut = true;
            ::kill (pid, SIGKILL);
            break;
        }
        const auto n = ::read (pipeEnds[0], buffer, sizeof (buffer));
        if (n > 0)
            out.write (buffer, (size_t) n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close (pipeEnds[0]);
    ended.output = out.toString();

    int status = 0;
    if (! ended.started || ::waitpid (pid, &status, 0) != pid)
        return ended;
    ended.exited = WIFEXITED (status);
    ended.exitCode = ended.exited ? WEXITSTATUS (status) : -1;
    ended.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    return ended;
}

// Passes when the child ran and exited with `code` (with any code, given nullopt); otherwise
// says how it ended, with its output.
inline ::testing::AssertionResult exitedWith (const ChildEnd& ended, std::optional<int> code = 0)
{
    if (ended.started && ended.exited && (! code || ended.exitCode == *code))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    if (! ended.started)
        failure << "the child could not be started";
    else if (ended.timedOut)
        failure << "the child did not end in time and was killed";
    else if (! ended.exited)
        failure << "the child was ended by signal " << ended.signal << " (" << strsignal (ended.signal) << ")";
    else
        failure << "the child exited with " << ended.exitCode << ", expected " << *code;
    return failure << "\n" << ended.output;
}

// Runs this test binary again on the tests the filter names (disabled ones included, so a test
// can keep a half of itself that only its child runs). The child must pass exactly one test:
// gtest exits with 0 for a filter that matches none, too.
inline ChildEnd runTestInChild (const juce::String& filter, int timeoutMs = 300000)
{
    const auto ended = runToTheEnd ({ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                      "--gtest_also_run_disabled_tests", "--gtest_filter=" + filter },
                                    timeoutMs);
    EXPECT_TRUE (exitedWith (ended)) << filter;
    EXPECT_TRUE (ended.output.contains ("[  PASSED  ] 1 test")) << filter << "\n" << ended.output;
    return ended;
}
} // namespace tarnix::test
