#include "ChildProcessSupport.h"

#include <gtest/gtest.h>

#include <csignal>

// The child runner tells every way a child can end apart, a signal above all: a test whose child
// crashed must fail, whatever the child printed before.
namespace childprocesssupporttest
{
using tarnix::test::exitedWith;
using tarnix::test::runToTheEnd;

struct Case
{
    const char* what;
    juce::StringArray args;
    int timeoutMs;
    bool started, exited;
    int exitCode, signal;
    bool timedOut;
    const char* output;
};

const Case cases[] = {
    { "exit code, and both streams on one pipe", { "sh", "-c", "echo out; echo err >&2; exit 3" }, 60000,
      true, true, 3, 0, false, "out\nerr\n" },
    { "passed, then crashed", { "sh", "-c", "echo '[  PASSED  ] 1 test.'; kill -SEGV $$" }, 60000,
      true, false, -1, SIGSEGV, false, "[  PASSED  ] 1 test.\n" },
    { "hangs: killed at the timeout", { "sh", "-c", "echo started; exec sleep 60" }, 300,
      true, false, -1, SIGKILL, true, "started\n" },
    { "no such program", { "/nonexistent/tarnix-child" }, 60000, false, false, -1, 0, false, "" },
};

TEST (ChildProcessSupport, TellsHowTheChildEnded)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto ended = runToTheEnd (c.args, c.timeoutMs);
        EXPECT_EQ (ended.started, c.started);
        EXPECT_EQ (ended.exited, c.exited);
        EXPECT_EQ (ended.exitCode, c.exitCode);
        EXPECT_EQ (ended.signal, c.signal);
        EXPECT_EQ (ended.timedOut, c.timedOut);
        EXPECT_EQ (ended.output, c.output);
        // Only a child that exited with the expected code passes.
        EXPECT_EQ ((bool) exitedWith (ended, c.exitCode), c.exited);
        EXPECT_FALSE (exitedWith (ended, 1));
        EXPECT_EQ ((bool) exitedWith (ended, std::nullopt), c.exited);
        if (c.signal != 0 && ! c.timedOut)
        {
            EXPECT_TRUE (juce::String (exitedWith (ended).message()).contains ("signal " + juce::String (c.signal)))
                << exitedWith (ended).message();
        }
    }
}
} // namespace childprocesssupporttest
