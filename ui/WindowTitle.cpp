/*
 * Draws the custom caption bar and routes its input: presses on menu titles go to OpenMenu, other
 * presses start a desktop move unless they are a double-click's second press, and the window
 * passes its keys to HandleKey. Menus pop up modally through wxWidgets, while GTK signal handlers
 * on each menu's widget write into m_walkTo and read m_selectFirst; OpenMenu sets these before
 * each popup and reads them after it. The buttons are laid out from the right edge on every
 * resize, and the maximize images follow the frame's maximize events.
 */
#include "ui/WindowTitle.h"

#include "skin/SkinImages.h"
#include "ui/DesktopWindow.h"
#include "ui/FlickFreeButton.h"
#include "ui/MainGradient.h"
#include "ui/SetButtonImages.h"

#include <gtk/gtk.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/time.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Each title gets a fixed 30-pixel slot starting at kMenusLeft, so title i spans 10 + 30i to 40 +
// 30i whatever its label's length.
constexpr int kMenuWidth = 30;
// The least distance two presses of a double-click may lie apart (where the desktop sets none).
constexpr int kDoubleClickDistance = 4;
constexpr int kMenusLeft = 10;

// The letter after the "&" of a label, upper case; 0 without one.
wxChar MnemonicOf(const wxString& label) {
    // Only the first "&" is looked at; one at the very end of the label yields 0, as does no "&"
    // at all.
    const size_t at = label.find('&');
    return at != wxString::npos && at + 1 < label.length() ? static_cast<wxChar>(wxToupper(label[at + 1])) : wxChar(0);
}

} // namespace

// A menu title of the bar, a menu for assistive technology whose action opens it.
class WindowTitle::Menu : public AccessibleSource {
public:
    Menu(WindowTitle* bar, size_t index, const wxString& label, wxMenu* menu)
        : bar(bar), index(index), label(label), menu(menu) {}

    Role AccessibleRole() const override { return Role::Menu; }
    wxString AccessibleName() const override { return wxStripMenuCodes(label); }
    bool AccessibleAction() override {
        // OpenMenu blocks until the menu closes, so it runs later from the event loop; copies of
        // bar and index are captured rather than this Menu.
        bar->CallAfter([bar = bar, index = index] { bar->OpenMenu(index, true); });
        return true;
    }
    wxRect AccessibleScreenRect() const override {
        const wxRect rect = bar->MenuTitleRect(index);
        // MenuTitleRect is in bar client coordinates; only its origin is converted to the screen,
        // and the size carries over.
        return wxRect(bar->ClientToScreen(rect.GetPosition()), rect.GetSize());
    }

    WindowTitle* bar;
    size_t index;
    wxString label;
    std::unique_ptr<wxMenu> menu;
};

WindowTitle::WindowTitle(wxTopLevelWindow* frame, wxWindowID id, const wxPoint& pos,
                         const wxSize& size)
    : wxWindow(frame, id, pos, size, wxBORDER_NONE), m_frame(frame) {
    // The paint-style background and the empty erase handler leave all drawing to Render through
    // the buffered DC.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_minimize = new FlickFreeButton(this, kMinimizeId, wxDefaultPosition, wxSize(28, 18));
    m_maximize = new FlickFreeButton(this, kMaximizeId, wxDefaultPosition, wxSize(28, 18));
    m_close = new FlickFreeButton(this, kCloseId, wxDefaultPosition, wxSize(47, 18));
    SetButtonImages(m_minimize, &skin_caption_minimize_normal, &skin_caption_minimize_pressed);
    SetButtonImages(m_maximize, &skin_caption_maximize_normal, &skin_caption_maximize_pressed);
    SetButtonImages(m_close, &skin_caption_close_normal, &skin_caption_close_pressed);
    m_minimize->SetAccessibleName(_("Minimize"));
    m_maximize->SetAccessibleName(_("Maximize"));
    m_close->SetAccessibleName(_("Close"));
    AttachAccessible(this);

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        Render(dc);
    });
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SIZE, &WindowTitle::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &WindowTitle::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        ToggleMaximized();
        event.Skip();
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
        // When the desktop's window menu cannot be shown, the press goes on to default handling.
        if (!ShowDesktopWindowMenu(m_frame))
            event.Skip();
    });
    // The desktop maximizes and restores the window too (its keys, a drag to the screen's edge).
    m_frame->Bind(wxEVT_MAXIMIZE, [this](wxMaximizeEvent& event) {
        ShowMaximizeImages();
        event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_frame->Iconize(!m_frame->IsIconized()); },
         kMinimizeId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleMaximized(); }, kMaximizeId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_frame->Close(); }, kCloseId);
    // Placing the buttons for the initial width here means nothing waits for a first size event.
    wxSizeEvent initial(GetSize());
    OnSize(initial);
}

WindowTitle::~WindowTitle() = default;

