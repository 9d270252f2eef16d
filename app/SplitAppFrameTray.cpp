// The main window's notification-area side: the tray icon's state, the balloon and the global hot
// key Ctrl+Alt+R (or the command that stands in for it).
#include "app/AppSettings.h"
#include "app/DesktopNotifications.h"
#include "app/AppEvents.h"
#include "app/GlobalHotKey.h"
#include "app/GlobalShortcutsPortal.h"
#include "app/ModalDialogGate.h"
#include "app/SplitAppFrame.h"
#include "app/TaskBarBaloon.h"
#include "app/TrayIcon.h"
#include "recording/Recorder.h"

void SplitAppFrame::BuildTray() {
    m_trayIcon = std::make_unique<TrayIcon>(this);
    m_balloon = new TaskBarBaloon;
    m_notifications = std::make_unique<DesktopNotifications>();
    UpdateTrayIcon();
}

void SplitAppFrame::ShowBalloon(const wxString& title, const wxString& text, int milliseconds) {
    // The balloon stands beside an XEmbed tray icon; without one (Wayland, a StatusNotifierItem
    // host, no tray) the desktop's notifications carry the message where it has them.
    if (!m_trayIcon->ShowsXEmbedIcon() &&
        m_notifications->Notify(title.utf8_string(), text.utf8_string(), milliseconds))
        return;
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
    // Without the X11 grab (Wayland) the desktop's portal may bind the key for the program.
    if (!m_hotKey->IsRegistered())
        m_shortcutsPortal = std::make_unique<GlobalShortcutsPortal>(this, kHotKeyId);
    Bind(wxEVT_GLOBAL_HOTKEY, &SplitAppFrame::OnHotKey, this, kHotKeyId);
    // The same from another start of the program (`cadenzo --toggle-recording`).
    Bind(wxEVT_TOGGLE_RECORDING, &SplitAppFrame::OnHotKey, this, kId);
    m_modalGate = std::make_unique<ModalDialogGate>(this);
}

bool SplitAppFrame::IsHotKeyRegistered() const { return m_hotKey->IsRegistered(); }

wxString SplitAppFrame::HotKeyRoute() const {
    if (m_hotKey->IsRegistered())
        return _("Ctrl+Alt+R records everywhere on this desktop.");
    if (m_shortcutsPortal && m_shortcutsPortal->IsBound())
        return _("Ctrl+Alt+R (or the key chosen in the desktop's settings) records everywhere.");
    return _("For a recording key, bind \"cadenzo --toggle-recording\" in the desktop's keyboard settings.");
}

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
