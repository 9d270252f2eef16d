#include "ui/FlickFreeButton.h"

FlickFreeButton::FlickFreeButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size)
    : wxBitmapButton(parent, id, wxBitmapBundle(), pos, size, wxBORDER_NONE)
{
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    // The pictures carry every state; the desktop theme must not add its own frame, padding or
    // hover and pressed backgrounds around them.
    GTKApplyCssStyle("* { background: none; border: none; box-shadow: none; outline: none;"
                     " padding: 0; margin: 0; min-width: 0; min-height: 0; }");
}
