#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// Each command takes the arguments after its name and returns the process exit code:
// 0 success, 1 failure (a failed check, an unreadable file, a bad value), 2 misuse.
int runRender (const juce::StringArray& args);
int runGenerate (const juce::StringArray& args);
int runValidate (const juce::StringArray& args);
int runBench (const juce::StringArray& args);

// Reports a command line the command cannot run, with the command's usage; returns 2.
int misuse (const char* command, const juce::String& message, const char* usage);

// "--name value" options, "--set id=value" repeated, and bare words.
struct CommandLine
{
    std::map<juce::String, juce::String> options;
    juce::StringArray assignments; // every "--set id=value"
    juce::StringArray words;

    // Fails on an option outside `known` or one without a value.
    bool parse (const juce::StringArray& args, const juce::StringArray& known, juce::String& error);

    bool has (const juce::String& name) const { return options.count (name) != 0; }
    juce::String get (const juce::String& name, const juce::String& fallback = {}) const;
};

// A whole decimal number, with nothing else around it.
bool parseNumber (const juce::String& text, double& value);

// Reads the number option `name` within [minimum, maximum]; a missing option gives the fallback.
bool numberOption (const CommandLine& line, const juce::String& name, double fallback, double minimum,
                   double maximum, double& value, juce::String& error);

// Sets a hosted parameter from "id=value", the value in the parameter's own units.
bool applyAssignment (juce::AudioProcessor& processor, const juce::String& assignment, juce::String& error);

// Lets the plug-in and its hosting deliver pending messages (parameter updates after a state load).
void pumpMessages (int milliseconds);
