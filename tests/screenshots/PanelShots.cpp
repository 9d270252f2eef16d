// Shots of the caption bar, the two-page sheet with framed pages and the splitting-method panel.
#include "Screenshots.h"
#include "ui/CZPropertySheet.h"
#include "ui/PageFrame.h"
#include "ui/SilenceDetectorSlider.h"
#include "ui/SkinColours.h"
#include "ui/SplitModeChecker.h"
#include "ui/WindowTitle.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

namespace {

const ShotRegistration kTitle("window_title", [](wxFrame* host) {
    // The host's client area matches the title bar, so the shot shows only the bar.
    host->SetClientSize(600, 25);
    auto* title = new WindowTitle(host, wxID_ANY, wxPoint(0, 0), wxSize(600, 25));
    for (const char* label : {"File", "Edit", "View", "Help"})
        title->AddMenu(label, new wxMenu);
    return title;
});

CZPropertySheet* MakeSheet(wxFrame* host, bool second) {
    auto* sheet = new CZPropertySheet(host, 251, wxPoint(0, 0), wxSize(299, 120));
    sheet->SetBackgroundColour(SkinColours::kPanel);
    // Both pages get the panel colour and the framed painting, so either shot shows the same page
    // style.
    for (int page = 0; page < 2; ++page) {
        auto* panel = new wxPanel(sheet);
        panel->SetBackgroundColour(SkinColours::kPanel);
        panel->Bind(wxEVT_PAINT, [panel](wxPaintEvent&) {
            wxPaintDC dc(panel);
            PaintPageFrame(dc, *panel);
        });
        page == 0 ? sheet->SetPage1(panel) : sheet->SetPage2(panel);
    }
    // The tags shot switches to the second page; the split shot keeps the first.
    if (second)
        sheet->ShowPage2();
    return sheet;
}

const ShotRegistration kSheet1("property_sheet_split", [](wxFrame* host) { return MakeSheet(host, false); });
const ShotRegistration kSheet2("property_sheet_tags", [](wxFrame* host) { return MakeSheet(host, true); });

// The panel as the main window shows it: its text colour, silence splitting selected, in simple mode
// or in expert mode with the threshold moved off its default.
SplitModeChecker* MakeSplitPanel(wxFrame* host, bool expert) {
    // Expert mode needs 420 rows for its extra controls; simple mode fits in 394.
    auto* panel = new SplitModeChecker(host, SplitModeChecker::kId, wxPoint(0, 0),
                                       wxSize(299, expert ? 420 : 394));
    panel->SetTextColour(SkinColours::kText);
    if (expert) {
        panel->SelectMode(SplitModeChecker::kSilenceSplit);
        // Sent through the panel's event handler so its own button handler switches to expert mode
        // as a click would.
        wxCommandEvent click(wxEVT_BUTTON, SplitModeChecker::kExpertSplitId);
        panel->GetEventHandler()->ProcessEvent(click);
        panel->ThresholdSlider()->SetValue(-30);
        // The value-changed event is sent by hand so the panel handles -30 as it would a moved
        // slider.
        wxCommandEvent moved(wxEVT_SLIDER_VALUE_CHANGED, SplitModeChecker::kThresholdId);
        panel->ThresholdSlider()->GetEventHandler()->ProcessEvent(moved);
    }
    return panel;
}

const ShotRegistration kSplitSimple("split_panel_simple", [](wxFrame* host) { return MakeSplitPanel(host, false); });
const ShotRegistration kSplitExpert("split_panel_expert", [](wxFrame* host) { return MakeSplitPanel(host, true); });

} // namespace
