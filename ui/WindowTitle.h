#pragma once
// The caption bar that replaces the desktop's title bar of the main window: menu titles on the
// left, minimize, maximize/restore and close buttons on the right. Dragging the bar moves the
// window, a double-click maximizes or restores it and a right click opens the desktop's window
// menu, all through the desktop. F10 opens the first menu and Alt with a title's mnemonic its
// menu; Left and Right walk from an open menu to the next. Assistive technology sees a menu bar
// of the titles besides the three buttons.
#include "ui/AccessibleSource.h"

#include <wx/gdicmn.h>
#include <wx/longlong.h>
#include <wx/translation.h>
#include <wx/window.h>

#include <memory>
#include <vector>

class FlickFreeButton;
class wxMenu;
class wxTopLevelWindow;

class WindowTitle : public wxWindow, public AccessibleSource {
public:
    static constexpr wxWindowID kMinimizeId = 15;
    static constexpr wxWindowID kMaximizeId = 16;
    static constexpr wxWindowID kCloseId = 17;

    // A child of frame, the window it minimizes, maximizes, closes and moves.
    WindowTitle(wxTopLevelWindow* frame, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~WindowTitle() override;

    // Appends a menu title (the bar owns the menu); a press on it pops the menu up below the bar.
    // An "&" in the label marks the mnemonic letter.
    void AddMenu(const wxString& label, wxMenu* menu);
    bool IsMaximized() const;
    // Pops menu index up below its title and returns once it closed (and any menu walked to by
    // Left or Right closed too); from the keyboard its first item is selected.
    void OpenMenu(size_t index, bool fromKeyboard);
    // The window's keys for the menus (key down and up): true when the key opened a menu.
    bool HandleKey(const wxKeyEvent& key);
    // Underlines the titles' mnemonics (while Alt is held).
    void ShowMnemonics(bool on);
    bool ShowsMnemonics() const { return m_showMnemonics; }
    // Names the window (the bar shows the name between the menus and the buttons, the desktop in
    // its task switcher); nothing when unchanged.
    void SetCaption(const wxString& caption);
    // The title's rectangle in the bar.
    wxRect MenuTitleRect(size_t index) const;

    // Draws the bar's background and menu titles (the paint handler's whole work).
    void Render(wxDC& dc);

    // AccessibleSource
    Role AccessibleRole() const override { return Role::MenuBar; }
    wxString AccessibleName() const override { return _("Menus"); }
    std::vector<AccessibleSource*> AccessibleParts() override;

private:
    class Menu;

    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void ToggleMaximized();
    // The maximize button shows restore while the window is maximized.
    void ShowMaximizeImages();

    wxTopLevelWindow* m_frame;
    FlickFreeButton* m_minimize;
    FlickFreeButton* m_maximize;
    FlickFreeButton* m_close;
    std::vector<std::unique_ptr<Menu>> m_menus;
    int m_walkTo = 0;  // -1 or 1 when Left or Right closed the open menu to open its neighbour
    bool m_selectFirst = false;  // the menu being opened starts with its first item selected
    bool m_showMnemonics = false;
    bool m_showsMaximized = false;
    // The last press on the bar, to tell the second press of a double-click.
    wxLongLong m_lastPressTime = 0;
    wxPoint m_lastPressAt;
};
