#pragma once
// The splitter between the waveform view and the file list. It draws its own sash, never unsplits
// on a double click, and turns a click into the empty view (no document open) into a request to
// open files.
#include <wx/splitter.h>


// Posted to the main window with the splitter's id when the empty view is clicked.
wxDECLARE_EVENT(wxEVT_OPEN_REQUEST, wxCommandEvent);

class SplitWindow : public wxSplitterWindow {
public:
    static constexpr wxWindowID kId = 6;

    SplitWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    void SetSashColour(const wxColour& colour) { m_sashColour = colour; }
    const wxColour& GetSashColour() const { return m_sashColour; }

    void DrawSash(wxDC& dc) override;

private:
    void OnLeftDown(wxMouseEvent& event);
    // A left press at a point of the splitter; true when it asked for files to open.
    bool OnPress(const wxPoint& point);

    wxColour m_sashColour{128, 128, 128};
};
