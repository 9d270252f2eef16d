#pragma once
// The overview strip between the scroller's arrows: a thumb for the visible window over the whole
// timeline, with the view's selection or regions, cursor and cut lines drawn on it. It owns the
// visible window; dragging the thumb or pressing beside it moves the window and tells the main
// frame with wxEVT_GRAPH_SCROLLED. Times are ms.
#include "editing/CutLines.h"
#include "editing/Region.h"

#include <wx/bmpbndl.h>
#include <wx/control.h>
#include <wx/timer.h>

#include <cstdint>

// Sent after every change of the window made by the user, with the scroller's id.
wxDECLARE_EVENT(wxEVT_GRAPH_SCROLLED, wxCommandEvent);

class ScrollZone : public wxControl {
public:
    static constexpr wxWindowID kId = 33;

    // The view's cut lines, cursor and regions are shown, never changed.
    ScrollZone(wxWindow* parent, wxWindowID scrolledId, const RegionList* regions, const CutLineList* cutLines,
               const double* cursorMs);
    ~ScrollZone() override;

    void Render(wxDC& dc);

    int64_t GetViewStart() const { return m_viewStart; }
    // Moves the window (kept inside the timeline) without telling anyone.
    void SetViewStart(int64_t ms);
    int64_t GetVisibleLength() const { return m_viewLength - m_padLength; }
    // The thumb is never narrower than 10 pixels; the time it is widened by is padding.
    void SetVisibleLength(int64_t ms);
    int64_t GetTotalLength() const { return m_totalLength; }
    void SetTotalLength(int64_t ms);
    void SetSelection(int64_t start, int64_t length);
    void SetCursorVisible(bool on) { m_cursorVisible = on; }
    void SetRegionMode(bool on);
    bool IsScrolling() const { return m_dragTimer.IsRunning(); }
    // Tells the main frame that the user moved the window.
    void SendScrolled();

    // Geometry: the column of a time and the thumb, after the window is brought inside the
    // timeline; -1 when there is no timeline.
    int ColumnOf(int64_t ms) const;
    struct Thumb {
        int x;
        int width;
    };
    Thumb ThumbGeometry();

private:
    enum Paging { PagingRight = 0, PagingLeft = 1, Idle = 2 };

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnDragTick(wxTimerEvent& event);
    void OnPagingTick(wxTimerEvent& event);
    void Normalise();
    // One page towards the mouse; false when paging is over.
    bool Page(bool right);
    void DrawSlice(wxDC& dc, const wxBitmap& slice, int from, int to, int y);

    wxWindowID m_scrolledId;
    int64_t m_totalLength = 1000;
    int64_t m_viewStart = 0;
    int64_t m_viewLength = 50;
    int64_t m_padLength = 0;
    wxTimer m_dragTimer;
    wxTimer m_pagingTimer;
    wxPoint m_pressPoint;
    int64_t m_startAtPress = 0;
    int64_t m_selectionStart = -1;
    int64_t m_selectionLength = 0;
    const CutLineList* m_cutLines;
    const double* m_cursorMs;
    const RegionList* m_regions;
    bool m_cursorVisible = true;
    int m_pagingState = Idle;
    wxBitmapBundle m_background;
    wxBitmapBundle m_thumb;
    wxBitmapBundle m_markInside;
    wxBitmapBundle m_markOutside;
    wxPoint m_lastDragPoint;
    bool m_regionMode = false;
};
