#pragma once
// The string escapes of key=value files in the desktop-entry style (the settings file and the
// autostart entry): a value stays on one line, and blanks at either end survive a round trip.
#include <string>

// Escapes the backslash, line breaks and tabs as \\, \n, \r and \t.
std::string EscapeKeyFileValue(const std::string& text);
// Undoes EscapeKeyFileValue; an unknown escape gives the escaped character itself.
std::string UnescapeKeyFileValue(const std::string& text);
