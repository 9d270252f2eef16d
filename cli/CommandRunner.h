#pragma once
// Runs one command of a command table the way both batch programs do: an interrupt ends every job
// but playing and recording tidily, and whatever a job could not foresee ends it with a message.
#include "cli/Commands.h"

// argc/argv are the arguments after the command name; returns the command's exit code.
int RunCliCommand(const CliCommand& command, int argc, char** argv);
