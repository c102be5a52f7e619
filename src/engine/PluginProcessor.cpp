#include "engine/PluginProcessor.h"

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
    // The defaults reach the records before the host can change anything.
    paramStateReady = false;
    makeMyParamState();
    paramStateReady = true;
}

TarnixAudioProcessor::~TarnixAudioProcessor()
{
    juce::MultiTimer::stopTimer (randomiserReleaseJob);
}

void TarnixAudioProcessor::parameterChanged (const juce::String&, float) {}

// The randomiser stays busy until 200 ms after its last call.
void TarnixAudioProcessor::rndRstFinished()
{
    juce::MultiTimer::startTimer (randomiserReleaseJob, 200);
}

void TarnixAudioProcessor::timerCallback (int timerId)
{
    if (timerId == randomiserReleaseJob)
    {
        juce::MultiTimer::stopTimer (randomiserReleaseJob);
        rndBusy = false;
        randomisingValue = false;
    }
}

void TarnixAudioProcessor::prepareToPlay (double, int) {}
void TarnixAudioProcessor::releaseResources() {}

bool TarnixAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannels();
    return layouts.getMainOutputChannels() == 2 && (in == 1 || in == 2);
}

void TarnixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int mainIn = getMainBusNumInputChannels();
    for (int ch = mainIn; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
    if (mainIn == 1 && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

juce::AudioProcessorEditor* TarnixAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool TarnixAudioProcessor::hasEditor() const { return true; }
const juce::String TarnixAudioProcessor::getName() const { return "Tarnix_free"; }
bool TarnixAudioProcessor::acceptsMidi() const { return false; }
bool TarnixAudioProcessor::producesMidi() const { return false; }
bool TarnixAudioProcessor::isMidiEffect() const { return false; }
double TarnixAudioProcessor::getTailLengthSeconds() const { return 0.0; }
int TarnixAudioProcessor::getNumPrograms() { return 1; }
int TarnixAudioProcessor::getCurrentProgram() { return 0; }
void TarnixAudioProcessor::setCurrentProgram (int) {}
const juce::String TarnixAudioProcessor::getProgramName (int) { return {}; }
void TarnixAudioProcessor::changeProgramName (int, const juce::String&) {}
void TarnixAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void TarnixAudioProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarnixAudioProcessor();
}
