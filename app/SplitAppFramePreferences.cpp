// The main frame's Preferences command.
#include "app/SplitAppFrame.h"

#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/ApplyStoredRecorderSettings.h"
#include "app/KeyboardReturn.h"
#include "app/TrayIcon.h"
#include "ui/GraphView.h"
#include "ui/PreferenceDlg.h"
#include "ui/SkinColours.h"

void SplitAppFrame::OnPreferences(wxCommandEvent&) {
    // This check stops a shortcut from opening the dialog while the command is disabled.
    if (!IsCommandEnabled(ID_PREFERENCES, GetCommandState()))
        return;
    KeyboardReturn keyboard(this, m_view);
    PreferenceDlg dialog(this, SkinColours::kText, m_settings, m_recorder);
    dialog.ShowDesktop(m_trayIcon->IsTrayAvailable() ? wxString() : _("no tray on this desktop"),
                       HotKeyRoute());
    dialog.CentreOnParent();
    // Only a dialog result of 1 applies the changes; any other result leaves every setting as it
    // was.
    if (dialog.ShowModal() != 1)
        return;
    // The settings are replaced as a whole, and then passed on to the tray icon, the writer and
    // the recorder.
    m_settings = dialog.GetSettings();
    UpdateTrayIcon();
    // Without the tray icon a hidden window could no longer be reached.
    if (!m_settings.GetCloseToTray() && !IsShown())
        BringForward();
    m_services.writer.SetSeamlessCuts(m_settings.GetSeamlessCuts());
    if (m_recorder)
        ApplyStoredRecorderSettings(*m_recorder, m_settings, this);
}
