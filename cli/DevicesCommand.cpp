// cadenzo-cli devices: the capture inputs as the preferences list them.
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "recording/CaptureInputs.h"
#include "recording/XPAudioCapture.h"
#include "formats/MessageCatalogues.h"

#include <cstdio>

namespace {

const char kUsage[] =
    N_("Usage: cadenzo-cli devices\n"
    "  Lists the capture inputs: \"What You Hear\" first when what the computer plays can be\n"
    "  recorded, then one line \"DEVICE : LINE\" per device and line.\n");

}  // namespace

int RunDevices(int argc, char** argv) {
    CliArgs args;
    // ParseCommand is given no value options and no flags. A returned value means parsing has
    // already settled the outcome, and it becomes the exit code with no further work.
    if (const auto done = args.ParseCommand(argc, argv, {}, {}, kUsage))
        return *done;
    if (!args.Positional().empty())
        return UsageError(Tr("devices takes no arguments"), kUsage);
    // The capture object is only handed to ListCaptureInputs. Each input's display text is printed
    // on its own line, in the order the list gives.
    XPAudioCapture capture;
    for (const CaptureInput& input : ListCaptureInputs(capture))
        std::printf("%s\n", input.text.c_str());
    return kExitOk;
}