namespace {

// Left and Right in an open menu close it and name the neighbour to open next.
gboolean OnMenuKey(GtkWidget* menu, GdkEventKey* key, int* walk) {
    // Main and keypad arrows both count; any other key gives 0 and returns FALSE so GTK handles it
    // as usual.
    const int step = key->keyval == GDK_KEY_Left || key->keyval == GDK_KEY_KP_Left     ? -1
                     : key->keyval == GDK_KEY_Right || key->keyval == GDK_KEY_KP_Right ? 1
                                                                                        : 0;
    if (step == 0)
        return FALSE;
    *walk = step;
    // Cancelling closes the menu, which makes PopupMenu in OpenMenu return, and OpenMenu then
    // reads the step stored here; TRUE keeps GTK from acting on the arrow itself.
    gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
    return TRUE;
}

// A menu opened from the keyboard starts with its first item selected.
void OnMenuShown(GtkWidget* menu, gpointer selectFirst) {
    // The flag is read through a pointer to m_selectFirst, so it holds whatever OpenMenu set just
    // before this popup, not the value at connect time.
    if (*static_cast<bool*>(selectFirst))
        gtk_menu_shell_select_first(GTK_MENU_SHELL(menu), TRUE);
}

} // namespace

void WindowTitle::AddMenu(const wxString& label, wxMenu* menu) {
    // Menus are only appended here, so each Menu's index matches its place in m_menus, which
    // MenuTitleRect and OpenMenu rely on.
    m_menus.push_back(std::make_unique<Menu>(this, m_menus.size(), label, menu));
    // m_menu is the GTK widget the wxMenu wraps; both handlers get pointers into this bar's
    // members, which is how a closing menu reports back to OpenMenu.
    g_signal_connect(menu->m_menu, "key-press-event", G_CALLBACK(OnMenuKey), &m_walkTo);
    // Connected after the default handler, so the menu has been shown before its first item is
    // selected.
    g_signal_connect_after(menu->m_menu, "show", G_CALLBACK(OnMenuShown), &m_selectFirst);
    Refresh();
}

wxRect WindowTitle::MenuTitleRect(size_t index) const {
    return wxRect(kMenusLeft + static_cast<int>(index) * kMenuWidth, 0, kMenuWidth, GetClientSize().y);
}

void WindowTitle::OpenMenu(size_t index, bool fromKeyboard) {
    int current = static_cast<int>(index);
    const int count = static_cast<int>(m_menus.size());
    // Example with three menus: Left in menu 0 stores -1 and (0 - 1 + 3) % 3 opens menu 2; Right
    // in menu 2 gives (2 + 1 + 3) % 3 = 0. Adding count keeps the sum nonnegative.
    while (current >= 0 && current < count) {
        // Reset before every popup, so a menu closed without an arrow key ends the loop.
        m_walkTo = 0;
        m_selectFirst = fromKeyboard;
        // The first menu pops up at x 6, the others at their slot's left edge, all at the bar's
        // bottom.
        PopupMenu(m_menus[current]->menu.get(), current == 0 ? 6 : current * kMenuWidth + kMenusLeft,
                  GetClientSize().y);
        // Cleared afterwards, so the shown handler selects nothing for a menu opened some other
        // way.
        m_selectFirst = false;
        if (m_walkTo == 0)
            break;
        current = (current + m_walkTo + count) % count;
        // A walk comes from the keyboard.
        fromKeyboard = true;
    }
    m_walkTo = 0;
}

bool WindowTitle::HandleKey(const wxKeyEvent& key) {
    const int code = key.GetKeyCode();
    // Releasing Alt hides the underlines; key-ups are never reported as handled.
    if (key.GetEventType() == wxEVT_KEY_UP) {
        if (code == WXK_ALT)
            ShowMnemonics(false);
        return false;
    }
    if (code == WXK_ALT) {
        ShowMnemonics(true);
        // Alt alone shows the underlines but stays unhandled, so the window still sees it.
        return false;
    }
    if (m_menus.empty())
        return false;
    // The menu opens while the key is handled: the toolkit hands the menu the keyboard for the
    // event that opened it.
    if (code == WXK_F10 && !key.HasAnyModifiers()) {
        OpenMenu(0, true);
        return true;
    }
    // Only Alt by itself qualifies; Alt together with Ctrl or Shift is left alone.
    if (key.GetModifiers() != wxMOD_ALT)
        return false;
    for (size_t i = 0; i < m_menus.size(); ++i) {
        // Letter codes are compared upper case, so Alt+f and Alt+F both match "&File"; the first
        // matching title wins.
        if (MnemonicOf(m_menus[i]->label) == static_cast<wxChar>(wxToupper(code))) {
            // The underlines go off before the blocking popup rather than waiting for Alt's
            // release.
            ShowMnemonics(false);
            OpenMenu(i, true);
            return true;
        }
    }
    return false;
}

void WindowTitle::ShowMnemonics(bool on) {
    if (on == m_showMnemonics)
        return;
    m_showMnemonics = on;
    Refresh();
}

void WindowTitle::SetCaption(const wxString& caption) {
    // The frame's title is the only store of the caption, which Render reads back, so an unchanged
    // caption costs no repaint.
    if (caption == m_frame->GetTitle())
        return;
    m_frame->SetTitle(caption);
    Refresh();
}

