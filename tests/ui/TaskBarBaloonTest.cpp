// The balloon as the user sees it: its texts in the bottom-right corner of the work area, gone on
// its timer or at a click.
#include "UiTestSupport.h"
#include "app/TaskBarBaloon.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>

namespace {

// Each test gets a new balloon from this fixture, and the destructor takes it down again before
// the next test builds its own.
class TaskBarBaloonTest : public ::testing::Test {
protected:
    // Destroy defers the deletion of a top-level window to idle time, so the 50 ms of event
    // processing after it lets the balloon really go away before the next test starts.
    ~TaskBarBaloonTest() override {
        balloon->Destroy();
        PumpEvents(50);
    }

    // The window system owns the balloon once it exists, so it is never deleted directly; the
    // fixture's destructor ends it through Destroy.
    TaskBarBaloon* balloon = new TaskBarBaloon;
};

TEST_F(TaskBarBaloonTest, ShowsBothTextsInTheWorkAreasCornerUntilClicked) {
    balloon->Show(3000, "Recording started", "Press Ctrl+Alt+R to stop recording");
    // 150 ms lets the balloon be mapped, laid out and fitted before its visibility and geometry
    // are read.
    PumpEvents(150);
    ASSERT_TRUE(balloon->IsShown());
    EXPECT_EQ(balloon->TitleText()->GetLabel(), "Recording started");
    EXPECT_EQ(balloon->MessageText()->GetLabel(), "Press Ctrl+Alt+R to stop recording");
    EXPECT_EQ(balloon->TitleText()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(balloon->MessageText()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    // Fitted round the texts, its bottom-right corner 2 pixels inside the work area's.
    const wxRect rect = balloon->GetScreenRect();
    // The work area excludes panels such as the tray, so the expected corner is that of the area
    // and not of the whole screen.
    const wxRect area = wxGetClientDisplayRect();
    // GetRight is x + width - 1, so for an area whose last column is 1919 the balloon's last
    // column must be 1917.
    EXPECT_EQ(rect.GetRight(), area.GetRight() - 2);
    EXPECT_EQ(rect.GetBottom(), area.GetBottom() - 2);
    // The message is the longer text here, and the fitted window must leave at least 10 pixels of
    // margin beyond its width.
    EXPECT_GE(rect.width, balloon->MessageText()->GetSize().x + 10);
    EXPECT_TRUE(balloon->IsHideTimerRunning());

    // The click lands on the message text, a child window, and still has to hide the balloon.
    ClickOn(balloon->MessageText());
    PumpEvents(100);
    EXPECT_FALSE(balloon->IsShown()) << "a click hides it before its time";
    // A stopped timer cannot hide a balloon shown again later.
    EXPECT_FALSE(balloon->IsHideTimerRunning());

    // Shown again with other texts; a click on the window itself hides it as well.
    balloon->Show(3000, "Recording stoped", "Press Ctrl+Alt+R to start recording");
    PumpEvents(150);
    EXPECT_EQ(balloon->TitleText()->GetLabel(), "Recording stoped");
    // Refitted to the new texts, the balloon keeps the same bottom-right anchor.
    EXPECT_EQ(balloon->GetScreenRect().GetBottomRight(), area.GetBottomRight() - wxPoint(2, 2));
    // Client point (1, 1) lies on the balloon itself, outside both texts; ClickAt already pumps
    // events after the click.
    ClickAt(balloon, wxPoint(1, 1));
    EXPECT_FALSE(balloon->IsShown());
}

TEST_F(TaskBarBaloonTest, ItsTimerHidesIt) {
    balloon->Show(300, "Recording already started", "Press Ctrl+Alt+R to stop recording");
    // At 100 ms the 300 ms timer has not fired yet; after another 500 ms it has.
    PumpEvents(100);
    EXPECT_TRUE(balloon->IsShown());
    PumpEvents(500);
    EXPECT_FALSE(balloon->IsShown());
}

TEST_F(TaskBarBaloonTest, PaintsItsColourInsideAOnePixelFrame) {
    balloon->Show(3000, "Recording started", "Press Ctrl+Alt+R to stop recording");
    const wxSize size = balloon->GetClientSize();
    // Paint clears the bitmap to black first, so any pixel Render leaves untouched would read
    // black.
    const wxBitmap painted = Paint(size, [&](wxDC& dc) { balloon->Render(dc); });
    const wxColour frameColour = balloon->GetForegroundColour();
    // Checked on the frame: the top-left corner, the bottom-right corner and the middle of the top
    // edge.
    for (const wxPoint corner : {wxPoint(0, 0), wxPoint(size.x - 1, size.y - 1), wxPoint(size.x / 2, 0)})
        EXPECT_TRUE(ColourNear(PixelAt(painted, corner.x, corner.y), frameColour, 0)) << corner.x << "," << corner.y;
    // One pixel in from each corner is inside the frame and must match the fill colour exactly,
    // with tolerance 0.
    EXPECT_TRUE(ColourNear(PixelAt(painted, 1, 1), wxColour(255, 255, 231), 0));
    EXPECT_TRUE(ColourNear(PixelAt(painted, size.x - 2, size.y - 2), wxColour(255, 255, 231), 0));
}

}  // namespace
