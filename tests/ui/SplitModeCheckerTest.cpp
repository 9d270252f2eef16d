// The splitting-method panel driven with real clicks and typing: mode changes reset the boxes, the
// queries read them, expert mode and "Default settings", enabling, and the events its parent gets.
#include "UiTestSupport.h"
#include "ui/FlickFreeButton.h"
#include "ui/SilenceDetectorSlider.h"
#include "ui/SkinColours.h"
#include "ui/FilteredInputBox.h"
#include "ui/SplitModeChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A shown 299 by 420 frame holds the panel. The constructor binds handlers on the frame for four
// event types before the panel exists, so every event, including any sent while the panel is
// built, is recorded in order in sent.
class SplitModeCheckerTest : public ::testing::Test {
protected:
    SplitModeCheckerTest() {
        for (wxEventType type : {wxEVT_SPLIT_PARAMS_CHANGED, wxEVT_SPLIT_LAYOUT_CHANGED,
                                 wxEVT_SPLIT_START, wxEVT_REMOVE_SILENCE_START})
            frame->Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& e) {
                // Every recorded event must carry the panel's id, whichever child caused it.
                EXPECT_EQ(e.GetId(), SplitModeChecker::kId);
                sent.push_back(e.GetEventType());
            });
        // Created only after the Bind calls, so its construction events are recorded. Test 488
        // expects exactly one of them.
        panel = new SplitModeChecker(frame.get());
        // Lets pending events run before the test body starts clicking.
        PumpEvents(150);
    }
    // Counts recorded events of one type, for checks where the exact number may vary.
    int Count(wxEventType type) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), type));
    }
    // Clicks the middle of a radio's mark.
    void ClickRadio(int mode) { ClickAt(panel, wxPoint(14, 30 + 25 * mode)); }
    // Focus first and let it arrive, then select all, so the typed text replaces the box's content
    // instead of being added to it.
    void TypeInto(SpecInputBox* box, const std::string& text) {
        box->SetFocus();
        PumpEvents(100);
        box->SelectAll();
        TypeText(box, text);
    }

    ShownFrame frame{wxSize(299, 420)};
    std::vector<wxEventType> sent;
    // Not owned here; it is a child window of the frame.
    SplitModeChecker* panel = nullptr;
};

