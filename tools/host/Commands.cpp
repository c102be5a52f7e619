/*
 * Splits a command's arguments into named options, repeated "--set" assignments and bare words,
 * reads options as bounded numbers, and applies "id=value" assignments to a hosted plug-in's
 * parameters. A command calls parse first, then numberOption for each number it needs, then
 * applyAssignment for each entry of assignments. Every helper reports failure through its error
 * string, and misuse prints that message with the usage and gives exit code 2.
 */
#include "Commands.h"

#include "ExpectedParameters.h"
#include "PluginLoader.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

bool CommandLine::parse (const juce::StringArray& args, const juce::StringArray& known, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Anything not starting with "--" is kept as a word, in the order given.
        if (! arg.startsWith ("--"))
        {
            words.add (arg);
            continue;
        }

        const auto name = arg.substring (2);
        // "set" is accepted even when it is not in known, so every command takes assignments.
        if (name != "set" && ! known.contains (name))
        {
            error = "unknown option " + arg;
            return false;
        }
        // The next argument is always taken as the value, even if it starts with "--": "--out
        // --set" gives out the value "--set". A repeated option keeps its last value.
        if (i + 1 >= args.size())
        {
            error = "option " + arg + " needs a value";
            return false;
        }
        const auto value = args[++i];
        if (name == "set")
            assignments.add (value);
        else
            options[name] = value;
    }
    return true;
}

juce::String CommandLine::get (const juce::String& name, const juce::String& fallback) const
{
    const auto it = options.find (name);
    return it != options.end() ? it->second : fallback;
}

bool parseNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;
    const char* start = trimmed.toRawUTF8();
    char* end = nullptr;
    value = std::strtod (start, &end);
    // Ending at the terminator rejects trailing text such as "1.5x", and isfinite rejects "inf",
    // "nan" and values that overflow to infinity.
    return end != start && *end == '\0' && std::isfinite (value);
}

bool numberOption (const CommandLine& line, const juce::String& name, double fallback, double minimum,
                   double maximum, double& value, juce::String& error)
{
    // A missing option takes the fallback without a range check.
    if (! line.has (name))
    {
        value = fallback;
        return true;
    }
    if (! parseNumber (line.get (name), value) || value < minimum || value > maximum)
    {
        error = "--" + name + " must be a number from " + juce::String (minimum) + " to " + juce::String (maximum)
                + ", not \"" + line.get (name) + "\"";
        return false;
    }
    return true;
}

bool applyAssignment (juce::AudioProcessor& processor, const juce::String& assignment, juce::String& error)
{
    const int equals = assignment.indexOfChar ('=');
    // indexOfChar gives -1 when there is no '=', and 0 for "=3", an empty id, so both are refused.
    if (equals <= 0)
    {
        error = "--set needs id=value, not \"" + assignment + "\"";
        return false;
    }
    const auto id = assignment.substring (0, equals).trim();
    const auto text = assignment.substring (equals + 1).trim();

    double plain = 0.0;
    // The value is parsed before the id is looked up, so "nope=abc" reports the bad number, not
    // the unknown id.
    if (! parseNumber (text, plain))
    {
        error = "bad value \"" + text + "\" for " + id + ": not a number";
        return false;
    }

    auto* param = findParameter (processor, id);
    if (param == nullptr)
    {
        error = "unknown parameter id \"" + id + "\"";
        return false;
    }

    // Known parameters get their range checked here; the plug-in's own text conversion maps the value.
    if (const auto* expected = findExpectedParameter (id))
    {
        // With delaymode (0 to 5, whole numbers), "delaymode=6" fails here and "delaymode=2.5"
        // fails the whole-number check below.
        if (plain < expected->minimum || plain > expected->maximum)
        {
            error = "bad value " + text + " for " + id + ": the range is " + juce::String (expected->minimum)
                    + " to " + juce::String (expected->maximum);
            return false;
        }
        if (expected->wholeNumbers && plain != std::floor (plain))
        {
            error = "bad value " + text + " for " + id + ": it takes whole numbers only";
            return false;
        }
        param->setValueNotifyingHost (expected->normalise ((float) plain));
        return true;
    }

    // Ids without an expected row get no range check here, and the plug-in's getValueForText
    // converts the text.
    param->setValueNotifyingHost (param->getValueForText (text));
    return true;
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

int misuse (const char* command, const juce::String& message, const char* usage)
{
    std::cerr << "tarnix-host " << command << ": " << message << "\n" << usage;
    return 2;
}
