// The small question dialogs: their look painted off screen, and their answers when they are run
// modally on the test display and driven with real clicks and keys.
#include "UiTestSupport.h"
#include "ui/FlickFreeButton.h"
#include "ui/OpenResultDlg.h"
#include "ui/SilenceDlg.h"
#include "ui/SkinColours.h"
#include "ui/UsePreRecordDlg.h"
#include "ui/FilteredInputBox.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/uiaction.h>

namespace {

// Some pixel of the area has the dialogs' text colour: a text is drawn there.
bool HasText(const wxBitmap& painting, const wxRect& area) {
    // Converted once, so the per-pixel reads below work on an image, not on the bitmap.
    const wxImage image = painting.ConvertToImage();
    // Both bounds are inclusive: GetBottom and GetRight are the last row and column inside the
    // area. wxRect(10, 30, 60, 14) therefore scans x 10 to 69 and y 30 to 43, with a ColourNear
    // tolerance of 12.
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            if (ColourNear(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)),
                           SkinColours::kDialogText, 12))
                return true;
    // Reached only when no pixel of the area was near the text colour, and also for an empty area.
    return false;
}

// Paints Render into an off-screen bitmap of the client size and samples a two-pixel frame. The
// outer ring is checked at corners and edge midpoints, then the ring one pixel in, then the panel
// fill just inside both, each with zero tolerance. For 335 by 95 the outer samples are (0,0),
// (334,94), (167,0) and (0,47).
void ExpectFrameAndFill(SkinnedDialog& dialog) {
    const wxSize size = dialog.GetClientSize();
    const wxBitmap painting = Paint(size, [&](wxDC& dc) { dialog.Render(dc); });
    using namespace SkinColours;
    for (wxPoint p : {wxPoint(0, 0), wxPoint(size.x - 1, size.y - 1), wxPoint(size.x / 2, 0),
                      wxPoint(0, size.y / 2)})
        EXPECT_TRUE(ColourNear(PixelAt(painting, p.x, p.y), kDialogFrameOuter, 0)) << p.x << "," << p.y;
    for (wxPoint p : {wxPoint(1, 1), wxPoint(size.x - 2, size.y - 2), wxPoint(size.x / 2, 1),
                      wxPoint(size.x - 2, size.y / 2)})
        EXPECT_TRUE(ColourNear(PixelAt(painting, p.x, p.y), kDialogFrameInner, 0)) << p.x << "," << p.y;
    // The first pixel inside both rings, at top left and at bottom right, must already be the
    // panel colour, so the frame is exactly two pixels wide at those corners.
    EXPECT_TRUE(ColourNear(PixelAt(painting, 2, 2), kPanel, 0));
    EXPECT_TRUE(ColourNear(PixelAt(painting, size.x - 3, size.y - 3), kPanel, 0));
}

// The window with this id must be a FlickFreeButton placed at the given position. ASSERT_NE
// returns only from this helper, so the calling test goes on to its next check.
void ExpectButton(wxWindow& dialog, wxWindowID id, wxPoint position) {
    auto* button = dynamic_cast<FlickFreeButton*>(dialog.FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    EXPECT_EQ(button->GetPosition(), position) << id;
    // 93 by 20 is also the 1x size of the button_* pictures in the skin catalogue.
    EXPECT_EQ(button->GetSize(), wxSize(93, 20)) << id;
    EXPECT_TRUE(button->GetBitmapLabel().IsOk()) << id;
}

// The dialog is checked unshown: client size, frame, text in two areas, both buttons, and the
// seconds box with its initial "1" in number mode.
TEST(SilenceDlg, LookTextsAndChildren) {
    SilenceDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetClientSize(), wxSize(335, 95));
    ExpectFrameAndFill(dialog);
    // A second painting, of the fixed size checked above, is used for the text searches.
    const wxBitmap painting = Paint(wxSize(335, 95), [&](wxDC& dc) { dialog.Render(dc); });
    EXPECT_TRUE(HasText(painting, wxRect(10, 30, 60, 14)));
    EXPECT_TRUE(HasText(painting, wxRect(303, 30, 20, 14)));
    ExpectButton(dialog, SilenceDlg::kOkId, wxPoint(120, 65));
    ExpectButton(dialog, SilenceDlg::kCancelId, wxPoint(230, 65));
    SpecInputBox* box = dialog.GetSecondsBox();
    EXPECT_EQ(box->GetId(), SilenceDlg::kSecondsId);
    EXPECT_EQ(box->GetPosition(), wxPoint(255, 28));
    EXPECT_EQ(box->GetValue(), "1");
    EXPECT_EQ(box->GetMode(), SpecInputBox::kNumber);
}