TEST_F(SplitModeCheckerTest, StartsInModeZeroWithItsControlsInPlace) {
    EXPECT_EQ(panel->GetId(), SplitModeChecker::kId);
    EXPECT_EQ(panel->GetMode(), 0);
    // Construction sends exactly one event, a params change.
    EXPECT_EQ(sent, std::vector<wxEventType>{wxEVT_SPLIT_PARAMS_CHANGED});
    EXPECT_NE(wxWindow::FindFocus(), panel->PartsBox()) << "the panel takes no keys by itself";
    EXPECT_EQ(panel->PartsBox()->GetRect(), wxRect(194, 20, 60, 20));
    EXPECT_EQ(panel->SizeBox()->GetRect(), wxRect(194, 45, 60, 20));
    EXPECT_EQ(panel->DurationBox()->GetRect(), wxRect(194, 70, 60, 20));
    EXPECT_EQ(panel->DurationBox()->GetValue(), "00:00:00");
    EXPECT_TRUE(panel->PartsBox()->IsEnabled());
    EXPECT_FALSE(panel->SizeBox()->IsEnabled());
    EXPECT_FALSE(panel->ExpertButton(3)->IsEnabled());
    EXPECT_EQ(panel->ExpertButton(3)->GetPosition(), wxPoint(192, 95));
    EXPECT_EQ(panel->ExpertButton(4)->GetPosition(), wxPoint(192, 120));
    EXPECT_EQ(panel->ActionButton()->GetRect(), wxRect(82, 160, 135, 20));
    EXPECT_FALSE(panel->DefaultsButton()->IsShown());
    EXPECT_FALSE(panel->DefaultsButton()->IsEnabled());
    EXPECT_FALSE(panel->IsExpertMode());
    EXPECT_EQ(panel->ThresholdSlider()->GetRect(), wxRect(8, 155, 283, 60));
    EXPECT_EQ(panel->MinSoundSlider()->GetRect(), wxRect(8, 285, 283, 60));
    EXPECT_EQ(panel->GetThresholdDb(), -40);
    EXPECT_EQ(panel->GetMinSilenceMs(), 500);
    EXPECT_EQ(panel->GetMinSoundMs(), 150);
    // Five radios 25 pixels apart, each 180 by 20; mode 4 lies at (8, 120).
    for (int mode = 0; mode < 5; ++mode)
        EXPECT_EQ(panel->Radio(mode).GetRect(), wxRect(8, 20 + 25 * mode, 180, 20));

    // The unit labels and the radio texts in the text colour.
    panel->SetTextColour(SkinColours::kText);
    const wxBitmap painting = Paint(panel->GetClientSize(), [&](wxDC& dc) { panel->Render(dc); });
    // Two 30 by 16 areas are searched with tolerance 20: one right of the parts box, where a unit
    // label sits, and one in the first radio's text.
    for (wxPoint start : {wxPoint(260, 23), wxPoint(30, 20)}) {
        bool text = false;
        for (int x = start.x; x < start.x + 30 && !text; ++x)
            for (int y = start.y; y < start.y + 16 && !text; ++y)
                text = ColourNear(PixelAt(painting, x, y), SkinColours::kText, 20);
        EXPECT_TRUE(text) << "no text at " << start.x << "," << start.y;
    }
}

TEST_F(SplitModeCheckerTest, EveryModeChangeResetsTheBoxes) {
    TypeText(panel->PartsBox(), "12");
    EXPECT_EQ(panel->GetParts(), 12);
    // At least three: the construction event plus those caused by typing. GE tolerates extra ones.
    EXPECT_GE(Count(wxEVT_SPLIT_PARAMS_CHANGED), 3);

    ClickRadio(1);
    EXPECT_EQ(panel->GetMode(), 1);
    EXPECT_EQ(panel->PartsBox()->GetValue(), "0");
    EXPECT_FALSE(panel->PartsBox()->IsEnabled());
    EXPECT_TRUE(panel->SizeBox()->IsEnabled());
    // A radio button chooses the mode only: a click into the box is for typing.
    EXPECT_NE(wxWindow::FindFocus(), panel->SizeBox());
    TypeText(panel->SizeBox(), "700");
    EXPECT_EQ(panel->GetSizeMb(), 700);

    sent.clear();
    ClickRadio(2);
    EXPECT_EQ(panel->GetMode(), 2);
    EXPECT_EQ(panel->SizeBox()->GetValue(), "0");
    EXPECT_NE(wxWindow::FindFocus(), panel->DurationBox());
    EXPECT_EQ(sent, std::vector<wxEventType>{wxEVT_SPLIT_PARAMS_CHANGED});
    // A box reading 00:00:00 counts as no duration and gives -1.
    EXPECT_EQ(panel->GetDurationMs(), -1) << "a zero duration is no duration";
    TypeText(panel->DurationBox(), "010203");
    EXPECT_EQ(panel->DurationBox()->GetValue(), "01:02:03");
    // 01:02:03 is 3600 + 120 + 3 = 3723 seconds, so 3723000 ms.
    EXPECT_EQ(panel->GetDurationMs(), 3723000);

    // Selecting the selected mode again changes nothing.
    sent.clear();
    // Called directly with the mode that is already selected: no reset and no event.
    panel->SelectMode(2);
    EXPECT_EQ(panel->GetDurationMs(), 3723000);
    EXPECT_TRUE(sent.empty());

    ClickRadio(0);
    EXPECT_EQ(panel->DurationBox()->GetValue(), "00:00:00");
    EXPECT_EQ(panel->GetParts(), 0);

    // Boxes without a number.
    panel->SizeBox()->ChangeValue("");
    EXPECT_EQ(panel->GetSizeMb(), -1);
    panel->SizeBox()->ChangeValue("0");
    EXPECT_EQ(panel->GetSizeMb(), 0);
    panel->PartsBox()->ChangeValue("");
    EXPECT_EQ(panel->GetParts(), -1);
}

