#pragma once
// Uniquely named temporary files of the program ("CZS" saving, "CZC" clipboard, "CZG" processed
// fragments, "CZI" generated silence, "CZR" recordings): created by mkstemp with mode 0600 in
// $TMPDIR (else /tmp), so a name is never guessed and never reused. The process remembers the
// names it made, so an interrupted program can remove those still there.
#include <string>

// The folder temporary files go to: $TMPDIR when set and not empty, else /tmp.
std::string TempFolder();

// Creates a new empty file whose name starts with prefix. Returns its path, or an empty string
// when it cannot be created. With fd given the open (read-write) descriptor is handed over there;
// otherwise it is closed.
std::string CreateTempFile(const std::string& prefix, int* fd = nullptr);

// The same in a given folder: the output writer puts its "CZS" file beside the file it replaces,
// so the finished file can be renamed over the target (a rename never crosses file systems).
std::string CreateTempFileIn(std::string folder, const std::string& prefix, int* fd = nullptr);

// Deletes every temporary file this process made that still exists under its own name (a file
// renamed into place, such as a finished save, is no longer one). For a program being
// interrupted: safe to call from any thread.
void RemoveTemporaryFiles();
