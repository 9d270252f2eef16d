// The waveform view: what it draws (painted off screen and read pixel by pixel), what the mouse
// does to it (real input on the test display), and each document's view state across switches.
// The documents are tone WAV files made by the test: their columns lie between about 64 and 192.
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/GraphScroll.h"
#include "ui/GraphView.h"
#include "ui/ScrollButton.h"
#include "ui/ScrollZone.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Exact colours the painted pixels are checked against. Is compares all three channels with no
// tolerance, so each value must match what GraphView paints for that part.
const wxColour kWaveform(225, 129, 12);
const wxColour kSelected(128, 154, 231);
const wxColour kFill(88, 107, 163);
const wxColour kRuler(43, 49, 66);
const wxColour kBackground(67, 75, 96);
// With kZoom, a 600-pixel view shows 600 × 50 = 30000 ms. A 120-second tone therefore has exactly
// kWidth columns in sight.
constexpr int kWidth = 600;
constexpr int kHeight = 200;
constexpr double kZoom = 50.0;  // a 30-second window

// Alpha is ignored; only red, green and blue have to match.
bool Is(const wxImage& image, int x, int y, const wxColour& colour) {
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

// Rows of column x between top and bottom (inclusive) that have the colour.
int CountInColumn(const wxImage& image, int x, const wxColour& colour, int top, int bottom) {
    // Both bounds are inclusive: top 36 and bottom 160 look at 125 rows.
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        count += Is(image, x, y, colour);
    return count;
}

// First and last row of column x with the colour, or {-1, -1}.
std::pair<int, int> RowsInColumn(const wxImage& image, int x, const wxColour& colour) {
    // Scans the whole height. If the colour never appears, both values stay -1.
    int first = -1, last = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        if (Is(image, x, y, colour)) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

// Runs the event loop until done says so or the time is up (timers run late on a busy machine).
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    // Polls in 20 ms slices and checks done once more after the last one, so a condition met in
    // the final slice still counts. The default of 5000 ms allows at most 250 slices.
    for (int waited = 0; !done() && waited < milliseconds; waited += 20)
        PumpEvents(20);
    return done();
}

// Each test gets a fresh frame and view. shown is the editor attached to the view at the moment;
// Show switches it and keeps each document's view state.
class GraphViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed position on screen so the simulated mouse lands on the view where At computes.
        frame = new wxFrame(nullptr, wxID_ANY, "waveform", wxPoint(20, 20));
        view = new GraphView(frame, nullptr);
        // The tests take the view's client size from the frame's. The narrow-view test depends on
        // this by resizing only the frame.
        frame->SetClientSize(kWidth, kHeight);
        // Help text, cursor blinking and the hover time are turned off so a paint doesn't depend
        // on time or on where the mouse rests. For example, the cursor column is expected fully
        // white in every paint.
        view->SetHelpTextVisible(false);
        view->SetCursorBlink(false);
        view->EnableHoverTime(false);
        view->Clear();
        // Counts scroll notices and refreshes the attached editor's peaks. The scrolling tests
        // rely on this when they expect CachedStart to equal GetViewStart afterwards. Skip lets
        // the view's other handlers still see the event.
        view->Bind(wxEVT_GRAPH_SCROLLED, [this](wxCommandEvent& event) {
            ++scrolledEvents;
            if (shown)
                shown->RefreshPeaks(true, true);
            event.Skip();
        });
        // Records each cursor change by its int payload, the cursor time in ms, and checks that
        // the view itself sent it under its own id.
        view->Bind(wxEVT_GRAPH_CURSOR_CHANGED, [this](wxCommandEvent& event) {
            cursorEvents.push_back(event.GetInt());
            EXPECT_EQ(event.GetEventObject(), view);
            EXPECT_EQ(event.GetId(), GraphView::kId);
        });
    }
    void TearDown() override {
        // The documents go before the frame. wxYield then lets the frame's deferred destruction
        // run before the next test builds its own.
        documents.reset();
        frame->Destroy();
        wxYield();
    }

    // A tone document of the given length, shown at 50 ms per pixel from the start.
    DocumentEditor& ShowTone(const std::string& name, double seconds) {
        // An 8000 Hz mono 16-bit WAV of one tone segment, written into the test's temporary
        // folder.
        const std::string path = dir.File(name);
        testsupport::WriteWav16(path, 8000, 1, testsupport::MakePcm({{seconds, 400.0, 0.5}}, 8000, 1));
        AudioDocument* document = OpenDocument(*documents, registry, path, nullptr);
        EXPECT_NE(document, nullptr);
        // Show attaches the editor, then SetZoom sets 50 ms per pixel. The view start stays where
        // the restored state put it (0 for a new document).
        Show(*document->Editor());
        shown->SetZoom(kZoom);
        return *shown;
    }
    void Show(DocumentEditor& editor) {
        // Saving the old editor's state before detaching it is what lets a later Show bring back
        // its zoom, start, cursor, selection and cut lines. EachDocumentComesBackAsItWasLeft
        // checks exactly this.
        if (shown) {
            shown->SaveViewState();
            shown->SetView(nullptr);
        }
        shown = &editor;
        editor.SetView(view);
        editor.RestoreViewState();
    }
    // Paints off screen at the view's current client size through Render, so pixel tests need no
    // window on screen.
    wxImage Paint() {
        return ::Paint(view->GetClientSize(), [this](wxDC& dc) { view->Render(dc); }).ConvertToImage();
    }
    // Only the tests with real mouse input need this. Raise puts the frame on top so simulated
    // clicks reach it.
    void ShowOnScreen() {
        frame->Show();
        frame->Raise();
        PumpEvents(150);
    }
    // y = 100 is the middle of the 200-pixel view, inside the waveform.
    wxPoint At(int x, int y = 100) const { return view->ClientToScreen(wxPoint(x, y)); }
    // Moves in eight steps from fromX to toX. Integer division truncates: from 400 to 250 the
    // first step goes to 400 + (-150 × 1) / 8 = 382, and the last step is always exactly toX.
    void Drag(int fromX, int toX, int y = 100) {
        mouse.MouseMove(At(fromX, y));
        PumpEvents(30);
        mouse.MouseDown();
        PumpEvents(30);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            mouse.MouseMove(At(fromX + (toX - fromX) * i / steps, y));
            PumpEvents(15);
        }
        PumpEvents(350);  // held long enough not to count as a click
        mouse.MouseUp();
        PumpEvents(50);
    }
    // Time under column x at 50 ms per pixel: with the view start at 0, column 200 is 10000 ms.
    int64_t TimeAt(int x) const { return static_cast<int64_t>(view->GetViewStart() + x * kZoom); }

    testsupport::TempDir dir;
    ConsolePromptSink prompt{nullptr, true};
    SourceRegistry registry{prompt};
    // Held by pointer so TearDown can destroy the documents before the frame.
    std::unique_ptr<DocumentSet> documents = std::make_unique<DocumentSet>(registry);
    wxFrame* frame = nullptr;
    GraphView* view = nullptr;
    DocumentEditor* shown = nullptr;
    wxUIActionSimulator mouse;
    int scrolledEvents = 0;
    std::vector<int> cursorEvents;
};

