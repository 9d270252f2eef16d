#pragma once
// The application object: owns the program-wide services and runs start-up.
#include <wx/app.h>

class SplitApp : public wxApp {
public:
    bool OnInit() override;
};

wxDECLARE_APP(SplitApp);
