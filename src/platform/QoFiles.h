#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Reading files and folders that come from outside without JUCE's file helpers where those
// go wrong on what they find: a pipe keeps a reader waiting for a writer, and a name that is
// not well-formed UTF-8 overruns the String JUCE's directory walk copies it into.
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

struct FolderEntry
{
    juce::File file;
    bool isFolder = false; // a folder, or a link to one
    bool isLink = false;
    bool isHidden = false; // the name starts with '.'
};

// What a folder holds, in the order the file system lists it, without "." and "..". An entry
// whose name is not well-formed UTF-8 is left out before any String is made of its name.
std::vector<FolderEntry> listFolder (const juce::File& folder);
} // namespace qo::files
