#pragma once
// The format box under the side sheet: format, size, duration, bitrate, sample rate and channels
// of the shown document, in a group frame on the main window's gradient.
#include <wx/bmpbndl.h>
#include <wx/window.h>

#include <array>

class wxDC;

class FileInfoBox : public wxWindow {
public:
    static constexpr wxWindowID kId = 10;
    enum Text { Format, Size, Duration, Bitrate, SampleRate, Channels, kTextCount };

    FileInfoBox(wxWindow* parent, wxWindowID id = kId, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(299, 85));

    void SetText(Text which, const wxString& text);
    void SetTexts(const std::array<wxString, kTextCount>& texts);
    const wxString& GetText(Text which) const { return m_texts[which]; }
    // All six empty.
    void Clear();
    void SetTextColour(const wxColour& colour);

    void Render(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);

    std::array<wxString, kTextCount> m_texts;
    std::array<wxBitmapBundle, 4> m_corners;  // top left, top right, bottom left, bottom right
    wxColour m_textColour = *wxWHITE;
};
