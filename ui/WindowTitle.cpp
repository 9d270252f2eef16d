#include "ui/WindowTitle.h"

#include "skin/SkinImages.h"
#include "ui/DesktopWindow.h"
#include "ui/FlickFreeButton.h"
#include "ui/MainGradient.h"
#include "ui/SetButtonImages.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/time.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kMenuWidth = 30;
// The least distance two presses of a double-click may lie apart (where the desktop sets none).
constexpr int kDoubleClickDistance = 4;
constexpr int kMenusLeft = 10;

} // namespace

WindowTitle::WindowTitle(wxTopLevelWindow* frame, wxWindowID id, const wxPoint& pos,
                         const wxSize& size)
    : wxWindow(frame, id, pos, size, wxBORDER_NONE), m_frame(frame) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_minimize = new FlickFreeButton(this, kMinimizeId, wxDefaultPosition, wxSize(28, 18));
    m_maximize = new FlickFreeButton(this, kMaximizeId, wxDefaultPosition, wxSize(28, 18));
    m_close = new FlickFreeButton(this, kCloseId, wxDefaultPosition, wxSize(47, 18));
    SetButtonImages(m_minimize, &skin_caption_minimize_normal, &skin_caption_minimize_pressed);
    SetButtonImages(m_maximize, &skin_caption_maximize_normal, &skin_caption_maximize_pressed);
    SetButtonImages(m_close, &skin_caption_close_normal, &skin_caption_close_pressed);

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
    wxSizeEvent initial(GetSize());
    OnSize(initial);
}

WindowTitle::~WindowTitle() = default;

void WindowTitle::AddMenu(const wxString& label, wxMenu* menu) {
    m_menus.push_back({static_cast<int>(m_menus.size()), label, std::unique_ptr<wxMenu>(menu)});
    Refresh();
}

void WindowTitle::Render(wxDC& dc) {
    const wxSize size = GetClientSize();
    PaintCaptionGradient(dc, m_frame->GetClientSize().y, size.x);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(8);
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const Menu& menu : m_menus)
        dc.DrawText(menu.label, menu.index * kMenuWidth + 15, 5);
}

void WindowTitle::OnSize(wxSizeEvent& event) {
    const int width = GetClientSize().x;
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
    if (x > kMenusLeft && x < menus * kMenuWidth + kMenusLeft) {
        const int i = (x - kMenusLeft) / kMenuWidth;
        PopupMenu(m_menus[i].menu.get(), i == 0 ? 6 : i * kMenuWidth + kMenusLeft,
                  GetClientSize().y);
        event.Skip();
        return;
    }
    // The second press of a double-click stays with the bar (it maximizes); any other press hands
    // the move to the desktop, which would otherwise take that second press for itself.
    const wxPoint at = ClientToScreen(event.GetPosition());
    const wxLongLong now = wxGetLocalTimeMillis();
    const int distance = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_X, this), kDoubleClickDistance);
    const bool secondPress = now - m_lastPressTime <= wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this) &&
                             std::abs(at.x - m_lastPressAt.x) <= distance && std::abs(at.y - m_lastPressAt.y) <= distance;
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
    if (maximized == m_showsMaximized)
        return;
    m_showsMaximized = maximized;
    if (maximized)
        SetButtonImages(m_maximize, &skin_caption_restore_normal, &skin_caption_restore_pressed);
    else
        SetButtonImages(m_maximize, &skin_caption_maximize_normal, &skin_caption_maximize_pressed);
    m_maximize->Refresh();
}
