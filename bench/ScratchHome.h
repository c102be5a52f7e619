#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

// The processor reads and may write a per-user settings file and preset folder: a benchmark
// keeps them out of the real home, as the tests do, in a folder removed at exit.
struct ScratchHome
{
    ScratchHome()
    {
        char pattern[] = "/tmp/tarnix-bench-home-XXXXXX";
        if (const char* made = mkdtemp (pattern))
        {
            folder = made;
            setenv ("HOME", folder.c_str(), 1);
            setenv ("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
        }
    }
    ~ScratchHome()
    {
        if (! folder.empty())
            juce::File (folder).deleteRecursively();
    }
    std::string folder;
};
