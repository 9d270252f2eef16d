// The keyboard focus in the main window: Tab and Shift+Tab walk the controls (the tool bar, the file
// list, the waveform), the waveform draws its focus mark, and Escape brings the focus back to the
// waveform.
#include "MainFrameFixture.h"
#include "UiTestSupport.h"

#include "app/FileListCtrl.h"
#include "ui/FilteredInputBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/GraphView.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <vector>

namespace {

class FocusKeysTest : public MainFrameFixture {
protected:
    void SetUp() override {
        ASSERT_NE(Open(Copy(TaggedMp3(), "song.mp3")), nullptr);
        frame->View()->SetFocus();
        PumpEvents(100);
    }

    // The focused window after each of count presses of Tab (Shift+Tab when back).
    std::vector<wxWindow*> Walk(int count, bool back) {
        std::vector<wxWindow*> focused;
        wxUIActionSimulator sim;
        for (int i = 0; i < count; ++i) {
            sim.Char(WXK_TAB, back ? wxMOD_SHIFT : wxMOD_NONE);
            PumpEvents(60);
            focused.push_back(wxWindow::FindFocus());
        }
        return focused;
    }
};

TEST_F(FocusKeysTest, TabAndShiftTabWalkTheWindowAndComeBack) {
    const std::vector<wxWindow*> forth = Walk(40, false);
    const auto reached = [&](wxWindow* window) { return std::count(forth.begin(), forth.end(), window) > 0; };
    EXPECT_TRUE(reached(frame->View()));
    EXPECT_TRUE(reached(frame->FileList()));
    EXPECT_TRUE(reached(frame->ToolButton(ID_OPEN)));
    // The same stops, in the other order.
    frame->View()->SetFocus();
    PumpEvents(60);
    std::vector<wxWindow*> back = Walk(40, true);
    const auto cycle = [](const std::vector<wxWindow*>& walk, wxWindow* start) {
        std::vector<wxWindow*> stops;
        for (wxWindow* window : walk) {
            if (window == start)
                break;
            stops.push_back(window);
        }
        return stops;
    };
    std::vector<wxWindow*> forward = cycle(forth, frame->View());
    std::vector<wxWindow*> backward = cycle(back, frame->View());
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);
}

TEST_F(FocusKeysTest, TheWaveformShowsItsMarkAndEscapeReturnsToIt) {
    const wxSize size = frame->View()->GetClientSize();
    const wxBitmap focused = Paint(size, [&](wxDC& dc) { frame->View()->Render(dc); });
    FlickFreeButton* open = frame->ToolButton(ID_OPEN);
    wxUIActionSimulator sim;
    for (int i = 0; i < 40 && wxWindow::FindFocus() != open; ++i) {
        sim.Char(WXK_TAB);
        PumpEvents(60);
    }
    ASSERT_EQ(wxWindow::FindFocus(), open);
    const wxBitmap unfocused = Paint(size, [&](wxDC& dc) { frame->View()->Render(dc); });
    int viewMark = 0;
    for (int x = 0; x < size.x; ++x)
        viewMark += PixelAt(focused, x, 1) != PixelAt(unfocused, x, 1);
    EXPECT_GT(viewMark, size.x / 2) << "the waveform's mark runs along its top";

    Key(WXK_ESCAPE);
    EXPECT_EQ(wxWindow::FindFocus(), frame->View());
}

} // namespace
