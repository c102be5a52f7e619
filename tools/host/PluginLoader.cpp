/*
 * Locates a plug-in in a VST3 or LV2 bundle, or by LV2 URI, and turns it into a prepared stereo
 * instance. open, or openLv2 through it, stores the description of the first plug-in found, and
 * createInstance builds instances from that stored description, so open must succeed first. The
 * free functions match hosted parameters back to plug-in ids across the two wrappers' naming
 * schemes.
 */
#include "PluginLoader.h"

#include <cstdlib>

namespace
{
// JUCE's LV2 hosting loads every bundle in ~/.lv2 when it starts, and of two bundles with
// one URI the first one wins: an installed copy would hide the bundle asked for. So the
// LV2 format starts with HOME pointing at an empty folder.
std::unique_ptr<juce::LV2PluginFormat> makeLv2FormatWithoutUserBundles()
{
    const auto emptyHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getNonexistentChildFile ("tarnix-host-home", {}, false);
    emptyHome.createDirectory();

    // getenv's pointer may be overwritten by the next setenv, so the old value is copied before
    // HOME changes; an unset HOME is unset again afterwards rather than left empty.
    const char* previous = std::getenv ("HOME");
    const juce::String savedHome = previous != nullptr ? juce::String (previous) : juce::String();
    setenv ("HOME", emptyHome.getFullPathName().toRawUTF8(), 1);
    auto format = std::make_unique<juce::LV2PluginFormat>();
    if (previous != nullptr)
        setenv ("HOME", savedHome.toRawUTF8(), 1);
    else
        unsetenv ("HOME");

    emptyHome.deleteRecursively();
    return format;
}

// The plug-in URI declared in a bundle's manifest: the subject of "a lv2:Plugin".
juce::String pluginUriFromManifest (const juce::File& bundle)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl");
    // A missing manifest, or one over 1 MiB, gives an empty URI, which open reports as an error.
    if (! manifest.existsAsFile() || manifest.getSize() > 1024 * 1024)
        return {};

    const auto text = manifest.loadFileAsString();
    // Each <...> term is tried as a subject: in "<urn:x:fx> a lv2:Plugin ;" the text after '>'
    // names the plug-in type, so urn:x:fx is returned. Only the first such subject counts, and a
    // subject written as a prefixed name is not found.
    for (int start = text.indexOfChar ('<'); start >= 0; start = text.indexOfChar (start + 1, '<'))
    {
        const int end = text.indexOfChar (start, '>');
        if (end < 0)
            break;
        const auto rest = text.substring (end + 1).trimStart();
        if (rest.startsWith ("a lv2:Plugin") || rest.startsWith ("a <http://lv2plug.in/ns/lv2core#Plugin>"))
            return text.substring (start + 1, end);
    }
    return {};
}
} // namespace

PluginLoader::PluginLoader()
{
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (makeLv2FormatWithoutUserBundles().release());
}

bool PluginLoader::open (const juce::String& bundleOrUri, juce::String& error)
{
    // Relative paths are taken from the working directory, as the commands do for their files.
    const auto path = juce::File::isAbsolutePath (bundleOrUri)
                          ? juce::File (bundleOrUri)
                          : juce::File::getCurrentWorkingDirectory().getChildFile (bundleOrUri);

    if (path.getFileExtension() == ".lv2")
    {
        if (! path.isDirectory())
        {
            error = "no LV2 bundle at " + path.getFullPathName();
            return false;
        }
        const auto uri = pluginUriFromManifest (path);
        if (uri.isEmpty())
        {
            error = "no plug-in URI in " + path.getChildFile ("manifest.ttl").getFullPathName();
            return false;
        }
        return openLv2 (path, uri, error);
    }

    if (path.getFileExtension() == ".vst3")
    {
        if (! path.exists())
        {
            error = "no VST3 bundle at " + path.getFullPathName();
            return false;
        }
        juce::VST3PluginFormat* vst3 = nullptr;
        // The constructor always adds a VST3 format, so vst3 is set by the end of this loop.
        for (auto* format : formats.getFormats())
            if (auto* f = dynamic_cast<juce::VST3PluginFormat*> (format))
                vst3 = f;

        juce::OwnedArray<juce::PluginDescription> found;
        vst3->findAllTypesForFile (found, path.getFullPathName());
        if (found.isEmpty())
        {
            error = "no VST3 plug-in could be loaded from " + path.getFullPathName();
            return false;
        }
        // A bundle holding several plug-ins gives the first one found.
        description = *found.getFirst();
        return true;
    }

    // Anything else with a colon and no slash is taken as an LV2 URI without a bundle, such as
    // urn:x:fx; a URI containing slashes, such as an http one, reaches the error below.
    if (bundleOrUri.containsChar (':') && ! bundleOrUri.containsChar ('/'))
        return openLv2 ({}, bundleOrUri, error);

    error = "not a .vst3 or .lv2 bundle: " + bundleOrUri;
    return false;
}

