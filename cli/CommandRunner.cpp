#include "cli/CommandRunner.h"

#include "cli/CliArgs.h"
#include "cli/InterruptCleanup.h"

#include <cstdio>
#include <exception>
#include <optional>

int RunCliCommand(const CliCommand& command, int argc, char** argv) {
    // Whatever a job could not foresee (memory, a file system that fails in an odd way) ends it
    // with a message and exit 1; unwinding removes its temporary files.
    std::optional<InterruptCleanup> cleanup;
    if (!command.stopsOnInterrupt)
        cleanup.emplace();
    try {
        return command.run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cadenzo-cli: %s\n", e.what());
        return kExitFailed;
    }
}
