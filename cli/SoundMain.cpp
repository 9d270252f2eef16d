// cadenzo-cli-sound: the commands of cadenzo-cli that talk to the sound server. cadenzo-cli hands
// them over with its own arguments (the command name first); see cli/Commands.h.
#include "cli/CliArgs.h"
#include "cli/CommandRunner.h"
#include "cli/Commands.h"
#include "formats/MessageCatalogues.h"

#include <cstdio>
#include <cstring>

namespace {

const CliCommand kSoundCommands[] = {
    {"play", nullptr, RunPlay, true},
    {"devices", nullptr, RunDevices},
    {"record", nullptr, RunRecord, true},
};

}  // namespace

int main(int argc, char** argv) {
    UseMessageCatalogues();
    for (const CliCommand& command : kSoundCommands)
        if (argc >= 2 && !std::strcmp(argv[1], command.name))
            return RunCliCommand(command, argc - 2, argv + 2);
    std::fputs(Tr("cadenzo-cli-sound: run it through cadenzo-cli (play, devices, record)\n"), stderr);
    return kExitUsage;
}
