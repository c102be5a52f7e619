/*
 * Holds the delay engines and passes prepare, process, reset and tempo to the Simple engine in
 * slot 0; a two-step timer sequence ends by raising the ready flag.
 */
#include "engine/Tarnix_DelayModeEngineMain.h"

#include "engine/Tarnix_SimpleDelayEngine.h"

#include <thread>

Tarnix_DelayModeEngineMain::Tarnix_DelayModeEngineMain (Tarnix_DelayData& d) : data (d)
{
    engines[0] = std::make_unique<Tarnix_SimpleDelayEngine> (data);
}

Tarnix_DelayModeEngineMain::~Tarnix_DelayModeEngineMain()
{
    // Both timers stop before any engine is released.
    stopTimer (0);
    stopTimer (1);
    engines[1].reset();
    engines[0].reset();
}

void Tarnix_DelayModeEngineMain::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    engines[0]->prepare (spec);
    // Copied after the engine's prepare, so the engine holds whatever block the holder was given
    // before this call.
    engines[0]->modSignalBlock = modSignalBlock;
    smoother.reset (spec.sampleRate, 0.05);
}

void Tarnix_DelayModeEngineMain::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    engines[0]->process (context);
}

void Tarnix_DelayModeEngineMain::reset()
{
    engines[0]->reset();
}

void Tarnix_DelayModeEngineMain::setBpm (float newBpm) noexcept
{
    bpm = newBpm;
    engines[0]->bpm = newBpm;
}

void Tarnix_DelayModeEngineMain::timerCallback (int timerID)
{
    // Job 0 stops itself and starts job 1 at 30 ms; job 1 stops itself and sets ready, so ready
    // comes at least 30 ms after job 0 fires.
    if (timerID == 1)
    {
        stopTimer (1);
        ready.store (true);
    }
    else if (timerID == 0)
    {
        stopTimer (0);
        std::thread ([] {}).join();
        startTimer (1, 30);
    }
}
