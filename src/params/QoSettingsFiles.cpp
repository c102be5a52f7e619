#include "params/QoSettingsFiles.h"

#include "params/QoSafeXml.h"
#include "platform/QoFiles.h"
#include "platform/QoUtf8.h"

QoSettingsFiles::~QoSettingsFiles()
{
    // JUCE's set would save itself on destruction without the check below: a save still due is
    // made here, and the set then lets go. It falls back on the all-users one, which goes last.
    saveIfNeeded();
    if (user != nullptr)
        user->setNeedsToBeSaved (false);
    user.reset();
    common.reset();
}

void QoSettingsFiles::setStorageParameters (const Storage& newStorage)
{
    storage = newStorage;
}

bool QoSettingsFiles::mayBeRead (const juce::File& file) const
{
    if (! file.exists())
        return true;

    juce::MemoryBlock bytes;
    if (! qo::files::readRegularFile (file, storage.limits.textBytes, bytes))
        return false;
    // UTF-8 only: JUCE's own reading of UTF-16 splits each surrogate pair in two, and ours is
    // never written that way.
    const auto* b = static_cast<const unsigned char*> (bytes.getData());
    if (bytes.getSize() >= 2 && ((b[0] == 0xfe && b[1] == 0xff) || (b[0] == 0xff && b[1] == 0xfe)))
        return false;
    const auto text = qo::utf8::decodeFileText (bytes.getData(), bytes.getSize());
    return text && qo::safexml::parse (*text, storage.limits) != nullptr;
}

juce::PropertiesFile* QoSettingsFiles::getUserSettings()
{
    if (user == nullptr && storage.options.applicationName.isNotEmpty())
    {
        auto commonOptions = storage.options;
        commonOptions.commonToAllUsers = true;
        // A file with no name reads nothing and saves nowhere.
        common = std::make_unique<juce::PropertiesFile> (mayBeRead (storage.commonFile) ? storage.commonFile : juce::File(),
                                                         commonOptions);
        openUserFile();
    }
    return user.get();
}

void QoSettingsFiles::openUserFile()
{
    const auto& file = storage.userFile;
    userFileRefused = ! mayBeRead (file);
    user = std::make_unique<juce::PropertiesFile> (userFileRefused ? juce::File() : file, storage.options);
    user->setFallbackPropertySet (common.get());
}

void QoSettingsFiles::refuseUserFile()
{
    auto previous = std::move (user);
    previous->setNeedsToBeSaved (false);
    userFileRefused = true;
    user = std::make_unique<juce::PropertiesFile> (juce::File(), storage.options);
    user->setFallbackPropertySet (common.get());
    user->addAllPropertiesFrom (*previous);
    user->setNeedsToBeSaved (true);
}

bool QoSettingsFiles::saveIfNeeded()
{
    if (user == nullptr || ! user->needsToBeSaved())
        return true;

    // The file may have been replaced since it was read, by hand while the host runs: one the
    // reader refuses now is handled as one refused at start, and never written over unkept.
    const auto& target = storage.userFile;
    const bool readable = mayBeRead (target);
    if (! userFileRefused)
    {
        if (readable)
            return user->saveIfNeeded();
        refuseUserFile();
    }

    // A setting changed: the user's set takes the refused file's place. The refused file keeps
    // its bytes under a new name first (unless another instance has replaced it meanwhile); ours
    // is written to a new file beside it and renamed over it, so JUCE never reads those bytes.
    if (target.isDirectory())
        return false;
    if (! readable && qo::files::keepUnderNewName (target, "refused") == juce::File() && target.exists())
        return false;
    {
        const juce::TemporaryFile temp (target);
        juce::PropertiesFile replacement (temp.getFile(), storage.options);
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
