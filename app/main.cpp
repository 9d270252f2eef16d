// Entry point of the Cadenzo program: the command line is checked before the toolkit opens the
// display, so "-h" and usage errors work without one.
#include "app/ActivationToken.h"
#include "app/CommandLine.h"
#include "app/SplitApp.h"

wxIMPLEMENT_APP_NO_MAIN(SplitApp);

int main(int argc, char** argv) {
    if (const auto status = CheckCommandLine(argc, argv))
        return *status;
    // Before the toolkit starts: it takes the token from the environment for windows of its own.
    StartingActivationToken();
    return wxEntry(argc, argv);
}
