#include "app/CommandLine.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

#include <cstdio>
#include <memory>

namespace {

const wxCmdLineEntryDesc kCommandLine[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "displays help on the command line parameters",
     wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, "s", "silent", "disables the GUI", wxCMD_LINE_VAL_NONE, 0},
    // For the desktop's own keyboard settings: the running instance acts as on the hot key.
    {wxCMD_LINE_SWITCH, nullptr, kToggleRecordingSwitch, "starts or stops recording in the running Cadenzo",
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, nullptr, "version", "prints the version", wxCMD_LINE_VAL_NONE, 0},
    // Files to open as if dropped on the window (a desktop's "Open With").
    {wxCMD_LINE_PARAM, nullptr, nullptr, "files to open", wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
};

}  // namespace

const wxCmdLineEntryDesc* CommandLineTable() { return kCommandLine; }

std::optional<int> CheckCommandLine(int argc, char** argv) {
    // Without an application object the parser's messages need an output of their own.
    std::unique_ptr<wxMessageOutput> previous(wxMessageOutput::Set(new wxMessageOutputStderr));
    wxCmdLineParser parser(kCommandLine, argc, argv);
    parser.SetSwitchChars("-");
    const int result = parser.Parse(true);  // prints the usage for "-h" and for errors
    delete wxMessageOutput::Set(previous.release());
    if (result == -1)
        return 0;
    if (result != 0)
        return kExitUsage;
    if (parser.Found("version")) {
        std::printf("cadenzo %s\n", CADENZO_VERSION);
        return 0;
    }
    return std::nullopt;
}
