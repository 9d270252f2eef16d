#pragma once
// Replaces a small file as a whole: the text goes to a temporary file in the same folder, which is
// then renamed over the target, so readers see the old file or the new one and never a part.
#include <string>
#include <sys/types.h>

// Creates missing folders (mode 0700). Returns false when anything failed; the target is then
// unchanged and no temporary file is left behind.
bool ReplaceFileAtomically(const std::string& path, const std::string& text, mode_t mode);
