#pragma once
// The notification-area icon of the main window while it may live in the tray: a click starts or
// stops a recording, and its menu shows the window, records, opens the preferences or exits.
#include <wx/bmpbndl.h>
#include <wx/taskbar.h>

class SplitAppFrame;

class TrayIcon : public wxTaskBarIcon {
public:
    static constexpr int kShowEditorId = 218;
    static constexpr int kExitId = 217;

    enum class State { Removed, Idle, Recording };

    explicit TrayIcon(SplitAppFrame* frame);

    void ShowIdle();
    void ShowRecording();
    void Remove();
    State GetState() const { return m_state; }

    // The menu as it pops up now (built anew each time; the caller owns it).
    wxMenu* CreatePopupMenu() override;

private:
    bool Recording() const;
    void OnMenuCommand(wxCommandEvent& event);

    SplitAppFrame* m_frame;
    wxBitmapBundle m_idleIcon;
    wxBitmapBundle m_recordingIcon;
    wxBitmapBundle m_startImage;
    wxBitmapBundle m_stopImage;
    wxBitmapBundle m_showImage;
    wxBitmapBundle m_exitImage;
    wxBitmapBundle m_preferencesImage;
    State m_state = State::Removed;
};
