/*
 * Keeps a tray state of idle, recording or removed, and shows it two ways: a StatusNotifierItem
 * republished on each Present, and the toolkit's own taskbar icon, which is dropped while a host
 * shows the item. Both share one menu. CreatePopupMenu builds it for the toolkit icon, and it is
 * copied into DBusMenu entries for the bus. Commands from either menu end in OnMenuCommand.
 * Whether a recording runs is read from the frame's command state each time, not kept here.
 */
#include "app/TrayIcon.h"

#include "app/AppEvents.h"
#include "app/CommandTable.h"
#include "app/SplitAppFrame.h"
#include "app/StatusNotifierItem.h"
#include "skin/SkinImages.h"

#include "app/XEmbedTray.h"

#include <wx/menu.h>
#include <wx/translation.h>

namespace {

constexpr const char* kIdleToolTip = wxTRANSLATE("Click to start recording");
constexpr const char* kRecordingToolTip = wxTRANSLATE("Click to stop recording");

}  // namespace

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
    // The entries handler runs UpdateUI before reading IsEnabled, so the preferences entry is
    // greyed while recording in the bus menu too.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!Recording()); }, ID_PREFERENCES);
    // One click records, a second one stops and brings the window back.
    const auto record = [this] {
        if (Recording())
            m_frame->StopRecordingAndShow();
        else
            m_frame->StartRecording(true);
    };
    // On the toolkit icon a left click records; on the bus item the middle click does, while
    // activation toggles the window.
    Bind(wxEVT_TASKBAR_LEFT_DOWN, [record](wxTaskBarIconEvent&) { record(); });

    StatusNotifierItem::Handlers handlers;
    handlers.activate = [this] { ToggleWindow(); };
    handlers.secondaryActivate = record;
    // A host coming or going re-runs Present, which switches between the bus item and the toolkit
    // icon.
    handlers.hostChanged = [this] { Present(); };
    handlers.menu.entries = [this] {
        // A fresh menu is built for each request and freed by the unique_ptr once its items are
        // copied out.
        std::unique_ptr<wxMenu> menu(CreatePopupMenu());
        menu->UpdateUI(this);
        std::vector<DBusMenu::Entry> entries;
        for (const wxMenuItem* item : menu->GetMenuItems())
            entries.push_back({item->GetId(), item->GetItemLabelText().utf8_string(), item->IsEnabled(),
                               item->IsSeparator()});
        return entries;
    };
    // Clicks in the bus menu take the same path as the popup menu's commands.
    handlers.menu.clicked = [this](int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        OnMenuCommand(command);
    };
    m_item = std::make_unique<StatusNotifierItem>(this, std::move(handlers));
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::ShowIdle() {
    m_state = State::Idle;
    Present();
}

void TrayIcon::ShowRecording() {
    m_state = State::Recording;
    Present();
}

void TrayIcon::Remove() {
    m_state = State::Removed;
    Present();
}

bool TrayIcon::IsTrayAvailable() const { return m_item->IsHosted() || XEmbedTrayPresent(); }

// False while removed, even with a host present, because Present has hidden the item.
bool TrayIcon::IsStatusNotifierItem() const { return m_state != State::Removed && m_item->IsHosted(); }

bool TrayIcon::ShowsXEmbedIcon() const { return IsIconInstalled() && XEmbedTrayPresent(); }

// Removed hides both ways of showing the icon. Otherwise the item is republished every time, so it
// is ready whenever a host appears, and the toolkit icon is shown only while no host takes the
// item, so the tray never holds two icons.
void TrayIcon::Present() {
    if (m_state == State::Removed) {
        m_item->Hide();
        RemoveIcon();
        return;
    }
    const bool recording = m_state == State::Recording;
    const wxBitmapBundle& icon = recording ? m_recordingIcon : m_idleIcon;
    const wxString toolTip = wxGetTranslation(recording ? kRecordingToolTip : kIdleToolTip);
    // By name from the icon theme (the program's own icon; the theme's recording sign while
    // recording), and as pixmaps for hosts that do not look names up.
    m_item->Show(recording ? "media-record" : "cadenzo", icon, toolTip.utf8_string());
    if (m_item->IsHosted())
        RemoveIcon();
    else
        SetIcon(icon, toolTip);
}

void TrayIcon::ToggleWindow() {
    // Only a visible window that is not minimised counts as open; a minimised one is brought back
    // instead.
    if (m_frame->IsShown() && !m_frame->IsIconized()) {
        m_frame->Close();  // into the tray, as the close box does
        return;
    }
    wxCommandEvent show(wxEVT_SHOW_MAIN_FRAME, SplitAppFrame::kId);
    m_frame->ProcessWindowEvent(show);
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
    // The label and the image follow whether a recording runs at the moment the menu is built.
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
        // A forced close, so no close handler can veto it, unlike the plain Close in ToggleWindow.
        m_frame->Close(true);
        break;
    default: {
        // Recording and the preferences are the main window's own commands.
        wxCommandEvent command(wxEVT_MENU, event.GetId());
        // With the frame as event object and processed on the frame, ID_RECORD and ID_PREFERENCES
        // reach the frame's own handlers.
        command.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(command);
        break;
    }
    }
}