// Hours appear only from 3600000 ms on. Tenths are cut off, not rounded: 59999 ms shows as
// 00:59.9, not 01:00.0. 3723400 ms is 1 h 2 min 3.4 s.
TEST(GraphViewLabels, TimesAreLabelledWithHoursOnlyWhenThereAreSome) {
    const struct {
        int64_t ms;
        const char* label;
    } cases[] = {
        {3723400, "01:02:03.4"}, {63400, "01:03.4"}, {0, "00:00.0"}, {59999, "00:59.9"}, {3600000, "01:00:00.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GraphView::FormatTimeLabel(c.ms), c.label) << c.ms;
}

// Two corners show only the background. More than 50 pixels of the light text colour above the
// bottom 16 rows stand for the invitation text. Without a document the view is disabled.
TEST_F(GraphViewTest, WithoutDocumentOnlyTheBackgroundAndTheInvitationShow) {
    const wxImage image = Paint();
    EXPECT_TRUE(Is(image, 5, 5, kBackground));
    EXPECT_TRUE(Is(image, kWidth - 5, kHeight - 30, kBackground));
    int text = 0;
    for (int x = 0; x < kWidth; ++x)
        text += CountInColumn(image, x, wxColour(209, 213, 223), 0, kHeight - 16);
    EXPECT_GT(text, 50);
    EXPECT_FALSE(view->IsEnabled());
}

// Selection from 5000 ms for 5000 ms covers columns 100 to 200. The cursor at 15000 ms is column
// 300 and the cut line at 20000 ms is column 400.
TEST_F(GraphViewTest, DocumentIsPaintedInItsColoursWithCursorCutLineAndRuler) {
    ShowTone("tone.wav", 120);
    ASSERT_EQ(shown->Columns().size(), static_cast<size_t>(kWidth));
    view->SetSelection(100 * kZoom, 100 * kZoom);  // columns 100 to 200
    view->SetCursorPosition(300 * kZoom);
    view->AddCutLine(static_cast<int64_t>(400 * kZoom));
    const wxImage image = Paint();

    const int top = 36, bottom = kHeight - 40;
    // Columns 300 and 400 hold the white lines and are skipped. The last column is left out of the
    // check.
    for (int x = 0; x < kWidth - 1; ++x) {
        if (x == 300 || x == 400)
            continue;
        const bool inside = x >= 100 && x <= 200;
        SCOPED_TRACE(x);
        EXPECT_GT(CountInColumn(image, x, inside ? kSelected : kWaveform, top, bottom), 10);
        EXPECT_EQ(CountInColumn(image, x, inside ? kWaveform : kSelected, top, bottom), 0);
    }
    // Each expected count equals the number of rows in its range: rows 21 to 179 are 159 = kHeight
    // - 41 for the cursor, and rows 34 to 167 are 134 = kHeight - 66 for the cut line. So every
    // row in range must be white.
    EXPECT_EQ(CountInColumn(image, 300, *wxWHITE, 21, kHeight - 21), kHeight - 41);  // the cursor
    EXPECT_EQ(CountInColumn(image, 400, *wxWHITE, 34, kHeight - 33), kHeight - 66);  // the cut line
    EXPECT_GT(CountInColumn(image, 150, kFill, top, bottom), 0);                     // the selection
    // Row 18 is the ruler band and row 20 the white baseline under it. The baseline must span
    // every column, while the band may be broken by labels.
    int band = 0, baseline = 0;
    for (int x = 0; x < kWidth; ++x) {
        band += Is(image, x, 18, kRuler);
        baseline += Is(image, x, 20, *wxWHITE);
    }
    EXPECT_GT(band, kWidth * 3 / 4);
    EXPECT_EQ(baseline, kWidth);
}

TEST_F(GraphViewTest, GainPreviewScalesTheLevelsAroundTheZeroLine) {
    // Every column runs from level 64 to 192 at 100 ms per pixel, so 600 columns cover 60000 ms.
    // The selection from 10000 ms for 10000 ms is columns 100 to 200.
    PeakColumns columns(kWidth, PeakEntry{64, 192});
    view->SetTotalLength(kWidth * 100);
    view->SetData(&columns, 100, 0, kWidth * 100);
    view->Enable(true);
    view->SetSelection(100 * 100, 100 * 100);
    const double scale = (kHeight - 75) / 255.0;
    // Level to painted row: 0 gives row 40, 255 gives 125 + 40 = 165, and 192 gives int(94.1 + 40)
    // = 134.
    auto row = [scale](int level) { return static_cast<int>(level * scale + 40); };
    const struct {
        double factor;
        bool selectionOnly;
        int insideHigh, outsideHigh, insideLow;
    } cases[] = {
        {2.0, true, 255, 192, 0},
        {2.0, false, 255, 255, 0},
        {1.0, false, 192, 192, 64},
        {0.5, true, 160, 192, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        view->SetGainPreview(c.factor, c.selectionOnly);
        const wxImage image = Paint();
        EXPECT_EQ(RowsInColumn(image, 150, kSelected), std::make_pair(row(c.insideLow), row(c.insideHigh)));
        EXPECT_EQ(RowsInColumn(image, 50, kWaveform).second, row(c.outsideHigh));
    }
}

TEST_F(GraphViewTest, RegionsMarkTheirColumnsAndOneInsideAnotherIsNotDrawn) {
    PeakColumns columns(kWidth, PeakEntry{64, 192});
    view->SetTotalLength(kWidth * 100);
    view->SetData(&columns, 100, 0, kWidth * 100);
    view->Enable(true);
    view->SetRegionMode(true);
    // Regions are start and length in ms. At 100 ms per pixel, {2000, 16000} covers columns 20 to
    // 180, which contains the second region (60 to 80).
    view->SetRegions({{2000, 16000}, {6000, 2000}, {40000, 3000}});  // columns 20-180, 60-80, 400-430
    const wxImage image = Paint();
    for (int x : {20, 100, 180, 400, 430})
        EXPECT_GT(CountInColumn(image, x, kSelected, 36, 160), 0) << x;
    // One column outside each region edge shows plain waveform again, so region edges are
    // inclusive.
    for (int x : {19, 181, 399, 431})
        EXPECT_GT(CountInColumn(image, x, kWaveform, 36, 160), 0) << x;

    // True when each of the 13 columns just left of x0 + 13 has all 12 rows 23 to 34 in the fill
    // colour. A delete button drawn there breaks that run.
    auto plainFill = [&image](int x0) {
        for (int x = x0; x < x0 + 13; ++x)
            if (CountInColumn(image, x, kFill, 23, 34) != 12)
                return false;
        return true;
    };
    EXPECT_FALSE(plainFill(180 - 13));  // the big region's delete button
    EXPECT_TRUE(plainFill(80 - 13));    // none for the region inside it
    EXPECT_FALSE(plainFill(430 - 13));
}

TEST_F(GraphViewTest, NarrowViewDrawsItsRulerWithoutLabels) {
    // At 100 ms per pixel, 50 columns cover 5000 ms. No white pixel above the baseline means no
    // time labels were drawn.
    frame->SetClientSize(50, kHeight);
    PeakColumns columns(50, PeakEntry{64, 192});
    view->SetTotalLength(5000);
    view->SetData(&columns, 100, 0, 5000);
    view->Enable(true);
    const wxImage image = Paint();
    for (int x = 0; x < 50; ++x) {
        EXPECT_TRUE(Is(image, x, 20, *wxWHITE)) << x;
        EXPECT_EQ(CountInColumn(image, x, *wxWHITE, 0, 19), 0) << x;
    }
}

TEST_F(GraphViewTest, ClickPlacesTheCursorAndTellsOnce) {
    ShowTone("tone.wav", 120);
    ShowOnScreen();
    // Column 200 is 10000 ms. The click must send exactly one cursor notice and leave no
    // selection.
    mouse.MouseMove(At(200));
    PumpEvents(30);
    mouse.MouseClick();
    PumpEvents(100);
    EXPECT_EQ(view->GetCursorPosition(), TimeAt(200));
    EXPECT_EQ(cursorEvents, std::vector<int>{static_cast<int>(TimeAt(200))});
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(view->GetCursorColumn(), 200);
}

TEST_F(GraphViewTest, DragSelectsEitherWay) {
    ShowTone("tone.wav", 120);
    ShowOnScreen();
    Drag(100, 300);
    EXPECT_EQ(view->GetSelection().start, TimeAt(100));
    EXPECT_EQ(view->GetSelection().length, TimeAt(300) - TimeAt(100));
    EXPECT_TRUE(view->HasSelection());
    EXPECT_EQ(view->GetCursorPosition(), TimeAt(300));

    // The start stays at the press point (20000 ms), and the length is 12500 - 20000 = -7500.
    Drag(400, 250);  // leftwards: the anchor stays, the length is negative
    EXPECT_EQ(view->GetSelection().start, TimeAt(400));
    EXPECT_EQ(view->GetSelection().length, TimeAt(250) - TimeAt(400));
    EXPECT_TRUE(view->HasSelection());
}

TEST_F(GraphViewTest, DoubleClickAddsACutLineAndADragMovesIt) {
    ShowTone("tone.wav", 120);
    view->SetHelpTextVisible(true);
    ShowOnScreen();
    // Column 250 is 12500 ms. The drag then moves that line to 16500 ms, and the cursor follows
    // it.
    mouse.MouseMove(At(250));
    PumpEvents(30);
    mouse.MouseDblClick();
    PumpEvents(100);
    ASSERT_EQ(view->GetCutLines(), CutLineList{TimeAt(250)});

    Drag(250, 330);
    EXPECT_EQ(view->GetCutLines(), CutLineList{TimeAt(330)});
    EXPECT_EQ(view->GetCursorPosition(), TimeAt(330));

    mouse.MouseMove(At(330, 27));  // its top marker removes it
    PumpEvents(30);
    mouse.MouseClick();
    PumpEvents(100);
    EXPECT_TRUE(view->GetCutLines().empty());
}

TEST_F(GraphViewTest, InRegionModeEdgesResizeAndTheButtonDeletes) {
    ShowTone("tone.wav", 120);
    view->SetRegionMode(true);
    // 5000 ms for 5000 ms covers columns 100 to 200.
    view->SetRegions({{5000, 5000}});  // columns 100 to 200
    ShowOnScreen();
    // Grabbing the end edge at 200 and dropping it at 240 gives length 12000 - 5000 = 7000.
    // Grabbing the start edge at 100 and dropping it at 60 keeps that end: start 3000, length
    // 9000.
    Drag(200, 240);
    EXPECT_EQ(view->GetRegions(), (RegionList{{5000, static_cast<int32_t>(TimeAt(240)) - 5000}}));
    Drag(100, 60);
    EXPECT_EQ(view->GetRegions(), (RegionList{{static_cast<int32_t>(TimeAt(60)), static_cast<int32_t>(TimeAt(240) - TimeAt(60))}}));

    Drag(400, 450);  // over empty waveform: a new region
    ASSERT_EQ(view->GetRegions().size(), 2u);
    // With the view start at 0, TimeAt(50) is 2500 ms, the length of columns 400 to 450.
    EXPECT_EQ(view->GetRegions()[1], (Region{static_cast<int32_t>(TimeAt(400)), static_cast<int32_t>(TimeAt(50))}));

    // Six pixels left of the first region's end (column 240), inside the 13 columns where its
    // delete button is painted.
    mouse.MouseMove(At(240 - 6, 29));  // the first region's delete button
    PumpEvents(30);
    mouse.MouseClick();
    PumpEvents(100);
    EXPECT_EQ(view->GetRegions().size(), 1u);
    mouse.MouseMove(At(300));
    PumpEvents(30);
    mouse.MouseDblClick();  // adds no cut line in region mode
    PumpEvents(100);
    EXPECT_TRUE(view->GetCutLines().empty());
}

TEST_F(GraphViewTest, InRegionModeADragEndsWithTheRegionsSortedAndDisjoint) {
    ShowTone("tone.wav", 120);
    view->SetRegionMode(true);
    view->SetRegions({{5000, 5000}, {15000, 5000}});  // columns 100-200 and 300-400
    ShowOnScreen();
    auto at = [this](int x) { return static_cast<int32_t>(TimeAt(x)); };

    // The first region's end dropped at 17500 ms falls inside the second, so the two become one
    // from 5000 to 20000 ms (columns 100 to 400).
    Drag(200, 350);  // the first one's end into the second: one region
    EXPECT_EQ(view->GetRegions(), (RegionList{{5000, 15000}}));
    // The end dragged to 2500 ms passes the start at 5000 ms, leaving 2500 to 5000 ms.
    Drag(400, 50);  // its end past its start: the region lies between the two places
    EXPECT_EQ(view->GetRegions(), (RegionList{{at(50), 5000 - at(50)}}));
    Drag(500, 450);  // a new one leftwards, then one before the others
    Drag(10, 30);
    // Regions made in any order come back sorted by start.
    EXPECT_EQ(view->GetRegions(), (RegionList{{at(10), at(30) - at(10)}, {at(50), 5000 - at(50)}, {at(450), at(500) - at(450)}}));
}

TEST_F(GraphViewTest, DragPastTheRightEdgeScrolls) {
    ShowTone("tone.wav", 120);
    ShowOnScreen();
    mouse.MouseMove(At(300));
    PumpEvents(30);
    mouse.MouseDown();
    PumpEvents(30);
    mouse.MouseMove(At(500));
    PumpEvents(20);
    // The mouse rests outside the view while held. Scrolling then goes on without further mouse
    // moves, so the test waits on the counter.
    mouse.MouseMove(At(kWidth + 30));
    EXPECT_TRUE(PumpUntil([this] { return scrolledEvents > 2; }));
    mouse.MouseUp();
    PumpEvents(100);
    EXPECT_GT(scrolledEvents, 2);
    EXPECT_GT(view->GetViewStart(), 0);
    EXPECT_EQ(shown->CachedStart(), view->GetViewStart());
    // The start stays at 15000 ms. The end follows the right edge: view start + 300 columns × 50
    // ms = view start + 15000 ms, so the end is view start + 30000 ms.
    EXPECT_EQ(view->GetSelection().start, 300 * kZoom);
    // The selection reaches the right edge of the scrolled window.
    EXPECT_EQ(view->GetSelection().length, view->GetViewStart() + (kWidth - 300) * kZoom);
}

TEST_F(GraphViewTest, EachDocumentComesBackAsItWasLeft) {
    DocumentEditor& first = ShowTone("first.wav", 120);
    // At 20 ms per pixel the visible length is 600 × 20 = 12000 ms. The cursor at 12000 ms with
    // the start at 10000 ms is column (12000 - 10000) / 20 = 100.
    first.SetZoom(20);
    first.SetViewStart(10000);
    view->SetCursorPosition(12000);
    view->SetSelection(11000, 3000);
    view->SetCutLines({15000, 13000});
    DocumentEditor& second = ShowTone("second.wav", 60);
    // Regions are set in region mode, then the mode is switched off before the selection is set.
    view->SetRegionMode(true);
    view->SetRegions({{2000, 1000}});
    view->SetCursorPosition(5000);
    view->SetRegionMode(false);
    view->SetSelection(4000, -1000);

    Show(first);
    EXPECT_EQ(view->GetMsPerPixel(), 20);
    EXPECT_EQ(view->GetTotalLength(), 120000);
    EXPECT_EQ(view->GetVisibleLength(), kWidth * 20);
    EXPECT_EQ(view->GetViewStart(), 10000);
    EXPECT_EQ(view->GetCursorPosition(), 12000);
    EXPECT_EQ(view->GetSelection().start, 11000);
    EXPECT_EQ(view->GetSelection().length, 3000);
    EXPECT_EQ(view->GetCutLines(), (CutLineList{15000, 13000}));
    EXPECT_TRUE(view->GetRegions().empty());
    EXPECT_EQ(view->GetCursorColumn(), 100);

    Show(second);
    EXPECT_EQ(view->GetMsPerPixel(), kZoom);
    EXPECT_EQ(view->GetTotalLength(), 60000);
    EXPECT_EQ(view->GetViewStart(), 0);
    EXPECT_EQ(view->GetCursorPosition(), 5000);
    EXPECT_EQ(view->GetSelection().start, 4000);
    EXPECT_EQ(view->GetSelection().length, -1000);
    EXPECT_TRUE(view->GetCutLines().empty());
}

TEST_F(GraphViewTest, OverviewThumbArrowsAndEvents) {
    ShowTone("tone.wav", 120);
    ShowOnScreen();
    ScrollZone* zone = view->Scroller()->Zone();
    // The scroller keeps 70 pixels beside the zone. The thumb is visible ÷ total of the zone:
    // 30000 × 530 / 120000 = 132 pixels.
    const int zoneWidth = kWidth - 70;
    ASSERT_EQ(zone->GetClientSize().x, zoneWidth);
    EXPECT_EQ(zone->ThumbGeometry().width, 30000 * zoneWidth / 120000);
    EXPECT_TRUE(view->Scroller()->RightArrow()->IsEnabled());

    mouse.MouseMove(view->Scroller()->RightArrow()->GetScreenPosition() + wxPoint(7, 7));
    PumpEvents(30);
    mouse.MouseClick();
    PumpEvents(100);
    // One arrow step is 23 pixels of the 600-pixel view in time: 30000 × 23 / 600 = 1150 ms.
    EXPECT_EQ(view->GetViewStart(), 30000 * 23 / kWidth);
    EXPECT_EQ(scrolledEvents, 1);
    EXPECT_EQ(shown->CachedStart(), 30000 * 23 / kWidth);

    std::vector<int> commands;  // the zoom buttons send the main frame's zoom commands
    frame->Bind(wxEVT_BUTTON, [&commands](wxCommandEvent& event) { commands.push_back(event.GetId()); });
    for (int x : {kWidth - 30, kWidth - 10}) {
        mouse.MouseMove(view->Scroller()->ClientToScreen(wxPoint(x, 7)));
        PumpEvents(30);
        mouse.MouseClick();
        PumpEvents(100);
    }
    EXPECT_EQ(commands, (std::vector<int>{GraphScroll::ID_ZOOM_IN, GraphScroll::ID_ZOOM_OUT}));

    // Without a minimum, 600 ms out of 120000 ms would give 600 × 530 / 120000 ≈ 2.65 pixels.
    shown->SetZoom(1);  // a 0.6-second window over two minutes still gets a thumb of about 10 pixels
    EXPECT_GE(zone->ThumbGeometry().width, 9);
    EXPECT_EQ(zone->GetVisibleLength(), kWidth);
    // The start is clamped so that a full window still fits: 120000 - 600 = 119400.
    shown->SetViewStart(120000);  // the last window, shown exactly
    EXPECT_EQ(view->GetViewStart(), 120000 - kWidth);
    EXPECT_NEAR(zone->ThumbGeometry().x + zone->ThumbGeometry().width, zoneWidth, 1);

    view->SetVisibleLength(120000);  // the whole document in sight: no thumb, no arrows
    EXPECT_FALSE(view->Scroller()->RightArrow()->IsEnabled());
    EXPECT_FALSE(view->Scroller()->LeftArrow()->IsEnabled());
    EXPECT_EQ(zone->ThumbGeometry().width, 0);
}

TEST_F(GraphViewTest, ShiftClickExtendsAndAShortQuickDragIsAClick) {
    ShowTone("tone.wav", 120);
    ShowOnScreen();
    Drag(100, 200);
    mouse.KeyDown(WXK_SHIFT);
    PumpEvents(30);
    mouse.MouseMove(At(260));
    PumpEvents(30);
    mouse.MouseClick();
    PumpEvents(100);
    mouse.KeyUp(WXK_SHIFT);
    PumpEvents(30);
    EXPECT_EQ(view->GetSelection().start, TimeAt(100));  // the anchor stays
    EXPECT_EQ(view->GetSelection().length, TimeAt(260) - TimeAt(100));

    mouse.MouseMove(At(300));
    PumpEvents(30);
    mouse.MouseDown();
    mouse.MouseMove(At(305));
    mouse.MouseUp();
    PumpEvents(100);
    EXPECT_EQ(view->GetSelection().start, TimeAt(300));
    EXPECT_EQ(view->GetSelection().length, 0);
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(view->GetCursorPosition(), TimeAt(305));
}

TEST_F(GraphViewTest, RightClickPlacesTheCursorAndOpensTheMenu) {
    ShowTone("tone.wav", 120);
    view->AddCutLine(TimeAt(150));
    ShowOnScreen();
    bool menuOpen = false, menuClosed = false;
    view->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent&) { menuOpen = true; });
    view->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent&) { menuClosed = true; });
    // The popup menu blocks PumpUntil in its own loop. The timer still fires there and sends
    // Escape once the menu is open, which closes it.
    wxTimer closer;  // the menu's own event loop runs it: Escape until the menu is gone
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (menuOpen && !menuClosed)
            wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    closer.Start(200);
    mouse.MouseMove(At(150));
    PumpEvents(30);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return menuClosed; }));
    closer.Stop();
    EXPECT_TRUE(menuOpen);
    EXPECT_EQ(view->GetCursorPosition(), TimeAt(150));
    EXPECT_EQ(cursorEvents, std::vector<int>{static_cast<int>(TimeAt(150))});

    // Asks the view's update-UI handler whether a command id is enabled right now, as the menu
    // would.
    auto enabled = [this](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(view);
        view->ProcessWindowEvent(event);
        return event.GetEnabled();
    };
    EXPECT_TRUE(enabled(GraphView::ID_ADD_CUT_LINE));
    EXPECT_TRUE(enabled(GraphView::ID_REMOVE_CUT_LINE));  // the line lies under the menu's point
    EXPECT_TRUE(enabled(GraphView::ID_REMOVE_ALL_CUT_LINES));
    EXPECT_FALSE(enabled(193));
    EXPECT_FALSE(enabled(197));
    // Sends the menu command directly, without the menu. It removes the line that lay under the
    // right-click point.
    wxCommandEvent remove(wxEVT_MENU, GraphView::ID_REMOVE_CUT_LINE);
    view->ProcessWindowEvent(remove);
    EXPECT_TRUE(view->GetCutLines().empty());
    EXPECT_FALSE(enabled(GraphView::ID_REMOVE_ALL_CUT_LINES));
    view->SetRegionMode(true);
    EXPECT_FALSE(enabled(GraphView::ID_ADD_CUT_LINE));
}

