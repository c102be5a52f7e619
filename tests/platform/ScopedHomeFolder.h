#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace qo::test
{
// Sets an environment variable (or removes it, given nullopt) and restores it on destruction.
class ScopedEnv
{
public:
    ScopedEnv (const char* name, const std::optional<std::string>& value) : name_ (name)
    {
        if (const char* old = std::getenv (name))
            old_ = old;
        set (value);
    }

    ~ScopedEnv() { set (old_); }

    ScopedEnv (const ScopedEnv&) = delete;
    ScopedEnv& operator= (const ScopedEnv&) = delete;

private:
    void set (const std::optional<std::string>& value)
    {
        if (value)
            setenv (name_, value->c_str(), 1);
        else
            unsetenv (name_);
    }

    const char* name_;
    std::optional<std::string> old_;
};

// A fresh, empty HOME for one test inside the run's own HOME, with the XDG data and config
// folders inside it; deleted, and the old variables restored, at the end.
class ScopedHomeFolder
{
public:
    ScopedHomeFolder()
        : home (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                    .getChildFile ("case-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()))),
          created (home.createDirectory().wasOk()),
          homeEnv ("HOME", home.getFullPathName().toStdString()),
          dataEnv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toStdString()),
          configEnv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toStdString())
    {
    }

    ~ScopedHomeFolder() { home.deleteRecursively(); }

    const juce::File home;
    const bool created;

private:
    ScopedEnv homeEnv, dataEnv, configEnv;
};

// A test that runs in a fresh HOME of its own.
class HomeFolderTest : public ::testing::Test
{
protected:
    ScopedHomeFolder scopedHome;
    const juce::File& home = scopedHome.home;

    void SetUp() override { ASSERT_TRUE (scopedHome.created); }
};
} // namespace qo::test