// One dialog object runs modally several times in a row. Each ShowModalAndDo returns the dialog's
// modal result, which is the seconds value or -1.
TEST(SilenceDlg, AnswersThroughButtonsAndKeys) {
    SilenceDlg dialog(nullptr, 1);
    const auto box = [&] { return dialog.GetSecondsBox(); };
    const auto button = [&](wxWindowID id) { return dialog.FindWindow(id); };

    // The box has the focus with its text selected: typing replaces it.
    EXPECT_EQ(ShowModalAndDo(dialog, [&] { TypeKeys(box(), {'3', WXK_RETURN}); }), 3);
    // It keeps the last value for the next use.
    EXPECT_EQ(box()->GetValue(), "3");
    // Nothing is typed this time, so Ok returns the 3 kept from the previous run.
    EXPECT_EQ(ShowModalAndDo(dialog, [&] { ClickOn(button(SilenceDlg::kOkId)); }), 3);
    // Typing 12 and then pressing Cancel still returns -1, whatever is in the box.
    EXPECT_EQ(ShowModalAndDo(dialog, [&] { TypeText(box(), "12"); ClickOn(button(SilenceDlg::kCancelId)); }), -1);
    EXPECT_EQ(ShowModalAndDo(dialog, [&] { TypeKeys(box(), {'4', WXK_ESCAPE}); }), -1);
    // An empty box gives -1 as Cancel does.
    EXPECT_EQ(ShowModalAndDo(dialog, [&] {
                  // Backspace on the selected text empties the box before Ok is pressed.
                  TypeKeys(box(), {WXK_BACK});
                  ClickOn(button(SilenceDlg::kOkId));
              }),
              -1);
}

TEST(OpenResultDlg, LookTextsAndChildren) {
    OpenResultDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetClientSize(), wxSize(380, 100));
    ExpectFrameAndFill(dialog);
    const wxBitmap painting = Paint(wxSize(380, 100), [&](wxDC& dc) { dialog.Render(dc); });
    EXPECT_TRUE(HasText(painting, wxRect(10, 28, 60, 14)));
    EXPECT_TRUE(HasText(painting, wxRect(30, 77, 60, 10)));
    ExpectButton(dialog, OpenResultDlg::kYesId, wxPoint(174, 70));
    ExpectButton(dialog, OpenResultDlg::kNoId, wxPoint(277, 70));
    auto* remember = dynamic_cast<wxCheckBox*>(dialog.FindWindow(OpenResultDlg::kRememberId));
    ASSERT_NE(remember, nullptr);
    EXPECT_EQ(remember->GetPosition(), wxPoint(10, 77));
    EXPECT_TRUE(remember->GetLabel().empty());
    // Before any run the answer is Yes and "remember" is unchecked.
    EXPECT_TRUE(dialog.GetAnswer());
    EXPECT_FALSE(dialog.IsRememberChecked());
}

