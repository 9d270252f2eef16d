// Playback in the main window driven by real input: the window never waits for the player or the
// sound server, and what a switch of documents shows belongs to the shown one.
#include "MainFrameFixture.h"

#include "app/AboutDlg.h"
#include "app/CommandTable.h"
#include "app/FileListCtrl.h"
#include "support/AudioFixtures.h"
#include "ui/GraphView.h"
#include "UiTestSupport.h"

#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace testsupport;
using Clock = std::chrono::steady_clock;

namespace {

// How late a 10 ms timer on the GUI thread ran at worst: the longest time the thread handled no
// events, less the interval.
class StallMeter {
public:
    static constexpr int kIntervalMs = 10;

    StallMeter() {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const auto now = Clock::now();
            m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
        m_timer.Start(kIntervalMs);
    }
    double WorstLatenessMs() const {
        return std::chrono::duration<double, std::milli>(m_worst).count() - kIntervalMs;
    }

private:
    wxTimer m_timer;
    Clock::time_point m_last = Clock::now();
    Clock::duration m_worst{};
};

class MainFramePlaybackTest : public MainFrameFixture {
protected:
    void SetUp() override {
        if (RunCommand("pactl info >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no sound server (run under scripts/with-test-services.sh)";
    }
    std::string Wav(const std::string& name, double seconds) {
        const std::string path = dir.File(name);
        WriteWav16(path, 44100, 2, MakePcm({{seconds, 440, 0.3}}, 44100, 2));
        return path;
    }
    // Presses a key as real input and lets the window handle it briefly.
    void Press(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator().Char(key, modifiers);
        PumpEvents(40);
    }
    // Clicks the document's row in the file list.
    void ClickRow(long row) {
        FileListCtrl* list = frame->FileList();
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        ClickAt(list, wxPoint(rect.x + 30, rect.y + rect.height / 2));
        PumpEvents(40);
    }
};

TEST_F(MainFramePlaybackTest, FiftyCyclesOfPlaySeekEditStopAndSwitchNeverStallTheWindow) {
    const std::string first = Wav("first.wav", 20.0);
    const std::string second = Wav("second.wav", 20.0);
    ASSERT_NE(Open(first), nullptr);
    ASSERT_NE(Open(second), nullptr);
    ClickRow(0);
    frame->View()->SetFocus();
    // Something on the clipboard to paste during the cycles.
    frame->View()->SetSelection(1000, 500);
    Press('C', wxMOD_CONTROL);
    frame->View()->SetCursorPosition(0);
    PumpEvents(100);

    StallMeter meter;
    int started = 0, endedEarly = 0;
    for (int cycle = 0; cycle < 50; ++cycle) {
        Press(WXK_SPACE);                 // play
        started += frame->IsPlaying() ? 1 : 0;
        Press(WXK_RIGHT);                 // seek
        Press('V', wxMOD_CONTROL);        // edit the playing document
        Press('Z', wxMOD_CONTROL);        // and take it back
        PumpEvents(60);
        if (frame->IsPlaying())
            Press(WXK_SPACE);             // stop
        else
            ++endedEarly;
        EXPECT_FALSE(frame->IsPlaying()) << cycle;
        if (cycle % 5 == 4)
            ClickRow(cycle % 2 == 0 ? 1 : 0);  // switch, leaving the focus in the list
        frame->View()->SetFocus();
    }
    PumpEvents(500);
    const double worst = meter.WorstLatenessMs();
    std::printf("longest stall of the GUI thread over 50 cycles: %.1f ms; playbacks that ended before the stop: %d\n",
                worst, endedEarly);
    RecordProperty("worst_stall_ms", static_cast<int>(worst));
    RecordProperty("ended_before_stop", endedEarly);
    EXPECT_EQ(started, 50);
    // The target is 100 ms on an idle machine; the bound leaves room for one loaded by other
    // programs (850 ms seen) and still catches the waits for the player of seconds.
    EXPECT_LT(worst, 1500.0);
    EXPECT_FALSE(frame->IsPlaying());
}

TEST_F(MainFramePlaybackTest, ASwitchToAShortDocumentShowsItsWholeLength) {
    ASSERT_NE(Open(Wav("long.wav", 180.0)), nullptr);
    Press('-');
    Press('-');
    ASSERT_NE(Open(Wav("short.wav", 3.0)), nullptr);
    for (long row : {0L, 1L, 0L, 1L}) {
        ClickRow(row);
        PumpEvents(100);
    }
    ASSERT_EQ(frame->ShownDocument()->Duration(), 3000);
    GraphView* view = frame->View();
    EXPECT_EQ(view->GetTotalLength(), 3000);
    EXPECT_LE(view->GetVisibleLength(), 3000);
    // A click at the right edge of the view places the cursor inside the document.
    ClickAt(view, wxPoint(view->GetClientSize().x - 2, view->GetClientSize().y / 2));
    EXPECT_LE(view->GetCursorPosition(), 3000.0);
    EXPECT_GT(view->GetCursorPosition(), 2500.0);
}

TEST_F(MainFramePlaybackTest, EscapeClosesTheAboutBox) {
    bool shown = false;
    bool timedOut = false;
    wxTimer press;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* about = dynamic_cast<AboutDlg*>(window); about && about->IsModal()) {
                shown = true;
                about->Raise();
                PumpEvents(100);
            }
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* about = dynamic_cast<AboutDlg*>(window); about && about->IsModal()) {
                timedOut = true;
                about->EndModal(0);
            }
    });
    press.StartOnce(300);
    guard.StartOnce(3000);
    wxCommandEvent about(wxEVT_MENU, ID_ABOUT);
    about.SetEventObject(frame);
    frame->ProcessWindowEvent(about);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(timedOut);
}

}  // namespace
