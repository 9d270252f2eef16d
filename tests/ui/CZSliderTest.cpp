// The skinned slider: geometry, painting read back from a memory DC, real mouse drags and typed
// values on the test display.
#include "UiTestSupport.h"
#include "skin/SkinImages.h"
#include "ui/MainGradient.h"
#include "ui/SilenceDetectorSlider.h"
#include "ui/SilenceDurationSlider.h"
#include "ui/SkinColours.h"
#include "ui/FilteredInputBox.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

namespace {

// Counts the slider's value-changed events.
struct EventCounter {
    // The handler keeps this object's address, so an EventCounter must not be copied or moved, and
    // it must outlive every event the slider sends after this binding.
    explicit EventCounter(CZSlider* slider) {
        slider->Bind(wxEVT_SLIDER_VALUE_CHANGED, [this](wxCommandEvent& e) {
            ++count;
            // Only the last event's id is kept; the drag tests compare it with the id the slider
            // was created with, 77.
            id = e.GetId();
        });
    }
    int count = 0;
    int id = 0;
};

// Paints through the slider's own Render into an off-screen bitmap of its client size, so pixel
// checks don't depend on what the display shows.
wxBitmap Render(CZSlider* slider) {
    return Paint(slider->GetClientSize(), [slider](wxDC& dc) { slider->Render(dc); });
}

// Samples the middle pixel, (5, 5), of the picture drawn at 11 by 11. The painted-thumb checks
// compare this colour with the thumb's centre.
wxColour CentreOf(const SkinImage& image) {
    const wxImage picture = LoadSkinBundle(image).GetBitmap(wxSize(11, 11)).ConvertToImage();
    return wxColour(picture.GetRed(5, 5), picture.GetGreen(5, 5), picture.GetBlue(5, 5));
}

// The title shifts everything down by 16 pixels: thumb y goes from 7 to 23, box y from 10 to 26,
// label y from 25 to 41. Thumb x moves linearly between 15 and the end the width allows. For a
// width of 300 that end is 207, and 0.6 gives 15 + 0.6 * 192 = 130. For a width of 250 it is 157,
// and 0.5 gives 86. The last tick sits 3 pixels left of the track's right end, and the value box
// sits 17 pixels right of it.
TEST(CZSlider, GeometryFollowsSizeTitleAndPosition) {
    const struct {
        wxSize size;
        bool titled;
        double position;
        wxPoint thumb;
        int tick5, tick10, rightEnd;
        wxPoint box;
    } cases[] = {
        {{300, 44}, false, 0.0, {15, 7}, 116, 212, 215, {232, 10}},
        {{300, 44}, false, 0.6, {130, 7}, 116, 212, 215, {232, 10}},
        {{300, 60}, true, 1.0, {207, 23}, 116, 212, 215, {232, 26}},
        {{250, 60}, true, 0.5, {86, 23}, 91, 162, 165, {182, 26}},
    };
    for (const auto& c : cases) {
        // Every case passes the same 11, 2 and {9, 2, 5}, so only size, title and position vary.
        const SliderGeometry g = ComputeSliderGeometry(c.size, c.titled, c.position, 11, 2,
                                                       {9, 2, 5});
        SCOPED_TRACE(testing::Message() << c.size.x << " wide, position " << c.position);
        EXPECT_EQ(g.thumb, c.thumb);
        // The first tick at 20 and the track's left end at 15 don't depend on width or title.
        EXPECT_EQ(g.ticks[0], 20);
        EXPECT_EQ(g.ticks[5], c.tick5);
        EXPECT_EQ(g.ticks[10], c.tick10);
        EXPECT_EQ(g.trackRightEndX, c.rightEnd);
        EXPECT_EQ(g.trackLeftEndX, 15);
        EXPECT_EQ(g.valueBox, c.box);
        EXPECT_EQ(g.labels[0], wxRect(11, c.titled ? 41 : 25, 23, 10));
        // The last label is 15 wide and starts 5 left of the last tick, 207 for a width of 300.
        EXPECT_EQ(g.labels[2], wxRect(c.tick10 - 5, c.titled ? 41 : 25, 15, 10));
        // The band is the track line plus or minus 5 pixels, starting at the first tick (x 20, so
        // 19 is outside). size.x - 88 is the last tick in both widths (212 and 162), which must
        // also be inside.
        EXPECT_TRUE(g.InDragBand({20, g.trackY + 5}));
        EXPECT_FALSE(g.InDragBand({20, g.trackY + 6}));
        EXPECT_FALSE(g.InDragBand({19, g.trackY}));
        EXPECT_TRUE(g.InDragBand({c.size.x - 88, g.trackY - 5}));
    }
}

// With range -100..0, the value -40 lies (-40 + 100) / 100 = 0.6 along, the same as the second
// geometry case. That is why the thumb and value box land on (130, 7) and (232, 10).
TEST(CZSlider, ValueRangeLabelsAndPaintedThumb) {
    ShownFrame frame;
    auto* slider = new SilenceDurationSlider(frame.get(), 260, wxPoint(0, 0), wxSize(300, 44));
    slider->SetTitled(false);
    slider->SetRange(-100, 0);
    slider->SetValue(-40);
    EXPECT_DOUBLE_EQ(slider->GetThumbPosition(), 0.6);
    EXPECT_EQ(slider->GetValue(), -40);
    EXPECT_EQ(slider->GetValueBox()->GetValue(), "-40");
    // The labels are the minimum, the midpoint and the maximum of the range.
    const std::array<wxString, 3> labels = slider->LabelTexts();
    EXPECT_EQ(labels[0], "-100");
    EXPECT_EQ(labels[1], "-50");
    EXPECT_EQ(labels[2], "0");
    EXPECT_EQ(slider->Geometry().thumb, wxPoint(130, 7));
    EXPECT_EQ(slider->GetValueBox()->GetPosition(), wxPoint(232, 10));

    // The thumb's column: its centre is drawn at 60 % of the track, not at the track's ends.
    const wxColour thumb = CentreOf(skin_slider_thumb);
    wxBitmap painting = Render(slider);
    // The thumb's top left is (130, 7), so (135, 12) is its (5, 5) pixel, the one CentreOf
    // samples. Tolerance 0 demands the exact colour.
    EXPECT_TRUE(ColourNear(PixelAt(painting, 135, 12), thumb, 0));
    EXPECT_FALSE(ColourNear(PixelAt(painting, 25, 12), thumb, 0));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 150, 4), SkinColours::kPanel, 0));
    // x 116 is the middle tick of a 300-wide untitled slider, and there it must be drawn in the
    // text colour. (150, 4), above the track, must show the bare panel colour.
    EXPECT_TRUE(ColourNear(PixelAt(painting, 116, 20), SkinColours::kText, 0));

    slider->Enable(false);
    // A new Render is needed because the earlier bitmap is a snapshot taken before Enable(false).
    painting = Render(slider);
    EXPECT_TRUE(ColourNear(PixelAt(painting, 135, 12), CentreOf(skin_slider_thumb_disabled), 0));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 116, 20), SkinColours::kDisabledText, 0));

    // Values beyond the range pin the thumb to an end; SetValue sends no event.
    EventCounter events(slider);
    // 50 is above the maximum 0 and becomes 0; -500 is below the minimum and becomes -100.
    slider->SetValue(50);
    EXPECT_EQ(slider->GetValue(), 0);
    slider->SetValue(-500);
    EXPECT_EQ(slider->GetValue(), -100);
    EXPECT_EQ(events.count, 0);
}

