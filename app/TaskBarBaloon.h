#pragma once
// The small borderless window that tells the user for a few seconds what the tray icon or the hot
// key did (a recording started or stopped). It sits in the bottom-right corner of the work area,
// next to the notification area, and goes away on its timer or when clicked.
#include <wx/frame.h>
#include <wx/timer.h>

class wxBoxSizer;
class wxStaticText;

class TaskBarBaloon : public wxFrame {
public:
    static constexpr int kHideTimerId = 214;

    TaskBarBaloon();

    // Shows both texts and hides them again after milliseconds.
    using wxFrame::Show;
    void Show(int milliseconds, const wxString& title, const wxString& message);

    // A hidden balloon never keeps the program running.
    bool ShouldPreventAppExit() const override { return false; }

    wxStaticText* TitleText() const { return m_title; }
    wxStaticText* MessageText() const { return m_message; }
    bool IsHideTimerRunning() const { return m_hideTimer.IsRunning(); }

    void Render(wxDC& dc);

private:
    void PlaceInCorner();
    void HideNow();

    wxStaticText* m_title;
    wxStaticText* m_message;
    wxBoxSizer* m_sizer;
    wxTimer m_hideTimer;
};
