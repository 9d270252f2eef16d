// An image button without border or label that is never cleared before its picture is drawn, so
// that it does not flicker; its pictures come from SetButtonImages. Sends ordinary button clicks.
// Assistive technology sees a push button named by its tool tip (or by the caption its pictures
// show, given with SetAccessibleName); its press action clicks it.
#pragma once

#include <wx/bmpbuttn.h>

class FlickFreeButton : public wxBitmapButton {
public:
    FlickFreeButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

    // The name read out for the button; a tool tip set later names it anew.
    void SetAccessibleName(const wxString& name);

protected:
    void DoSetBitmap(const wxBitmapBundle& bitmap, State which) override;
    void DoSetToolTip(wxToolTip* tip) override;

private:
    void* hookedImage_ = nullptr; // the toolkit's image widget whose drawing is watched
};
