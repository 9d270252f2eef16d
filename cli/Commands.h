#pragma once
// The commands of cadenzo-cli. Each takes the arguments after the command name and returns the
// tool's exit code (0 success, 1 the job failed, 2 usage error). Playing, recording and the list
// of inputs talk to the sound server: they are built into a program of their own,
// cadenzo-cli-sound, which cadenzo-cli hands them to, so the other jobs start without loading
// the sound libraries.

struct CliCommand {
    const char* name;
    const char* summary;
    // Null in cadenzo-cli's table for the commands of cadenzo-cli-sound.
    int (*run)(int argc, char** argv);
    // Playing and recording stop on an interrupt and finish their job themselves; every other
    // job is ended by it, leaving no temporary file.
    bool stopsOnInterrupt = false;
};

int RunInfo(int argc, char** argv);
int RunPeaks(int argc, char** argv);
int RunSplit(int argc, char** argv);
int RunRemoveSilence(int argc, char** argv);
int RunJoin(int argc, char** argv);
int RunEdit(int argc, char** argv);
int RunPlay(int argc, char** argv);
int RunDevices(int argc, char** argv);
int RunRecord(int argc, char** argv);
