// The caption bar: its layout and painting, and moving, maximizing, restoring and closing its
// window with real mouse input.
#include "UiTestSupport.h"
#include "support/WindowManager.h"
#include "ui/DesktopWindow.h"
#include "ui/FlickFreeButton.h"
#include "ui/SkinColours.h"
#include "ui/WindowEdges.h"
#include "ui/WindowTitle.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace {

// Shows a 600x400 frame with a 600x25 caption bar at its top left. The frame is declared before
// the bar, so it already exists when the bar's initializer runs; the bar is the frame's child and
// goes with it.
class WindowTitleTest : public ::testing::Test {
protected:
    // Puts the frame at a known spot and pumps events so that later position checks start from a
    // settled window.
    void SetUp() override {
        frame->Move(100, 100);
        PumpEvents(100);
    }
    // Turns bar client coordinates into the screen coordinates the simulator works in.
    wxPoint Screen(int x, int y) const { return title->ClientToScreen(wxPoint(x, y)); }

    ShownFrame frame{wxSize(600, 400)};
    WindowTitle* title = new WindowTitle(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(600, 25));
    wxUIActionSimulator sim;
};

// The button rectangles chain from the right: minimize at 491 plus 28 gives maximize at 519, plus
// 28 gives close at 547, which is 47 wide and ends 6 pixels short of 600.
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
    // Narrowing the bar by 100 moves close from 547 to 447, so the buttons keep their distance
    // from the right edge.
    title->SetSize(500, 25);
    EXPECT_EQ(title->FindWindow(WindowTitle::kCloseId)->GetPosition(), wxPoint(447, 0));

    title->AddMenu("File", new wxMenu);
    title->AddMenu("Help", new wxMenu);
    // Draws the bar through Render into a 500x25 bitmap, so the checks do not depend on what is on
    // screen.
    const wxBitmap painting = Paint(wxSize(500, 25), [&](wxDC& dc) { title->Render(dc); });
    EXPECT_TRUE(ColourNear(PixelAt(painting, 300, 0), SkinColours::kGradientCaptionTop));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 300, 24), SkinColours::kGradientUpperTop));
    // Each added menu title should put near-white text pixels somewhere in a 20x12 box, the first
    // near x 15 and the second near x 45.
    for (int left : {15, 45}) {
        bool white = false;
        for (int x = left; x < left + 20 && !white; ++x)
            for (int y = 5; y < 17 && !white; ++y)
                white = ColourNear(PixelAt(painting, x, y), *wxWHITE, 40);
        EXPECT_TRUE(white) << "no menu title at " << left;
    }
}

// The frame must move by the pointer's offset from the press: (50, 40) after two moves. Once the
// button is up, a further (200, 200) move must leave it where it is.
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

// The handler vetoes, so the frame stays shown. The button must send a close request that can be
// vetoed, and only one.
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

// x 45 lies on the second title, "Help". Each menu gets an item so it can open.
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

// The same bar on a frame without decorations under a window manager, which maximizes, moves and
// resizes the window when the bar and the border ask it to.
// Presses the left button at from, moves the real pointer through the points and releases it at the
// last one (screen coordinates: the window moves under the pointer).
void DragOnScreen(wxPoint from, const std::vector<wxPoint>& through) {
    // Pumps after each step so the window manager sees the press, every motion and the release as
    // separate events.
    wxUIActionSimulator mouse;
    mouse.MouseMove(from);
    PumpEvents(50);
    mouse.MouseDown();
    PumpEvents(50);
    for (wxPoint point : through) {
        mouse.MouseMove(point);
        PumpEvents(100);
    }
    mouse.MouseUp();
    PumpEvents(100);
}

// A frame as the main window is made: resizable, with the caption's boxes, and no decorations.
class UndecoratedFrame {
public:
    // Resizable with the caption boxes but without wxCAPTION. The long pump lets the window
    // manager map the window before any test reads its rectangle.
    UndecoratedFrame()
        : m_frame(new wxFrame(nullptr, wxID_ANY, "test", wxPoint(100, 100), wxSize(600, 400),
                              wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX)) {
        AskNoDecorations(m_frame);
        m_frame->Show();
        PumpEvents(300);
    }
    // Top-level windows go through Destroy, which deletes them once pending events are handled.
    ~UndecoratedFrame() { m_frame->Destroy(); }
    wxFrame* operator->() const { return m_frame; }
    wxFrame* get() const { return m_frame; }

private:
    wxFrame* m_frame;
};

// The window manager member is declared first, so it runs before the frame is shown and is torn
// down after it.
class WindowTitleUnderDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.IsRunning()) << "openbox did not start";
        frame->Move(100, 100);
        PumpEvents(300);
    }
    wxPoint Screen(int x, int y) const { return title->ClientToScreen(wxPoint(x, y)); }
    // Waits until the frame has the rectangle, the window manager answering in its own time.
    bool RectBecomes(const wxRect& rect) {
        for (int i = 0; i < 40 && frame->GetRect() != rect; ++i)
            PumpEvents(50);
        return frame->GetRect() == rect;
    }

    testsupport::WindowManager desktop;
    UndecoratedFrame frame;
    WindowTitle* title = new WindowTitle(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(600, 25));
    WindowEdges edges{frame.get()};
    wxUIActionSimulator sim;
};

