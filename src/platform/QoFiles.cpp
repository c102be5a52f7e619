#include "platform/QoFiles.h"

#include "params/QoUtf8.h"

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qo::files
{
bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    // stat follows links: a link counts as what it points at.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    if (! isRegularFile (file))
        return false;
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxBytes;
    juce::MemoryOutputStream out (bytes, false);
    char buffer[65536];
    while (ok)
    {
        const auto got = ::read (fd, buffer, sizeof (buffer));
        if (got == 0)
            break;
        ok = got > 0 && out.getDataSize() + (size_t) got <= (size_t) maxBytes && out.write (buffer, (size_t) got);
    }
    ::close (fd);
    out.flush();
    return ok;
}

std::vector<FolderEntry> listFolder (const juce::File& folder)
{
    std::vector<FolderEntry> entries;
    const auto parent = juce::File::addTrailingSeparator (folder.getFullPathName());
    DIR* dir = ::opendir (parent.toRawUTF8());
    if (dir == nullptr)
        return entries;

    while (const auto* entry = ::readdir (dir))
    {
        const auto length = std::strlen (entry->d_name);
        if (std::strcmp (entry->d_name, ".") == 0 || std::strcmp (entry->d_name, "..") == 0)
            continue;
        const auto name = qo::utf8::toString (entry->d_name, length);
        if (! name)
            continue;

        FolderEntry found;
        found.file = juce::File::createFileWithoutCheckingPath (parent + *name);
        const auto* path = found.file.getFullPathName().toRawUTF8();
        struct stat info {};
        found.isFolder = ::stat (path, &info) == 0 && S_ISDIR (info.st_mode);
        found.isLink = ::lstat (path, &info) == 0 && S_ISLNK (info.st_mode);
        found.isHidden = entry->d_name[0] == '.';
        entries.push_back (std::move (found));
    }
    ::closedir (dir);
    return entries;
}
} // namespace qo::files