// Each case creates its own dialog, so the checkbox ticked in "remember, then No" cannot leak into
// later cases. The modal result is 0 in every case, and the answer is read through GetAnswer.
TEST(OpenResultDlg, AnswersThroughButtonsAndKeys) {
    const struct {
        const char* what;
        std::function<void(OpenResultDlg&)> act;
        bool answer;
        bool remember;
    } cases[] = {
        {"Yes", [](OpenResultDlg& d) { ClickOn(d.FindWindow(OpenResultDlg::kYesId)); }, true, false},
        {"No", [](OpenResultDlg& d) { ClickOn(d.FindWindow(OpenResultDlg::kNoId)); }, false, false},
        {"remember, then No",
         [](OpenResultDlg& d) {
             ClickOn(d.FindWindow(OpenResultDlg::kRememberId));
             ClickOn(d.FindWindow(OpenResultDlg::kNoId));
         },
         false, true},
        {"Enter", [](OpenResultDlg& d) { TypeKeys(d.FindWindow(OpenResultDlg::kYesId), {WXK_RETURN}); }, true, false},
        {"Escape", [](OpenResultDlg& d) { TypeKeys(d.FindWindow(OpenResultDlg::kYesId), {WXK_ESCAPE}); }, false, false},
    };
    for (const auto& c : cases) {
        OpenResultDlg dialog(nullptr);
        EXPECT_EQ(ShowModalAndDo(dialog, [&] { c.act(dialog); }), 0) << c.what;
        EXPECT_EQ(dialog.GetAnswer(), c.answer) << c.what;
        EXPECT_EQ(dialog.IsRememberChecked(), c.remember) << c.what;
    }
}

// The dialog has no title; its 380 by 190 client area is checked for the frame, six text rows, two
// empty gaps and the two buttons.
TEST(UsePreRecordDlg, LookTextsAndButtons) {
    UsePreRecordDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetClientSize(), wxSize(380, 190));
    EXPECT_TRUE(dialog.GetTitle().empty());
    ExpectFrameAndFill(dialog);
    const wxBitmap painting = Paint(wxSize(380, 190), [&](wxDC& dc) { dialog.Render(dc); });
    // The heading and the five lines begin at their rows; nothing is drawn between the paragraphs.
    for (int y : {20, 50, 65, 90, 105, 120})
        EXPECT_TRUE(HasText(painting, wxRect(10, y, 40, 12))) << y;
    // The row between the heading's paragraph and the next one, y 78 to 87, must be empty across
    // 360 pixels.
    EXPECT_FALSE(HasText(painting, wxRect(10, 78, 360, 10)));
    EXPECT_FALSE(HasText(painting, wxRect(10, 134, 360, 18)));
    // No 108 pixels from the right edge and 35 from the bottom, Yes 103 pixels further left.
    ExpectButton(dialog, UsePreRecordDlg::kYesId, wxPoint(169, 155));
    ExpectButton(dialog, UsePreRecordDlg::kNoId, wxPoint(272, 155));
}

// Here the answer is the modal result itself: 1 for Yes and 0 for No, reached by click or by key.
TEST(UsePreRecordDlg, YesGivesOneAndNoZero) {
    const struct {
        const char* what;
        std::function<void(UsePreRecordDlg&)> act;
        int result;
    } cases[] = {
        {"Yes", [](UsePreRecordDlg& d) { ClickOn(d.FindWindow(UsePreRecordDlg::kYesId)); }, 1},
        {"No", [](UsePreRecordDlg& d) { ClickOn(d.FindWindow(UsePreRecordDlg::kNoId)); }, 0},
        {"Enter", [](UsePreRecordDlg& d) { TypeKeys(d.FindWindow(UsePreRecordDlg::kYesId), {WXK_RETURN}); }, 1},
        {"Escape", [](UsePreRecordDlg& d) { TypeKeys(d.FindWindow(UsePreRecordDlg::kYesId), {WXK_ESCAPE}); }, 0},
    };
    for (const auto& c : cases) {
        UsePreRecordDlg dialog(nullptr);
        EXPECT_EQ(ShowModalAndDo(dialog, [&] { c.act(dialog); }), c.result) << c.what;
    }
}

} // namespace
