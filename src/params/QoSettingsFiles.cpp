#include "params/QoSettingsFiles.h"

#include "params/QoSafeXml.h"
#include "platform/QoFiles.h"
#include "platform/QoUtf8.h"

QoSettingsFiles::~QoSettingsFiles()
{
    // The user's set saves itself on destruction and falls back on the all-users one.
    user.reset();
    common.reset();
}

void QoSettingsFiles::setStorageParameters (const juce::PropertiesFile::Options& newOptions)
{
    options = newOptions;
}

bool QoSettingsFiles::mayBeRead (const juce::File& file)
{
    if (! file.exists())
        return true;

    juce::MemoryBlock bytes;
    if (! qo::files::readRegularFile (file, qo::safexml::maxTextBytes, bytes))
        return false;
    // UTF-8 only: JUCE's own reading of UTF-16 splits each surrogate pair in two, and ours is
    // never written that way.
    const auto* b = static_cast<const unsigned char*> (bytes.getData());
    if (bytes.getSize() >= 2 && ((b[0] == 0xfe && b[1] == 0xff) || (b[0] == 0xff && b[1] == 0xfe)))
        return false;
    const auto text = qo::utf8::decodeFileText (bytes.getData(), bytes.getSize());
    return text && qo::safexml::parse (*text) != nullptr;
}

juce::PropertiesFile* QoSettingsFiles::getUserSettings()
{
    if (user == nullptr && options.applicationName.isNotEmpty())
    {
        auto commonOptions = options;
        commonOptions.commonToAllUsers = true;
        const auto commonFile = commonOptions.getDefaultFile();
        // A file with no name reads nothing and saves nowhere.
        common = std::make_unique<juce::PropertiesFile> (mayBeRead (commonFile) ? commonFile : juce::File(),
                                                         commonOptions);
        openUserFile();
    }
    return user.get();
}

void QoSettingsFiles::openUserFile()
{
    auto userOptions = options;
    userOptions.commonToAllUsers = false;
    const auto file = userOptions.getDefaultFile();
    userFileRefused = ! mayBeRead (file);
    user = std::make_unique<juce::PropertiesFile> (userFileRefused ? juce::File() : file, userOptions);
    user->setFallbackPropertySet (common.get());
}

bool QoSettingsFiles::saveIfNeeded()
{
    if (user == nullptr || ! user->needsToBeSaved())
        return true;
    if (! userFileRefused)
        return user->saveIfNeeded();

    // A setting changed: the user's set takes the refused file's place. It is written to a
    // new file beside it and renamed over it, so JUCE never reads the refused bytes.
    auto userOptions = options;
    userOptions.commonToAllUsers = false;
    const auto target = userOptions.getDefaultFile();
    if (target.isDirectory())
        return false;
    {
        const juce::TemporaryFile temp (target);
        juce::PropertiesFile replacement (temp.getFile(), userOptions);
        replacement.addAllPropertiesFrom (*user);
        if (! replacement.save() || ! temp.overwriteTargetFileWithTemporary())
            return false;
    }
    auto previous = std::move (user);
    previous->setNeedsToBeSaved (false);
    openUserFile();
    if (userFileRefused) // replaced again meanwhile: the set stays as it was
        user->addAllPropertiesFrom (*previous);
    return true;
}
