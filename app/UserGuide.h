#pragma once
// The pages the program opens in the web browser: the first-start welcome page and the support
// page. Both are pages of the user guide (help/index.html) installed with the program, found next
// to the executable first (a build tree) and then in the installed data folder, unless the build
// set web addresses for them (CADENZO_WELCOME_URL, CADENZO_SUPPORT_URL).
#include <wx/string.h>

// The folder of the user guide, or empty when it is nowhere to be found.
wxString FindUserGuideFolder();
// The full path of the guide's first page, or empty without the guide.
wxString UserGuidePage();
// The addresses to open; empty when there is nothing to open.
wxString WelcomePageAddress();
wxString SupportPageAddress();
