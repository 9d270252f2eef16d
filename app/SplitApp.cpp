#include "app/SplitApp.h"

#include <wx/frame.h>

bool SplitApp::OnInit() {
    if (!wxApp::OnInit())
        return false;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Cadenzo", wxDefaultPosition, wxSize(800, 594));
    frame->Centre(wxBOTH);
    frame->Show();
    return true;
}