std::vector<AccessibleSource*> WindowTitle::AccessibleParts() {
    std::vector<AccessibleSource*> parts;
    for (const auto& menu : m_menus)
        parts.push_back(menu.get());
    return parts;
}

void WindowTitle::Render(wxDC& dc) {
    const wxSize size = GetClientSize();
    PaintCaptionGradient(dc, m_frame->GetClientSize().y, size.x);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(8);
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const auto& menu : m_menus) {
        const wxString text = wxStripMenuCodes(menu->label);
        // The position of "&" in the label is the mnemonic's position in the stripped text:
        // "E&dit" gives 1, underlining the d of "Edit".
        const int mnemonic = m_showMnemonics ? menu->label.find('&') : -1;
        const wxSize extent = dc.GetTextExtent(text);
        // Text starts at 15 + 30i, 5 pixels into title i's slot, since the slots begin at
        // kMenusLeft.
        dc.DrawLabel(text, wxRect(static_cast<int>(menu->index) * kMenuWidth + 15, 5, extent.x, extent.y),
                     wxALIGN_LEFT | wxALIGN_TOP, mnemonic);
    }
    // The caption centred on the bar, or as far left as the menus allow, cut before the buttons.
    const wxString caption = m_frame->GetTitle();
    // Example: two menus on a 600-wide bar give left 10 + 60 + 15 = 85 and right 491 - 10 = 481,
    // so a 200-wide caption is drawn centred at x 200.
    const int left = kMenusLeft + static_cast<int>(m_menus.size()) * kMenuWidth + 15;
    const int right = m_minimize->GetPosition().x - 10;
    // When the buttons crowd the menus so that right is not beyond left, the caption is left out
    // entirely.
    if (!caption.empty() && right > left) {
        const int width = dc.GetTextExtent(caption).x;
        const int x = std::max(left, (size.x - width) / 2);
        wxDCClipper clip(dc, wxRect(left, 0, right - left, size.y));
        dc.DrawText(caption, x, 5);
    }
}

void WindowTitle::OnSize(wxSizeEvent& event) {
    const int width = GetClientSize().x;
    // Anchored to the right edge: close is 47 wide and ends 6 pixels short of the edge, while
    // maximize and minimize are 28 wide and sit 28 pixels apart, edge to edge.
    m_minimize->Move(width - 109, 0);
    m_maximize->Move(width - 81, 0);
    m_close->Move(width - 53, 0);
    ShowMaximizeImages();
    Refresh();
    event.Skip();
}

void WindowTitle::OnMouse(wxMouseEvent& event) {
    const int x = event.GetX();
    const int menus = static_cast<int>(m_menus.size());
    // Only presses strictly inside the title slots open a menu, that of slot (x - 10) / 30; with
    // two menus, x 45 opens menu 1.
    if (x > kMenusLeft && x < menus * kMenuWidth + kMenusLeft) {
        OpenMenu(static_cast<size_t>((x - kMenusLeft) / kMenuWidth), false);
        event.Skip();
        return;
    }
    // The second press of a double-click stays with the bar (it maximizes); any other press hands
    // the move to the desktop, which would otherwise take that second press for itself.
    const wxPoint at = ClientToScreen(event.GetPosition());
    const wxLongLong now = wxGetLocalTimeMillis();
    const int distance = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_X, this), kDoubleClickDistance);
    // A second press follows the last remembered press within the desktop's double-click time and
    // lies within distance pixels on both axes; distance is at least 4 even when the metric is -1.
    const bool secondPress = now - m_lastPressTime <= wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this) &&
                             std::abs(at.x - m_lastPressAt.x) <= distance && std::abs(at.y - m_lastPressAt.y) <= distance;
    // Zeroing the time after a second press stops a third quick press from pairing with it.
    m_lastPressTime = secondPress ? wxLongLong(0) : now;
    m_lastPressAt = at;
    // A maximized window stays where it is (its double-click restores it).
    if (!secondPress && !m_frame->IsMaximized())
        BeginWindowMove(m_frame, at);
    event.Skip();
}

bool WindowTitle::IsMaximized() const { return m_frame->IsMaximized(); }

void WindowTitle::ToggleMaximized() { m_frame->Maximize(!m_frame->IsMaximized()); }

void WindowTitle::ShowMaximizeImages() {
    const bool maximized = m_frame->IsMaximized();
    // Comparing with what the button shows means repeated size and maximize events swap images
    // only on a real change; the initial false matches the maximize images set in the constructor.
    if (maximized == m_showsMaximized)
        return;
    m_showsMaximized = maximized;
    if (maximized)
        SetButtonImages(m_maximize, &skin_caption_restore_normal, &skin_caption_restore_pressed);
    else
        SetButtonImages(m_maximize, &skin_caption_maximize_normal, &skin_caption_maximize_pressed);
    m_maximize->SetAccessibleName(maximized ? _("Restore") : _("Maximize"));
    m_maximize->Refresh();
}
