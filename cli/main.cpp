// cadenzo-cli: Cadenzo's engine without windows.
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/InterruptCleanup.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

const CliCommand kCliCommands[] = {
    {"info", "file information and tags (--json for JSON)", RunInfo},
    {"peaks", "waveform columns of a time range (LOW HIGH per line)", RunPeaks},
    {"split", "write the parts of a file (equal parts, size, duration, cut lines, cue sheet, silence)", RunSplit},
    {"remove-silence", "remove the silences of a file and save the result", RunRemoveSilence},
    {"join", "join files of one format into one file", RunJoin},
    {"edit", "apply editing operations to a file and save the result", RunEdit},
    {"play", "play a file through the default output", RunPlay, true},
    {"devices", "the capture inputs recordings can be made from", RunDevices},
    {"record", "record from an input or what the computer plays into an MP3 file", RunRecord, true},
    {nullptr, nullptr, nullptr},
};
const int kCliCommandCount = sizeof kCliCommands / sizeof kCliCommands[0] - 1;

namespace {

void PrintUsage(FILE* out) {
    std::fprintf(out, "Usage: cadenzo-cli COMMAND [OPTIONS] [FILES]\n\nCommands:\n");
    for (int i = 0; i < kCliCommandCount; ++i)
        std::fprintf(out, "  %-16s %s\n", kCliCommands[i].name, kCliCommands[i].summary);
    std::fprintf(out, "\nRun \"cadenzo-cli COMMAND --help\" for a command's options.\n");
}

}  // namespace

int main(int argc, char** argv) {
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
    for (int i = 0; i < kCliCommandCount; ++i) {
        if (std::strcmp(argv[1], kCliCommands[i].name))
            continue;
        // Whatever a job could not foresee (memory, a file system that fails in an odd way) ends
        // it with a message and exit 1; unwinding removes its temporary files.
        std::optional<InterruptCleanup> cleanup;
        if (!kCliCommands[i].stopsOnInterrupt)
            cleanup.emplace();
        try {
            return kCliCommands[i].run(argc - 2, argv + 2);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cadenzo-cli: %s\n", e.what());
            return kExitFailed;
        }
    }
    std::fprintf(stderr, "cadenzo-cli: unknown command \"%s\"\n", argv[1]);
    PrintUsage(stderr);
    return kExitUsage;
}
