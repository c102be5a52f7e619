#include "engine/PluginProcessor.h"

#include "engine/MessageThreadStall.h"
#include "engine/Tarnix_DelayModeEngineMain.h"
#include "gui/editor/PluginEditor.h"
#include "params/QoSafeXml.h"
#include "params/QoTextInt.h"
#include "platform/QoUtf8.h"

#include <algorithm>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace
{
// Replaces NaN and infinite samples by 0, so they never reach lines, filters or envelopes.
void zeroNonFinite (float* samples, int n) noexcept
{
    // Written without a branch so the loop vectorises: NaN fails the comparison too.
    for (int i = 0; i < n; ++i)
    {
        const float s = samples[i];
        samples[i] = std::abs (s) <= std::numeric_limits<float>::max() ? s : 0.0f;
    }
}

float largestValue (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (block.getNumChannels() == 0 || block.getNumSamples() == 0)
        return 0.0f;
    float m = block.getChannelPointer (0)[0];
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const float* s = block.getChannelPointer (ch);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            m = s[i] > m ? s[i] : m;
    }
    return m;
}

} // namespace

//==============================================================================
void TarnixAudioProcessor::OutputFade::prepare (double sampleRate) noexcept
{
    ramp.reset ((int) std::floor (sampleRate * 0.03));
    ramp.setCurrentAndTargetValue (1.0f);
    pendingTarget.store (1.0f);
}

void TarnixAudioProcessor::OutputFade::apply (float* const* channels, int numChannels, int numSamples) noexcept
{
    ramp.setTargetValue (pendingTarget.load (std::memory_order_relaxed));

    if (! ramp.isSmoothing())
    {
        const float gain = ramp.getTargetValue();
        if (gain != 1.0f)
            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::multiply (channels[ch], gain, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = ramp.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] *= g;
    }
}

//==============================================================================
namespace
{
// The preset name's value. A Value's listeners hear of a change only later, from the message
// loop; this source tells the processor at once, whoever writes it (the editor, a load, the
// modified mark), so the copy a host's thread may save from is never behind.
class PresetNameSource : public juce::Value::ValueSource
{
public:
    PresetNameSource (const juce::var& initial, std::function<void()> changed)
        : onChange (std::move (changed)), value (initial)
    {
    }

    juce::var getValue() const override { return value; }

    void setValue (const juce::var& newValue) override
    {
        if (newValue.equalsWithSameType (value))
            return;
        value = newValue;
        if (onChange != nullptr)
            onChange();
        sendChangeMessage (false);
    }

    // An editor's value may still refer to this source after the processor is gone.
    std::function<void()> onChange;

private:
    juce::var value;
};
} // namespace

//==============================================================================
TarnixAudioProcessor::BusesProperties TarnixAudioProcessor::makeBusesProperties()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::mono(), true);
}

TarnixAudioProcessor::TarnixAudioProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      QoParamBase (static_cast<juce::AudioProcessor&> (*this))
{
    // The MIDI-learn key list comes with the settings part, before the processor's own members.
    QoMidiLearnHandler::prepare();
    stateLoadingValue = 0;

    // Every record's keys exist before the engine, the engine before the defaults.
    delayData.createParamMap();
    for (int unit = 0; unit < 4; ++unit)
    {
        lfoData[(size_t) unit].createParamMap (unit);
        envData[(size_t) unit].createParamMap (unit);
        stepLfoData[(size_t) unit].createParamMap (unit);
        mpeData[(size_t) unit].createParamMap (unit);
        sahData[(size_t) unit].createParamMap (unit);
    }
    macroData.createParamMap();

    auto four = [] (auto& records) {
        using Record = typename std::remove_reference_t<decltype (records)>::value_type;
        return std::array<Record*, 4> { &records[0], &records[1], &records[2], &records[3] };
    };
    mainEngine = std::make_unique<Tarnix_MainEngine> (delayData, wsData, four (lfoData), four (envData),
                                                      four (stepLfoData), four (mpeData), four (sahData),
                                                      macroData, procOrderData, modSigState);
    buildParamRoutes();

    paramStateReady = false;
    makeMyParamState();
    paramStateReady = true;

    readSettingFile();

    presetNameValue.referTo (
        juce::Value (new PresetNameSource (presetNameValue.getValue(), [this] { keepTextsForHostThreads(); })));
    uistateTree.addListener (this);
    keepTextsForHostThreads();

    juce::MultiTimer::startTimer (jobFirstRestoreWindowEnd, 2000);
    juce::MultiTimer::startTimer (jobHandOverPoll, handOverPollMs);
}

