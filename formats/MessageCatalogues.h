#pragma once
// The translations of the program's texts: gettext message catalogues of the "cadenzo" domain,
// <folder>/<language>/LC_MESSAGES/cadenzo.mo, in the locale folder of the installation the
// program sits in (or of the build tree). Engine and batch-tool texts are marked with Tr().
#include <string>

inline constexpr const char* kTextDomain = "cadenzo";

// Marks a text in a table for translation; where it is shown, Tr() translates it.
#ifndef N_
#define N_(text) text
#endif

// The folder holding the catalogues; empty when none is found.
std::string MessageCatalogueFolder();

// Takes the language of messages from the user's locale (LC_MESSAGES and LC_CTYPE only: numbers
// keep being read and written the C way) and binds the domain to the catalogue folder, in UTF-8.
void UseMessageCatalogues();

// The text in the user's language; the text itself without a translation.
const char* Tr(const char* text);
