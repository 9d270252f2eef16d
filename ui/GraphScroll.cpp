/*
 * Lays out the graph's horizontal scroll bar from left to right: a left arrow, a ScrollZone, a
 * right arrow and two zoom buttons. The view queries and settings pass straight to the zone.
 * Pressing an arrow steps the view once and starts a one-shot timer. From half a second on, each
 * tick steps again and rearms for 50 ms while the left button stays down, so holding an arrow
 * scrolls on. Each step moves by the time that 23 pixels of the parent's width show.
 */
#include "ui/GraphScroll.h"

#include "skin/SkinImages.h"
#include "ui/FlickFreeButton.h"
#include "ui/ScrollButton.h"
#include "ui/ScrollZone.h"
#include "ui/SetButtonImages.h"

#include <wx/translation.h>
#include <wx/utils.h>

namespace {

// Let each arrow's timer events reach only that arrow's handler.
enum TimerId { ID_LEFT_REPEAT = 28, ID_RIGHT_REPEAT = 29 };

}  // namespace

GraphScroll::GraphScroll(wxWindow* parent, const RegionList* regions, const CutLineList* cutLines,
                         const double* cursorMs)
    : wxControl(parent, kId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_left(new ScrollButton(this, ID_LEFT)),
      m_zone(new ScrollZone(this, kId, regions, cutLines, cursorMs)),
      m_right(new ScrollButton(this, ID_RIGHT)),
      m_zoomIn(new FlickFreeButton(this, ID_ZOOM_IN)),
      m_zoomOut(new FlickFreeButton(this, ID_ZOOM_OUT)),
      m_leftTimer(this, ID_LEFT_REPEAT),
      m_rightTimer(this, ID_RIGHT_REPEAT) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetButtonImages(m_left, &skin_scroll_left_normal, &skin_scroll_left_pressed, &skin_scroll_left_normal,
                    &skin_scroll_left_normal);
    SetButtonImages(m_right, &skin_scroll_right_normal, &skin_scroll_right_pressed, &skin_scroll_right_normal,
                    &skin_scroll_right_normal);
    SetButtonImages(m_zoomIn, &skin_scroll_zoomin_normal, &skin_scroll_zoomin_pressed, &skin_scroll_zoomin_normal,
                    &skin_scroll_zoomin_normal);
    SetButtonImages(m_zoomOut, &skin_scroll_zoomout_normal, &skin_scroll_zoomout_pressed,
                    &skin_scroll_zoomout_normal, &skin_scroll_zoomout_normal);
    m_left->SetAccessibleName(_("Scroll left"));
    m_right->SetAccessibleName(_("Scroll right"));
    m_zoomIn->SetToolTip(_("Zoom In (+)"));
    m_zoomOut->SetToolTip(_("Zoom Out (-)"));
    Bind(wxEVT_SIZE, &GraphScroll::OnSize, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnRepeat(m_leftTimer, false); }, ID_LEFT_REPEAT);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnRepeat(m_rightTimer, true); }, ID_RIGHT_REPEAT);
    // The first step happens at once; repeating starts only if the press lasts 500 ms.
    Bind(wxEVT_SCROLL_BUTTON_PRESSED, [this](wxCommandEvent&) {
        StepLeft();
        m_leftTimer.StartOnce(500);
    }, ID_LEFT);
    Bind(wxEVT_SCROLL_BUTTON_PRESSED, [this](wxCommandEvent&) {
        StepRight();
        m_rightTimer.StartOnce(500);
    }, ID_RIGHT);
}

// Stopping the timers keeps a pending tick from running OnRepeat on a control being destroyed.
GraphScroll::~GraphScroll() {
    m_leftTimer.Stop();
    m_rightTimer.Stop();
}

void GraphScroll::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    m_left->SetSize(0, 0, 15, h);
    // The fixed parts take 70 pixels (15 + 15 + 20 + 20). With w = 400, the zone spans 15 to 345,
    // the right arrow starts at 345 and the zoom buttons at 360 and 380. The zone's width is held
    // at zero for narrow controls.
    m_zone->SetSize(15, 0, std::max(0, w - 70), h);
    m_right->SetSize(w - 55, 0, 15, h);
    m_zoomIn->SetSize(w - 40, 0, 20, h);
    m_zoomOut->SetSize(w - 20, 0, 20, h);
    event.Skip();
}

int64_t GraphScroll::GetViewStart() const { return m_zone->GetViewStart(); }
void GraphScroll::SetViewStart(int64_t ms) { m_zone->SetViewStart(ms); }
int64_t GraphScroll::GetVisibleLength() const { return m_zone->GetVisibleLength(); }
int64_t GraphScroll::GetTotalLength() const { return m_zone->GetTotalLength(); }
void GraphScroll::SetSelection(int64_t start, int64_t length) { m_zone->SetSelection(start, length); }
void GraphScroll::SetCursorVisible(bool on) { m_zone->SetCursorVisible(on); }
void GraphScroll::SetRegionMode(bool on) { m_zone->SetRegionMode(on); }

void GraphScroll::EnableArrows(bool on) {
    m_left->Enable(on);
    m_right->Enable(on);
}

void GraphScroll::SetVisibleLength(int64_t ms) {
    // The arrows are off when the visible length is zero or less, or when the whole length is
    // visible, since then nothing can scroll.
    EnableArrows(ms > 0 && ms != m_zone->GetTotalLength());
    m_zone->SetVisibleLength(ms);
}

void GraphScroll::SetTotalLength(int64_t ms) {
    EnableArrows(ms > 0);
    m_zone->SetTotalLength(ms);
}

bool GraphScroll::IsScrolling() const {
    // A held arrow counts as scrolling while its timer runs.
    return m_leftTimer.IsRunning() || m_rightTimer.IsRunning() || m_zone->IsScrolling();
}

int64_t GraphScroll::Step() const {
    const int64_t width = GetParent()->GetClientSize().x;
    // For example, 10000 ms visible in a 500-pixel parent gives 10000 × 23 / 500 = 460 ms per
    // step. A zero width gives no step instead of dividing by zero.
    return width > 0 ? GetVisibleLength() * 23 / width : 0;
}

void GraphScroll::StepLeft() {
    m_zone->SetViewStart(m_zone->GetViewStart() - Step());
    m_zone->SendScrolled();
}

void GraphScroll::StepRight() {
    m_zone->SetViewStart(m_zone->GetViewStart() + Step());
    m_zone->SendScrolled();
}

void GraphScroll::OnRepeat(wxTimer& timer, bool right) {
    timer.Stop();
    // The mouse state is read directly, so repeating ends at the first tick after the left button
    // is released.
    if (!wxGetMouseState().LeftIsDown())
        return;
    right ? StepRight() : StepLeft();
    timer.StartOnce(50);
}
