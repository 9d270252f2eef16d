// The caption bar: its layout and painting, and moving, maximizing, restoring and closing its
// window with real mouse input.
#include "UiTestSupport.h"
#include "ui/FlickFreeButton.h"
#include "ui/SkinColours.h"
#include "ui/WindowTitle.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace {

class WindowTitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame->Move(100, 100);
        PumpEvents(100);
    }
    wxPoint Screen(int x, int y) const { return title->ClientToScreen(wxPoint(x, y)); }

    ShownFrame frame{wxSize(600, 400)};
    WindowTitle* title = new WindowTitle(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(600, 25));
    wxUIActionSimulator sim;
};

TEST_F(WindowTitleTest, ButtonsMenuTitlesAndBackground) {
    const struct {
        wxWindowID id;
        wxRect rect;
    } buttons[] = {{WindowTitle::kMinimizeId, {491, 0, 28, 18}},
                   {WindowTitle::kMaximizeId, {519, 0, 28, 18}},
                   {WindowTitle::kCloseId, {547, 0, 47, 18}}};
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<FlickFreeButton*>(title->FindWindow(b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->GetRect(), b.rect) << b.id;
    }
    title->SetSize(500, 25);
    EXPECT_EQ(title->FindWindow(WindowTitle::kCloseId)->GetPosition(), wxPoint(447, 0));

    title->AddMenu("File", new wxMenu);
    title->AddMenu("Help", new wxMenu);
    const wxBitmap painting = Paint(wxSize(500, 25), [&](wxDC& dc) { title->Render(dc); });
    EXPECT_TRUE(ColourNear(PixelAt(painting, 300, 0), SkinColours::kGradientCaptionTop));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 300, 24), SkinColours::kGradientUpperTop));
    for (int left : {15, 45}) {
        bool white = false;
        for (int x = left; x < left + 20 && !white; ++x)
            for (int y = 5; y < 17 && !white; ++y)
                white = ColourNear(PixelAt(painting, x, y), *wxWHITE, 40);
        EXPECT_TRUE(white) << "no menu title at " << left;
    }
}

TEST_F(WindowTitleTest, DraggingTheBarMovesTheWindowUntilReleased) {
    const wxPoint before = frame->GetPosition();
    const wxPoint press = Screen(300, 10);
    sim.MouseMove(press);
    PumpEvents(30);
    sim.MouseDown();
    PumpEvents(50);
    sim.MouseMove(press + wxPoint(30, 20));
    PumpEvents(50);
    sim.MouseMove(press + wxPoint(50, 40));
    PumpEvents(100);
    EXPECT_EQ(frame->GetPosition(), before + wxPoint(50, 40));
    sim.MouseUp();
    PumpEvents(50);
    sim.MouseMove(press + wxPoint(200, 200));
    PumpEvents(100);
    EXPECT_EQ(frame->GetPosition(), before + wxPoint(50, 40));
}

TEST_F(WindowTitleTest, DoubleClickAndButtonMaximizeAndRestore) {
    const wxRect before = frame->GetRect();
    const wxRect workArea = wxDisplay(frame.get()).GetClientArea();
    sim.MouseMove(Screen(300, 10));
    PumpEvents(30);
    sim.MouseDblClick();
    PumpEvents(300);
    EXPECT_EQ(frame->GetRect(), workArea);
    EXPECT_TRUE(title->IsMaximized());

    PumpEvents(500); // so that the next clicks are not taken for a triple click
    sim.MouseMove(Screen(300, 10));
    PumpEvents(30);
    sim.MouseDblClick();
    PumpEvents(300);
    EXPECT_EQ(frame->GetRect(), before);
    EXPECT_FALSE(title->IsMaximized());

    ClickOn(title->FindWindow(WindowTitle::kMaximizeId));
    PumpEvents(200);
    EXPECT_EQ(frame->GetRect(), workArea);
    // Any other size change ends the maximized state.
    frame->SetSize(wxRect(50, 50, 500, 300));
    PumpEvents(200);
    EXPECT_FALSE(title->IsMaximized());
    ClickOn(title->FindWindow(WindowTitle::kMaximizeId));
    PumpEvents(200);
    EXPECT_EQ(frame->GetRect(), workArea);
}

TEST_F(WindowTitleTest, CloseButtonAsksTheWindowToClose) {
    int asked = 0;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++asked;
        EXPECT_TRUE(event.CanVeto());
        event.Veto();
    });
    ClickOn(title->FindWindow(WindowTitle::kCloseId));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(WindowTitleTest, PressOnAMenuTitlePopsItsMenuUp) {
    auto* file = new wxMenu;
    file->Append(wxID_OPEN, "Open");
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, "About");
    title->AddMenu("File", file);
    title->AddMenu("Help", help);
    wxMenu* opened = nullptr;
    title->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        opened = event.GetMenu();
        // Close it again from inside its own loop.
        title->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    const wxPoint before = frame->GetPosition();
    sim.MouseMove(Screen(45, 10));
    PumpEvents(30);
    sim.MouseClick();
    PumpEvents(300);
    EXPECT_EQ(opened, help);
    EXPECT_EQ(frame->GetPosition(), before); // a menu title does not start a drag
}

} // namespace
