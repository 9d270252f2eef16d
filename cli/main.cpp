// cadenzo-cli: Cadenzo's engine without windows.
#include "cli/CliArgs.h"
#include "cli/CommandRunner.h"
#include "cli/Commands.h"
#include "cli/SoundProgram.h"
#include "formats/MessageCatalogues.h"

#include <cstdio>
#include <cstring>

namespace {

// In the order --help lists them.
const CliCommand kCommands[] = {
    {"info", "file information and tags (--json for JSON)", RunInfo},
    {"peaks", "waveform columns of a time range (LOW HIGH per line)", RunPeaks},
    {"split", "write the parts of a file (equal parts, size, duration, cut lines, cue sheet, silence)", RunSplit},
    {"remove-silence", "remove the silences of a file and save the result", RunRemoveSilence},
    {"join", "join files of one format into one file", RunJoin},
    {"edit", "apply editing operations to a file and save the result", RunEdit},
    {"play", "play a file through the default output", nullptr},
    {"devices", "the capture inputs recordings can be made from", nullptr},
    {"record", "record from an input or what the computer plays into an MP3 file", nullptr},
};

void PrintUsage(FILE* out) {
    std::fprintf(out, "Usage: cadenzo-cli COMMAND [OPTIONS] [FILES]\n\nCommands:\n");
    for (const CliCommand& command : kCommands)
        std::fprintf(out, "  %-16s %s\n", command.name, command.summary);
    std::fprintf(out, "\nRun \"cadenzo-cli COMMAND --help\" for a command's options, \"cadenzo-cli --version\"\n"
                      "for the version.\n");
}

}  // namespace

int main(int argc, char** argv) {
    UseMessageCatalogues();
    if (argc < 2) {
        std::fprintf(stderr, "cadenzo-cli: no command given\n");
        PrintUsage(stderr);
        return kExitUsage;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("cadenzo-cli %s\n", CADENZO_VERSION);
        return kExitOk;
    }
    for (const CliCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name))
            continue;
        if (!command.run)
            return RunInSoundProgram(argv);
        return RunCliCommand(command, argc - 2, argv + 2);
    }
    std::fprintf(stderr, "cadenzo-cli: unknown command \"%s\"\n", argv[1]);
    PrintUsage(stderr);
    return kExitUsage;
}
