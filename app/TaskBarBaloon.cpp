/*
 * Builds the balloon as a shaped, borderless, stay-on-top frame that holds a bold title above a
 * message; Render paints it through a buffered paint handler. Show sizes the frame to its texts,
 * moves it to the corner and starts a one-shot timer. The timer, or a left click on the frame or
 * either text, ends in HideNow.
 */
#include "app/TaskBarBaloon.h"

#include "ui/OutlinedFill.h"

#include <wx/dcbuffer.h>
#include <wx/gdicmn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

const wxColour kBackground(255, 255, 231);
constexpr int kBorder = 5;
// Gap between the balloon and the work area's bottom-right corner.
constexpr int kCornerGap = 2;

}  // namespace

TaskBarBaloon::TaskBarBaloon()
    : m_hideTimer(this, kHideTimerId) {
    // Together with the empty erase handler, the paint style leaves all drawing to Render, without
    // a separate background erase. It is set before Create.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(nullptr, wxID_ANY, "no title", wxDefaultPosition, wxDefaultSize,
           wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_SHAPED | wxFRAME_NO_TASKBAR, "frame");
    SetBackgroundColour(kBackground);

    m_title = new wxStaticText(this, wxID_ANY, wxString());
    m_title->SetFont(GetFont().Bold());
    m_message = new wxStaticText(this, wxID_ANY, wxString());
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(m_title, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);
    m_sizer->Add(m_message, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    SetSizer(m_sizer);

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        Render(dc);
    });
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { HideNow(); }, kHideTimerId);
    // The texts need their own handlers because clicks on a child window do not reach the frame.
    for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_title),
                             static_cast<wxWindow*>(m_message)})
        window->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { HideNow(); });
}

void TaskBarBaloon::Show(int milliseconds, const wxString& title, const wxString& message) {
    m_title->SetLabel(title);
    m_message->SetLabel(message);
    // Fitting first gives PlaceInCorner the new size to read.
    m_sizer->Fit(this);
    PlaceInCorner();
    // Hidden and shown again, so that it comes to the front; without taking the keyboard from
    // whatever the user is typing into.
    Hide();
    ShowWithoutActivating();
    Refresh();
    m_hideTimer.StartOnce(milliseconds);
}

void TaskBarBaloon::PlaceInCorner() {
    const wxRect area = wxGetClientDisplayRect();
    const wxSize size = GetSize();
    // For example, a 1920×1040 work area at (0, 0) and a 300×80 balloon give the position (1618,
    // 958).
    Move(area.x + area.width - size.x - kCornerGap, area.y + area.height - size.y - kCornerGap);
}

void TaskBarBaloon::HideNow() {
    // Stopping the timer matters when a click hides the balloon early.
    m_hideTimer.Stop();
    Hide();
}

void TaskBarBaloon::Render(wxDC& dc) {
    FillOutlined(dc, wxRect(GetClientSize()), GetForegroundColour(), GetBackgroundColour());
}