bool PluginLoader::openLv2 (const juce::File& bundle, const juce::String& uri, juce::String& error)
{
    juce::LV2PluginFormat* lv2 = nullptr;
    for (auto* format : formats.getFormats())
        if (auto* f = dynamic_cast<juce::LV2PluginFormat*> (format))
            lv2 = f;

    // With a bundle, the folder containing it is searched, not recursively, before the URI is
    // looked up; a bare URI relies on what the format already knows.
    if (bundle != juce::File())
        lv2->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);

    juce::OwnedArray<juce::PluginDescription> found;
    lv2->findAllTypesForFile (found, uri);
    if (found.isEmpty())
    {
        error = "no LV2 plug-in <" + uri + ">" + (bundle != juce::File() ? " in " + bundle.getFullPathName() : juce::String());
        return false;
    }
    description = *found.getFirst();
    return true;
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::createInstance (double sampleRate, int blockSize,
                                                                         juce::String& error)
{
    auto instance = formats.createPluginInstance (description, sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        if (error.isEmpty())
            error = "the plug-in could not be instantiated";
        return nullptr;
    }

    // Stereo in and out on the main buses, the side-chain bus (if any) enabled and fed silence.
    auto layout = instance->getBusesLayout();
    if (! layout.inputBuses.isEmpty())
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    if (! instance->setBusesLayout (layout))
    {
        error = "the plug-in refuses a stereo in/stereo out layout";
        return nullptr;
    }
    instance->enableAllBuses();

    // The layout can be accepted and still leave the main output at another width, so the count is
    // checked after the buses are enabled.
    if (instance->getMainBusNumOutputChannels() != 2)
    {
        error = "the plug-in has " + juce::String (instance->getMainBusNumOutputChannels())
                + " main output channels, not 2";
        return nullptr;
    }

    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

juce::String defaultPluginBundle()
{
   #ifdef TARNIX_DEFAULT_VST3
    if (juce::File (TARNIX_DEFAULT_VST3).exists())
        return TARNIX_DEFAULT_VST3;
   #endif
    // This path is returned even when nothing is there; open then reports that no VST3 bundle
    // exists.
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".vst3/Tarnix_free.vst3")
        .getFullPathName();
}

bool parameterHasId (const juce::AudioProcessorParameter& param, const juce::String& id)
{
    const auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&param);
    if (withId == nullptr)
        return false;

    // Three forms are accepted in turn: the id itself, its 31-bit hash written in decimal, and the
    // id at the end of a URI.
    const auto hostId = withId->getParameterID();
    if (hostId == id)
        return true;

    // The VST3 wrapper publishes the id's 31-bit string hash as the parameter number.
    const auto hashed = (juce::uint32) id.hashCode() & 0x7fffffffu;
    if (hostId == juce::String (hashed))
        return true;

    // The LV2 wrapper publishes "<plug-in URI>:<id>".
    return hostId.endsWith (":" + id) || hostId.endsWith ("#" + id);
}

// Ids are tried on every parameter before any display name, so a parameter whose id matches wins
// over another whose name equals the string; names are compared at up to 1024 characters.
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& idOrName)
{
    for (auto* param : processor.getParameters())
        if (parameterHasId (*param, idOrName))
            return param;

    for (auto* param : processor.getParameters())
        if (param->getName (1024) == idOrName)
            return param;

    return nullptr;
}

int processChannelCount (const juce::AudioProcessor& processor)
{
    // At least two channels even for a processor reporting fewer, because Renderer copies audio
    // through channels 0 and 1.
    return juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels(), 2);
}
