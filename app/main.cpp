// Entry point of the Cadenzo program.
#include "app/SplitApp.h"

wxIMPLEMENT_APP(SplitApp);
