#pragma once

#include "engine/PluginProcessor.h"
#include "params/TextBytesSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tarnix::test
{
// The plain value of every host parameter, read the way any thread may.
inline std::vector<float> rawValues (TarnixAudioProcessor& p)
{
    std::vector<float> v;
    for (auto& id : p.hostParamIds)
        v.push_back (p.getValueTreeState().getRawParameterValue (id)->load());
    return v;
}

// A host chunk of this text, framed as the plug-in frames its state.
inline juce::MemoryBlock chunkWithText (const juce::String& text, std::optional<int> lengthField = {})
{
    return chunkOfBytes (text.toStdString(), lengthField);
}

// The text of a host chunk.
inline juce::String textOf (const juce::MemoryBlock& chunk)
{
    return chunk.getSize() > 9 ? juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9)
                               : juce::String();
}

// Runs fn on a thread of its own, as a host calls from its threads (on Linux, JUCE's wrappers
// run the plug-in's message thread apart from them), and keeps the message loop going here
// until fn returns.
inline void onHostThread (const std::function<void()>& fn)
{
    std::atomic<bool> done { false };
    std::thread host ([&] {
        fn();
        done = true;
    });
    while (! done.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    host.join();
}

// Runs fn on a host thread while this thread, the message thread, runs no message at all: it is
// held, as by a host's UI thread that waits for the thread that restores.
inline void whileMessageThreadHeld (const std::function<void()>& fn)
{
    std::thread host (fn);
    host.join();
}

// A state of the plug-in's own making, with the given name and one parameter moved.
inline juce::MemoryBlock stateNamed (const juce::String& name, double feedback)
{
    TarnixAudioProcessor source;
    auto element = source.getXmlStateForSaveingPreset();
    element.setAttribute ("presetName", name);
    element.setAttribute ("simpl_fb", feedback);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (element, block);
    return block;
}

inline float feedbackOf (TarnixAudioProcessor& p)
{
    return p.getValueTreeState().getRawParameterValue ("simpl_fb")->load();
}

// A host play head: tempo, playing flag and a position that advances with each block.
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setTimeInSamples (samples);
        return info;
    }

    void advance (int numSamples, double sampleRate)
    {
        samples += numSamples;
        ppq += numSamples * bpm / (60.0 * sampleRate);
    }

    double bpm = 120.0;
    bool playing = true;
    bool present = true;
    double ppq = 0.0;
    juce::int64 samples = 0;
};

// Drives a processor the way a host does: prepare, then blocks with a play head.
struct HostedProcessor
{
    explicit HostedProcessor (double rate = 48000.0, int block = 512, int inputs = 2)
        : sampleRate (rate), blockSize (block)
    {
        processor = std::make_unique<TarnixAudioProcessor>();
        if (inputs == 1)
        {
            auto layout = processor->getBusesLayout();
            layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
            processor->setBusesLayout (layout);
        }
        processor->setPlayHead (&playHead);
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
    }

    ~HostedProcessor() { processor->releaseResources(); }

    // Sets a host parameter by id to a plain value, as automation would.
    void set (const juce::String& id, float plainValue)
    {
        auto* p = processor->getValueTreeState().getParameter (id);
        if (p == nullptr)
            throw std::invalid_argument (("no parameter " + id).toStdString());
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    // Runs one block in place (buffer holds all bus channels).
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        playHead.advance (buffer.getNumSamples(), sampleRate);
    }

    int numBufferChannels() const
    {
        return juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
    }

    double sampleRate;
    int blockSize;
    TestPlayHead playHead;
    std::unique_ptr<TarnixAudioProcessor> processor;
};
// A host's audio callback for tests that work beside it: prepares the processor and runs blocks
// of noise (side chain included) through it on a thread of its own until destroyed.
class RunningAudioThread
{
public:
    explicit RunningAudioThread (TarnixAudioProcessor& p, int block = 256) : processor (p)
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, block);
        processor.prepareToPlay (48000.0, block);
        thread = std::thread ([this, block] {
            juce::AudioBuffer<float> buffer (3, block);
            juce::MidiBuffer midi;
            juce::Random random (7);
            while (running.load())
            {
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
                processor.processBlock (buffer, midi);
            }
        });
    }

    ~RunningAudioThread()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

private:
    TarnixAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace tarnix::test
