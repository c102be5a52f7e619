/*
 * Entry point of tarnix-host: takes the first argument as the command, passes the rest to that
 * command's run function and returns its result as the exit code.
 */
#include "Commands.h"

#include <iostream>

namespace
{
void printUsage()
{
    std::cerr <<
        "usage: tarnix-host <command> ...\n"
        "  render --in in.wav --out out.wav [--plugin bundle] [--state state.xml] [--set id=value ...]\n"
        "         [--bpm 120] [--rate <input rate>] [--block 256] [--tail seconds]\n"
        "  validate <bundle>\n"
        "  bench <bundle> [--seconds 10] [--runs 5] [--block 256] [--rate 48000]\n"
        "  generate --out file.wav [--signal impulse|clicks|bursts] [--seconds 2] [--rate 48000]\n"
        "           [--bpm 120] [--at seconds]\n"
        "A bundle is a .vst3 or .lv2 folder (or an LV2 URI); render uses the built VST3 bundle by default.\n";
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // No arguments prints the usage and exits with 2; asking for help prints it and exits with 0.
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
    {
        printUsage();
        return args.isEmpty() ? 2 : 0;
    }

    const auto command = args[0];
    args.remove (0);

    // JUCE is set up only once a real command is known, and stays up until main returns, around
    // all the plug-in hosting the commands do.
    juce::ScopedJuceInitialiser_GUI juce;
    if (command == "render")
        return runRender (args);
    if (command == "validate")
        return runValidate (args);
    if (command == "bench")
        return runBench (args);
    if (command == "generate")
        return runGenerate (args);

    std::cerr << "tarnix-host: unknown command \"" << command << "\"\n";
    printUsage();
    return 2;
}
