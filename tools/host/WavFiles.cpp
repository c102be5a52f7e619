/*
 * Loads a WAV file into a two-channel float buffer, copying a mono file's single channel to both
 * sides, and saves such a buffer as a two-channel 32-bit WAV file. Both functions return false and
 * set error on any failure; on success they leave error untouched.
 */
#include "WavFiles.h"

namespace
{
// An hour of stereo audio at 192 kHz: more than any render here needs, small enough to hold.
constexpr juce::int64 maxFrames = (juce::int64) 192000 * 3600;
} // namespace

bool readStereoWav (const juce::File& file, juce::AudioBuffer<float>& stereo, double& sampleRate,
                    juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "input file not found: " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    // The reader takes over the input stream, so the stream is closed when reader goes out of
    // scope.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        error = "not a readable WAV file: " + file.getFullPathName();
        return false;
    }
    if (reader->lengthInSamples <= 0 || reader->numChannels == 0 || reader->sampleRate <= 0.0)
    {
        error = "the WAV file holds no audio: " + file.getFullPathName();
        return false;
    }
    // This cap keeps the frame count within int range for the cast below: 192000 × 3600 is
    // 691,200,000, well under 2,147,483,647.
    if (reader->lengthInSamples > maxFrames)
    {
        error = "the WAV file is longer than an hour at 192 kHz: " + file.getFullPathName();
        return false;
    }

    const int frames = (int) reader->lengthInSamples;
    stereo.setSize (2, frames);
    stereo.clear();
    const bool mono = reader->numChannels == 1;
    // File channel 0 fills buffer channel 0, and file channel 1 fills buffer channel 1 unless the
    // file is mono. Any further channels are not read.
    if (! reader->read (&stereo, 0, frames, 0, true, ! mono))
    {
        error = "could not read the audio of " + file.getFullPathName();
        return false;
    }
    if (mono)
        stereo.copyFrom (1, 0, stereo, 0, 0, frames);

    sampleRate = reader->sampleRate;
    return true;
}

bool writeStereoWav (const juce::File& file, const juce::AudioBuffer<float>& stereo, double sampleRate,
                     juce::String& error)
{
    if (! file.getParentDirectory().createDirectory())
    {
        error = "cannot create the folder " + file.getParentDirectory().getFullPathName();
        return false;
    }
    // The old file is deleted first so that no bytes from an earlier, longer file remain after the
    // new one.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    // The stream is released only after the writer exists, so if createWriterFor fails, the
    // unique_ptr still deletes it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write a WAV file at " + juce::String (sampleRate) + " Hz: " + file.getFullPathName();
        return false;
    }
    stream.release(); // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (stereo, 0, stereo.getNumSamples()))
    {
        error = "writing failed: " + file.getFullPathName();
        return false;
    }
    return true;
}
