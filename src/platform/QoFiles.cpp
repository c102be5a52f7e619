#include "platform/QoFiles.h"

#include <cerrno>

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

namespace
{
// Copies a regular file into a file created here, never into one that exists: 0, or the error
// (EEXIST when the name is taken), with nothing left at the target.
int copyToNewFile (const char* source, const char* target)
{
    const int in = ::open (source, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat info {};
    if (::fstat (in, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (in);
        return EINVAL;
    }
    const int out = ::open (target, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (out < 0)
    {
        const int error = errno;
        ::close (in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (ssize_t got; error == 0 && (got = ::read (in, buffer, sizeof (buffer))) != 0;)
    {
        if (got < 0)
            error = errno;
        for (ssize_t done = 0; error == 0 && done < got;)
        {
            const auto put = ::write (out, buffer + done, (size_t) (got - done));
            if (put < 0)
                error = errno;
            else
                done += put;
        }
    }
    if (::close (out) != 0 && error == 0)
        error = errno;
    ::close (in);
    if (error != 0)
        ::unlink (target);
    return error;
}
} // namespace

juce::File keepUnderNewName (const juce::File& file, const juce::String& tag)
{
    const auto source = file.getFullPathName();
    // Names are tried in order; a thousand taken ones mean something else is wrong.
    for (int n = 1; n <= 1000; ++n)
    {
        const juce::File kept (source + "." + tag + "-" + juce::String (n));
        const auto target = kept.getFullPathName();
        int error = ::link (source.toRawUTF8(), target.toRawUTF8()) == 0 ? 0 : errno;
        // No hard links on this file system (or too many): the bytes are copied.
        if (error == EPERM || error == EMLINK || error == ENOTSUP)
            error = copyToNewFile (source.toRawUTF8(), target.toRawUTF8());
        if (error == 0)
            return kept;
        if (error != EEXIST)
            return {};
    }
    return {};
}
} // namespace qo::files
