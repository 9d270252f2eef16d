// Pixel helpers for the GUI tests: drawing into an off-screen bitmap and comparing what was drawn.
#pragma once

#include <algorithm>
#include <functional>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace skin_test {

// An image of the given size filled with the background, then drawn on by draw.
inline wxImage DrawOffScreen(const wxSize& size, const wxColour& background,
                             const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// A bitmap as it looks drawn at (0, 0) on the background.
inline wxImage OnBackground(const wxBitmap& bitmap, const wxColour& background)
{
    return DrawOffScreen(bitmap.GetSize(), background,
                         [&](wxDC& dc) { dc.DrawBitmap(bitmap, 0, 0, true); });
}

// The pixels of image within the rectangle equal those of part.
inline bool SameArea(const wxImage& image, const wxRect& area, const wxImage& part)
{
    return image.GetSubImage(area).IsOk() && part.GetSize() == area.GetSize() &&
           std::equal(part.GetData(), part.GetData() + 3 * part.GetWidth() * part.GetHeight(),
                      image.GetSubImage(area).GetData());
}

inline bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() && SameArea(a, wxRect(a.GetSize()), b);
}

} // namespace skin_test
