// The tool bar's level control on the test display: dragged and clicked with the real mouse, its
// two modes and what it paints.
#include "UiTestSupport.h"
#include "ui/VolumeCtrl.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class VolumeCtrlTest : public ::testing::Test {
protected:
    VolumeCtrlTest() : control(new VolumeCtrl(frame.get(), VolumeCtrl::kId, wxPoint(20, 20))) {
        // Events reach the parent, as the main window receives them.
        frame->Bind(wxEVT_VOLUME_CHANGED, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetId(), VolumeCtrl::kId);
            sent.push_back(control->GetValue());
        });
        PumpEvents(50);
    }

    // Presses at column from of the track band, moves the pointer through the columns and
    // releases it at the last one (columns may lie outside the control).
    void Drag(int from, const std::vector<int>& through) {
        std::vector<wxPoint> points;
        for (int x : through)
            points.emplace_back(x, 37);
        DragThrough(control, wxPoint(from, 37), points);
    }

    ShownFrame frame{wxSize(200, 120)};
    VolumeCtrl* control;
    std::vector<double> sent;
};

}  // namespace

TEST_F(VolumeCtrlTest, StartsInPlaybackModeAtThreeQuarters) {
    EXPECT_EQ(control->GetSize(), wxSize(90, 54));
    EXPECT_EQ(control->GetMode(), VolumeCtrl::kPlayback);
    EXPECT_EQ(control->GetCaption(), "Change Volume");
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.75);
    EXPECT_EQ(control->IconLook(), 4);
}

TEST_F(VolumeCtrlTest, DraggingFollowsThePointerWithinTheRange) {
    // The value is (x - 10) / (width - 20): column 45 is the middle.
    Drag(10, {45});
    ASSERT_FALSE(sent.empty());
    EXPECT_NEAR(control->GetValue(), 0.5, 0.001);
    EXPECT_NEAR(sent.back(), 0.5, 0.001);
    EXPECT_EQ(control->ThumbCentre(), 45);

    // Beyond the ends the value stays at 0 and 1, however far the pointer goes.
    sent.clear();
    Drag(45, {150, 300});
    EXPECT_DOUBLE_EQ(control->GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(sent.back(), 1.0);
    Drag(80, {20, -100});
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.0);
    EXPECT_EQ(control->IconLook(), 0);

    // A press above the track band (but off the icon) moves nothing.
    control->SetValue(0.3);
    sent.clear();
    ClickAt(control, wxPoint(60, 20));
    EXPECT_TRUE(sent.empty());
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.3);
}

TEST_F(VolumeCtrlTest, TheSpeakerMutesAndUnmutes) {
    control->SetValue(0.6);
    const wxPoint speaker = VolumeCtrl::IconRect().GetPosition() + wxPoint(10, 15);
    ClickAt(control, speaker);
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.0);
    EXPECT_EQ(control->IconLook(), 0);
    ClickAt(control, speaker);
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.6);
    EXPECT_EQ(sent, (std::vector<double>{0.0, 0.6}));

    // While it sets the recording level the speaker is not there to click.
    control->SetMode(VolumeCtrl::kRecording);
    sent.clear();
    ClickAt(control, speaker);
    EXPECT_TRUE(sent.empty());
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.6);
}

TEST_F(VolumeCtrlTest, ModesValuesAndLooks) {
    struct Case {
        double value;
        double shown;
        int look;
    };
    for (const Case& c : {Case{-0.5, 0.0, 0}, Case{0.0, 0.0, 0}, Case{0.1, 0.1, 1}, Case{0.25, 0.25, 2},
                          Case{0.49, 0.49, 2}, Case{0.5, 0.5, 3}, Case{0.75, 0.75, 4}, Case{1.7, 1.0, 4}}) {
        control->SetValue(c.value);
        EXPECT_DOUBLE_EQ(control->GetValue(), c.shown) << c.value;
        EXPECT_EQ(control->IconLook(), c.look) << c.value;
    }

    control->Enable(false);
    control->SetMode(VolumeCtrl::kRecording);
    EXPECT_TRUE(control->IsEnabled());  // setting the mode enables the control
    EXPECT_EQ(control->GetCaption(), "Recording Level");
    EXPECT_EQ(control->IconLook(), 5);
    const auto paint = [&] { return Paint(control->GetSize(), [&](wxDC& dc) { control->Render(dc); }); };
    const wxBitmap enabled = paint();
    control->Enable(false);
    EXPECT_EQ(control->IconLook(), 6);
    const wxBitmap disabled = paint();
    // The microphone and the thumb change with the state.
    const auto differs = [&](wxRect area) {
        for (int y = area.y; y <= area.GetBottom(); ++y)
            for (int x = area.x; x <= area.GetRight(); ++x)
                if (!ColourNear(PixelAt(enabled, x, y), PixelAt(disabled, x, y), 8))
                    return true;
        return false;
    };
    EXPECT_TRUE(differs(VolumeCtrl::IconRect()));
    EXPECT_TRUE(differs(wxRect(control->ThumbCentre() - 5, 32, 11, 11)));

    control->SetMode(VolumeCtrl::kPlayback);
    EXPECT_TRUE(control->IsEnabled());
    EXPECT_EQ(control->GetCaption(), "Change Volume");
    EXPECT_EQ(control->IconLook(), 4);
}
