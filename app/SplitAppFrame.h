#pragma once
// The program's main window.
#include <wx/frame.h>

class SplitAppFrame : public wxFrame {
public:
    SplitAppFrame();

private:
    void OnShowMainFrame(wxCommandEvent& event);
};
