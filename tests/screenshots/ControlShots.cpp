// Shots of the skinned controls in each of their states.
#include "Screenshots.h"
#include "ui/MainGradient.h"
#include "ui/SpecInputBox.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

SpecInputBox* MakeBox(wxFrame* host, int mode, const char* text) {
    auto* box = new SpecInputBox(host, wxID_ANY, text, wxDefaultPosition, wxSize(80, -1));
    box->SetMode(mode);
    return box;
}

const ShotRegistration kNumberBox("specinputbox_number", [](wxFrame* host) {
    return MakeBox(host, SpecInputBox::kNumber, "1500");
});
const ShotRegistration kTimeBox("specinputbox_time", [](wxFrame* host) {
    return MakeBox(host, SpecInputBox::kTime, "01:02:30");
});

// The upper part of the main window's background for a client area of 594 rows.
const ShotRegistration kGradient("main_gradient", [](wxFrame* host) {
    auto* panel = new wxPanel(host, wxID_ANY, wxDefaultPosition, wxSize(60, 400));
    panel->Bind(wxEVT_PAINT, [panel](wxPaintEvent&) {
        wxPaintDC dc(panel);
        PaintMainGradient(dc, 594, 0, panel->GetClientSize().x);
    });
    return panel;
});

} // namespace
