#pragma once
// The program's own event types.
#include <wx/event.h>

// Posted to the main frame (with its window id) when another start of the program asks the running
// one to show itself.
wxDECLARE_EVENT(wxEVT_SHOW_MAIN_FRAME, wxCommandEvent);
