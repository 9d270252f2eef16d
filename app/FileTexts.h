#pragma once
// How the file list and the format box write a file's size, duration and format, and how the
// window's title names the shown document.
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <string>

struct AudioFileInfo;

// "5.0 MB": bytes / 1048576 with one decimal.
wxString FormatSizeMb(uint64_t bytes);
// "01:02:05": hours, minutes and seconds, each truncated (the file list).
wxString FormatClockDuration(int64_t ms);
// "1h 2m 5s", "2m 5s" or "5s" (the format box).
wxString FormatSpokenDuration(int64_t ms);

// The format box's six texts in order: format, size, duration, bitrate, sample rate, channels;
// all empty for a file of no known format.
std::array<wxString, 6> FormatInfoTexts(const AudioFileInfo& info);

// "song.mp3 - Cadenzo", with " *" after the name while it has unsaved changes; "Cadenzo" when no
// document is shown (empty name).
wxString FormatWindowTitle(const std::string& documentName, bool modified);
