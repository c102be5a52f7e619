#include "platform/QoFiles.h"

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

} // namespace qo::files
