/*
 * Defines the program's four custom event types, one object per declaration.
 */
#include "app/AppEvents.h"

wxDEFINE_EVENT(wxEVT_SHOW_MAIN_FRAME, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_TOGGLE_RECORDING, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_OPEN_FILES, wxThreadEvent);
wxDEFINE_EVENT(wxEVT_PLAYBACK_NEWS, wxThreadEvent);
