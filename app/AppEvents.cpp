#include "app/AppEvents.h"

wxDEFINE_EVENT(wxEVT_SHOW_MAIN_FRAME, wxCommandEvent);