TarnixAudioProcessor::~TarnixAudioProcessor()
{
    if (auto* source = dynamic_cast<PresetNameSource*> (&presetNameValue.getValueSource()))
        source->onChange = nullptr;
    uistateTree.removeListener (this);
    for (int id : { 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, (int) jobHandOverPoll })
        juce::MultiTimer::stopTimer (id);
}

//==============================================================================
void TarnixAudioProcessor::buildParamRoutes()
{
    paramRoutes.clear();
    using Record = ParamRoute::Record;
    auto addKeys = [this] (const juce::StringArray& keys, Record record, int unit) {
        for (int i = 0; i < keys.size(); ++i)
            paramRoutes.emplace (keys[i], ParamRoute { record, (juce::uint8) unit, (juce::int16) i });
    };

    addKeys (delayData.paramKeys, Record::delay, 0);
    for (int unit = 0; unit < 4; ++unit)
        addKeys (lfoData[(size_t) unit].paramKeys, Record::lfo, unit);
    for (int unit = 0; unit < 4; ++unit)
        addKeys (envData[(size_t) unit].paramKeys, Record::env, unit);
    for (int unit = 0; unit < 4; ++unit)
        addKeys (stepLfoData[(size_t) unit].paramKeys, Record::stepLfo, unit);
    for (int unit = 0; unit < 4; ++unit)
        addKeys (mpeData[(size_t) unit].paramKeys, Record::mpe, unit);
    for (int unit = 0; unit < 4; ++unit)
        addKeys (sahData[(size_t) unit].paramKeys, Record::sah, unit);
    addKeys (macroData.macroKeys, Record::macro, 0);
    paramRoutes.emplace ("master_byp", ParamRoute { Record::masterBypass, 0, 0 });

    // The engine's records, in the engine's own order.
    auto& engine = *mainEngine;
    addKeys (engine.eqData.paramKeys, Record::eq, 0);
    addKeys (engine.ampData.paramKeys, Record::amp, 0);
    addKeys (engine.masterOutData.paramKeys, Record::masterOut, 0);
    paramRoutes.emplace ("master_lim", ParamRoute { Record::limiterSwitch, 0, 0 });
    addKeys (engine.duckData.paramKeys, Record::duck, 0);
}

void TarnixAudioProcessor::parameterChanged (const juce::String& key, float value)
{
    // Host automation can hand NaN or infinity through; no record ever sees it.
    if (std::isfinite (value))
    {
        const auto found = paramRoutes.find (key);
        if (found != paramRoutes.end())
        {
            const auto route = found->second;
            const auto unit = (size_t) route.unit;
            auto& engine = *mainEngine;
            using Record = ParamRoute::Record;
            switch (route.record)
            {
                case Record::delay: delayData.setValueAt (route.index, value); break;
                case Record::lfo: lfoData[unit].setValueAt (route.index, value); break;
                case Record::env: envData[unit].setValueAt (route.index, value); break;
                case Record::stepLfo: stepLfoData[unit].setValueAt (route.index, value); break;
                case Record::mpe: mpeData[unit].storeValue (route.index, value); break;
                case Record::sah: sahData[unit].setValueAt (route.index, value); break;
                case Record::macro: macroData.storeValue (route.index, value); break;
                case Record::masterBypass: masterBypass.store (value > 0.0f); break;
                case Record::eq: engine.eqData.setValueAt (route.index, value); break;
                case Record::amp: engine.ampData.setValueAt (route.index, value); break;
                case Record::masterOut: engine.masterOutData.setValueAt (route.index, value); break;
                case Record::limiterSwitch: engine.setLimiterSwitch (value); break;
                case Record::duck: engine.duckData.setValueAt (route.index, value); break;
            }
        }
    }

    // The modified mark follows 500 ms after the last change. This may run on the
    // audio thread, so only the time is recorded; a message-thread job adds the mark.
    if (! stateLoading.load() && paramStateReady.load())
        modifiedMarkRequestMs.store (juce::jmax ((juce::uint32) 1, millisecondClock()));
}

