// The cell progress bar: how many cells a value fills, and the cells as painted.
#include "UiTestSupport.h"
#include "skin/SkinImages.h"
#include "ui/ProgressBar.h"
#include "ui/SkinColours.h"

#include <gtest/gtest.h>

namespace {

// Samples pixel (4, 9), the middle of one 8 by 18 cell image, as the reference colour. The tests
// read cell i of a painted bar at x = i * 8 + 4.
wxColour CellCentre(const SkinImage& image) {
    const wxImage cell = LoadSkinBundle(image).GetBitmap(wxSize(8, 18)).ConvertToImage();
    return wxColour(cell.GetRed(4, 9), cell.GetGreen(4, 9), cell.GetBlue(4, 9));
}

// Each case gives whole 8-pixel cells and expected filled cells. For example, 400 / 8 = 50 cells
// and 500 of 1000 fills 25. Width 405 still gives 50, and 999 of 1000 rounds down to 49. Value 0
// still fills 1, a value above the range fills all 50, range 0 fills none, and width 7 has no
// cells yet expects 1.
TEST(ProgressBar, CellsFilledByAValue) {
    const struct {
        int width;
        int64_t value, range;
        int cells;
        int64_t filled;
    } cases[] = {
        {400, 1, 1000, 50, 1},    {400, 0, 1000, 50, 1},  {400, 1000, 1000, 50, 50},
        {400, 500, 1000, 50, 25}, {405, 999, 1000, 50, 49}, {400, 5000, 1000, 50, 50},
        {400, 10, 0, 50, 0},      {7, 50, 100, 0, 1},
    };
    for (const auto& c : cases) {
        const ProgressCells cells = ComputeProgressCells(c.width, c.value, c.range);
        EXPECT_EQ(cells.cells, c.cells) << c.width << " " << c.value << "/" << c.range;
        EXPECT_EQ(cells.filled, c.filled) << c.width << " " << c.value << "/" << c.range;
    }
}

TEST(ProgressBar, HalfFullBarPaintsItsCellsInItsColour) {
    ShownFrame frame;
    // Width 404 gives 50 whole cells, which cover 400 pixels and leave 4 columns over.
    auto* bar = new ProgressBar(frame.get(), wxID_ANY, wxPoint(0, 0), 404);
    bar->SetRange(0); // ignored
    EXPECT_EQ(bar->GetRange(), 100);
    bar->SetRange(1000);
    // Half of the range fills cells 0 to 24. The checks then read x = 196 (cell 24, filled) and x
    // = 204 (cell 25, empty).
    bar->SetValue(500);
    const wxColour empty = CellCentre(skin_progress_cell_empty);
    const struct {
        int32_t colour;
        const SkinImage& cell;
    } colours[] = {{ProgressBar::kRed, skin_progress_cell_red},
                   {ProgressBar::kYellow, skin_progress_cell_yellow},
                   {ProgressBar::kGreen, skin_progress_cell_green}};
    for (const auto& c : colours) {
        bar->SetColour(c.colour);
        const wxBitmap painting =
            Paint(bar->GetClientSize(), [bar](wxDC& dc) { bar->Render(dc); });
        // A tolerance of 0 requires an exact colour match.
        EXPECT_TRUE(ColourNear(PixelAt(painting, 4, 9), CellCentre(c.cell), 0)) << c.colour;
        EXPECT_TRUE(ColourNear(PixelAt(painting, 24 * 8 + 4, 9), CellCentre(c.cell), 0));
        EXPECT_TRUE(ColourNear(PixelAt(painting, 25 * 8 + 4, 9), empty, 0));
        EXPECT_TRUE(ColourNear(PixelAt(painting, 49 * 8 + 4, 9), empty, 0));
        // The 4 columns beyond the last whole cell keep the panel colour.
        EXPECT_TRUE(ColourNear(PixelAt(painting, 402, 9), SkinColours::kPanel, 0));
    }
}

} // namespace
