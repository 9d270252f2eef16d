#pragma once
// The program's own event types.
#include <wx/event.h>

// Posted to the main frame (with its window id) when another start of the program asks the running
// one to show itself.
wxDECLARE_EVENT(wxEVT_SHOW_MAIN_FRAME, wxCommandEvent);

// Queued to the main frame when another start of the program asks it to start or stop recording
// as the hot key does.
wxDECLARE_EVENT(wxEVT_TOGGLE_RECORDING, wxCommandEvent);

// Queued to the main frame when another start of the program hands over files to open; the
// payload is a std::vector<std::string> of absolute paths.
wxDECLARE_EVENT(wxEVT_OPEN_FILES, wxThreadEvent);

// Queued to the main frame by the player's thread: the int is a PlaybackNews value, the extra long
// the playback's number and the payload an int64_t position (for a start).
wxDECLARE_EVENT(wxEVT_PLAYBACK_NEWS, wxThreadEvent);
enum class PlaybackNews { Started, Failed, Ended };