TEST(CZSlider, DetectorSliderContinuesTheMainGradient) {
    ShownFrame frame(wxSize(400, 594));
    // The slider sits 200 pixels down a 594-tall frame and is 300 wide, the same 594, 200 and 300
    // the reference gradient is painted with below.
    auto* slider = new SilenceDetectorSlider(frame.get(), wxID_ANY, wxPoint(10, 200), wxSize(300, 60));
    slider->SetRange(0, 100);
    PumpEvents(50);
    const wxBitmap painting = Render(slider);
    const wxBitmap gradient =
        Paint(wxSize(300, 60), [](wxDC& dc) { PaintMainGradient(dc, 594, 200, 300); });
    // Tolerance 0: both the upper point and the lower point must match the reference gradient
    // exactly.
    EXPECT_TRUE(ColourNear(PixelAt(painting, 150, 20), PixelAt(gradient, 150, 20), 0));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 60, 52), PixelAt(gradient, 60, 52), 0));
}

// A 0 to 5000 slider at (100, 100) of a shown frame, driven by real mouse input.
class SliderDrag : public ::testing::Test {
protected:
    // Untitled and 300 by 44, as in the first geometry cases, so the track lies at y 12 with ticks
    // from 20 to 212. 2500 puts the thumb in the middle.
    void SetUp() override {
        slider->SetTitled(false);
        slider->SetRange(0, 5000);
        slider->SetValue(2500);
        PumpEvents(50);
    }
    // The simulator moves the real pointer in screen coordinates, so client points are converted
    // first.
    wxPoint Screen(int x, int y) const { return slider->ClientToScreen(wxPoint(x, y)); }
    // Pumping after every step lets each press, move and release be handled one at a time. The
    // midpoint gives the slider at least one motion between press and target.
    void Drag(wxPoint from, wxPoint to) {
        sim.MouseMove(from);
        PumpEvents(30);
        sim.MouseDown();
        PumpEvents(30);
        sim.MouseMove((from + to) / 2);
        PumpEvents(30);
        sim.MouseMove(to);
        PumpEvents(30);
        sim.MouseUp();
        PumpEvents(50);
    }

