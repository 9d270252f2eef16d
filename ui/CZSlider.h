#pragma once
// A skinned horizontal slider: a track with a thumb, a scale of 11 ticks labelled at both ends and
// in the middle, the value in a box right of the track with its unit, and an optional title above.
// Abstract: subclasses paint the background (SilenceDetectorSlider, SilenceDurationSlider).
// Assistive technology sees a slider named by its title, with its value and range.
#include "ui/AccessibleSource.h"

#include <wx/bmpbndl.h>
#include <wx/control.h>

#include <array>

class SpecInputBox;

// Sent (with the slider's window id) after every change the user makes, by dragging or by typing a
// value; never after SetValue.
wxDECLARE_EVENT(wxEVT_SLIDER_VALUE_CHANGED, wxCommandEvent);

// Where the parts of a slider lie, from its client size and state; painting and the mouse use it.
struct SliderGeometry {
    int top = 0;        // 16 with a title line, else 0
    int trackY = 0;     // the track line (top of the track pieces)
    int trackLeft = 0;  // where the track begins and ends
    int trackRight = 0;
    wxPoint thumb;      // top-left of the thumb picture
    int trackLeftEndX = 0;
    int trackRightEndX = 0;
    std::array<int, 11> ticks{}; // x of each tick
    int tickTop = 0;
    int tickBottom = 0;
    std::array<wxRect, 3> labels; // under ticks 0, 5 and 10
    wxPoint valueBox;
    wxRect unit;
    wxRect title;

    // A press here starts a drag: within 5 pixels of the track line, between its ends.
    bool InDragBand(wxPoint point) const;
    // The thumb position (0 to 1) for the mouse at column x.
    double PositionAt(int x) const;
};

// The track's left end, right end and middle and the thumb, in their enabled or disabled pictures
// (shared with the tool bar's level control).
std::array<wxBitmapBundle, 4> LoadSliderPieces(bool enabled);

SliderGeometry ComputeSliderGeometry(wxSize client, bool titled, double position,
                                     int thumbWidth, int trackRightEndWidth,
                                     const std::array<int, 3>& labelOffsets);

class CZSlider : public wxControl, public AccessibleSource {
public:
    static constexpr wxWindowID kValueBoxId = 247;
    static constexpr int kTitleHeight = 16;

    CZSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Also gives the value box the range, so that typed values stay within it.
    void SetRange(double minimum, double maximum);
    // Moves the thumb and shows the rounded value in the box; sends no event.
    void SetValue(double value);
    // The thumb's value, rounded; a number typed into the box beyond the range counts as limited
    // to the range.
    int GetValue();
    void SetTitle(const wxString& title);
    void SetUnit(const wxString& unit);
    // Half-widths that centre the labels of the minimum, the middle and the maximum on their ticks.
    void SetLabelOffsets(int minimum, int middle, int maximum);
    // With a title the whole drawing lies 16 pixels lower.
    void SetTitled(bool titled);
    bool Enable(bool enable = true) override;

    double GetThumbPosition() const { return m_position; }
    SpecInputBox* GetValueBox() const { return m_valueBox; }
    SliderGeometry Geometry() const;
    // The texts under ticks 0, 5 and 10.
    std::array<wxString, 3> LabelTexts() const;

    // Draws the slider in its current state (the paint handler's whole work).
    void Render(wxDC& dc);

    // AccessibleSource
    Role AccessibleRole() const override { return Role::Slider; }
    wxString AccessibleName() const override { return m_title; }
    bool AccessibleEnabled() const override { return IsEnabled(); }
    std::optional<Range> AccessibleValue() const override;
    bool SetAccessibleValue(double value) override;

protected:
    virtual void PaintBackground(wxDC& dc) = 0;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnValueText(wxCommandEvent& event);
    void PlaceValueBox();
    void SendValueChanged();

    bool m_dragging = false;
    double m_position = 0;
    // Frame: corners top-left, top-right, bottom-left, bottom-right; edges top, bottom, left, right.
    std::array<wxBitmapBundle, 4> m_corners;
    std::array<wxBitmapBundle, 4> m_edges;
    // Track left end, right end, middle and thumb, enabled then disabled.
    std::array<wxBitmapBundle, 4> m_pieces;
    std::array<wxBitmapBundle, 4> m_disabledPieces;
    SpecInputBox* m_valueBox = nullptr;
    double m_minimum = 0;
    double m_maximum = 0;
    wxString m_title;
    wxString m_unit;
    bool m_titled = true;
    std::array<int, 3> m_labelOffsets{0, 0, 0};
};
