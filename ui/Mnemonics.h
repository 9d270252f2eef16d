#pragma once
// Mnemonic letters for the labels of one menu (or of a menu bar): each label gets an "&" before a
// letter no earlier label took, preferring the first letters of its words. The shortcut after a tab
// is kept as it is and never marked.
#include <wx/string.h>

#include <vector>

std::vector<wxString> AddMnemonics(const std::vector<wxString>& labels);
