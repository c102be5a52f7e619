#pragma once

#include <juce_core/juce_core.h>

// Reading files that come from outside without JUCE's file helpers, which would open a pipe put
// in a file's place and wait for a writer.
namespace qo::files
{
// True for a regular file, or a link to one. Anything else (a pipe, a device, a folder) is no
// file to read: opening a pipe for reading waits for a writer.
bool isRegularFile (const juce::File& file);

// The bytes of a regular file of at most maxBytes, or false. The type is checked again on the
// opened descriptor (the path may have been swapped since) and the open never waits, so a pipe
// or device put in its place is not read; the cap applies to the bytes read, not to a size a
// file system reports.
bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

// Gives the file a second name beside it, "<its name>.<tag>-<n>" with the lowest n from 1 that no
// entry has, so that replacing the file keeps its bytes there. No existing entry is ever
// overwritten, not even one made meanwhile by another process: a hard link, or where the file
// system has none a copy into a newly created file, fails on a name that is taken. The new name,
// or File() when none could be given.
juce::File keepUnderNewName (const juce::File& file, const juce::String& tag);
} // namespace qo::files
