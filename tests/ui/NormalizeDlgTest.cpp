// The normalize dialog: its look, the preview and closing events its parent receives while it is
// driven with real clicks, drags and keys, and dragging it by its background.
#include "UiTestSupport.h"
#include "ui/FlickFreeButton.h"
#include "ui/NormalizeDlg.h"
#include "ui/SilenceDurationSlider.h"
#include "ui/SkinColours.h"
#include "ui/FilteredInputBox.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Sent = std::pair<wxEventType, int>;

// Shows a 600 x 400 parent frame, creates the dialog on it, and records every preview and closed
// event sent with the dialog's id, in order.
class NormalizeDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Binding with NormalizeDlg::kId picks out only the dialog's events; the event's int is
        // kept with its type, because the tests tell 1 from 0 by it.
        for (wxEventType type : {wxEVT_NORMALIZE_PREVIEW, wxEVT_NORMALIZE_CLOSED})
            parent->Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& e) {
                sent.emplace_back(e.GetEventType(), e.GetInt());
            }, NormalizeDlg::kId);
    }
    // Opens the dialog as the main frame does: the frame disabled while it is shown.
    void Open() {
        // The parent is disabled before showing, as the main frame does, so the tests can check
        // that each way of closing enables it again.
        parent->Disable();
        dialog->Show();
        dialog->Raise();
        PumpEvents(150);
    }
    wxCheckBox* Box(wxWindowID id) const { return static_cast<wxCheckBox*>(dialog->FindWindow(id)); }
    int Count(wxEventType type, int value) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), Sent(type, value)));
    }
    // Needs at least n recorded events, which is why the close test asserts the size first.
    std::vector<Sent> Last(size_t n) const { return {sent.end() - n, sent.end()}; }

    ShownFrame parent{wxSize(600, 400)};
    NormalizeDlg* dialog = new NormalizeDlg(parent.get());
    std::vector<Sent> sent;
};

TEST_F(NormalizeDlgTest, LookAndInitialState) {
    EXPECT_EQ(dialog->GetId(), NormalizeDlg::kId);
    // The frame lines are sampled at mid-height: column 0 holds the outer colour and column 1 the
    // inner one, with no tolerance.
    EXPECT_EQ(dialog->GetClientSize(), wxSize(324, 180));
    const wxBitmap painting = Paint(wxSize(324, 180), [&](wxDC& dc) { dialog->Render(dc); });
    EXPECT_TRUE(ColourNear(PixelAt(painting, 0, 90), SkinColours::kDialogFrameOuter, 0));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 1, 90), SkinColours::kDialogFrameInner, 0));
    // Rows 20 and 105 are the rows of the two check boxes; a 55 x 12 area to the right of each box
    // is searched for the text colour, with tolerance 12 for smoothed glyph edges.
    for (int y : {20, 105}) {
        bool text = false;
        for (int x = 35; x < 90 && !text; ++x)
            for (int dy = 0; dy < 12 && !text; ++dy)
                text = ColourNear(PixelAt(painting, x, y + dy), SkinColours::kDialogText, 12);
        EXPECT_TRUE(text) << "no text at row " << y;
    }
    // Both buttons must be FlickFreeButtons on row 145, at x 109 and x 219.
    for (auto [id, position] : {std::pair{NormalizeDlg::kOkId, wxPoint(109, 145)},
                                std::pair{NormalizeDlg::kCancelId, wxPoint(219, 145)}}) {
        auto* button = dynamic_cast<FlickFreeButton*>(dialog->FindWindow(id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetPosition(), position);
    }
    EXPECT_EQ(Box(NormalizeDlg::kAutoDetectId)->GetPosition(), wxPoint(15, 20));
    EXPECT_EQ(Box(NormalizeDlg::kApplyToAllId)->GetPosition(), wxPoint(15, 105));
    SilenceDurationSlider* slider = dialog->GetSlider();
    EXPECT_EQ(slider->GetId(), NormalizeDlg::kSliderId);
    EXPECT_EQ(slider->GetRect(), wxRect(12, 40, 300, 44));
    // The slider starts disabled because auto-detect starts ticked.
    EXPECT_FALSE(slider->IsEnabled());
    EXPECT_EQ(slider->GetValueBox()->GetValue(), "0");
    // The first and third labels are the ends of the range, -40 and 40 dB.
    EXPECT_EQ(slider->LabelTexts()[0], "-40");
    EXPECT_EQ(slider->LabelTexts()[2], "40");
    EXPECT_TRUE(dialog->IsAutoDetect());
    EXPECT_FALSE(dialog->IsApplyToAll());
    // The level set is the level read back, even while the slider is disabled.
    dialog->SetLevelDb(-7);
    EXPECT_EQ(dialog->GetLevelDb(), -7);
}

