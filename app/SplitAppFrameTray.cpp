// The main window's notification-area side: the tray icon's state, the balloon and the global hot
// key Ctrl+Alt+R (or the command that stands in for it).
#include "app/AppSettings.h"
#include "app/AppEvents.h"
#include "app/GlobalHotKey.h"
#include "app/ModalDialogGate.h"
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
    // The same from another start of the program (`cadenzo --toggle-recording`).
    Bind(wxEVT_TOGGLE_RECORDING, &SplitAppFrame::OnHotKey, this, kId);
    m_modalGate = std::make_unique<ModalDialogGate>(this);
}

bool SplitAppFrame::IsHotKeyRegistered() const { return m_hotKey->IsRegistered(); }

void SplitAppFrame::OnHotKey(wxCommandEvent&) {
    // A recording never starts or stops under an open question: it waits for the answer.
    m_modalGate->RunOrHold([this] { ToggleRecordingFromHotKey(); });
}

void SplitAppFrame::ToggleRecordingFromHotKey() {
    if (m_recorder && m_recorder->IsRecording())
        StopRecordingWithBalloon();
    else
        StartRecording(true);
}
