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
    {"info", N_("file information and tags (--json for JSON)"), RunInfo},
    {"peaks", N_("waveform columns of a time range (LOW HIGH per line)"), RunPeaks},
    {"split", N_("write the parts of a file (equal parts, size, duration, cut lines, cue sheet, silence)"), RunSplit},
    {"remove-silence", N_("remove the silences of a file and save the result"), RunRemoveSilence},
    {"join", N_("join files of one format into one file"), RunJoin},
    {"edit", N_("apply editing operations to a file and save the result"), RunEdit},
    {"play", N_("play a file through the default output"), nullptr},
    {"devices", N_("the capture inputs recordings can be made from"), nullptr},
    {"record", N_("record from an input or what the computer plays into an MP3 file"), nullptr},
};

// Summaries are only marked by N_ in the table and translated here at print time; names are padded
// to 16 columns.
void PrintUsage(FILE* out) {
    std::fputs(Tr("Usage: cadenzo-cli COMMAND [OPTIONS] [FILES]\n\nCommands:\n"), out);
    for (const CliCommand& command : kCommands)
        std::fprintf(out, "  %-16s %s\n", command.name, Tr(command.summary));
    std::fputs(Tr("\nRun \"cadenzo-cli COMMAND --help\" for a command's options, \"cadenzo-cli --version\"\n"
                    "for the version.\n"), out);
}

}  // namespace

int main(int argc, char** argv) {
    UseMessageCatalogues();
    // A missing command prints the usage on stderr and ends with the usage code.
    if (argc < 2) {
        std::fputs(Tr("cadenzo-cli: no command given\n"), stderr);
        PrintUsage(stderr);
        return kExitUsage;
    }
    // Help is recognised only as the first argument; "cadenzo-cli split --help" reaches the
    // command's own parser.
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("cadenzo-cli %s\n", CADENZO_VERSION);
        return kExitOk;
    }
    // Names must match exactly; the first matching entry runs.
    for (const CliCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name))
            continue;
        // Entries without a run function are handed to the sound program with the whole argv,
        // command name included, so it can match argv[1] against its own table.
        if (!command.run)
            return RunInSoundProgram(argv);
        // The command sees only the arguments after its name.
        return RunCliCommand(command, argc - 2, argv + 2);
    }
    // Anything else is an unknown command, with the usage on stderr.
    std::fprintf(stderr, Tr("cadenzo-cli: unknown command \"%s\"\n"), argv[1]);
    PrintUsage(stderr);
    return kExitUsage;
}
