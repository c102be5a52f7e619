#include "platform/QoFolders.h"

#include "platform/QoUtf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace qo::folders
{
namespace
{
// A folder named by outside bytes (an environment variable, the user database): an absolute
// path of well-formed UTF-8, or none.
juce::File absoluteFolder (const char* bytes)
{
    if (bytes == nullptr)
        return {};
    const auto path = qo::utf8::toString (bytes, std::strlen (bytes)).value_or (juce::String());
    return path.startsWithChar ('/') ? juce::File (path) : juce::File();
}

juce::File presetsBaseFolder()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
        .getChildFile ("Audio/Presets/Zarvelle");
   #else
    // The XDG rules: an unset, empty or relative XDG_DATA_HOME means ~/.local/share; so does
    // one that is not well-formed UTF-8.
    auto dataFolder = absoluteFolder (std::getenv ("XDG_DATA_HOME"));
    if (dataFolder == juce::File())
    {
        const auto home = homeFolder();
        if (home == juce::File())
            return {};
        dataFolder = home.getChildFile (".local/share");
    }
    return dataFolder.getChildFile ("Audio/Presets/Zarvelle");
   #endif
}

juce::File presetFolder (const char* name)
{
    const auto base = presetsBaseFolder();
    if (base == juce::File())
        return {};
    auto folder = base.getChildFile (name);
   #if ! JUCE_MAC
    // A failure leaves the path as it is; saving a preset there will then fail quietly.
    if (! folder.isDirectory())
        folder.createDirectory();
   #endif
    return folder;
}
} // namespace

juce::File homeFolder()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
   #else
    // JUCE takes HOME's bytes as they come. One that is unset, empty, relative or not well-formed
    // UTF-8 is no home: the user database's entry is taken instead, as JUCE does for an unset one.
    if (const auto home = absoluteFolder (std::getenv ("HOME")); home != juce::File())
        return home;
    std::vector<char> buffer (16384);
    passwd entry {};
    passwd* found = nullptr;
    while (getpwuid_r (getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize (buffer.size() * 2);
    return found != nullptr ? absoluteFolder (found->pw_dir) : juce::File();
   #endif
}

juce::PropertiesFile::Options settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tarnix free";
    options.filenameSuffix = "ini";
   #if JUCE_MAC
    options.folderName = "Zarvelle";
   #else
    // JUCE joins this to "~" (or "/var" for all users) and ignores XDG_CONFIG_HOME.
    options.folderName = ".config/Zarvelle";
   #endif
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File userSettingsFile()
{
    const auto options = settingsFileOptions();
   #if JUCE_MAC
    return options.getDefaultFile();
   #else
    // JUCE's own choice would join "~", which reads HOME unchecked.
    const auto home = homeFolder();
    return home == juce::File() ? juce::File()
                                : home.getChildFile (options.folderName)
                                      .getChildFile (options.applicationName + "." + options.filenameSuffix);
   #endif
}

juce::File commonSettingsFile()
{
    auto options = settingsFileOptions();
    options.commonToAllUsers = true;
    return options.getDefaultFile();
}

juce::File presetRootFolder()       { return presetFolder ("Tarnix_free"); }
juce::File fxUnitPresetFolder()     { return presetFolder ("Tarnix_FxUnit"); }
juce::File waveshaperPresetFolder() { return presetFolder ("Pellor"); }
juce::File stepLfoPresetFolder()    { return presetFolder ("Mirrat"); }
juce::File mpePresetFolder()        { return presetFolder ("Ostune"); }

namespace
{
// Starts xdg-open with one argument. Launched processes are kept until they have ended, so
// each one is reaped (isRunning waits for it without blocking) instead of staying behind as
// a zombie.
[[maybe_unused]] bool startXdgOpen (const juce::String& argument)
{
    static juce::CriticalSection lock;
    static std::vector<std::unique_ptr<juce::ChildProcess>> launched;

    const juce::ScopedLock sl (lock);
    launched.erase (std::remove_if (launched.begin(), launched.end(),
                                    [] (const auto& p) { return ! p->isRunning(); }),
                    launched.end());

    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (juce::StringArray { "xdg-open", argument }, 0))
        return false;

    launched.push_back (std::move (process));
    return true;
}
} // namespace

bool openFolderInFileBrowser (const juce::File& folder)
{
    if (folder == juce::File() || ! folder.isDirectory())
        return false;

   #if JUCE_MAC
    return juce::Process::openDocument (folder.getFullPathName(), {});
   #else
    // A full path always begins with '/', so xdg-open cannot take it for an option.
    return startXdgOpen (folder.getFullPathName());
   #endif
}

bool openLinkInBrowser (const juce::String& address)
{
    // The scheme check also keeps an address from reading as an option of xdg-open.
    const bool web = address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://");
    if (! web || address.containsAnyOf ("\r\n"))
        return false;

   #if JUCE_MAC
    return juce::URL (address).launchInDefaultBrowser();
   #else
    return startXdgOpen (address);
   #endif
}
} // namespace qo::folders
