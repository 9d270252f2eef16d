#pragma once
// The caption bar that replaces the desktop's title bar of the main window: menu titles on the
// left, minimize, maximize/restore and close buttons on the right, and dragging the bar moves the
// window (a double-click maximizes it to the work area or restores it).
#include "ui/WindowDragTimer.h"

#include <wx/gdicmn.h>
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
    bool IsMaximized() const { return m_maximized; }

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
    void ShowMaximizeImages(bool maximizeState);

    wxTopLevelWindow* m_frame;
    FlickFreeButton* m_minimize;
    FlickFreeButton* m_maximize;
    FlickFreeButton* m_close;
    std::vector<Menu> m_menus;
    WindowDragTimer m_drag;
    bool m_maximized = false;
    wxRect m_rectBeforeMaximize;
    wxRect m_maximizedRect;
};
