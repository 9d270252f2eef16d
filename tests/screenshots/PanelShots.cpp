// Shots of the caption bar and the two-page sheet with framed pages.
#include "Screenshots.h"
#include "ui/CZPropertySheet.h"
#include "ui/PageFrame.h"
#include "ui/SkinColours.h"
#include "ui/WindowTitle.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

namespace {

const ShotRegistration kTitle("window_title", [](wxFrame* host) {
    host->SetClientSize(600, 25);
    auto* title = new WindowTitle(host, wxID_ANY, wxPoint(0, 0), wxSize(600, 25));
    for (const char* label : {"File", "Edit", "View", "Help"})
        title->AddMenu(label, new wxMenu);
    return title;
});

CZPropertySheet* MakeSheet(wxFrame* host, bool second) {
    auto* sheet = new CZPropertySheet(host, 251, wxPoint(0, 0), wxSize(299, 120));
    sheet->SetBackgroundColour(SkinColours::kPanel);
    for (int page = 0; page < 2; ++page) {
        auto* panel = new wxPanel(sheet);
        panel->SetBackgroundColour(SkinColours::kPanel);
        panel->Bind(wxEVT_PAINT, [panel](wxPaintEvent&) {
            wxPaintDC dc(panel);
            PaintPageFrame(dc, *panel);
        });
        page == 0 ? sheet->SetPage1(panel) : sheet->SetPage2(panel);
    }
    if (second)
        sheet->ShowPage2();
    return sheet;
}

const ShotRegistration kSheet1("property_sheet_split", [](wxFrame* host) { return MakeSheet(host, false); });
const ShotRegistration kSheet2("property_sheet_tags", [](wxFrame* host) { return MakeSheet(host, true); });

} // namespace
