#pragma once
// The notification-area icon of the main window while it may live in the tray: a click starts or
// stops a recording, and its menu shows the window, records, opens the preferences or exits. Where
// the desktop hosts StatusNotifierItems the icon is one of those (its activation shows or hides the
// window, a middle click records); the XEmbed icon of the toolkit only where no such host is.
#include <wx/bmpbndl.h>
#include <wx/taskbar.h>

#include <memory>

class StatusNotifierItem;

class SplitAppFrame;

class TrayIcon : public wxTaskBarIcon {
public:
    static constexpr int kShowEditorId = 218;
    static constexpr int kExitId = 217;

    enum class State { Removed, Idle, Recording };

    explicit TrayIcon(SplitAppFrame* frame);
    ~TrayIcon() override;

    void ShowIdle();
    void ShowRecording();
    void Remove();
    State GetState() const { return m_state; }
    // Whether the desktop has a tray that can hold the icon (a StatusNotifierItem host or an XEmbed
    // tray); without one a window hidden to the tray could not come back.
    bool IsTrayAvailable() const;
    // True while the icon is a StatusNotifierItem in the desktop's host.
    bool IsStatusNotifierItem() const;
    // True while the icon is an XEmbed icon in a tray of the X display (a balloon can stand by it).
    bool ShowsXEmbedIcon() const;
    const StatusNotifierItem& GetStatusNotifierItem() const { return *m_item; }

    // The menu as it pops up now (built anew each time; the caller owns it).
    wxMenu* CreatePopupMenu() override;

private:
    bool Recording() const;
    void OnMenuCommand(wxCommandEvent& event);
    // Puts the state on the desktop: the StatusNotifierItem where hosted, else the XEmbed icon.
    void Present();
    // The activation of the StatusNotifierItem: shows the window, or hides a shown one.
    void ToggleWindow();

    SplitAppFrame* m_frame;
    wxBitmapBundle m_idleIcon;
    wxBitmapBundle m_recordingIcon;
    wxBitmapBundle m_startImage;
    wxBitmapBundle m_stopImage;
    wxBitmapBundle m_showImage;
    wxBitmapBundle m_exitImage;
    wxBitmapBundle m_preferencesImage;
    State m_state = State::Removed;
    std::unique_ptr<StatusNotifierItem> m_item;
};
