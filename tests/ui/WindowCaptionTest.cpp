// The main window's title: it names the shown document, marks unsaved changes, reaches the desktop
// (the window's name property, as a task switcher reads it) and shows in the caption bar.
#include "MainFrameFixture.h"
#include "UiTestSupport.h"

#include "editing/AudioDocument.h"
#include "ui/GraphView.h"
#include "ui/WindowTitle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Whether another client of the display finds a window of exactly that name.
bool DesktopHasWindowNamed(const std::string& pattern) {
    return std::system(("xdotool search --name '^" + pattern + "$' >/dev/null").c_str()) == 0;
}

using WindowCaptionTest = MainFrameFixture;

TEST_F(WindowCaptionTest, NamesTheShownDocumentAndMarksUnsavedChanges) {
    PumpEvents(100);
    EXPECT_EQ(frame->GetTitle(), "Cadenzo");
    const wxBitmap empty = Paint(frame->TitleBar()->GetClientSize(), [&](wxDC& dc) { frame->TitleBar()->Render(dc); });

    AudioDocument* document = Open(Copy(TaggedMp3(), "song.mp3"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(frame->GetTitle(), "song.mp3 - Cadenzo");
    const wxBitmap named = Paint(frame->TitleBar()->GetClientSize(), [&](wxDC& dc) { frame->TitleBar()->Render(dc); });
    // The caption bar shows the name in its middle, where it was empty before.
    const int middle = frame->TitleBar()->GetClientSize().x / 2;
    int changed = 0;
    for (int x = middle - 40; x < middle + 40; ++x)
        for (int y = 0; y < named.GetHeight(); ++y)
            changed += PixelAt(empty, x, y) != PixelAt(named, x, y);
    EXPECT_GT(changed, 20);

    frame->View()->SetSelection(1000, 2000);
    frame->View()->SetFocus();
    Key(WXK_DELETE);
    ASSERT_TRUE(document->IsModified());
    EXPECT_EQ(frame->GetTitle(), "song.mp3 * - Cadenzo");
    PumpEvents(200);
    EXPECT_TRUE(DesktopHasWindowNamed("song\\.mp3 \\* - Cadenzo"));

    // Whatever clears the mark (a save), the title follows.
    document->SetModified(false);
    PumpEvents(100);
    EXPECT_EQ(frame->GetTitle(), "song.mp3 - Cadenzo");
}

} // namespace
