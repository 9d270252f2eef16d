/*
 * Draws a row of cell bitmaps for a value within a range. ComputeProgressCells does the
 * arithmetic, and Render paints the panel colour, then every empty cell, then the filled cells of
 * the current colour over them. The setters only store their value and refresh.
 */
#include "ui/ProgressBar.h"

#include "skin/SkinImages.h"
#include "ui/SkinColours.h"

#include <wx/dcbuffer.h>

#include <algorithm>

ProgressCells ComputeProgressCells(int width, int64_t value, int64_t range) {
    // Only whole cells count. A width of 100 gives 100 / 8 = 12 cells, and the 4 leftover pixels
    // stay in the panel colour. A negative width gives 0 cells.
    ProgressCells result{std::max(width, 0) / ProgressBar::kCellWidth, 0};
    if (range == 0)
        return result;
    // A value beyond the range fills the bar and no more (and cannot overflow the product).
    const int64_t clamped = std::clamp<int64_t>(value, std::min<int64_t>(0, range),
                                                std::max<int64_t>(0, range));
    // Example: 12 cells, value 50 and range 100 give 12 * 50 / 100 = 6; a value of 0 still shows 1
    // cell.
    result.filled = std::max<int64_t>(result.cells * clamped / range, 1);
    return result;
}

ProgressBar::ProgressBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, int width)
    : wxControl(parent, id, pos, wxSize(width, kHeight), wxBORDER_NONE),
      m_empty(LoadSkinBundle(skin_progress_cell_empty)),
      m_filled{LoadSkinBundle(skin_progress_cell_red), LoadSkinBundle(skin_progress_cell_yellow),
               LoadSkinBundle(skin_progress_cell_green)} {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ProgressBar::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void ProgressBar::SetRange(int64_t range) {
    if (range == 0)
        return;
    m_range = range;
    Refresh();
}

void ProgressBar::SetValue(int64_t value) {
    m_value = value;
    Refresh();
}

void ProgressBar::SetColour(int32_t colour) {
    m_colour = colour;
    Refresh();
}

void ProgressBar::Render(wxDC& dc) {
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(SkinColours::kPanel));
    dc.DrawRectangle(wxPoint(0, 0), size);
    const ProgressCells cells = ComputeProgressCells(size.x, m_value, m_range);
    const wxBitmap empty = m_empty.GetBitmapFor(this);
    for (int i = 0; i < cells.cells; ++i)
        dc.DrawBitmap(empty, i * kCellWidth, 0, true);
    // An unknown colour leaves only the empty cells drawn.
    if (m_colour < kRed || m_colour > kGreen)
        return;
    const wxBitmap filled = m_filled[m_colour].GetBitmapFor(this);
    for (int64_t i = 0; i < cells.filled; ++i)
        dc.DrawBitmap(filled, static_cast<int>(i) * kCellWidth, 0, true);
}

void ProgressBar::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}
