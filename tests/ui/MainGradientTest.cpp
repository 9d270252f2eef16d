// The main window's background gradient and its continuation behind child windows.
#include "UiTestSupport.h"
#include "ui/MainGradient.h"

#include <gtest/gtest.h>
#include <wx/dcbuffer.h>
#include <wx/panel.h>

namespace {

// Height handed to every gradient call below; the band bottoms and the rows in the tables are
// derived from it.
constexpr int kHeight = 594; // the main window's client height

TEST(MainGradient, BandsRunThroughTheirStopsAndShiftWithTheWindow) {
    using namespace SkinColours;
    // Rows of the main window: the caption ends at 24, the upper band at 0.51 x 594 + 24 = 326,
    // the middle one at 0.85 x 594 + 24 = 528, the lower one at 594 + 12.
    const struct {
        int row;
        wxColour colour;
    } rows[] = {
        {0, kGradientCaptionTop}, {24, kGradientUpperTop}, {325, kGradientMiddleTop},
        {326, kGradientMiddleTop}, {527, kGradientLower}, {600, kGradientLower},
        {605, kGradientLower},     {606, *wxBLACK},
    };
    // The same window rows are checked with the painting starting at window row 0 and at window
    // row 100; from origin 100, window row 326 appears at painted row 226.
    for (int originY : {0, 100}) {
        const wxBitmap painting =
            Paint(wxSize(8, 620), [&](wxDC& dc) { PaintMainGradient(dc, kHeight, originY, 8); });
        for (const auto& r : rows) {
            // Rows above the origin are not in the painting, and a negative y would fall outside
            // the bitmap.
            if (r.row - originY < 0)
                continue;
            // Column 4 lies inside the 8-pixel width; the default tolerance of ColourNear allows
            // for the blending between stops.
            EXPECT_TRUE(ColourNear(PixelAt(painting, 4, r.row - originY), r.colour))
                << "row " << r.row << " seen from origin " << originY;
        }
    }
    // The band bottoms are checked directly; bands[0], the caption, is not checked here.
    const std::array<GradientBand, 4> bands = MainGradientBands(kHeight);
    EXPECT_EQ(bands[1].bottom, 326);
    EXPECT_EQ(bands[2].bottom, 528);
    // 594 + 12 = 606, the first row that the table expects to stay black.
    EXPECT_EQ(bands[3].bottom, 606);
}

// The panel covers window rows 300 to 399, so painting behind it must match the main gradient
// painted from origin 300 at the panel's width, pixel for pixel.
TEST(MainGradient, ChildWindowPaintsThePartItCovers) {
    ShownFrame frame(wxSize(300, kHeight));
    auto* child = new wxPanel(frame.get(), wxID_ANY, wxPoint(20, 300), wxSize(50, 100));
    // Gives the display time to show the frame and the panel before the child's client size is
    // read.
    PumpEvents(50);
    const wxBitmap behind =
        Paint(child->GetClientSize(), [&](wxDC& dc) { PaintMainGradientBehind(*child, dc); });
    const wxBitmap expected =
        Paint(wxSize(50, 100), [&](wxDC& dc) { PaintMainGradient(dc, kHeight, 300, 50); });
    // Child rows 25 and 26 are window rows 325 and 326, the edge between the upper and middle
    // bands, so an origin that is off by one shows up here.
    for (int y : {0, 25, 26, 99})
        EXPECT_TRUE(ColourNear(PixelAt(behind, 10, y), PixelAt(expected, 10, y), 0)) << y;
}

// The caption gradient ends the upper band at half the window height plus the caption; row 302 is
// expected to stay black.
TEST(MainGradient, CaptionStretchesTheUpperBandToHalfTheWindow) {
    using namespace SkinColours;
    const wxBitmap painting =
        Paint(wxSize(8, 320), [&](wxDC& dc) { PaintCaptionGradient(dc, kHeight, 8); });
    EXPECT_TRUE(ColourNear(PixelAt(painting, 2, 0), kGradientCaptionTop));
    // Row 23 is the last caption row and is already within 6 of the upper band's top colour.
    EXPECT_TRUE(ColourNear(PixelAt(painting, 2, 23), kGradientUpperTop, 6));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 2, 24), kGradientUpperTop));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 2, 301), kGradientMiddleTop)); // 0.51 x 594 = 302
    EXPECT_TRUE(ColourNear(PixelAt(painting, 2, 302), *wxBLACK, 0));
}

} // namespace
