#include "app/TrayIcon.h"

#include "app/AppEvents.h"
#include "app/CommandTable.h"
#include "app/SplitAppFrame.h"
#include "skin/SkinImages.h"

#include <wx/menu.h>
#include <wx/translation.h>

TrayIcon::TrayIcon(SplitAppFrame* frame)
    : m_frame(frame),
      m_idleIcon(LoadSkinBundle(skin_tray_idle)),
      m_recordingIcon(LoadSkinBundle(skin_tray_recording)),
      m_startImage(LoadSkinBundle(skin_tray_menu_start)),
      m_stopImage(LoadSkinBundle(skin_tray_menu_stop)),
      m_showImage(LoadSkinBundle(skin_tray_menu_show)),
      m_exitImage(LoadSkinBundle(skin_tray_menu_exit)),
      m_preferencesImage(LoadSkinBundle(skin_tray_menu_preferences)) {
    for (int id : {kShowEditorId, static_cast<int>(ID_RECORD), static_cast<int>(ID_PREFERENCES), kExitId})
        Bind(wxEVT_MENU, &TrayIcon::OnMenuCommand, this, id);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!Recording()); }, ID_PREFERENCES);
    // One click records, a second one stops and brings the window back.
    Bind(wxEVT_TASKBAR_LEFT_DOWN, [this](wxTaskBarIconEvent&) {
        if (Recording())
            m_frame->StopRecordingAndShow();
        else
            m_frame->StartRecording(true);
    });
}

void TrayIcon::ShowIdle() {
    SetIcon(m_idleIcon, _("Click to start recording"));
    m_state = State::Idle;
}

void TrayIcon::ShowRecording() {
    SetIcon(m_recordingIcon, _("Click to stop recording"));
    m_state = State::Recording;
}

void TrayIcon::Remove() {
    RemoveIcon();
    m_state = State::Removed;
}

bool TrayIcon::Recording() const { return m_frame->GetCommandState().recording; }

wxMenu* TrayIcon::CreatePopupMenu() {
    auto* menu = new wxMenu;
    const auto add = [menu](int id, const wxString& text, const wxBitmapBundle& image) {
        auto* item = new wxMenuItem(menu, id, text);
        item->SetBitmap(image);
        menu->Append(item);
    };
    const bool recording = Recording();
    add(kShowEditorId, _("Show Editor"), m_showImage);
    add(ID_RECORD, recording ? _("Stop Recording\tCtrl+Alt+R") : _("Start Recording\tCtrl+Alt+R"),
        recording ? m_stopImage : m_startImage);
    add(ID_PREFERENCES, _("Preferences"), m_preferencesImage);
    menu->AppendSeparator();
    add(kExitId, _("Exit"), m_exitImage);
    return menu;
}

void TrayIcon::OnMenuCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case kShowEditorId: {
        wxCommandEvent show(wxEVT_SHOW_MAIN_FRAME, SplitAppFrame::kId);
        m_frame->ProcessWindowEvent(show);
        break;
    }
    case kExitId:
        m_frame->Close(true);
        break;
    default: {
        // Recording and the preferences are the main window's own commands.
        wxCommandEvent command(wxEVT_MENU, event.GetId());
        command.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(command);
        break;
    }
    }
}
