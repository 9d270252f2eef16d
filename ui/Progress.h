#pragma once
// A borderless window with a green progress bar across its middle, shown during long work.
#include "app/WxSinks.h"

#include <wx/dialog.h>

#include <cstdint>

class ProgressBar;

class Progress : public wxDialog {
public:
    // range: the bar's range (the engine's progress units).
    Progress(wxWindow* parent, wxSize size, int64_t range);

    // direct: sets the bar, repaints and lets the application handle its pending events once (for
    // work running on the GUI thread); otherwise posts the value to the dialog, which sets the bar
    // when the event arrives.
    void SetProgress(int64_t value, bool direct);
    int64_t GetProgress() const;

    // The progress sink that long engine work drives: each value goes to the bar directly and the
    // event loop keeps running, so windows stay painted. Valid while the dialog lives.
    WxProgressSink MakeSink();

    ProgressBar* GetBar() const { return m_bar; }
    // Draws the dialog's background and outline (the paint handler's whole work).
    void Render(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);

    ProgressBar* m_bar;
};
