#pragma once
// The 15-pixel strip along the bottom of the waveform view: the overview zone between a left and a
// right arrow, then the Zoom In and Zoom Out buttons (which send the main frame's zoom commands).
// Holding an arrow steps once, then every 50 ms after half a second.
#include "editing/CutLines.h"
#include "editing/Region.h"

#include <wx/control.h>
#include <wx/timer.h>

#include <cstdint>

class FlickFreeButton;
class ScrollButton;
class ScrollZone;

class GraphScroll : public wxControl {
public:
    static constexpr wxWindowID kId = 24;
    enum ChildId { ID_LEFT = 25, ID_RIGHT = 26, ID_ZOOM_IN = 1, ID_ZOOM_OUT = 2 };

    // parent is the waveform view, whose cut lines, cursor and regions the overview shows.
    GraphScroll(wxWindow* parent, const RegionList* regions, const CutLineList* cutLines, const double* cursorMs);
    ~GraphScroll() override;

    int64_t GetViewStart() const;
    void SetViewStart(int64_t ms);
    int64_t GetVisibleLength() const;
    void SetVisibleLength(int64_t ms);
    int64_t GetTotalLength() const;
    void SetTotalLength(int64_t ms);
    void SetSelection(int64_t start, int64_t length);
    void SetCursorVisible(bool on);
    void SetRegionMode(bool on);
    // True while an arrow repeats or the thumb is dragged.
    bool IsScrolling() const;
    // One arrow step (23 pixels of the view's time) and the scrolled event.
    void StepLeft();
    void StepRight();

    ScrollZone* Zone() const { return m_zone; }
    ScrollButton* LeftArrow() const { return m_left; }
    ScrollButton* RightArrow() const { return m_right; }

private:
    void OnSize(wxSizeEvent& event);
    void OnRepeat(wxTimer& timer, bool right);
    int64_t Step() const;
    void EnableArrows(bool on);

    ScrollButton* m_left;
    ScrollZone* m_zone;
    ScrollButton* m_right;
    FlickFreeButton* m_zoomIn;
    FlickFreeButton* m_zoomOut;
    wxTimer m_leftTimer;
    wxTimer m_rightTimer;
};
