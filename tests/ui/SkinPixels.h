// Comparing off-screen paintings of skin pictures in the GUI tests (painted as UiTestSupport's
// Paint does, on black).
#pragma once

#include "UiTestSupport.h"

#include <algorithm>
#include <wx/dc.h>
#include <wx/image.h>

namespace skin_test {

// A bitmap as it looks drawn at (0, 0).
inline wxImage Drawn(const wxBitmap& bitmap)
{
    return Paint(bitmap.GetSize(), [&](wxDC& dc) { dc.DrawBitmap(bitmap, 0, 0, true); })
        .ConvertToImage();
}

// The pixels of image within the area equal those of part.
inline bool SameArea(const wxImage& image, const wxRect& area, const wxImage& part)
{
    if (part.GetSize() != area.GetSize() || !wxRect(image.GetSize()).Contains(area))
        return false;
    const wxImage sub = image.GetSubImage(area);
    return std::equal(part.GetData(), part.GetData() + 3 * part.GetWidth() * part.GetHeight(),
                      sub.GetData());
}

inline bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() && SameArea(a, wxRect(a.GetSize()), b);
}

} // namespace skin_test
