#pragma once
// The per-user folders of the XDG base-directory layout that the program keeps its files in, and
// the private folder that holds its single-instance socket.
#include <string>

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string UserConfigHome();
// The user's home folder: $HOME, else the password database's entry.
std::string UserHome();
// A folder only this user can enter, for local sockets: $XDG_RUNTIME_DIR when set to an absolute
// path, else "cadenzo-<uid>" in the temporary folder, created with mode 0700. An existing fallback
// folder is used only when it is a real folder owned by this user that nobody else can enter.
// Returns an empty string when no such folder can be had.
std::string PrivateRuntimeFolder();
// Creates a folder and any missing parents with mode 0700; true when the folder exists afterwards.
bool MakeFolders(const std::string& path);
