// The main window's notification-area side: the tray icon's state and the balloon.
#include "app/AppSettings.h"
#include "app/SplitAppFrame.h"
#include "app/TaskBarBaloon.h"
#include "app/TrayIcon.h"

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
