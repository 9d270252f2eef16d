/*
 * Keeps a visible window (start, length and padding) over a timeline and paints it as a thumb on a
 * strip. Marks, cursor and cut lines are read through pointers owned elsewhere. Setters called by
 * the view move the window without notice. User input moves it through two timers, a 20 ms drag
 * poll and a paging repeat, and each user move calls SendScrolled. Every column comes from
 * ColumnOf over total plus padding, and ThumbGeometry normalises the window first.
 */
#include "ui/ScrollZone.h"

#include "skin/SkinImages.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>

#include <algorithm>

wxDEFINE_EVENT(wxEVT_GRAPH_SCROLLED, wxCommandEvent);

namespace {

enum TimerId { ID_THUMB_DRAG = 27, ID_PAGING = 192 };
const wxColour kThumbOutline(247, 123, 0);

}  // namespace

ScrollZone::ScrollZone(wxWindow* parent, wxWindowID scrolledId, const RegionList* regions,
                       const CutLineList* cutLines, const double* cursorMs)
    : wxControl(parent, kId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_scrolledId(scrolledId),
      m_dragTimer(this, ID_THUMB_DRAG),
      m_pagingTimer(this, ID_PAGING),
      m_cutLines(cutLines),
      m_cursorMs(cursorMs),
      m_regions(regions),
      m_background(LoadSkinBundle(skin_scroll_back)),
      m_thumb(LoadSkinBundle(skin_scroll_thumb)),
      m_markInside(LoadSkinBundle(skin_scroll_mark_inside)),
      m_markOutside(LoadSkinBundle(skin_scroll_mark_outside)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ScrollZone::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                             wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
                             wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        Bind(type, &ScrollZone::OnMouse, this);
    Bind(wxEVT_TIMER, &ScrollZone::OnDragTick, this, ID_THUMB_DRAG);
    Bind(wxEVT_TIMER, &ScrollZone::OnPagingTick, this, ID_PAGING);
}

// Stopping both timers keeps a pending tick from reaching the destroyed control.
ScrollZone::~ScrollZone() {
    m_dragTimer.Stop();
    m_pagingTimer.Stop();
}

void ScrollZone::SetViewStart(int64_t ms) {
    if (ms == m_viewStart)
        return;
    // Example: total 1000, no padding, length 50: a start of 980 becomes 950. With padding, the
    // window's end may reach past the total.
    if (ms + m_viewLength > m_totalLength + m_padLength)
        ms = m_totalLength + m_padLength - m_viewLength;
    if (ms < 0)
        ms = 0;
    m_viewStart = ms;
    Refresh();
}

void ScrollZone::SetVisibleLength(int64_t ms) {
    const int64_t width = GetClientSize().x;
    if (m_totalLength != 0 && ms != m_totalLength) {
        // The asked length is kept only when it spans at least 10 columns. Example: width 500,
        // total 100000 and ms 1000 give 5 columns, so the length becomes 100000 * 10 / 500 = 2000,
        // of which 1000 is padding.
        if (ms * width / m_totalLength > 9) {
            m_viewLength = ms;
            m_padLength = 0;
        } else {
            m_viewLength = width > 0 ? m_totalLength * 10 / width : m_totalLength;
            m_padLength = m_viewLength - ms;
        }
    } else {
        // With no timeline, or with everything visible, the length is 0 and Render draws no thumb.
        m_viewLength = m_padLength = 0;
    }
    Refresh();
}

void ScrollZone::SetTotalLength(int64_t ms) {
    // Pulls the window back inside a shorter timeline, ignoring padding: start 900, length 200 and
    // a new total of 1000 give start 800.
    if (m_viewStart + m_viewLength > ms)
        m_viewStart = std::max<int64_t>(0, ms - m_viewLength);
    m_totalLength = ms;
    Refresh();
}

void ScrollZone::SetSelection(int64_t start, int64_t length) {
    m_selectionStart = start;
    m_selectionLength = length;
    Refresh();
}

void ScrollZone::SetRegionMode(bool on) {
    m_regionMode = on;
    Refresh();
}

void ScrollZone::SendScrolled() {
    wxCommandEvent event(wxEVT_GRAPH_SCROLLED, m_scrolledId);
    event.SetEventObject(this);
    // Processed at once; as a command event it travels up through the parents when it is not
    // handled here.
    GetEventHandler()->ProcessEvent(event);
}

void ScrollZone::Normalise() {
    m_viewLength = std::min(m_viewLength, m_totalLength);
    if (m_viewStart + m_viewLength > m_totalLength + m_padLength)
        m_viewStart = m_totalLength + m_padLength - m_viewLength;
    if (m_viewStart < 0)
        m_viewStart = 0;
}

int ScrollZone::ColumnOf(int64_t ms) const {
    const int64_t divisor = m_totalLength + m_padLength;
    if (divisor == 0)
        return -1;
    // Padding counts as timeline, so a padded thumb still fits at the right end. Example: width
    // 500, total 100000 and padding 1000 put 50000 ms at column 50000 * 500 / 101000 = 247.
    return static_cast<int>(ms * GetClientSize().x / divisor);
}

ScrollZone::Thumb ScrollZone::ThumbGeometry() {
    Normalise();
    return {ColumnOf(m_viewStart), ColumnOf(m_viewLength)};
}

// ---- painting ----

void ScrollZone::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void ScrollZone::DrawSlice(wxDC& dc, const wxBitmap& slice, int from, int to, int y) {
    for (int x = std::max(0, from); x < to; ++x)
        dc.DrawBitmap(slice, x, y);
}

void ScrollZone::Render(wxDC& dc) {
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    const wxBitmap background = m_background.GetBitmapFor(this);
    const wxBitmap thumb = m_thumb.GetBitmapFor(this);
    const Thumb t = ThumbGeometry();
    DrawSlice(dc, background, 0, w, 0);
    // While a paging press is held, the gap between the thumb and the edge on that side is drawn
    // with the thumb image.
    if (m_pagingState == PagingLeft)
        DrawSlice(dc, thumb, 0, t.x, 0);
    else if (m_pagingState == PagingRight)
        DrawSlice(dc, thumb, t.x + t.width, w, 0);
    if (m_viewLength != 0)
        DrawSlice(dc, thumb, t.x, t.x + t.width, 0);

    const wxBitmap inside = m_markInside.GetBitmapFor(this);
    const wxBitmap outside = m_markOutside.GetBitmapFor(this);
    auto mark = [&](int from, int to) {
        for (int x = std::max(0, from); x < std::min(to, w); ++x)
            dc.DrawBitmap(x >= t.x && x <= t.x + t.width ? inside : outside, x, 1);
    };
    if (m_regionMode) {
        for (const Region& r : *m_regions) {
            if (r.length <= 0)
                continue;
            const int x0 = ColumnOf(r.start), x1 = ColumnOf(int64_t{r.start} + r.length);
            // A region is drawn only when its ends fall in different columns and part of it can
            // reach the strip; mark clips the rest to 0..w-1.
            if ((x0 >= 0 || x1 >= 0) && x0 != x1 && (x0 <= w || x1 <= w))
                mark(x0, x1 + 1);
        }
    } else if (m_selectionStart >= 0) {
        const int x0 = ColumnOf(m_selectionStart), span = ColumnOf(m_selectionLength);
        // A negative length selects leftwards. min and max order the ends, and + 1 makes the end
        // column inclusive.
        mark(std::min(x0, x0 + span), std::max(x0, x0 + span) + 1);
    }
    dc.SetPen(*wxWHITE_PEN);
    if (m_cursorVisible && *m_cursorMs >= 0) {
        const int c = ColumnOf(static_cast<int64_t>(*m_cursorMs));
        dc.DrawLine(c, 1, c, h);
    }
    for (int64_t line : *m_cutLines) {
        const int c = ColumnOf(line);
        dc.DrawLine(c, 1, c, h - 1);
    }
    // The outline is drawn last, over marks and lines, with its width capped at w - 1.
    if (m_viewLength != 0) {
        const int right = t.x + std::min(t.width, w - 1);
        dc.SetPen(wxPen(kThumbOutline));
        dc.DrawLine(t.x, 1, right, 1);
        dc.DrawLine(right, 1, right, h - 1);
        dc.DrawLine(right, h - 1, t.x, h - 1);
        dc.DrawLine(t.x, h - 1, t.x, 1);
    }
}

// ---- mouse, thumb drag and paging ----

void ScrollZone::OnMouse(wxMouseEvent& event) {
    if (event.LeftDown()) {
        const Thumb t = ThumbGeometry();
        const int x = event.GetX();
        if (t.x <= x && x <= t.x + t.width) {
            // Screen coordinates keep the drag working while the mouse is outside the control,
            // since the timer polls the mouse instead of relying on motion events.
            m_pressPoint = ClientToScreen(event.GetPosition());
            m_startAtPress = m_viewStart;
            m_dragTimer.Start(20);
        } else {
            m_pagingState = x > t.x + t.width ? PagingRight : PagingLeft;
            // One page moves at once; after 500 ms the paging timer repeats every 100 ms while the
            // button is held.
            Page(m_pagingState == PagingRight);
            Refresh();
            m_pagingTimer.StartOnce(500);
        }
    } else if (event.LeftUp()) {
        // Only paging stops here; the drag timer stops itself in OnDragTick once the button is up.
        m_pagingTimer.Stop();
        m_pagingState = Idle;
        Refresh();
    }
}

void ScrollZone::OnDragTick(wxTimerEvent&) {
    if (!wxGetMouseState().LeftIsDown()) {
        m_dragTimer.Stop();
        return;
    }
    const wxPoint mouse = wxGetMousePosition();
    if (mouse == m_lastDragPoint)
        return;
    m_lastDragPoint = mouse;
    const int64_t width = std::max(1, GetClientSize().x);
    const int64_t timeline = m_totalLength + m_padLength;
    // Pixels map to time at the timeline's scale: with width 500 and timeline 101000, moving 10
    // pixels right gives 10 * 101000 / 500 = 2020 ms later.
    int64_t s = m_startAtPress + (mouse.x - m_pressPoint.x) * timeline / width;
    if (s + m_viewLength > timeline)
        s = timeline - m_viewLength;
    if (s < 0)
        s = 0;
    if (s != m_viewStart) {
        m_viewStart = s;
        SendScrolled();
        Refresh();
    }
}

bool ScrollZone::Page(bool right) {
    // The current mouse position decides, not the press point, so held paging follows the mouse.
    const int x = ScreenToClient(wxGetMousePosition()).x;
    const Thumb t = ThumbGeometry();
    const int w = GetClientSize().x;
    const bool outside = x < 0 || x > w;
    if (t.x <= x && x <= t.x + t.width)
        return false;
    // Beside the control, or on the far side of the thumb, paging pauses: true keeps the timer
    // running without moving the window.
    if (outside || (right ? x < t.x + t.width : x > t.x))
        return true;
    const int64_t page = GetVisibleLength();
    const int64_t target = std::clamp<int64_t>(m_viewStart + (right ? page : -page), 0, m_totalLength);
    SetViewStart(target);
    SendScrolled();
    Refresh();
    const Thumb moved = ThumbGeometry();
    // Paging ends once the moved thumb reaches the mouse.
    return !(moved.x <= x && x <= moved.x + moved.width);
}

void ScrollZone::OnPagingTick(wxTimerEvent&) {
    m_pagingTimer.Stop();
    if (m_pagingState == Idle)
        return;
    // Catches a release that OnMouse did not see.
    if (!wxGetMouseState().LeftIsDown()) {
        m_pagingState = Idle;
        Refresh();
        return;
    }
    if (Page(m_pagingState == PagingRight)) {
        m_pagingTimer.StartOnce(100);
    } else {
        m_pagingState = Idle;
        Refresh();
    }
}
