// Shots of the skinned controls in each of their states.
#include "Screenshots.h"
#include "ui/MainGradient.h"
#include "ui/ProgressBar.h"
#include "ui/SilenceDetectorSlider.h"
#include "ui/SilenceDurationSlider.h"
#include "ui/FilteredInputBox.h"
#include "ui/VolumeCtrl.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

SpecInputBox* MakeBox(wxFrame* host, int mode, const char* text) {
    // 80 pixels wide at the default height; SetMode picks number or time entry for the shots
    // below.
    auto* box = new SpecInputBox(host, wxID_ANY, text, wxDefaultPosition, wxSize(80, -1));
    box->SetMode(mode);
    return box;
}

const ShotRegistration kNumberBox("inputbox_number", [](wxFrame* host) {
    return MakeBox(host, SpecInputBox::kNumber, "1500");
});
const ShotRegistration kTimeBox("inputbox_time", [](wxFrame* host) {
    return MakeBox(host, SpecInputBox::kTime, "01:02:30");
});

// The upper part of the main window's background for a client area of 594 rows.
const ShotRegistration kGradient("main_gradient", [](wxFrame* host) {
    // Only 400 rows high while the paint handler passes 594, so the panel shows the top part of
    // that gradient across its current width.
    auto* panel = new wxPanel(host, wxID_ANY, wxDefaultPosition, wxSize(60, 400));
    panel->Bind(wxEVT_PAINT, [panel](wxPaintEvent&) {
        wxPaintDC dc(panel);
        PaintMainGradient(dc, 594, 0, panel->GetClientSize().x);
    });
    return panel;
});

template <class Slider>
Slider* MakeSlider(wxWindow* parent, bool titled, bool enabled) {
    // 300 wide; titled sliders get 60 rows for their title, untitled ones 44.
    auto* slider = new Slider(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, titled ? 60 : 44));
    slider->SetTitled(titled);
    slider->SetTitle("Silence level");
    slider->SetUnit("dB");
    // A range of -40 to 40 with -12 set shows the thumb left of centre with the unit "dB".
    slider->SetRange(-40, 40);
    slider->SetLabelOffsets(9, 2, 5);
    slider->SetValue(-12);
    slider->Enable(enabled);
    return slider;
}

const ShotRegistration kSliderTitled("slider_titled", [](wxFrame* host) {
    return MakeSlider<SilenceDurationSlider>(host, true, true);
});
const ShotRegistration kSliderUntitled("slider_untitled", [](wxFrame* host) {
    return MakeSlider<SilenceDurationSlider>(host, false, true);
});
const ShotRegistration kSliderDisabled("slider_disabled", [](wxFrame* host) {
    return MakeSlider<SilenceDurationSlider>(host, false, false);
});
// On the main window's gradient (here the top rows of a window as high as the slider).
const ShotRegistration kSliderOnGradient("slider_on_gradient", [](wxFrame* host) {
    // This shot alone uses SilenceDetectorSlider; the other three use SilenceDurationSlider with
    // the same settings.
    return MakeSlider<SilenceDetectorSlider>(host, true, true);
});

ProgressBar* MakeBar(wxWindow* parent, int64_t value, int32_t colour) {
    // 400 wide with a range of 1000, so the shots' values 0, 500 and 1000 draw empty, half and
    // full bars.
    auto* bar = new ProgressBar(parent, wxID_ANY, wxPoint(0, 0), 400);
    bar->SetRange(1000);
    bar->SetValue(value);
    bar->SetColour(colour);
    return bar;
}

const ShotRegistration kBarEmpty("progress_empty", [](wxFrame* host) {
    return MakeBar(host, 0, ProgressBar::kGreen);
});
const ShotRegistration kBarGreen("progress_half_green", [](wxFrame* host) {
    return MakeBar(host, 500, ProgressBar::kGreen);
});
const ShotRegistration kBarYellow("progress_half_yellow", [](wxFrame* host) {
    return MakeBar(host, 500, ProgressBar::kYellow);
});
const ShotRegistration kBarRed("progress_full_red", [](wxFrame* host) {
    return MakeBar(host, 1000, ProgressBar::kRed);
});

// The tool bar's level control: the playback volume, the recording level, and the level of a
// recording of what the computer plays, which cannot be set.
VolumeCtrl* MakeVolume(wxWindow* parent, int mode, double value, bool enabled) {
    // The shots pass values from 0 to 1 with a mode for playback or recording.
    auto* control = new VolumeCtrl(parent, VolumeCtrl::kId, wxPoint(0, 0));
    control->SetMode(mode);
    control->SetValue(value);
    control->Enable(enabled);
    return control;
}

const ShotRegistration kVolume("volume_control", [](wxFrame* host) {
    return MakeVolume(host, VolumeCtrl::kPlayback, 0.75, true);
});
const ShotRegistration kVolumeMuted("volume_control_muted", [](wxFrame* host) {
    return MakeVolume(host, VolumeCtrl::kPlayback, 0.0, true);
});
const ShotRegistration kVolumeRecording("volume_control_recording", [](wxFrame* host) {
    return MakeVolume(host, VolumeCtrl::kRecording, 0.4, true);
});
const ShotRegistration kVolumeLoopback("volume_control_loopback", [](wxFrame* host) {
    // The loopback shot is the recording mode drawn disabled, since that level cannot be set.
    return MakeVolume(host, VolumeCtrl::kRecording, 0.95, false);
});

} // namespace