// Mode 3 disables all three boxes. A click on each box then selects that box's mode, enables the
// box and gives it the focus; mode 3 is selected again before the next box.
TEST_F(SplitModeCheckerTest, AClickOnADisabledBoxSelectsItsMode) {
    ClickRadio(3);
    const struct {
        SpecInputBox* box;
        int mode;
    } cases[] = {{panel->SizeBox(), 1}, {panel->DurationBox(), 2}, {panel->PartsBox(), 0}};
    for (const auto& c : cases) {
        ASSERT_FALSE(c.box->IsEnabled()) << c.mode;
        ClickOn(c.box);
        EXPECT_EQ(panel->GetMode(), c.mode);
        EXPECT_TRUE(c.box->IsEnabled()) << c.mode;
        EXPECT_EQ(wxWindow::FindFocus(), c.box) << "typing goes into the box clicked";
        TypeText(c.box, "1");
        // The typed 1 must change the value away from the reset value, which differs for the
        // duration box.
        EXPECT_NE(c.box->GetValue(), c.mode == 2 ? "00:00:00" : "0") << c.mode;
        // Every box disabled again.
        ClickRadio(3);
    }
    // Nothing to catch on a disabled panel.
    panel->Disable();
    // With the whole panel disabled, the click neither selects mode 1 nor leaves mode 3.
    ClickOn(panel->SizeBox());
    EXPECT_EQ(panel->GetMode(), 3);
}

TEST_F(SplitModeCheckerTest, ExpertModeShowsTheSlidersAndDefaultSettings) {
    ClickRadio(3);
    ASSERT_EQ(panel->GetMode(), 3);
    EXPECT_TRUE(panel->ExpertButton(3)->IsEnabled());
    EXPECT_FALSE(panel->ExpertButton(4)->IsEnabled());
    sent.clear();
    ClickOn(panel->ExpertButton(3));
    EXPECT_TRUE(panel->IsExpertMode());
    EXPECT_EQ(sent, std::vector<wxEventType>{wxEVT_SPLIT_LAYOUT_CHANGED});
    // In expert mode the action button moves from (82, 160) to (156, 366).
    EXPECT_EQ(panel->ActionButton()->GetPosition(), wxPoint(156, 366));
    EXPECT_TRUE(panel->ShowsSimpleCaption(3));
    EXPECT_TRUE(panel->DefaultsButton()->IsShown());
    EXPECT_FALSE(panel->DefaultsButton()->IsEnabled()) << "the sliders hold their defaults";

    for (SilenceDetectorSlider* slider :
         {panel->ThresholdSlider(), panel->MinSilenceSlider(), panel->MinSoundSlider()}) {
        sent.clear();
        // Moving any slider away from its default enables "Default settings". The button restores
        // all three values, -40 dB, 500 ms and 150 ms, and then disables itself.
        TypeInto(slider->GetValueBox(), "20");
        EXPECT_GE(Count(wxEVT_SPLIT_PARAMS_CHANGED), 1);
        EXPECT_TRUE(panel->DefaultsButton()->IsEnabled());
        ClickOn(panel->DefaultsButton());
        EXPECT_EQ(panel->GetThresholdDb(), -40);
        EXPECT_EQ(panel->GetMinSilenceMs(), 500);
        EXPECT_EQ(panel->GetMinSoundMs(), 150);
        EXPECT_FALSE(panel->DefaultsButton()->IsEnabled());
        // The last event after the reset is a params change, whatever came before it.
        EXPECT_EQ(sent.back(), wxEVT_SPLIT_PARAMS_CHANGED);
    }

    // The same button leaves expert mode again.
    sent.clear();
    ClickOn(panel->ExpertButton(3));
    EXPECT_FALSE(panel->IsExpertMode());
    EXPECT_FALSE(panel->ShowsSimpleCaption(3));
    EXPECT_EQ(panel->ActionButton()->GetPosition(), wxPoint(82, 160));
    EXPECT_FALSE(panel->DefaultsButton()->IsShown());
    EXPECT_EQ(sent, std::vector<wxEventType>{wxEVT_SPLIT_LAYOUT_CHANGED});

    // Another mode returns to simple mode.
    ClickOn(panel->ExpertButton(3));
    ASSERT_TRUE(panel->IsExpertMode());
    sent.clear();
    ClickRadio(4);
    EXPECT_EQ(panel->GetMode(), 4);
    EXPECT_FALSE(panel->IsExpertMode());
    EXPECT_FALSE(panel->ShowsSimpleCaption(3));
    EXPECT_EQ(panel->ActionButton()->GetPosition(), wxPoint(82, 160));
    // Order matters here: the layout change comes before the params change.
    EXPECT_EQ(sent, (std::vector<wxEventType>{wxEVT_SPLIT_LAYOUT_CHANGED, wxEVT_SPLIT_PARAMS_CHANGED}));
}

