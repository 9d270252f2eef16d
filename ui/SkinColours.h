#pragma once
// The colours the look repeats throughout its painting code. Each converts to a wxColour where one is
// needed (brushes, pens, text).
#include <wx/colour.h>

struct SkinRgb {
    unsigned char r, g, b;
    operator wxColour() const { return wxColour(r, g, b); }
};

namespace SkinColours {
// Panels, dialogs and controls drawn on them.
inline constexpr SkinRgb kPanel{74, 82, 105};
inline constexpr SkinRgb kText{209, 213, 223};
inline constexpr SkinRgb kDisabledText{160, 160, 160};
// Texts of the small dialogs and their two-pixel frame (outer, then inner).
inline constexpr SkinRgb kDialogText{230, 230, 230};
inline constexpr SkinRgb kDialogFrameOuter{35, 39, 44};
inline constexpr SkinRgb kDialogFrameInner{194, 196, 198};
// The inner line of a page frame (its outer line is black).
inline constexpr SkinRgb kPageFrameInner{107, 116, 141};
// The stops of the main window's background gradient, from the caption down.
inline constexpr SkinRgb kGradientCaptionTop{3, 4, 6};
inline constexpr SkinRgb kGradientUpperTop{90, 98, 123};
inline constexpr SkinRgb kGradientMiddleTop{72, 79, 99};
inline constexpr SkinRgb kGradientLower{63, 69, 89};
} // namespace SkinColours
