// The main window's keyboard after its own dialogs and an opened file, typed as real input with no
// click into the window first, and the mouse keeping the cursor and a selection inside the
// document.
#include "ui/FilteredInputBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/GraphScroll.h"
#include "ui/GraphView.h"
#include "ui/NormalizeDlg.h"
#include "ui/SilenceDlg.h"
#include "MainFrameFixture.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace {

using MainFrameKeysTest = MainFrameFixture;

// The scroller stays hidden until a document is open.
TEST_F(MainFrameKeysTest, TheEmptyWindowShowsNoOverviewStrip) {
    EXPECT_FALSE(frame->View()->Scroller()->IsShown());
    Open(Copy(TaggedMp3(), "a.mp3"));
    EXPECT_TRUE(frame->View()->Scroller()->IsShown());
}

TEST_F(MainFrameKeysTest, KeysWorkRightAfterOpeningAFileAndAfterCtrlO) {
    Open(Copy(TaggedMp3(), "a.mp3"));
    ExpectFrameKeysWork("opening a file");
    const std::string second = Copy(TaggedMp3(), "b.mp3");
    // Ctrl+O runs the file dialog modally; ExpectFile answers it with the second copy, which the
    // frame then shows.
    wxTEST_DIALOG(Key('O', wxMOD_CONTROL), ExpectFile(second));
    PumpEvents(100);
    ASSERT_EQ(frame->ShownDocument()->Info().name, "b.mp3");
    ExpectFrameKeysWork("Ctrl+O");
}

TEST_F(MainFrameKeysTest, KeysWorkRightAfterInsertSilence) {
    struct Case {
        const char* what;
        std::vector<int> keys;
    };
    // One case accepts one second with Return, the other cancels with Escape, so both endings are
    // followed by the key check.
    const Case cases[] = {{"Insert Silence", {'1', WXK_RETURN}}, {"Insert Silence cancelled", {WXK_ESCAPE}}};
    Open(Copy(TaggedMp3(), "a.mp3"));
    for (const Case& c : cases) {
        // The cursor is placed again in each round, and UpdateUi refreshes the tool button's
        // enabled state before it is clicked.
        frame->View()->SetCursorPosition(5000);
        UpdateUi();
        // The click blocks inside the dialog's loop, so the answer comes from WhenShown's timer.
        WhenShown<SilenceDlg> answer([&](SilenceDlg& dialog) { TypeKeys(dialog.GetSecondsBox(), c.keys); });
        ClickOn(frame->ToolButton(ID_INSERT_SILENCE));
        PumpEvents(100);
        EXPECT_TRUE(answer.Acted());
        ExpectFrameKeysWork(c.what);
    }
}

TEST_F(MainFrameKeysTest, KeysWorkRightAfterNormalize) {
    Open(Copy(TaggedMp3(), "a.mp3"));
    // Cancel runs first, then OK, each on a fresh selection of 5 s from 10 s.
    for (int button : {NormalizeDlg::kCancelId, NormalizeDlg::kOkId}) {
        frame->View()->SetSelection(10000, 5000);
        WhenShown<NormalizeDlg> answer([&](NormalizeDlg& dialog) { ClickOn(dialog.FindWindow(button)); });
        Key('N', wxMOD_CONTROL);
        PumpEvents(200);
        EXPECT_TRUE(answer.Acted());
        ASSERT_FALSE(frame->NormalizeDialog()->IsShown());
        ExpectFrameKeysWork(button == NormalizeDlg::kOkId ? "Normalize" : "Normalize cancelled");
    }
}

TEST_F(MainFrameKeysTest, TheCursorAndASelectionStayInsideTheDocument) {
    AudioDocument* document = Open(Copy(TaggedMp3(), "a.mp3"));
    GraphView* view = frame->View();
    ASSERT_LT(view->GetCursorPosition(), 0) << "a fresh document has no cursor";

    // Shift+click with nothing to extend selects from the start.
    wxUIActionSimulator sim;
    sim.MouseMove(ViewPoint(4000));
    PumpEvents(50);
    // Shift is held across the click so the view receives a shift-click.
    sim.KeyDown(WXK_SHIFT);
    PumpEvents(50);
    sim.MouseClick();
    PumpEvents(100);
    sim.KeyUp(WXK_SHIFT);
    PumpEvents(100);
    GraphSelection selection = view->GetSelection();
    EXPECT_EQ(selection.start, 0);
    // The click lands on a whole column, so two pixels' worth of milliseconds are allowed.
    EXPECT_NEAR(selection.length, 4000, 2 * view->GetMsPerPixel());
    Key('C', wxMOD_CONTROL);
    ASSERT_TRUE(services.clipboard.HasData()) << "the selection copies without an error box";

    // A drag leftwards out of the view ends at the document's start.
    const int y = view->GetClientSize().y / 2;
    // The drag starts at 3 s, passes x = 20 and ends at x = -30, left of the view's client area.
    DragThrough(view, wxPoint(view->ColumnOfTime(3000), y), {wxPoint(20, y), wxPoint(-30, y)});
    PumpEvents(100);
    selection = view->GetSelection();
    EXPECT_EQ(view->GetCursorPosition(), 0);
    // A leftward drag can leave a negative length, so both ends are checked through min and max.
    EXPECT_GE(selection.start + selection.length, 0);
    EXPECT_GE(std::min(selection.start, selection.start + selection.length), 0);
    EXPECT_LE(std::max(selection.start, selection.start + selection.length),
              static_cast<double>(document->Duration()));
}

}  // namespace
