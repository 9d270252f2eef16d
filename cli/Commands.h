#pragma once
// The commands of cadenzo-cli. Each takes the arguments after the command name and returns the
// tool's exit code (0 success, 1 the job failed, 2 usage error).

struct CliCommand {
    const char* name;
    const char* summary;
    int (*run)(int argc, char** argv);
    // Playing and recording stop on an interrupt and finish their job themselves; every other
    // job is ended by it, leaving no temporary file.
    bool stopsOnInterrupt = false;
};

// The command table, in the order --help lists it.
extern const CliCommand kCliCommands[];
extern const int kCliCommandCount;

int RunInfo(int argc, char** argv);
int RunPeaks(int argc, char** argv);
int RunSplit(int argc, char** argv);
int RunRemoveSilence(int argc, char** argv);
int RunJoin(int argc, char** argv);
int RunEdit(int argc, char** argv);
int RunPlay(int argc, char** argv);
int RunDevices(int argc, char** argv);
int RunRecord(int argc, char** argv);
