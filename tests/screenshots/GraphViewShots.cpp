// Shots of the waveform view: empty, with a selection, cursor and cut lines, and in region mode.
// The columns are a made-up envelope, kept for the program's run since the view only borrows them.
#include "Screenshots.h"
#include "ui/GraphView.h"

#include <wx/frame.h>

#include <cmath>

namespace {

constexpr int kWidth = 600;  // fits the test display at twice the scale
constexpr int kHeight = 260;
constexpr double kZoom = 100.0;

PeakColumns& Envelope() {
    static PeakColumns columns = [] {
        PeakColumns made;
        for (int j = 0; j < kWidth; ++j) {
            const double a = 25 + 70 * std::fabs(std::sin(j / 37.0)) * (0.6 + 0.4 * std::sin(j / 11.0));
            made.push_back(PeakEntry{static_cast<uint8_t>(128 - a), static_cast<uint8_t>(128 + a * 0.9)});
        }
        return made;
    }();
    return columns;
}

GraphView* MakeView(wxFrame* host, bool withData) {
    auto* view = new GraphView(host, nullptr);
    view->SetSize(kWidth, kHeight);
    view->SetCursorBlink(false);
    view->EnableHoverTime(false);
    view->Clear();
    if (withData) {
        view->SetTotalLength(600000);
        view->SetVisibleLength(static_cast<int64_t>(kWidth * kZoom));
        view->SetViewStart(120000);
        view->SetData(&Envelope(), kZoom, 120000, 120000 + static_cast<int64_t>(kWidth * kZoom));
        view->Enable(true);
    }
    return view;
}

const ShotRegistration kEmpty("graphview_empty", [](wxFrame* host) { return MakeView(host, false); });

const ShotRegistration kSelection("graphview_selection", [](wxFrame* host) {
    GraphView* view = MakeView(host, true);
    view->SetSelection(120000 + 150 * kZoom, 180 * kZoom);
    view->SetCursorPosition(120000 + 330 * kZoom);
    view->SetCutLines({static_cast<int64_t>(120000 + 420 * kZoom), static_cast<int64_t>(120000 + 540 * kZoom)});
    return view;
});

const ShotRegistration kRegions("graphview_regions", [](wxFrame* host) {
    GraphView* view = MakeView(host, true);
    view->SetHelpTextVisible(false);
    view->SetRegionMode(true);
    view->SetRegions({{static_cast<int32_t>(120000 + 80 * kZoom), static_cast<int32_t>(90 * kZoom)},
                      {static_cast<int32_t>(120000 + 400 * kZoom), static_cast<int32_t>(8 * kZoom)},
                      {static_cast<int32_t>(120000 + 520 * kZoom), static_cast<int32_t>(120 * kZoom)}});
    return view;
});

}  // namespace
