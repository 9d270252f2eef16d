#pragma once
// A read-only drop-down list that keeps the small height it is given: the desktop theme's padding
// and minimum sizes around its text are taken away, so a 20-pixel list still shows its text whole.
#include <wx/choice.h>

class CompactChoice : public wxChoice {
public:
    CompactChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  const wxArrayString& choices);
};
