#pragma once
// A text box that filters the keys typed into it: free text, a whole number (optionally kept within
// a range) or a time of the form hh:mm:ss.
#include <wx/textctrl.h>

class SpecInputBox : public wxTextCtrl {
public:
    enum Mode { kFreeText = 0, kNumber = 1, kTime = 2 };

    SpecInputBox(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = 0);

    // Time mode keeps the text at 8 characters (hh:mm:ss).
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // Both -1: no range.
    void SetRange(double minimum, double maximum);
    // Time mode: h x 3600 + m x 60 + s of the text hh:mm:ss (minutes and seconds may exceed 59).
    // An invalid text is reset to "00:00:00" and gives -1; other modes give -1.
    long GetSeconds();
    // Takes the keyboard focus as a click into the box does: a number's whole text selected (typed
    // digits replace it), a time's caret at its start (typed digits write it from there).
    void TakeTyping();

private:
    void OnChar(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    // Each returns true when the key is to reach the text control.
    bool FilterNumber(int key);
    bool FilterTime(int key);
    void ReplaceAll(const wxString& text, long caret);

    int m_mode = kNumber;
    double m_minimum = -1;
    double m_maximum = -1;
};