TEST_F(GraphViewTest, HeldArrowRepeatsAndTheTroughPagesUntilTheThumbArrives) {
    ShowTone("tone.wav", 120);
    ShowOnScreen();
    // 1150 ms per arrow step, as in the single-click test. While the button is held, the start
    // must be exactly the number of steps times this.
    const int64_t step = 30000 * 23 / kWidth;
    mouse.MouseMove(view->Scroller()->RightArrow()->GetScreenPosition() + wxPoint(7, 7));
    PumpEvents(30);
    mouse.MouseDown();
    EXPECT_TRUE(PumpUntil([this] { return scrolledEvents >= 3; }));  // steps go on while it is held
    mouse.MouseUp();
    PumpEvents(100);
    EXPECT_GE(scrolledEvents, 3);
    EXPECT_EQ(view->GetViewStart(), scrolledEvents * step);
    EXPECT_FALSE(view->IsScrolling());

    shown->SetViewStart(0);
    scrolledEvents = 0;
    ScrollZone* zone = view->Scroller()->Zone();
    // Paging stops when the thumb covers x = 500. At a start of 60000 ms the thumb spans about 265
    // to 397. At 90000 ms it spans about 397 to 530, so three pages of 30000 ms are needed.
    mouse.MouseMove(zone->ClientToScreen(wxPoint(500, 7)));
    PumpEvents(30);
    mouse.MouseDown();
    PumpUntil([this] { return view->GetViewStart() == 90000; });
    PumpEvents(300);  // and no further once the thumb is under the mouse
    mouse.MouseUp();
    PumpEvents(100);
    EXPECT_EQ(view->GetViewStart(), 90000);  // pages of 30 s until the thumb lies under the mouse
    EXPECT_EQ(scrolledEvents, 3);
    EXPECT_EQ(shown->CachedStart(), 90000);
}

