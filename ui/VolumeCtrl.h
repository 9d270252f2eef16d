#pragma once
// The tool bar's level control: a speaker icon over a short horizontal track, setting either the
// playback volume (mode 0, "Change Volume") or the recording level (mode 1, "Recording Level").
// Values run from 0.0 to 1.0. A click on the speaker mutes and unmutes the playback volume.
// Assistive technology sees a slider named by the caption, its value in percent.
#include "ui/AccessibleSource.h"

#include <wx/bmpbndl.h>
#include <wx/control.h>

#include <array>
#include <cmath>

// Sent (with the control's window id) to the parent after every change the user makes by dragging,
// muting or unmuting; never after SetValue.
wxDECLARE_EVENT(wxEVT_VOLUME_CHANGED, wxCommandEvent);

class VolumeCtrl : public wxControl, public AccessibleSource {
public:
    static constexpr wxWindowID kId = 23;
    static constexpr int kWidth = 90;
    static constexpr int kHeight = 54;
    enum Mode { kPlayback = 0, kRecording = 1 };
    // A press on these rows starts a drag.
    static constexpr int kTrackBandTop = 32;
    static constexpr int kTrackBandBottom = 42;

    VolumeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos);

    // Also sets the caption, enables the control and repaints it.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    const wxString& GetCaption() const { return m_caption; }
    // Limited to 0.0 .. 1.0.
    void SetValue(double value);
    double GetValue() const { return m_value; }
    bool Enable(bool enable = true) override;

    // Which of the seven icon looks the control shows now (0 muted, 1 to 4 by volume, 5 recording,
    // 6 recording disabled).
    int IconLook() const;
    // Where the speaker icon lies; a click there mutes or unmutes in mode 0.
    static wxRect IconRect();
    // The thumb's centre column for the current value.
    int ThumbCentre() const;

    // Draws the control in its current state (the paint handler's whole work).
    void Render(wxDC& dc);

    // AccessibleSource
    Role AccessibleRole() const override { return Role::Slider; }
    wxString AccessibleName() const override { return m_caption; }
    bool AccessibleEnabled() const override { return IsEnabled(); }
    std::optional<Range> AccessibleValue() const override { return Range{std::round(m_value * 100), 0, 100}; }
    bool SetAccessibleValue(double percent) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void EndDrag();
    void FollowPointer(int x);
    void SendChanged();

    int m_mode = kPlayback;
    double m_value = 0.75;
    double m_valueBeforeMute = 0;  // what a click on the silent speaker brings back
    bool m_dragging = false;
    wxString m_caption;
    std::array<wxBitmapBundle, 7> m_icons;
    wxBitmapBundle m_background;
    // Track left end, right end, middle and thumb, enabled then disabled.
    std::array<wxBitmapBundle, 4> m_pieces;
    std::array<wxBitmapBundle, 4> m_disabledPieces;
};
