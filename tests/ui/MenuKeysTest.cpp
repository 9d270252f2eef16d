// The caption bar's menus from the keyboard, with real key presses from another client of the test
// display (a popped-up menu runs a loop of its own, so the keys cannot come from this program):
// F10 and Alt with a mnemonic open menus, arrows walk them and Enter or an item's letter runs it.
#include "MainFrameFixture.h"
#include "UiTestSupport.h"

#include "ui/GraphView.h"
#include "ui/WindowTitle.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

namespace {

class MenuKeysTest : public MainFrameFixture {
protected:
    void SetUp() override {
        ASSERT_NE(Open(Copy(TaggedMp3(), "song.mp3")), nullptr);
        frame->View()->SetFocus();
        PumpEvents(100);
    }

    // Presses the keys (xdotool's names) one after another while this program keeps running.
    static void PressKeys(const std::string& keys) {
        const std::string command = "xdotool " + keys;
        auto run = std::async(std::launch::async, [command] { return std::system(command.c_str()); });
        while (run.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            PumpEvents(20);
        EXPECT_EQ(run.get(), 0) << command;
        PumpEvents(300);
    }

    double Zoom() const { return frame->View()->GetMsPerPixel(); }
};

TEST_F(MenuKeysTest, F10OpensTheFirstMenuArrowsWalkAndEnterRuns) {
    const double before = Zoom();
    // File, then Edit and View; the first item of View is Zoom In.
    PressKeys("key --delay 400 F10 Right Right Return");
    EXPECT_LT(Zoom(), before);
    // Left from the first menu wraps to the last, then back to View; Down walks to Zoom Out.
    const double zoomedIn = Zoom();
    PressKeys("key --delay 400 F10 Left Left Down Return");
    EXPECT_GT(Zoom(), zoomedIn);
}

TEST_F(MenuKeysTest, AltWithAMnemonicOpensItsMenuAndItemLettersRunItems) {
    EXPECT_EQ(frame->Menu(2)->GetLabel(ID_ZOOM_IN).BeforeFirst('\t'), "&Zoom in");
    EXPECT_EQ(frame->Menu(2)->GetLabel(ID_ZOOM_OUT).BeforeFirst('\t'), "Zoom &out");
    const double before = Zoom();
    PressKeys("key --delay 400 alt+v Return");
    EXPECT_LT(Zoom(), before);
    const double zoomedIn = Zoom();
    PressKeys("key --delay 400 alt+v o");
    EXPECT_GT(Zoom(), zoomedIn);
}

TEST_F(MenuKeysTest, HoldingAltUnderlinesTheMnemonics) {
    WindowTitle* bar = frame->TitleBar();
    const wxSize size = bar->GetClientSize();
    const wxBitmap plain = Paint(size, [&](wxDC& dc) { bar->Render(dc); });
    PressKeys("keydown alt");
    EXPECT_TRUE(bar->ShowsMnemonics());
    const wxBitmap marked = Paint(size, [&](wxDC& dc) { bar->Render(dc); });
    PressKeys("keyup alt");
    EXPECT_FALSE(bar->ShowsMnemonics());
    // The underline of "F" lies under the first title, below its letters.
    const wxRect title = bar->MenuTitleRect(0);
    int changed = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = title.x; x < title.GetRight(); ++x)
            changed += PixelAt(plain, x, y) != PixelAt(marked, x, y);
    EXPECT_GT(changed, 2);
}

} // namespace