void TarnixAudioProcessor::runPresetModifiedMark()
{
    auto name = presetNameValue.toString();
    if (name.containsChar ('*'))
        return;
    if (name.isEmpty())
        name = "Preset";
    presetNameValue = name + "*";
}

void TarnixAudioProcessor::pollHandOvers()
{
    const auto requested = modifiedMarkRequestMs.load();
    if (requested != 0 && millisecondClock() - requested >= (juce::uint32) presetModifiedDelayMs)
    {
        // A change that arrived meanwhile keeps its own request.
        auto expected = requested;
        if (modifiedMarkRequestMs.compare_exchange_strong (expected, 0))
            runPresetModifiedMark();
    }

    const auto reports = mainEngine->inputLevelReportCount.load();
    if (reports != lastInputLevelReportSeen)
    {
        lastInputLevelReportSeen = reports;
        inputLevel = (double) mainEngine->inputLevelReport.load();
    }
}

void TarnixAudioProcessor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case jobNewUndoTransaction:
            juce::MultiTimer::stopTimer (timerId);
            undoManager.beginNewTransaction();
            break;
        case jobPresetModifiedMark:
            juce::MultiTimer::stopTimer (timerId);
            runPresetModifiedMark();
            break;
        case jobClearUndoHistory:
            juce::MultiTimer::stopTimer (timerId);
            undoManager.clearUndoHistory();
            break;
        case jobRandomiserRelease:
            juce::MultiTimer::stopTimer (timerId);
            rndBusy = false;
            randomisingValue = false;
            break;
        case jobRandomiseAll:
            trigRandomizer ("ALL", 0);
            break;
        case jobPendingPresetLoad:
            juce::MultiTimer::stopTimer (timerId);
            loadStateFromXML (pendingPreset.get(), false);
            juce::MultiTimer::startTimer (jobFadeInAfterLoad, 50);
            break;
        case jobFadeInAfterLoad:
            juce::MultiTimer::stopTimer (timerId);
            setOutputFadeTarget (1.0f);
            delayData.clearRequest = true;
            for (auto& fx : mainEngine->fxParamData)
                fx.fxFlag = true;
            presetLoadBusy = false;
            break;
        case jobStateLoadAftermath:
            juce::MultiTimer::stopTimer (timerId);
            stateLoadingValue = 0;
            if (getActiveEditor() != nullptr)
                guiRefreshToggle = qo::leadingInt (guiRefreshToggle.toString()) == 1 ? 0 : 1;
            break;
        case jobFirstRestoreWindowEnd:
            juce::MultiTimer::stopTimer (timerId);
            initialRestore = false;
            break;
        case jobLatencyUpdate:
            if (mainEngine->latencyUpdatePending.exchange (false))
            {
                const int latency = mainEngine->limiterOn.load() ? mainEngine->limiter.getHoldLength() : 0;
                if (latency != getLatencySamples())
                    setLatencySamples (latency);
            }
            break;
        case jobHandOverPoll:
            pollHandOvers();
            break;
        default:
            break;
    }
}

void TarnixAudioProcessor::rndRstFinished()
{
    juce::MultiTimer::startTimer (jobRandomiserRelease, 200);
}

void TarnixAudioProcessor::trigWsMode2RndRst (int mode) { wsData.rndRstValue = mode; }
void TarnixAudioProcessor::trigFxUnitRndRst (int, float) {}

void TarnixAudioProcessor::trigMpeUnitRndRst (int unit, int mode, float)
{
    if (juce::isPositiveAndBelow (unit, 4))
        mpeData[(size_t) unit].rndRstMode = mode;
}

void TarnixAudioProcessor::trigSlfoUnitRndRst (int unit, int mode, float amount)
{
    if (! juce::isPositiveAndBelow (unit, 4))
        return;
    stepLfoData[(size_t) unit].rndRstAmount = (double) amount;
    stepLfoData[(size_t) unit].rndRstMode = mode;
}

