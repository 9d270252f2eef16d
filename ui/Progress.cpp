/*
 * Shows the progress of long work in a borderless dialog holding one ProgressBar. Values reach the
 * bar either directly on the GUI thread, which is the path MakeSink wraps, or through a queued
 * event that the constructor's handler applies later. The dialog itself only paints its outlined
 * panel behind the bar.
 */
#include "ui/Progress.h"

#include "ui/OutlinedFill.h"
#include "ui/ProgressBar.h"
#include "ui/SkinColours.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>

namespace {

// Carries a progress value posted to the dialog (as a 32-bit integer).
wxDEFINE_EVENT(wxEVT_PROGRESS_VALUE, wxCommandEvent);

} // namespace

Progress::Progress(wxWindow* parent, wxSize size, int64_t range) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxString(), wxDefaultPosition, size, wxBORDER_NONE);
    // The bar is inset 5 pixels on each side and centred vertically in the dialog's height.
    m_bar = new ProgressBar(this, wxID_ANY, wxPoint(5, (size.y - ProgressBar::kHeight) / 2),
                            size.x - 10);
    m_bar->SetColour(ProgressBar::kGreen);
    m_bar->SetRange(range);
    Bind(wxEVT_PAINT, &Progress::OnPaint, this);
    // Left empty so nothing is erased before OnPaint, whose buffered paint covers the whole client
    // area.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_PROGRESS_VALUE, [this](wxCommandEvent& event) {
        m_bar->SetValue(event.GetInt());
        Refresh();
    });
}

void Progress::SetProgress(int64_t value, bool direct) {
    if (!direct) {
        // QueueEvent takes ownership of the heap event and may be called from another thread.
        auto* event = new wxCommandEvent(wxEVT_PROGRESS_VALUE, GetId());
        event->SetInt(static_cast<int32_t>(value));
        QueueEvent(event);
        return;
    }
    m_bar->SetValue(value);
    Refresh();
    // Update paints at once instead of waiting for the loop. Yield with true does nothing while a
    // yield is already running, so nested calls do not recurse.
    Update();
    if (wxTheApp)
        wxTheApp->Yield(true);
}

int64_t Progress::GetProgress() const { return m_bar->GetValue(); }

WxProgressSink Progress::MakeSink() {
    return WxProgressSink([this](int64_t value) { SetProgress(value, true); });
}

void Progress::Render(wxDC& dc) {
    FillOutlined(dc, wxRect(GetClientSize()), SkinColours::kDialogFrameInner, SkinColours::kPanel);
}

void Progress::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}
