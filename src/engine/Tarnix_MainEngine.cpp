/*
 * Builds the fixed chain (delay holder, amp, EQ) with its parameter records, routes parameter
 * changes to those records, and re-prepares every unit when the processing setup changes. Units
 * are found by their slot: slot 0 is the delay holder, 1 the amp, 2 the EQ. Each re-preparation
 * reallocates the shared modulation block and hands it to the delay holder, amp, EQ, master out
 * and ducker. Tempo goes to the modulation handler and the delay holder.
 */
#include "engine/Tarnix_MainEngine.h"

#include "engine/Tarnix_DelayModeEngineMain.h"
#include "params/WsData.h"
#include "units/Qo3BandEQ_Engine.h"
#include "units/QoAmpEngine.h"

#include <cmath>

namespace
{
constexpr int numModChannels = 8;
// Length used only until the first preparation sizes the block to the host's block size.
constexpr int initialModBlockLength = 512;

// Zero-filled, 16-byte aligned channel storage viewed as an AudioBlock.
juce::dsp::AudioBlock<float> allocateBlock (juce::HeapBlock<char>& storage, int channels, int samples)
{
    // Negative counts are clamped to 0, which gives an empty block.
    juce::dsp::AudioBlock<float> block (storage, (size_t) juce::jmax (0, channels), (size_t) juce::jmax (0, samples), 16);
    block.clear();
    return block;
}
} // namespace

Tarnix_MainEngine::Tarnix_MainEngine (Tarnix_DelayData& delayData, WsData& ws,
                                      Four<LfoData> lfoData, Four<EnvData> envData, Four<StepLfoData> stepLfoData,
                                      Four<MpeData> mpeData, Four<SahData> sahData,
                                      MacroData& macroData, ProcOrderData& procOrder, ModSigState& modSigState)
    : wsData (ws),
      masterOut (masterOutData, duckData),
      modHandler (lfoData, envData, stepLfoData, mpeData, sahData, macroData, modSigState),
      procOrderData (procOrder)
{
    // Allocated here so the block is valid before any preparation runs.
    modSignalBlock = allocateBlock (modSignalStorage, numModChannels, initialModBlockLength);

    // The processing order; it never changes, whatever the stored process order says.
    effectChain.add (new Tarnix_DelayModeEngineMain (delayData));
    // getDelayModeEngine and prepareIfChanged cast slots 0, 1 and 2 by position, so the order of
    // these adds must stay.
    effectChain.add (new QoAmpEngine (ampData));
    effectChain.add (new Qo3BandEQ (eqData));

    for (int unit = 0; unit < 2; ++unit)
    {
        fxParamData[(size_t) unit].createParamMap (unit);
        modDepData[(size_t) unit].createParamMap (unit);
    }

    eqData.createParamMap();
    wsData.createParamMap();
    ampData.createParamMap();
    masterOutData.createParamMap();
    duckData.createParamMap();
}

Tarnix_MainEngine::~Tarnix_MainEngine()
{
    // The chain goes last unit first.
    while (! effectChain.isEmpty())
        effectChain.removeLast();
}

Tarnix_DelayModeEngineMain& Tarnix_MainEngine::getDelayModeEngine() noexcept
{
    // Unchecked: slot 0 is always the delay holder, because the constructor fills the chain.
    return *static_cast<Tarnix_DelayModeEngineMain*> (effectChain.getUnchecked (0));
}

void Tarnix_MainEngine::parameterChanged (const juce::String& id, float newValue)
{
    // NaN or infinite values are dropped before any record sees them.
    if (! std::isfinite (newValue))
        return;

    // The first record that accepts the id ends the dispatch, so an id that the EQ takes never
    // reaches the amp, master out or ducker.
    if (eqData.setParam (id, newValue))
        return;
    if (ampData.setParam (id, newValue))
        return;
    if (masterOutData.setParam (id, newValue))
        return;
    if (id == "master_lim")
    {
        setLimiterSwitch (newValue);
        return;
    }
    duckData.setParam (id, newValue);
}

void Tarnix_MainEngine::setLimiterSwitch (float newValue) noexcept
{
    // Any positive value switches the limiter on; 0 or below switches it off.
    const bool on = newValue > 0.0f;
    limiterOn.store (on, std::memory_order_relaxed);
    // Raised on every call, in either direction.
    latencyUpdatePending.exchange (true);
    // The limiter reset is requested only when it is switched off.
    if (! on)
        limiterResetPending.store (true, std::memory_order_relaxed);
}

bool Tarnix_MainEngine::prepareIfChanged (const juce::dsp::ProcessSpec& spec)
{
    // Exact comparison: preparing twice with 48000 Hz, 512 samples and 2 channels returns false
    // the second time and leaves every unit's state as it was.
    if (spec.sampleRate == processSpec.sampleRate && spec.maximumBlockSize == processSpec.maximumBlockSize
        && spec.numChannels == processSpec.numChannels)
        return false;

    processSpec = spec;
    const int maxBlock = (int) spec.maximumBlockSize;
    const double rate = spec.sampleRate;

    // Reallocating frees the old storage, so every holder below gets the new view, or it would
    // point at freed memory.
    modSignalBlock = allocateBlock (modSignalStorage, numModChannels, maxBlock);
    // Set before the loop, because the holder's prepare copies it into its engine.
    getDelayModeEngine().modSignalBlock = modSignalBlock;
    static_cast<QoAmpEngine*> (effectChain[1])->setModSignalBlock (modSignalBlock);
    static_cast<Qo3BandEQ*> (effectChain[2])->setModSignalBlock (modSignalBlock);

    // Sized to the host's channel count and the largest block.
    dryBuffer = allocateBlock (dryStorage, (int) spec.numChannels, maxBlock);

    for (auto* unit : effectChain)
        unit->prepare (spec);

    limiter.prepare (spec);
    limiter.applyOutputSettings();

    modHandler.prepare (spec);

    masterOut.prepare (spec);
    masterOut.setModSignalBlock (modSignalBlock);
    masterOut.ducker.setModSignalBlock (modSignalBlock);

    // Computed for completeness; nothing in the block runs the shelves.
    const float shelfRate = (float) juce::jmax (1000.0, rate);
    lowShelf.setSampleRate (shelfRate);
    lowShelf.updateCoef();
    lowShelf.setFrequency (3000.0f);
    lowShelf.setQ (0.7f);
    lowShelf.setGainDb (-18.0f);
    lowShelf.updateCoef();
    highShelf.setSampleRate (shelfRate);
    highShelf.updateCoef();
    highShelf.setFrequency (6000.0f);
    highShelf.setQ (0.707f);
    highShelf.setGainDb (-18.0f);
    highShelf.updateCoef();
    return true;
}

void Tarnix_MainEngine::setTempo (double newBpm)
{
    // The tempo is stored here first, then passed to the modulation handler and to the delay
    // holder, which passes it on to its engine.
    bpm = newBpm;
    modHandler.setBpm ((float) newBpm);
    getDelayModeEngine().setBpm ((float) newBpm);
}
