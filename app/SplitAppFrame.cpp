#include "app/SplitAppFrame.h"

#include "app/AppEvents.h"

namespace {

constexpr int kFrameId = 238;
const wxSize kFrameSize(800, 594);

}  // namespace

SplitAppFrame::SplitAppFrame()
    : wxFrame(nullptr, kFrameId, "Cadenzo", wxDefaultPosition, kFrameSize, wxDEFAULT_FRAME_STYLE,
              "frame") {
    SetMinSize(kFrameSize);
    SetBackgroundColour(wxColour(74, 82, 105));
    Bind(wxEVT_SHOW_MAIN_FRAME, &SplitAppFrame::OnShowMainFrame, this, kFrameId);
}

void SplitAppFrame::OnShowMainFrame(wxCommandEvent&) {
    Show(true);
    if (IsIconized())
        Iconize(false);
    Raise();
}