TEST_F(WindowTitleUnderDesktop, DoubleClickAndButtonMaximizeAndRestoreThroughTheDesktop) {
    // Keeps the bar as wide as the client area, so the buttons follow the right edge when the
    // window grows; Skip lets normal size handling go on.
    frame->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        title->SetSize(frame->GetClientSize().x, 25);
        event.Skip();
    });
    // before is the restored rectangle, and screen is the whole display the maximized window
    // should fill.
    const wxRect before = frame->GetRect();
    const wxRect screen = wxDisplay(frame.get()).GetGeometry();
    sim.MouseMove(Screen(300, 10));
    PumpEvents(30);
    sim.MouseDblClick();
    EXPECT_TRUE(RectBecomes(screen)) << "maximized to " << frame->GetRect().x << "," << frame->GetRect().y << " "
                                     << frame->GetRect().width << "x" << frame->GetRect().height;
    EXPECT_TRUE(title->IsMaximized());
    // Maximized, every button must lie inside the display.
    for (wxWindowID id : {WindowTitle::kMinimizeId, WindowTitle::kMaximizeId, WindowTitle::kCloseId})
        EXPECT_TRUE(screen.Contains(title->FindWindow(id)->GetScreenRect())) << "button " << id << " off screen";

    ClickOn(title->FindWindow(WindowTitle::kMaximizeId));
    EXPECT_TRUE(RectBecomes(before));
    EXPECT_FALSE(title->IsMaximized());

    PumpEvents(500);  // so that the next clicks are not taken for a triple click
    sim.MouseMove(Screen(300, 10));
    PumpEvents(30);
    sim.MouseDblClick();
    EXPECT_TRUE(RectBecomes(screen));
    ClickOn(title->FindWindow(WindowTitle::kMaximizeId));
    EXPECT_TRUE(RectBecomes(before));
}

// The pointer moves in small steps and then large ones, ending (60, 40) from the press; the window
// must end up the same distance from where it started, with its size unchanged.
TEST_F(WindowTitleUnderDesktop, BarDragMovesAndBorderDragResizes) {
    const wxRect before = frame->GetRect();
    const wxPoint bar = Screen(300, 10);
    DragOnScreen(bar, {bar + wxPoint(3, 2), bar + wxPoint(6, 4), bar + wxPoint(20, 10), bar + wxPoint(60, 40)});
    EXPECT_TRUE(RectBecomes(wxRect(before.GetPosition() + wxPoint(60, 40), before.GetSize())))
        << "moved to " << frame->GetPosition().x << "," << frame->GetPosition().y << " from " << before.x << ","
        << before.y;

    // The bottom right corner, over whatever child lies there, and the left edge.
    const wxRect moved = frame->GetRect();
    // GetBottomRight is the last pixel inside the window. Dragging it by (40, 30) should grow the
    // size by the same amount and keep the position.
    const wxPoint corner = moved.GetBottomRight();
    DragOnScreen(corner, {corner + wxPoint(20, 10), corner + wxPoint(40, 30)});
    EXPECT_TRUE(RectBecomes(wxRect(moved.GetPosition(), moved.GetSize() + wxSize(40, 30))))
        << frame->GetRect().width << "x" << frame->GetRect().height;

    const wxRect grown = frame->GetRect();
    // Grabbing one pixel inside the left edge and pulling 30 to the left moves x by -30 and widens
    // by 30, so the right edge stays put.
    const wxPoint left(grown.x + 1, grown.y + grown.height / 2);
    DragOnScreen(left, {left - wxPoint(10, 0), left - wxPoint(30, 0)});
    EXPECT_TRUE(RectBecomes(wxRect(grown.x - 30, grown.y, grown.width + 30, grown.height)))
        << frame->GetRect().x << " " << frame->GetRect().width;
}

TEST_F(WindowTitleUnderDesktop, BorderShowsResizeCursorsOnlyAtTheEdges) {
    const wxRect rect = frame->GetScreenRect();
    const struct {
        wxPoint at;
        int edges;
    } cases[] = {{{rect.x + 1, rect.y + 1}, kEdgeLeft | kEdgeTop},
                 {{rect.GetRight(), rect.GetBottom()}, kEdgeRight | kEdgeBottom},
                 {{rect.GetRight() - 1, rect.y + 50}, kEdgeRight},
                 {{rect.x + 50, rect.GetBottom()}, kEdgeBottom},
                 {{rect.x + 50, rect.y + 50}, 0},
                 {{rect.x - 2, rect.y + 50}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(edges.EdgesAt(c.at), c.edges) << c.at.x << "," << c.at.y;
    // Maximizing goes through the window manager, so the loop waits up to about two seconds for
    // it.
    frame->Maximize();
    for (int i = 0; i < 40 && !frame->IsMaximized(); ++i)
        PumpEvents(50);
    EXPECT_EQ(edges.EdgesAt(frame->GetScreenRect().GetTopLeft()), 0) << "a maximized window has no border";
}

} // namespace
