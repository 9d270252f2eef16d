#pragma once
// Hands a command that talks to the sound server over to cadenzo-cli-sound, which links the sound
// libraries cadenzo-cli does without. The program is looked for next to cadenzo-cli (a build
// tree) and then in the installed helper folder (found from cadenzo-cli's own folder, so an
// installation can be moved).

// Replaces this process with cadenzo-cli-sound given the same arguments (argv as main got it);
// returns only when that failed, after printing why, with the exit code to end with.
int RunInSoundProgram(char** argv);
