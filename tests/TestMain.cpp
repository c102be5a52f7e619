#include "ThreadLabelCheck.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include <dlfcn.h>

namespace
{
// Xlib's default error handler exits the process on the first protocol error. A bare Xvfb has no
// window manager, and JUCE (which installs handlers only in a standalone app) then gets a BadAtom
// back from the first window's _NET_WM_* properties. Errors are ignored instead, as JUCE's own
// handler does. JUCE loads libX11 at run time, so the handler is installed the same way, before
// anything opens the display; without libX11 there is no display and nothing to do.
int ignoreXError (void*, void*) { return 0; }

void installNonFatalXErrorHandler()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto* setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            setHandler (ignoreXError);
}

// Where JUCE's assertions are compiled in (the sanitizer build), each one logs a line
// "JUCE Assertion failure in <file>:<line>": that line fails the test that caused it, or
// the whole run when no test is running.
class AssertionFailingLogger : public juce::Logger
{
public:
    std::atomic<bool> failedOutsideTests { false };

private:
    void logMessage (const juce::String& message) override
    {
        if (! message.startsWith ("JUCE Assertion failure"))
            juce::Logger::outputDebugString (message);
        else if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << message;
        else
        {
            juce::Logger::outputDebugString (message + " (outside any test)");
            failedOutsideTests = true;
        }
    }
};
} // namespace

// Every test run gets its own HOME and XDG data folder: the processor reads and
// writes a per-user settings file and a preset root there.
int main (int argc, char** argv)
{
    char pattern[] = "/tmp/tarnix-test-home-XXXXXX";
    const char* home = mkdtemp (pattern);
    if (home == nullptr)
        return 2;

    const std::string homeDir (home);
    setenv ("HOME", homeDir.c_str(), 1);
    setenv ("XDG_DATA_HOME", (homeDir + "/.local/share").c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (homeDir + "/.config").c_str(), 1);

    installNonFatalXErrorHandler();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new ThreadLabelCheck());
    AssertionFailingLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    juce::Logger::setCurrentLogger (nullptr);
    juce::File (homeDir).deleteRecursively();
    return logger.failedOutsideTests ? 1 : result;
}