void TarnixAudioProcessor::setOutputFadeTarget (float target) noexcept
{
    outputFade.setTarget (target);
}

//==============================================================================
void TarnixAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    processSpec.sampleRate = sampleRate;
    processSpec.numChannels = (juce::uint32) getMainBusNumOutputChannels();
    processSpec.maximumBlockSize = juce::jmax (processSpec.maximumBlockSize, (juce::uint32) juce::jmax (1, samplesPerBlock));

    const int channels = (int) processSpec.numChannels;
    const int maxBlock = (int) processSpec.maximumBlockSize;
    if (bypassBuffer.getNumChannels() != channels || bypassBuffer.getNumSamples() != maxBlock)
        bypassBuffer.setSize (channels, maxBlock);
    bypassBuffer.clear();
    sideChainBuffer.setSize (1, maxBlock);
    sideChainBuffer.clear();

    mainEngine->prepareIfChanged (processSpec);
    outputFade.prepare (sampleRate);
}

void TarnixAudioProcessor::releaseResources() {}

bool TarnixAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (! layouts.inputBuses.isEmpty() && layouts.getMainInputChannels() > 2)
        return false;
    if (layouts.outputBuses.isEmpty() || layouts.getMainOutputChannels() != 2)
        return false;
    return ! layouts.inputBuses.isEmpty() && layouts.getMainInputChannels() >= 1;
}

void TarnixAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

//==============================================================================
void TarnixAudioProcessor::readPlayHead (int numSamples, bool& playing)
{
    auto& engine = *mainEngine;
    playing = false;

    // Asked on every block: some wrappers hand a play head that lives for one callback.
    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
    {
        engine.restartPending = true;
        return;
    }

    const auto position = hostPlayHead->getPosition();
    const bool isPlaying = position.hasValue() && position->getIsPlaying();
    double ppq = 0.0;
    if (position.hasValue())
        ppq = position->getPpqPosition().orFallback (0.0);

    engine.hostPpq.store (isPlaying ? (float) ppq : -1.0f);

    const double tempo = position.hasValue() ? position->getBpm().orFallback (120.0) : 120.0;
    const float narrowed = (float) tempo;
    if (std::isfinite (narrowed) && narrowed > 0.0f && (double) narrowed != engine.bpm)
        engine.setTempo ((double) narrowed);

    if (isPlaying && position->getIsLooping())
    {
        const auto loop = position->getLoopPoints().orFallback (juce::AudioPlayHead::LoopPoints {});
        const double end = ppq + numSamples * engine.bpm / (60.0 * engine.processSpec.sampleRate);
        if (loop.ppqEnd - end < 0.05 && ! engine.loopWrapPending)
            engine.loopWrapPending = true;
        else if (engine.loopWrapPending && ppq - loop.ppqStart < 0.5)
            engine.loopWrapPending = false;
        engine.loopPpq = (float) ppq;
    }

    if (isPlaying)
    {
        engine.transportStopped = false;
        playing = true;
    }
    else
    {
        engine.transportStopped = true;
        engine.restartPending = true;
    }
}

void TarnixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();
    const int mainIn = juce::jmin (getMainBusNumInputChannels(), bufferChannels);
    const int mainOut = juce::jmin (getMainBusNumOutputChannels(), bufferChannels);

    int sideChainChannel = -1;
    if (auto* side = getBus (true, 1); side != nullptr && side->isEnabled() && side->getNumberOfChannels() > 0)
    {
        const int index = side->getChannelIndexInProcessBlockBuffer (0);
        if (juce::isPositiveAndBelow (index, bufferChannels))
            sideChainChannel = index;
    }

    for (int ch = 0; ch < mainIn; ++ch)
        zeroNonFinite (buffer.getWritePointer (ch), n);
    if (sideChainChannel >= 0)
        zeroNonFinite (buffer.getWritePointer (sideChainChannel), n);

    const int maxBlock = (int) processSpec.maximumBlockSize;
    if (maxBlock == 0 || mainOut == 0 || n == 0)
    {
        // Not prepared yet: nothing runs, the outputs that have no input stay silent.
        for (int ch = mainIn; ch < mainOut; ++ch)
            buffer.clear (ch, 0, n);
        return;
    }

    playHeadPassed = true;
    bool playing = false;
    readPlayHead (n, playing);

    const bool bypassed = masterBypass.load();

    // Blocks longer than announced are processed in pieces of the prepared size.
    for (int start = 0; start < n; start += maxBlock)
        processChunk (buffer, start, juce::jmin (maxBlock, n - start), mainIn, mainOut, sideChainChannel,
                      bypassed, playing);
}

void TarnixAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int start, int len, int mainIn,
                                         int mainOut, int sideChainChannel, bool bypassed, bool playing)
{
    auto& engine = *mainEngine;
    auto* const* channels = buffer.getArrayOfWritePointers();

    // The side-chain moves to its own buffer before the main outputs are cleared: with
    // a mono main input it shares the buffer's second channel with the right output.
    juce::dsp::AudioBlock<float> sideKey;
    if (sideChainChannel >= 0)
    {
        sideChainBuffer.copyFrom (0, 0, buffer, sideChainChannel, start, len);
        sideKey = juce::dsp::AudioBlock<float> (sideChainBuffer).getSubBlock (0, (size_t) len);
    }
    for (int ch = mainIn; ch < mainOut; ++ch)
        buffer.clear (ch, start, len);

    if (bypassed)
    {
        for (int ch = 0; ch < mainOut; ++ch)
            bypassBuffer.copyFrom (ch, 0, buffer, ch, start, len);
        if (mainIn == 1 && mainOut == 2)
            bypassBuffer.copyFrom (1, 0, bypassBuffer, 0, 0, len);
    }

    juce::dsp::AudioBlock<float> block (channels, (size_t) mainOut, (size_t) start, (size_t) len);

    auto& master = engine.masterOut;
    master.updateTargets();
    master.applyInputGain (block);

    engine.inputLevelCountdown -= len;
    if (engine.inputLevelCountdown <= 0)
    {
        engine.inputLevelCountdown = 4096;
        engine.inputLevelReport.store (largestValue (block));
        engine.inputLevelReportCount.fetch_add (1);
    }

    auto dry = engine.dryBuffer.getSubBlock (0, (size_t) len);
    dry.copyFrom (block);

    if (playing && engine.restartPending)
    {
        engine.getDelayModeEngine().reset();
        engine.restartPending = false;
    }

    juce::dsp::ProcessContextReplacing<float> context (block);
    for (auto* unit : engine.effectChain)
        unit->process (context);

    if (engine.duckData.isOn.load())
        master.ducker.applyDucking (block, dry, sideKey);

    master.mix (block, dry);
    master.applyOutputGain (block);

    if (engine.limiterOn.load (std::memory_order_relaxed))
        engine.limiter.process (context);
    else if (engine.limiterResetPending.exchange (false))
        engine.limiter.reset();

    if (bypassed)
        for (int ch = 0; ch < mainOut; ++ch)
            buffer.copyFrom (ch, start, bypassBuffer, ch, 0, len);

    float* outs[2] = { nullptr, nullptr };
    for (int ch = 0; ch < mainOut; ++ch)
        outs[ch] = channels[ch] + start;
    outputFade.apply (outs, mainOut, len);

    for (int ch = 0; ch < mainOut; ++ch)
        juce::FloatVectorOperations::clip (outs[ch], outs[ch], -20.0f, 20.0f, len);

    if (mainOut > 0)
        meterLeft.copySamples (outs[0], len);
    if (mainOut > 1)
        meterRight.copySamples (outs[1], len);
}

//==============================================================================
juce::AudioProcessorEditor* TarnixAudioProcessor::createEditor()
{
    return new TarnixAudioProcessorEditor (*this, wsData, meterLeft, meterRight, inputLevel, lfoData, envData,
                                           stepLfoData, mpeData, sahData, procOrderData, modSigState,
                                           stateLoadingValue, guiRefreshToggle);
}