TEST_F(NormalizeDlgTest, PreviewFollowsTheBoxesAndTheSliderUntilOk) {
    Open();
    // Showing the dialog sends exactly one preview with 1.
    EXPECT_EQ(Count(wxEVT_NORMALIZE_PREVIEW, 1), 1); // shown

    // The level is set before unticking, to show that unticking keeps it rather than resetting it
    // to 0.
    dialog->SetLevelDb(-6); // as the frame does with a detected level
    ClickOn(Box(NormalizeDlg::kAutoDetectId));
    EXPECT_FALSE(dialog->IsAutoDetect());
    EXPECT_TRUE(dialog->GetSlider()->IsEnabled());
    EXPECT_EQ(dialog->GetLevelDb(), -6); // unticking keeps the level
    EXPECT_EQ(Count(wxEVT_NORMALIZE_PREVIEW, 1), 2);

    // Dragging the thumb to the right end sends a preview for each step.
    SilenceDurationSlider* slider = dialog->GetSlider();
    wxUIActionSimulator sim;
    // The press lands 5, 5 into the thumb's rectangle; the moves then stay on slider row 12, and x
    // 250 carries the thumb to the right end, the top of the range (40).
    sim.MouseMove(slider->ClientToScreen(slider->Geometry().thumb + wxPoint(5, 5)));
    PumpEvents(30);
    sim.MouseDown();
    PumpEvents(30);
    for (int x : {100, 160, 250}) {
        sim.MouseMove(slider->ClientToScreen(wxPoint(x, 12)));
        PumpEvents(30);
    }
    sim.MouseUp();
    PumpEvents(50);
    EXPECT_EQ(dialog->GetLevelDb(), 40);
    // Two previews were sent before the drag, and each step of the drag adds at least one more.
    EXPECT_GE(Count(wxEVT_NORMALIZE_PREVIEW, 1), 5);

    ClickOn(Box(NormalizeDlg::kApplyToAllId));
    EXPECT_TRUE(dialog->IsApplyToAll());
    // The count is taken after ticking apply-to-all, so that only the preview sent on closing is
    // counted next.
    const int previews = Count(wxEVT_NORMALIZE_PREVIEW, 1);

    ClickOn(dialog->FindWindow(NormalizeDlg::kOkId));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(parent->IsEnabled());
    // Ok sends the closed event with 1 first, then the preview with 0, and the parent is enabled
    // again.
    EXPECT_EQ(Count(wxEVT_NORMALIZE_PREVIEW, 1), previews + 1); // hidden
    EXPECT_EQ(Last(2), (std::vector<Sent>{{wxEVT_NORMALIZE_CLOSED, 1}, {wxEVT_NORMALIZE_PREVIEW, 0}}));

    // Shown again, it keeps its state.
    Open();
    // The same dialog object is shown again with the level and the box as they were left.
    EXPECT_EQ(dialog->GetLevelDb(), 40);
    EXPECT_TRUE(dialog->IsApplyToAll());
}

// Each way of closing, paired with the int its closed event must carry: 1 only for Enter, which
// acts as Ok.
TEST_F(NormalizeDlgTest, CancelEscapeAndEnterCloseIt) {
    const struct {
        const char* what;
        std::function<void()> act;
        int applied;
    } cases[] = {
        {"Cancel", [&] { ClickOn(dialog->FindWindow(NormalizeDlg::kCancelId)); }, 0},
        {"Escape", [&] { TypeKeys(dialog->FindWindow(NormalizeDlg::kOkId), {WXK_ESCAPE}); }, 0},
        {"Enter", [&] { TypeKeys(dialog->FindWindow(NormalizeDlg::kOkId), {WXK_RETURN}); }, 1},
    };
    for (const auto& c : cases) {
        // The same dialog is reused, so the record is cleared before each reopening.
        sent.clear();
        Open();
        c.act();
        EXPECT_FALSE(dialog->IsShown()) << c.what;
        EXPECT_TRUE(parent->IsEnabled()) << c.what;
        // Guards Last(2), which needs at least two events.
        ASSERT_GE(sent.size(), 2u) << c.what;
        EXPECT_EQ(Last(2), (std::vector<Sent>{{wxEVT_NORMALIZE_CLOSED, c.applied},
                                              {wxEVT_NORMALIZE_PREVIEW, 0}}))
            << c.what;
    }
}

// Client point 300, 125 lies between the apply-to-all row and the buttons, on bare background; two
// moves add up to a 40, 30 shift, which the dialog must follow exactly.
TEST_F(NormalizeDlgTest, DraggingTheBackgroundMovesTheDialog) {
    Open();
    const wxPoint before = dialog->GetScreenPosition();
    const wxPoint press = dialog->ClientToScreen(wxPoint(300, 125));
    wxUIActionSimulator sim;
    sim.MouseMove(press);
    PumpEvents(30);
    sim.MouseDown();
    PumpEvents(50);
    sim.MouseMove(press + wxPoint(20, 10));
    PumpEvents(50);
    sim.MouseMove(press + wxPoint(40, 30));
    PumpEvents(100);
    sim.MouseUp();
    PumpEvents(100);
    EXPECT_EQ(dialog->GetScreenPosition(), before + wxPoint(40, 30));
    // Released: moving the mouse no longer moves it.
    sim.MouseMove(wxPoint(5, 5));
    PumpEvents(100);
    EXPECT_EQ(dialog->GetScreenPosition(), before + wxPoint(40, 30));
}

} // namespace