TEST_F(GraphViewTest, ThumbDraggedToTheEndShowsTheLastWindow) {
    ShowTone("tone.wav", 120);
    ShowOnScreen();
    ScrollZone* zone = view->Scroller()->Zone();
    const ScrollZone::Thumb thumb = zone->ThumbGeometry();
    mouse.MouseMove(zone->ClientToScreen(wxPoint(thumb.x + thumb.width / 2, 7)));
    PumpEvents(30);
    mouse.MouseDown();
    PumpEvents(60);
    // The mouse goes 40 pixels past the zone's end. The start is clamped at 120000 - 30000 = 90000
    // ms.
    mouse.MouseMove(zone->ClientToScreen(wxPoint(zone->GetClientSize().x + 40, 7)));
    EXPECT_TRUE(PumpUntil([this] { return view->GetViewStart() == 90000; }));
    // Scrolling stays in progress while the button is held, even though the start can go no
    // further.
    EXPECT_TRUE(view->IsScrolling());
    mouse.MouseUp();
    EXPECT_TRUE(PumpUntil([this] { return !view->IsScrolling(); }));
    EXPECT_GE(scrolledEvents, 1);
    EXPECT_EQ(shown->CachedStart(), 90000);
    EXPECT_EQ(shown->CachedEnd(), 120000);
}

}  // namespace
