#pragma once
// The caption bar that replaces the desktop's title bar of the main window: menu titles on the
// left, minimize, maximize/restore and close buttons on the right. Dragging the bar moves the
// window, a double-click maximizes or restores it and a right click opens the desktop's window
// menu, all through the desktop.
#include <wx/gdicmn.h>
#include <wx/longlong.h>
#include <wx/window.h>

#include <memory>
#include <vector>

class FlickFreeButton;
class wxMenu;
class wxTopLevelWindow;

class WindowTitle : public wxWindow {
public:
    static constexpr wxWindowID kMinimizeId = 15;
    static constexpr wxWindowID kMaximizeId = 16;
    static constexpr wxWindowID kCloseId = 17;

    // A child of frame, the window it minimizes, maximizes, closes and moves.
    WindowTitle(wxTopLevelWindow* frame, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~WindowTitle() override;

    // Appends a menu title (the bar owns the menu); a press on it pops the menu up below the bar.
    void AddMenu(const wxString& label, wxMenu* menu);
    bool IsMaximized() const;

    // Draws the bar's background and menu titles (the paint handler's whole work).
    void Render(wxDC& dc);

private:
    struct Menu {
        int index;
        wxString label;
        std::unique_ptr<wxMenu> menu;
    };

    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void ToggleMaximized();
    // The maximize button shows restore while the window is maximized.
    void ShowMaximizeImages();

    wxTopLevelWindow* m_frame;
    FlickFreeButton* m_minimize;
    FlickFreeButton* m_maximize;
    FlickFreeButton* m_close;
    std::vector<Menu> m_menus;
    bool m_showsMaximized = false;
    // The last press on the bar, to tell the second press of a double-click.
    wxLongLong m_lastPressTime = 0;
    wxPoint m_lastPressAt;
};
