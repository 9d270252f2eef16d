#include "ui/WindowTitle.h"

#include "skin/SkinImages.h"
#include "ui/FlickFreeButton.h"
#include "ui/MainGradient.h"
#include "ui/SetButtonImages.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

namespace {

constexpr int kMenuWidth = 30;
constexpr int kMenusLeft = 10;

} // namespace

WindowTitle::WindowTitle(wxTopLevelWindow* frame, wxWindowID id, const wxPoint& pos,
                         const wxSize& size)
    : wxWindow(frame, id, pos, size, wxBORDER_NONE), m_frame(frame), m_drag(frame) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_minimize = new FlickFreeButton(this, kMinimizeId, wxDefaultPosition, wxSize(28, 18));
    m_maximize = new FlickFreeButton(this, kMaximizeId, wxDefaultPosition, wxSize(28, 18));
    m_close = new FlickFreeButton(this, kCloseId, wxDefaultPosition, wxSize(47, 18));
    SetButtonImages(m_minimize, &skin_caption_minimize_normal, &skin_caption_minimize_pressed);
    ShowMaximizeImages(true);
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
    // Any size change of the window after a maximize shows the maximize state again. The change
    // the maximize itself makes arrives later on this platform and is not one of them.
    if (m_maximized && m_frame->GetRect() != m_maximizedRect) {
        m_maximized = false;
        ShowMaximizeImages(true);
    }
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
    } else {
        m_drag.StartDrag();
    }
    event.Skip();
}

void WindowTitle::ToggleMaximized() {
    // The second press of a double-click starts a drag; it must not move the window back.
    m_drag.Stop();
    if (m_maximized) {
        m_maximized = false;
        ShowMaximizeImages(true);
        m_frame->SetSize(m_rectBeforeMaximize);
        return;
    }
    m_rectBeforeMaximize = m_frame->GetRect();
    ShowMaximizeImages(false);
    m_maximizedRect = wxDisplay(m_frame).GetClientArea();
    m_frame->SetSize(m_maximizedRect);
    m_maximized = true;
}

void WindowTitle::ShowMaximizeImages(bool maximizeState) {
    if (maximizeState)
        SetButtonImages(m_maximize, &skin_caption_maximize_normal, &skin_caption_maximize_pressed);
    else
        SetButtonImages(m_maximize, &skin_caption_restore_normal, &skin_caption_restore_pressed);
    m_maximize->Refresh();
}