    // Members are built in declaration order: the frame before the slider that is its child, and
    // the slider before the counter that binds to it.
    ShownFrame frame{wxSize(600, 300)};
    SilenceDurationSlider* slider =
        new SilenceDurationSlider(frame.get(), 77, wxPoint(100, 100), wxSize(300, 44));
    EventCounter events{slider};
    wxUIActionSimulator sim;
};

// The press at (116, 12) is in the band, on the middle tick. The drag then leaves the band and the
// window, and the value still ends at the minimum. More than one event may arrive during the
// moves, hence at least one.
TEST_F(SliderDrag, DraggingBeyondTheEndsGivesTheLimits) {
    Drag(Screen(116, 12), Screen(-60, 40)); // out of the band and past the left edge
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(slider->GetValueBox()->GetValue(), "0");
    EXPECT_GE(events.count, 1);
    EXPECT_EQ(events.id, 77);

    // (20, 8) is on the first tick, 4 pixels above the track line, so still inside the band.
    Drag(Screen(20, 8), Screen(380, -20));
    EXPECT_EQ(slider->GetValue(), 5000);
    EXPECT_DOUBLE_EQ(slider->GetThumbPosition(), 1.0);
}

TEST_F(SliderDrag, PressOutsideTheTrackBandDoesNothing) {
    // 12 + 6 is one pixel outside the band, and x 10 is left of the first tick at 20. Neither
    // press starts a drag, so the value and the event count stay as SetUp left them.
    Drag(Screen(116, 12 + 6), Screen(20, 12 + 6));
    Drag(Screen(10, 12), Screen(200, 12)); // left of the track's start
    EXPECT_EQ(slider->GetValue(), 2500);
    EXPECT_EQ(events.count, 0);
}

// The box gets focus and the loop runs before SelectAll, so typing replaces "2500". 7000 is above
// the maximum and becomes 5000, and the slider takes the value and reports it.
TEST_F(SliderDrag, TypedValueBeyondTheRangeStopsAtTheEnd) {
    slider->GetValueBox()->SetFocus();
    PumpEvents(150);
    slider->GetValueBox()->SelectAll();
    TypeText(slider->GetValueBox(), "7000");
    EXPECT_EQ(slider->GetValueBox()->GetValue(), "5000");
    EXPECT_EQ(slider->GetValue(), 5000);
    EXPECT_DOUBLE_EQ(slider->GetThumbPosition(), 1.0);
    EXPECT_GE(events.count, 1);
}

} // namespace
