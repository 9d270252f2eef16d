// An image button without border or label that is never cleared before its picture is drawn, so
// that it does not flicker; its pictures come from SetButtonImages. Sends ordinary button clicks.
#pragma once

#include <wx/bmpbuttn.h>

class FlickFreeButton : public wxBitmapButton {
public:
    FlickFreeButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

protected:
    void DoSetBitmap(const wxBitmapBundle& bitmap, State which) override;

private:
    void* hookedImage_ = nullptr; // the toolkit's image widget whose drawing is watched
};
