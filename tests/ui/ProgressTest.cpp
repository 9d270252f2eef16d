// The progress window: its bar set directly or through posted values, and the sink that long
// work on the GUI thread drives while the event loop keeps running.
#include "UiTestSupport.h"
#include "ui/Progress.h"
#include "ui/ProgressBar.h"
#include "ui/SkinColours.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

TEST(Progress, BarAcrossTheMiddleAndOutline) {
    Progress progress(nullptr, wxSize(300, 40), 1000);
    ProgressBar* bar = progress.GetBar();
    EXPECT_EQ(bar->GetRect(), wxRect(5, 11, 290, 18));
    EXPECT_EQ(bar->GetRange(), 1000);
    const wxBitmap painting = Paint(wxSize(300, 40), [&](wxDC& dc) { progress.Render(dc); });
    EXPECT_TRUE(ColourNear(PixelAt(painting, 0, 0), SkinColours::kDialogFrameInner, 0));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 299, 39), SkinColours::kDialogFrameInner, 0));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 2, 2), SkinColours::kPanel, 0));
}

TEST(Progress, DirectAndPostedValues) {
    Progress progress(nullptr, wxSize(300, 40), 1000);
    progress.Show();
    progress.SetProgress(500, true);
    EXPECT_EQ(progress.GetProgress(), 500);
    progress.SetProgress(700, false);
    EXPECT_EQ(progress.GetProgress(), 500);
    PumpEvents(50);
    EXPECT_EQ(progress.GetProgress(), 700);
}

TEST(Progress, SinkKeepsTheEventLoopRunningDuringLongWork) {
    Progress progress(nullptr, wxSize(300, 40), 1000);
    progress.Show();
    PumpEvents(50);
    bool handled = false;
    wxTheApp->CallAfter([&] { handled = true; });
    WxProgressSink sink = progress.MakeSink();
    for (int64_t value = 0; value <= 900; value += 100) { // work that never returns to the loop
        sink.SetValue(value);
        sink.Yield();
    }
    EXPECT_TRUE(handled);
    EXPECT_EQ(sink.GetValue(), 900);
    EXPECT_EQ(progress.GetProgress(), 900);
}

} // namespace