TEST_F(SplitModeCheckerTest, TheActionButtonSplitsOrRemovesSilence) {
    const struct {
        int mode;
        wxEventType sent;
    } cases[] = {{0, wxEVT_SPLIT_START}, {3, wxEVT_SPLIT_START}, {4, wxEVT_REMOVE_SILENCE_START}};
    for (const auto& c : cases) {
        ClickRadio(c.mode);
        ASSERT_EQ(panel->GetMode(), c.mode);
        sent.clear();
        ClickOn(panel->ActionButton());
        EXPECT_EQ(sent, std::vector<wxEventType>{c.sent}) << "mode " << c.mode;
    }
    // In expert mode too, from the button's other place.
    ClickOn(panel->ExpertButton(4));
    ASSERT_TRUE(panel->IsExpertMode());
    sent.clear();
    ClickOn(panel->ActionButton());
    EXPECT_EQ(sent, std::vector<wxEventType>{wxEVT_REMOVE_SILENCE_START});
}

TEST_F(SplitModeCheckerTest, DisablingLeavesExpertModeAndEnablingOnlyTheSelectedControl) {
    ClickRadio(4);
    ClickOn(panel->ExpertButton(4));
    ASSERT_TRUE(panel->IsExpertMode());
    sent.clear();
    // Disabling while in expert mode leaves expert mode and sends one layout event.
    panel->Disable();
    EXPECT_FALSE(panel->IsExpertMode());
    EXPECT_FALSE(panel->ShowsSimpleCaption(4));
    EXPECT_EQ(sent, std::vector<wxEventType>{wxEVT_SPLIT_LAYOUT_CHANGED});
    EXPECT_FALSE(panel->Radio(0).IsEnabled());
    EXPECT_FALSE(panel->ExpertButton(4)->IsEnabled());

    // A click on the disabled panel selects nothing.
    ClickRadio(1);
    EXPECT_EQ(panel->GetMode(), 4);

    panel->Enable();
    EXPECT_TRUE(panel->Radio(0).IsEnabled());
    EXPECT_TRUE(panel->ExpertButton(4)->IsEnabled());
    // After enabling, only the selected mode's controls come back: button 3 and the parts box stay
    // disabled in mode 4.
    EXPECT_FALSE(panel->ExpertButton(3)->IsEnabled());
    EXPECT_FALSE(panel->PartsBox()->IsEnabled());
    EXPECT_EQ(panel->GetMode(), 4);
}

} // namespace
