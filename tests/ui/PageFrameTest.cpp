// The page frame: its lines painted off screen at the places and in the colours of the look.
#include "UiTestSupport.h"
#include "ui/PageFrame.h"
#include "ui/SkinColours.h"

#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/panel.h>

namespace {

// The panel colour is painted over the whole page first, so any pixel the frame leaves untouched
// reads as kPanel.
TEST(PageFrame, LinesOpenAtTheTopWithRoundedBottomCorners) {
    ShownFrame frame;
    auto* page = new wxPanel(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(100, 60));
    const wxBitmap painting = Paint(wxSize(100, 60), [&](wxDC& dc) {
        // A transparent pen keeps the fill rectangle free of an outline that could be mistaken for
        // a frame line.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(SkinColours::kPanel));
        dc.DrawRectangle(0, 0, 100, 60);
        PaintPageFrame(dc, *page);
    });
    const wxColour inner = SkinColours::kPageFrameInner;
    const wxColour panel = SkinColours::kPanel;
    const struct {
        wxPoint at;
        wxColour colour;
    } pixels[] = {
        {{99, 0}, *wxBLACK},  {{99, 53}, *wxBLACK}, {{98, 0}, inner},    {{98, 53}, inner},
        {{0, 0}, *wxBLACK},   {{0, 53}, *wxBLACK},  {{1, 0}, inner},     {{1, 53}, inner},
        {{6, 59}, *wxBLACK},  {{93, 59}, *wxBLACK}, {{6, 58}, inner},    {{93, 58}, inner},
        {{50, 0}, panel},     {{50, 30}, panel},    {{2, 30}, panel},
    };
    for (const auto& p : pixels)
        EXPECT_TRUE(ColourNear(PixelAt(painting, p.at.x, p.at.y), p.colour, 0))
            << p.at.x << "," << p.at.y;
}

} // namespace
