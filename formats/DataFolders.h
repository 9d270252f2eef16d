#pragma once
// Where the program's data and message catalogues live: beside the running program or one folder
// above it (a build tree), in the folders of the installation the program sits in (wherever that
// was put), and in the folders the build was configured with.
#include <filesystem>
#include <string>
#include <vector>

// The folders that may hold the data entry name ("Silence", "help"), most likely first.
std::vector<std::filesystem::path> DataFolderCandidates(const std::string& name);

// The folders that may hold the message catalogues (<folder>/<language>/LC_MESSAGES), most likely
// first.
std::vector<std::filesystem::path> LocaleFolderCandidates();
