/*
 * Computes the main window's four background bands from its client height and paints them: whole,
 * shifted into a child window's own coordinates, or as the caption bar's trimmed pair. Every
 * painter takes its rows from MainGradientBands and only offsets or trims them, so all windows
 * agree on where each band starts and ends.
 */
#include "ui/MainGradient.h"

#include <wx/dc.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

// Height of the caption band; both later band boundaries are pushed down by it.
constexpr int kCaptionRows = 24;

// Truncates toward zero, e.g. 0.51 x 600 gives 306.
int Rows(double share, int clientHeight) { return static_cast<int>(share * clientHeight); }

// Bands can come out empty on small windows, e.g. the lower band needs 0.85h + 24 < h + 12, so h
// above 80; those are skipped.
void PaintBand(wxDC& dc, const GradientBand& band, int shift, int width) {
    if (band.bottom <= band.top || width <= 0)
        return;
    // The shift places main-window rows into the painting window: for a panel whose top sits at
    // main row 100, the band from row 24 starts at y = -76 and its top part is clipped.
    dc.GradientFillLinear(wxRect(0, band.top - shift, width, band.bottom - band.top),
                          band.topColour, band.bottomColour, wxSOUTH);
}

} // namespace

std::array<GradientBand, 4> MainGradientBands(int clientHeight) {
    using namespace SkinColours;
    // For a client height of 600: caption 0..24, upper 24..330, middle 330..534, lower 534..612.
    const int upperEnd = Rows(0.51, clientHeight) + kCaptionRows;
    const int middleEnd = Rows(0.85, clientHeight) + kCaptionRows;
    return {{{0, kCaptionRows, kGradientCaptionTop, kGradientUpperTop},
             {kCaptionRows, upperEnd, kGradientUpperTop, kGradientMiddleTop},
             {upperEnd, middleEnd, kGradientMiddleTop, kGradientLower},
             {middleEnd, clientHeight + 12, kGradientLower, kGradientLower}}};
}

void PaintMainGradient(wxDC& dc, int mainClientHeight, int originY, int width) {
    for (const GradientBand& band : MainGradientBands(mainClientHeight))
        PaintBand(dc, band, originY, width);
}

void PaintMainGradientBehind(wxWindow& window, wxDC& dc) {
    wxWindow* main = wxGetTopLevelParent(&window);
    if (!main)
        return;
    // Goes through screen coordinates, so the offset is right however deeply window is nested.
    const wxPoint origin = main->ScreenToClient(window.ClientToScreen(wxPoint(0, 0)));
    PaintMainGradient(dc, main->GetClientSize().y, origin.y, window.GetClientSize().x);
}

void PaintCaptionGradient(wxDC& dc, int mainClientHeight, int width) {
    std::array<GradientBand, 4> bands = MainGradientBands(mainClientHeight);
    // Trimmed to 0.51h without the caption offset: for h = 600 the upper band ends at 306 instead
    // of 330, reaching its bottom colour sooner.
    bands[1].bottom = Rows(0.51, mainClientHeight);
    PaintBand(dc, bands[0], 0, width);
    PaintBand(dc, bands[1], 0, width);
}