bool TarnixAudioProcessor::hasEditor() const { return true; }
const juce::String TarnixAudioProcessor::getName() const { return "Tarnix_free"; }
bool TarnixAudioProcessor::acceptsMidi() const { return false; }
bool TarnixAudioProcessor::producesMidi() const { return false; }
bool TarnixAudioProcessor::isMidiEffect() const { return false; }
// A feedback loop whose gain can reach above 1 rings for ever: an infinite tail keeps hosts
// that suspend plug-ins on silent input (and offline renders) from cutting the echoes off.
// JUCE's VST3 wrapper passes infinity on as the format's infinite tail.
double TarnixAudioProcessor::getTailLengthSeconds() const { return std::numeric_limits<double>::infinity(); }
int TarnixAudioProcessor::getNumPrograms() { return 1; }
int TarnixAudioProcessor::getCurrentProgram() { return 0; }
void TarnixAudioProcessor::setCurrentProgram (int) {}
const juce::String TarnixAudioProcessor::getProgramName (int) { return {}; }
void TarnixAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
namespace
{
constexpr juce::uint32 chunkMagic = 0x21324356;
constexpr int numHostRows = 122;
constexpr int lastUnlockedRow = 83; // rows past it keep their values under the master lock

// Attribute text as a number; text that is not a number, NaN or infinity reads as 0.
double finiteAttribute (const juce::XmlElement& element, const juce::String& name)
{
    const double v = element.getDoubleAttribute (name, 0.0);
    return std::isfinite (v) ? v : 0.0;
}

// A value tree has no text: text a crafted state puts among these children is left out (JUCE
// would assert on it and append nothing).
juce::ValueTree treeWithoutText (const juce::XmlElement& element)
{
    juce::XmlElement copy (element);
    const std::function<void (juce::XmlElement&)> dropText = [&] (juce::XmlElement& e) {
        e.deleteAllTextElements();
        for (auto* child : e.getChildIterator())
            dropText (*child);
    };
    dropText (copy);
    return juce::ValueTree::fromXml (copy);
}

const juce::XmlElement* childIgnoringCase (const juce::XmlElement& element, const juce::String& tag)
{
    for (auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

// What a restore keeps of the texts it is given, so that the plug-in's own save of them passes
// the gate and loads back quickly: JUCE's writer makes up to 10 bytes of one character.
// A name is cut on a character boundary; an order list longer than any the order strip writes
// is no order list, and the default order applies as when none is given.

juce::String keptPresetName (const juce::String& name)
{
    return name.length() > PluginSettingState::maxPresetNameChars ? name.substring (0, PluginSettingState::maxPresetNameChars)
                                                                  : name;
}

juce::String keptOrderText (const juce::String& order)
{
    return order.length() > ProcOrderData::maxOrderTextChars ? juce::String (ProcOrderData::defaultOrderText) : order;
}

// A path longer than a real one is not saved.
juce::String savedPresetPath (const juce::String& path)
{
    return path.getNumBytesAsUTF8() <= (size_t) PluginSettingState::maxPathBytes ? path : juce::String();
}

// Written with every character an entity (at most 10 bytes for a character, and 6 for a byte:
// '"' becomes "&quot;"), the longest name, order list and path still fit the gate's bounds.
static_assert (PluginSettingState::maxPresetNameChars * 10 <= qo::safexml::maxValueBytes);
static_assert (ProcOrderData::maxOrderTextChars * 10 <= qo::safexml::maxValueBytes);
static_assert (PluginSettingState::maxPathBytes * 6 <= qo::safexml::maxValueBytes);
static_assert (PluginSettingState::maxPresetNameChars + ProcOrderData::maxOrderTextChars + PluginSettingState::maxPathBytes
               <= qo::safexml::maxEntities);
} // namespace

HostStateBridge::Texts TarnixAudioProcessor::currentTexts()
{
    HostStateBridge::Texts texts;
    texts.presetName = presetNameValue.toString();
    texts.presetPath = savedPresetPath (currentPresetPath);
    texts.order = uistateTree.getProperty ("procorder").toString();
    texts.masterLock = qo::leadingInt (uistateTree.getProperty ("masterlock").toString());
    texts.rndFxType = qo::leadingInt (uistateTree.getProperty ("rndopt_fxtyp").toString());
    texts.rndMod = qo::leadingInt (uistateTree.getProperty ("rndopt_mod").toString());
    return texts;
}

void TarnixAudioProcessor::keepTextsForHostThreads()
{
    hostStateBridge.keepTexts (currentTexts());
}

void TarnixAudioProcessor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    keepTextsForHostThreads();
}

void TarnixAudioProcessor::setCurrentPresetPath (const juce::String& path)
{
    currentPresetPath = path;
    keepTextsForHostThreads();
}

void TarnixAudioProcessor::saveStateToXML (juce::XmlElement& element)
{
    writeState (element, currentTexts());
}

void TarnixAudioProcessor::writeState (juce::XmlElement& element, const HostStateBridge::Texts& texts)
{
    // "1.2.0" read as a number stops at the second point: 1.2 as a float.
    element.setAttribute ("pluginVersion", (double) (float) juce::String (JucePlugin_VersionString).getDoubleValue());
    element.setAttribute ("presetName", texts.presetName);
    element.setAttribute ("lastPresetFolder", texts.presetPath);
    element.setAttribute ("procorder", texts.order);
    element.setAttribute ("masterlock", texts.masterLock);
    element.setAttribute ("rndopt_fxtyp", texts.rndFxType);
    element.setAttribute ("rndopt_mod", texts.rndMod);

    for (int row = 0; row < hostParamIds.size(); ++row)
    {
        const auto& id = hostParamIds.getReference (row);
        if (auto* raw = valueTreeState.getRawParameterValue (id))
            element.setAttribute (id, (double) raw->load());
    }
}

juce::XmlElement TarnixAudioProcessor::getXmlStateForSaveingPreset()
{
    juce::XmlElement element (stateRootTag);
    saveStateToXML (element);
    return element;
}

void TarnixAudioProcessor::loadStateFromXML (juce::XmlElement* element, bool)
{
    if (element != nullptr && element->getTagName().equalsIgnoreCase (stateRootTag))
    {
        stateLoadingValue = 1;
        stateLoading = true;

        presetNameValue = element->hasAttribute ("presetName") ? keptPresetName (element->getStringAttribute ("presetName"))
                                                                : juce::String ("Preset");

        const auto order = element->hasAttribute ("procorder") ? keptOrderText (element->getStringAttribute ("procorder"))
                                                               : juce::String (ProcOrderData::defaultOrderText);
        undoManager.beginNewTransaction();
        uistateTree.setProperty ("procorder", order, &undoManager);
        procOrderData.setNewOrderStr (order);

        const bool firstRestore = initialRestore.load();
        if (firstRestore)
            for (auto* option : { "masterlock", "rndopt_fxtyp", "rndopt_mod" })
                uistateTree.setProperty (option, qo::leadingInt (element->getStringAttribute (option)), nullptr);

        const bool locked = getMasterLockState();
        for (int row = 0; row < juce::jmin (numHostRows, hostParamIds.size()); ++row)
        {
            if (! (firstRestore || ! locked || row <= lastUnlockedRow))
                continue;
            const auto& id = hostParamIds.getReference (row);
            // A missing attribute restores 0, not the default: saved states rely on it.
            valueTreeState.getParameterAsValue (id) = finiteAttribute (*element, id);
        }

        if (auto* ws = childIgnoringCase (*element, "wsshape"))
            wsshapeTree = treeWithoutText (*ws);

        for (int unit = 1; unit <= 4; ++unit)
        {
            if (auto* mpe = childIgnoringCase (*element, "mpe" + juce::String (unit)))
                mpeData[(size_t) unit - 1].envTree = treeWithoutText (*mpe);
            mpeData[(size_t) unit - 1].setMpEnvTableStateFromString (
                element->getStringAttribute ("mpetblstr" + juce::String (unit)));
        }
    }

    initialRestore = false;
    stateLoading = false;
    juce::MultiTimer::startTimer (jobStateLoadAftermath, 100);

    // JUCE's parser puts every element and attribute name into a global pool, a sorted array it
    // clears of unused names only every 30 s: restores in a row, each with new names, would each
    // insert into a larger one. The names of the restores before this one are let go now.
    juce::StringPool::getGlobalPool().garbageCollect();
}

void TarnixAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    try
    {
        juce::MemoryBlock saved;
        // A restore that could not be applied yet is what the host gave last, byte for byte.
        if (const auto parked = hostStateBridge.parked())
        {
            juce::MemoryOutputStream out (saved, false);
            const auto numBytes = parked->text.getNumBytesAsUTF8();
            out.writeInt ((int) chunkMagic);
            out.writeInt ((int) numBytes);
            out.write (parked->text.toRawUTF8(), numBytes);
            out.writeByte (0);
        }
        else
        {
            juce::XmlElement element (stateRootTag);
            // Without the message thread's lock, its texts are those it last kept for us.
            if (! MessageThreadStall::callWithMessageThreadLocked ([&] { saveStateToXML (element); }))
                writeState (element, hostStateBridge.keptTexts());
            copyXmlToBinary (element, saved);
        }
        destData = std::move (saved);
    }
    catch (...)
    {
        // Out of memory: destData stays as the host handed it (JUCE's wrappers hand an empty
        // block, which the host then stores), never a torn state.
    }
}

void TarnixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    try
    {
        auto text = checkedChunkText (data, sizeInBytes);
        auto element = text ? qo::safexml::parse (*text) : nullptr;
        const bool ours = element != nullptr && element->getTagName().equalsIgnoreCase (stateRootTag);
        const bool applied = MessageThreadStall::callWithMessageThreadLocked ([&] {
            if (element != nullptr)
            {
                // This state supersedes one still parked.
                if (ours)
                    hostStateBridge.dropParked();
                loadStateFromXML (element.get(), false);
                markHostRestore (*element);
            }
            juce::MultiTimer::startTimer (jobFirstRestoreWindowEnd, 300);
        });

        // The message thread did not hand its lock over (the manager is gone or stopping, or its
        // thread is stuck, maybe waiting for the host's): the state is parked, a save returns it,
        // and it is applied when that thread runs. A foreign element would change nothing there.
        if (! applied && ours)
            hostStateBridge.park ({ std::move (element), std::move (*text) });
    }
    catch (...)
    {
        // Out of memory: the state in force stays.
    }
}

std::optional<juce::String> TarnixAudioProcessor::checkedChunkText (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto magic = juce::ByteOrder::littleEndianInt (bytes);
    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (magic != chunkMagic || length <= 0)
        return {};
    // A length past the end reads the bytes present.
    const auto available = (size_t) juce::jmin ((juce::int64) length, (juce::int64) sizeInBytes - 8);
    const auto* text = reinterpret_cast<const char*> (bytes + 8);
    const auto textLength = (size_t) (std::find (text, text + available, '\0') - text);
    // Text that is not well-formed UTF-8 is refused like any other unreadable chunk.
    if (textLength == 0 || textLength > (size_t) qo::safexml::maxTextBytes)
        return {};
    return qo::utf8::toString (text, textLength);
}

