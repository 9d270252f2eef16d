#pragma once
// The program's command line: the switches "h" (help), "s" (silent), "toggle-recording" and
// "version", "-" only, and the files to open. It is parsed once before the toolkit starts, so that
// help, the version and usage errors need no display.
#include <optional>

struct wxCmdLineEntryDesc;

// Exit status of a usage error.
inline constexpr int kExitUsage = 2;
// Exit status of --toggle-recording when no instance runs.
inline constexpr int kExitNotRunning = 1;
inline constexpr const char* kToggleRecordingSwitch = "toggle-recording";

// The option table, ended by an empty entry.
const wxCmdLineEntryDesc* CommandLineTable();

// Parses argv without the toolkit: prints the usage to standard error and gives the exit status for
// "-h" (0) and for a usage error (2), prints the version for "--version" (0); nothing when the
// program should start.
std::optional<int> CheckCommandLine(int argc, char** argv);
