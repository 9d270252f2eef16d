#pragma once
// A progress bar of 8-pixel cells: empty cells across the width, the first ones filled in red,
// yellow or green as far as the value reaches. Height 18.
#include <wx/bmpbndl.h>
#include <wx/control.h>

#include <array>
#include <cstdint>

// How many cells a bar of the given width holds and how many of them a value fills.
struct ProgressCells {
    int cells;
    int64_t filled; // 0 when the range is 0; otherwise at least 1
};
ProgressCells ComputeProgressCells(int width, int64_t value, int64_t range);

class ProgressBar : public wxControl {
public:
    enum Colour : int32_t { kRed = 0, kYellow = 1, kGreen = 2 };
    static constexpr int kHeight = 18;
    static constexpr int kCellWidth = 8;

    ProgressBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, int width);

    // A range of 0 is ignored.
    void SetRange(int64_t range);
    void SetValue(int64_t value);
    void SetColour(int32_t colour);
    int64_t GetValue() const { return m_value; }
    int64_t GetRange() const { return m_range; }

    // Draws the bar in its current state (the paint handler's whole work).
    void Render(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);

    int64_t m_value = 0;
    int64_t m_range = 100;
    wxBitmapBundle m_empty;
    std::array<wxBitmapBundle, 3> m_filled; // red, yellow, green
    int32_t m_colour = kGreen;
};