void TarnixAudioProcessor::applyPendingHostState()
{
    const auto parked = hostStateBridge.parked();
    if (parked == nullptr)
        return;

    // The restore stays parked while it is applied, so a save meanwhile still returns it.
    loadStateFromXML (parked->element.get(), false);
    markHostRestore (*parked->element);
    juce::MultiTimer::startTimer (jobFirstRestoreWindowEnd, 300);
    hostStateBridge.parkedApplied (parked);
}

void TarnixAudioProcessor::markHostRestore (const juce::XmlElement& element)
{
    // The host's own preset browser, undo or compare put this state here: the picked preset file
    // no longer holds it, so Overwrite must ask for a new file, as after a paste.
    if (element.getTagName().equalsIgnoreCase (stateRootTag))
        setStateFromElsewhere (true);
}

void TarnixAudioProcessor::handOverPreset (std::unique_ptr<juce::XmlElement> element)
{
    if (element == nullptr)
        return;
    pendingPreset = std::move (element);
    presetLoadBusy = true;
    // A fade-in still pending from an earlier load would bring the output back up while this
    // one is applied: every load happens at silence.
    juce::MultiTimer::stopTimer (jobFadeInAfterLoad);
    setOutputFadeTarget (0.0f);
    juce::MultiTimer::startTimer (jobPendingPresetLoad, 30);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarnixAudioProcessor();
}
