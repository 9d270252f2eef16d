// The main window's notification-area side: the tray icon's state, the balloon and the global hot
// key Ctrl+Alt+R.
#include "app/AppSettings.h"
#include "app/GlobalHotKey.h"
#include "app/SplitAppFrame.h"
#include "app/TaskBarBaloon.h"
#include "app/TrayIcon.h"
#include "recording/Recorder.h"

void SplitAppFrame::BuildTray() {
    m_trayIcon = std::make_unique<TrayIcon>(this);
    m_balloon = new TaskBarBaloon;
    UpdateTrayIcon();
}

void SplitAppFrame::ShowBalloon(const wxString& title, const wxString& text, int milliseconds) {
    m_balloon->Show(milliseconds, title, text);
}

void SplitAppFrame::ShowTrayRecording(bool recording) {
    if (!m_settings.GetCloseToTray())
        return;
    if (recording)
        m_trayIcon->ShowRecording();
    else
        m_trayIcon->ShowIdle();
}

void SplitAppFrame::UpdateTrayIcon() {
    if (m_settings.GetCloseToTray())
        m_trayIcon->ShowIdle();
    else
        m_trayIcon->Remove();
}

void SplitAppFrame::GrabHotKey() {
    // Held by another program: the key simply stays theirs.
    m_hotKey = std::make_unique<GlobalHotKey>(this, kHotKeyId, wxMOD_CONTROL | wxMOD_ALT, 'R');
    Bind(wxEVT_GLOBAL_HOTKEY, &SplitAppFrame::OnHotKey, this, kHotKeyId);
}

bool SplitAppFrame::IsHotKeyRegistered() const { return m_hotKey->IsRegistered(); }

void SplitAppFrame::OnHotKey(wxCommandEvent&) {
    if (m_recorder && m_recorder->IsRecording())
        StopRecordingWithBalloon();
    else
        StartRecording(true);
}
