// The view state and peak cache of a document, against a stand-in view and a source that counts
// the columns it is asked for. Column i of a source at P ms per point carries the level
// (start / P + i) mod 256, so a column's level tells which time it was fetched for.
#include "editing/DocumentEditor.h"
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/IFormatController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One GetPeaks call: the range asked for and the number of points.
struct Request {
    int64_t start, end, points;
    bool operator==(const Request&) const = default;
};

// Opens without a file and reports info that the test fills in. Every GetPeaks call is recorded
// before its columns are made.
class CountingSource : public IFormatController {
public:
    bool Open(const std::string&, bool, IProgressSink*) override { return true; }
    void Close() override {}
    bool Refresh() override { return false; }
    void SetTemporary(bool) override {}
    bool SaveTags() override { return true; }
    AudioFileInfo& GetInfo() override { return info; }
    bool GetPeaks(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out, int64_t pointCount,
                  double msPerPoint) override {
        requests.push_back({startMs, endMs, pointCount});
        for (int64_t i = 0; i < pointCount; ++i) {
            // At 400 ms per point, a request from 404000 gives column 0 the level 1010 mod 256 =
            // 242, column 1 the level 243, and so on.
            const auto level = static_cast<uint8_t>(static_cast<int64_t>(startMs / msPerPoint) + i);
            out.push_back(PeakEntry{level, level});
        }
        return true;
    }
    bool WriteRange(int64_t, int64_t, OutputFile&, const AudioFileInfo&, IProgressSink*) override { return true; }
    PeakTable GetOverviewPeaks() override { return table; }
    double GetOverviewStep() override { return 26.0; }

    AudioFileInfo info;
    PeakTable table;
    std::vector<Request> requests;
};

// Keeps what the editor hands over; the window rules it follows are the overview scroller's.
class StandInView : public IGraphView {
public:
    int GetViewWidth() const override { return width; }
    int64_t GetViewStart() const override { return start; }
    // Clamps like a scroller. A start past total - visible moves back to the last window (total
    // 1000, visible 50: 980 becomes 950). A negative result, which comes from a document shorter
    // than the window, then becomes 0.
    void SetViewStart(int64_t ms) override {
        if (ms + visible > total)
            ms = total - visible;
        start = std::max<int64_t>(0, ms);
    }
    int64_t GetVisibleLength() const override { return visible; }
    void SetVisibleLength(int64_t ms) override { visible = ms; }
    int64_t GetTotalLength() const override { return total; }
    void SetTotalLength(int64_t ms) override { total = ms; }
    void SetData(PeakColumns* list, double ms, int64_t from, int64_t to) override {
        columns = list;
        msPerPixel = ms;
        dataStart = from;
        dataEnd = to;
    }
    double GetMsPerPixel() const override { return msPerPixel; }
    void EnableView() override { enabled = true; }
    void Repaint() override { ++repaints; }
    void Clear() override {
        columns = nullptr;
        enabled = false;
    }
    double GetCursorPosition() const override { return cursor; }
    void SetCursorPosition(double ms) override { cursor = ms; }
    GraphSelection GetSelection() const override { return selection; }
    void SetSelection(double s, double l) override { selection = {s, l}; }
    CutLineList GetCutLines() const override { return cutLines; }
    void SetCutLines(const CutLineList& lines) override { cutLines = lines; }
    RegionList GetRegions() const override { return regions; }
    void SetRegions(const RegionList& r) override { regions = r; }
    void EnableCursor(bool on) override { switches[0] = on; }
    void EnableSelection(bool on) override { switches[1] = on; }
    void EnableCutLines(bool on) override { switches[2] = on; }
    void EnableContextMenu(bool on) override { switches[3] = on; }
    // Each glide step records the start it reached and then runs onYield. That lets a test close
    // the document or the view in the middle of a glide.
    void YieldAndWait(int) override {
        glideStarts.push_back(start);
        if (onYield)
            onYield();
    }

    int width = 600;
    int64_t start = 0, visible = 50, total = 1000;
    PeakColumns* columns = nullptr;
    double msPerPixel = 100.0;
    int64_t dataStart = 0, dataEnd = 0;
    bool enabled = false;
    int repaints = 0;
    double cursor = -1;
    GraphSelection selection;
    CutLineList cutLines;
    RegionList regions;
    // Cursor, selection, cut lines and context menu, in that order; all start on.
    bool switches[4] = {true, true, true, true};
    std::vector<int64_t> glideStarts;
    std::function<void()> onYield;
};

class DocumentEditorTest : public ::testing::Test {
protected:
    // A document of one source of the given kind and duration, shown in the view.
    DocumentEditor& Show(int64_t durationMs, FormatKind kind = FormatKind::Mp3) {
        AudioDocument* document = documents.Add("");
        // The registry's factory, given where it is declared, builds a CountingSource for any
        // kind, so the cast holds. The kind asked for is then written into the info.
        auto* source = static_cast<CountingSource*>(registry.CreateController(FormatKind::Mp3));
        source->info.formatKind = kind;
        source->info.duration = static_cast<uint32_t>(durationMs);
        document->AppendFragment(source, 0, durationMs, false);
        sources.push_back(source);
        DocumentEditor& editor = *document->Editor();
        // The view is set before UpdateViewLength, so the length goes to this view and its total
        // becomes the document's duration.
        editor.SetView(&view);
        editor.UpdateViewLength();
        return editor;
    }
    CountingSource& Source() { return *sources.back(); }

    StandInView view;  // outlives the documents, whose editors clear it when they go
    SourceRegistry registry{[](FormatKind) { return std::make_unique<CountingSource>(); }};
    // Declared after the registry, which it refers to, so it is destroyed first.
    DocumentSet documents{registry};
    std::vector<CountingSource*> sources;
};

TEST_F(DocumentEditorTest, ColumnsCoverTheWindowOrTheWholeShorterDocument) {
    struct Case {
        int64_t duration;
        int width;
        double msPerPixel;
        int64_t viewStart;
        FormatKind kind;
        size_t columns;
        int64_t cachedStart, cachedEnd;
    };
    // The window is width × ms per pixel: 600 × 400 = 240000 ms. A 30 s document is shorter, so
    // the cache holds all of it in 30000 / 400 = 75 columns. An hour-long one holds one window
    // from the view start, such as 1000000..1240000, and at 1000 px and 1 ms per pixel that window
    // is 5000..6000.
    const Case cases[] = {
        {30000, 600, 400, 0, FormatKind::Mp3, 75, 0, 30000},           // 240 s window, 30 s document
        {3600000, 600, 400, 0, FormatKind::Mp3, 600, 0, 240000},
        {3600000, 600, 400, 1000000, FormatKind::Wav, 600, 1000000, 1240000},
        {3600000, 1000, 1, 5000, FormatKind::Mp3, 1000, 5000, 6000},
        {30000, 600, 400, 0, FormatKind::None, 0, 0, 30000},           // no peaks but MP3 and WAV
        {30000, 0, 400, 0, FormatKind::Mp3, 0, 0, 0},                  // no width, no columns
    };
    for (const Case& c : cases) {
        // The sum serves only to tell the cases apart in failure output.
        SCOPED_TRACE(c.duration + c.width + c.msPerPixel + c.viewStart);
        view = StandInView{};
        view.width = c.width;
        DocumentEditor& editor = Show(c.duration, c.kind);
        editor.SetZoom(c.msPerPixel);
        editor.SetViewStart(c.viewStart);
        EXPECT_EQ(editor.Columns().size(), c.columns);
        EXPECT_EQ(editor.CachedStart(), c.cachedStart);
        EXPECT_EQ(editor.CachedEnd(), c.cachedEnd);
        // The view is handed the editor's own column list, not a copy, and is enabled only when
        // that list has columns.
        ASSERT_EQ(view.columns, &editor.Columns());
        EXPECT_EQ(view.msPerPixel, c.msPerPixel);
        EXPECT_EQ(view.dataStart, c.cachedStart);
        EXPECT_EQ(view.dataEnd, c.cachedEnd);
        EXPECT_EQ(view.enabled, c.columns > 0);
    }
}

TEST_F(DocumentEditorTest, ZoomStepsThroughTheLevels) {
    struct Case {
        double from;
        std::string steps;  // I = zoom in, O = zoom out
        std::vector<double> levels;
    };
    // A zoom between levels steps to the next level in that direction: 7 goes to 10 outward and to
    // 5 inward. 1 and 6400 are the ends, where further steps stay put.
    const Case cases[] = {
        {400, "III", {200, 100, 30}},
        {6400, "O", {6400}},
        {7, "O", {10}},
        {7, "I", {5}},
        {2, "II", {1, 1}},
        {30, "OOOOOOO", {100, 200, 400, 800, 1600, 3200, 6400}},
    };
    DocumentEditor& editor = Show(36000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps + " from " + std::to_string(c.from));
        editor.SetZoom(c.from);
        std::vector<double> levels;
        for (char step : c.steps) {
            step == 'I' ? editor.ZoomIn(false) : editor.ZoomOut(false);
            levels.push_back(editor.MsPerPixel());
        }
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(view.msPerPixel, c.levels.back());
        // Each step also resizes the window, for example 600 px at 30 ms per pixel is 18000 ms.
        EXPECT_EQ(view.visible, static_cast<int64_t>(view.width * c.levels.back()));
    }
}

TEST_F(DocumentEditorTest, ZoomKeepsTheCentreOrPutsTheCursorAtEightyPercent) {
    DocumentEditor& editor = Show(3600000);
    editor.SetViewStart(1000000);  // centre 1 120 000 at 400 ms per pixel
    editor.ZoomIn(false);
    // Zooming in to 200 halves the window to 120000 while the centre stays at 1120000, so the
    // start is 1060000. Zooming out restores 1000000.
    EXPECT_EQ(view.start, 1120000 - 60000);
    editor.ZoomOut(false);
    EXPECT_EQ(view.start, 1000000);
    view.cursor = 2000000;
    // With the cursor used, zooming in from 400 to 200 puts the cursor 80 % into the 120000 ms
    // window: 2000000 - 96000 = 1904000.
    editor.ZoomIn(true);
    EXPECT_EQ(view.start, 2000000 - 96000);
    editor.ZoomOut(false);
    editor.SetViewStart(3600000);  // clamped to the last window
    EXPECT_EQ(view.start, 3600000 - 240000);
    editor.ZoomOut(false);  // the centre would put the window past the end
    // At 800 ms per pixel the window is 480000. Centred on 3480000 it would end at 3720000, so it
    // is clamped to start at 3120000.
    EXPECT_EQ(view.start, 3600000 - 480000);
}

TEST_F(DocumentEditorTest, ScrollingFetchesOnlyTheColumnsThatCameIntoSight) {
    DocumentEditor& editor = Show(3600000);
    // At 400 ms per pixel the 600 columns cover 400000..640000.
    editor.SetViewStart(400000);
    PeakColumns& columns = *view.columns;
    ASSERT_EQ(columns.size(), 600u);
    // Marks on columns 20 and 30 show whether columns are moved rather than rebuilt.
    columns[20].cursorMark = 1;
    columns[30].selectionStartMark = 1;
    Source().requests.clear();

    editor.SetViewStart(400000 + 10 * 400);  // ten pixels right
    // Scrolling ten pixels right asks only for the 4000 ms that came in on the right,
    // 640000..644000, as 10 points. The other columns shift left by ten.
    EXPECT_EQ(Source().requests, (std::vector<Request>{{640000, 644000, 10}}));
    ASSERT_EQ(columns.size(), 600u);
    EXPECT_EQ(editor.CachedStart(), 404000);
    // Every column's level matches the time 404000 + 400 × i, so both the shifted and the new
    // columns sit where they belong.
    for (size_t i = 0; i < columns.size(); ++i)
        ASSERT_EQ(columns[i].low, static_cast<uint8_t>(404000 / 400 + i)) << "column " << i;
    EXPECT_EQ(columns[10].cursorMark, 1);  // marks travel with their columns
    EXPECT_EQ(columns[20].selectionStartMark, 1);

    Source().requests.clear();
    editor.SetViewStart(400000 - 10 * 400);  // back, and ten further left
    // Twenty pixels back asks for 396000..404000 as 20 points; the rest of the previous window is
    // kept.
    EXPECT_EQ(Source().requests, (std::vector<Request>{{396000, 404000, 20}}));
    ASSERT_EQ(columns.size(), 600u);
    for (size_t i = 0; i < columns.size(); ++i)
        ASSERT_EQ(columns[i].low, static_cast<uint8_t>(396000 / 400 + i)) << "column " << i;

    Source().requests.clear();
    editor.RefreshPeaks(true, true);  // the same window again: the cache as it is
    EXPECT_TRUE(Source().requests.empty());
    editor.SetViewStart(2000000);  // more than a window away: all columns anew
    EXPECT_EQ(Source().requests, (std::vector<Request>{{2000000, 2240000, 600}}));
    Source().requests.clear();
    editor.RefreshPeaks(false, true);  // without the cache
    EXPECT_EQ(Source().requests, (std::vector<Request>{{2000000, 2240000, 600}}));
}

TEST_F(DocumentEditorTest, ZoomingAllTheWayInAndOutNeverAsksForMoreColumnsThanTheWidth) {
    view.width = 1000;
    DocumentEditor& editor = Show(36000000);
    editor.SetZoom(6400);
    editor.SetViewStart(18000000);
    // Twelve steps in from 6400 reach 1 ms per pixel, and twelve out come back. At no level may a
    // request exceed the 1000 columns of the window.
    for (int i = 0; i < 12; ++i)
        editor.ZoomIn(false);
    EXPECT_EQ(editor.MsPerPixel(), 1);
    for (int i = 0; i < 12; ++i)
        editor.ZoomOut(false);
    EXPECT_EQ(editor.MsPerPixel(), 6400);
    ASSERT_FALSE(Source().requests.empty());
    for (const Request& r : Source().requests)
        EXPECT_LE(r.points, 1000);
}

TEST_F(DocumentEditorTest, PlaybackMovesTheCursorAndGlidesThroughTheLastFifth) {
    view.width = 1000;
    DocumentEditor& editor = Show(3600000);
    // At 1000 px and 100 ms per pixel the window is 100000 ms.
    editor.SetZoom(100);  // a 100 s window
    editor.FollowPlayback(50000, true);  // middle of the window: only the cursor moves
    EXPECT_EQ(view.cursor, 50000);
    EXPECT_EQ(view.start, 0);
    editor.FollowPlayback(85000, true);
    // 85000 lies in the window's last fifth, past 80000, so the view glides. The start grows by
    // 7000 ms per step, nine steps, to 63000, which the editor also saves as its view start.
    EXPECT_EQ(view.glideStarts, (std::vector<int64_t>{7000, 14000, 21000, 28000, 35000, 42000, 49000, 56000, 63000}));
    EXPECT_EQ(editor.SavedViewStart(), 63000);
    editor.FollowPlayback(500000, true);  // out of sight: the position at a fifth of the window
    // A fifth of the 100000 ms window is 20000, so the start becomes 500000 - 20000 = 480000.
    EXPECT_EQ(view.start, 480000);
    // With scrolling off only the cursor moves, even out of sight.
    editor.FollowPlayback(900000, false);
    EXPECT_EQ(view.cursor, 900000);
    EXPECT_EQ(view.start, 480000);
    // A negative position leaves the cursor where it was.
    editor.FollowPlayback(-1, true);
    EXPECT_EQ(view.cursor, 900000);

    editor.SetZoom(10);  // at 10 ms per pixel and less it jumps instead of gliding
    editor.SetViewStart(0);
    view.glideStarts.clear();
    // The 10000 ms window's last fifth begins at 8000. 9500 moves the start straight to 1500,
    // putting the cursor at 80 %, with no glide steps.
    editor.FollowPlayback(9500, true);
    EXPECT_TRUE(view.glideStarts.empty());
    EXPECT_EQ(view.start, 1500);
}

TEST_F(DocumentEditorTest, ClosingTheDocumentDuringAGlideEndsIt) {
    view.width = 1000;
    DocumentEditor& editor = Show(3600000);
    editor.SetZoom(100);
    AudioDocument* document = &editor.Document();
    // The document is removed at the first glide step, while FollowPlayback is still running.
    view.onYield = [&] { documents.Remove(document); };
    editor.FollowPlayback(90000, true);
    // Only that first step is taken, and the view's Clear has set its column pointer to null.
    EXPECT_EQ(view.glideStarts.size(), 1u);
    EXPECT_EQ(view.columns, nullptr);  // the view no longer points at the freed columns
    EXPECT_EQ(documents.Count(), 0u);
}

TEST_F(DocumentEditorTest, AViewGoneBeforeItsDocumentIsLeftAlone) {
    auto window = std::make_unique<StandInView>();
    window->width = 1000;
    DocumentEditor& editor = Show(3600000);
    // The editor now shows in a separately owned window instead of the fixture's view.
    editor.SetView(window.get());
    editor.SetZoom(100);
    window->onYield = [&window] { window.reset(); };  // the window closes during a glide
    editor.FollowPlayback(90000, true);
    EXPECT_EQ(window, nullptr);
    documents.Remove(&editor.Document());  // must not reach the destroyed window
    EXPECT_EQ(documents.Count(), 0u);
}

TEST_F(DocumentEditorTest, EachDocumentKeepsItsOwnViewState) {
    DocumentEditor& first = Show(3600000);
    first.SetZoom(100);
    first.SetViewStart(120000);
    view.SetCursorPosition(150000);
    // A negative selection length is kept as given, and the cut lines keep their unsorted order;
    // the restore below checks both.
    view.SetSelection(140000, -5000);
    view.SetCutLines({130000, 125000});
    view.SetRegions({{121000, 2000}});
    // The state is saved and the view detached, so the second document can take the same view.
    first.SaveViewState();
    first.SetView(nullptr);

    DocumentEditor& second = Show(600000);  // kept at its default zoom
    second.SetViewSwitches(false);
    // Restoring a document that never saved state gives its defaults: 400 ms per pixel, start 0
    // and no cursor (-1). The cut-line switch follows SetViewSwitches(false).
    second.RestoreViewState();
    EXPECT_EQ(view.msPerPixel, 400);
    EXPECT_EQ(view.start, 0);
    EXPECT_EQ(view.cursor, -1);
    EXPECT_EQ(view.switches[2], false);
    second.SaveViewState();
    second.SetView(nullptr);

    first.SetView(&view);
    first.RestoreViewState();
    EXPECT_EQ(view.msPerPixel, 100);
    // The window is 600 px × 100 ms = 60000 ms, the total is the document's own, and the cache is
    // fetched again from the restored start.
    EXPECT_EQ(view.visible, 60000);
    EXPECT_EQ(view.total, 3600000);
    EXPECT_EQ(view.start, 120000);
    EXPECT_EQ(view.dataStart, 120000);
    EXPECT_EQ(view.cursor, 150000);
    EXPECT_EQ(view.selection.start, 140000);
    EXPECT_EQ(view.selection.length, -5000);
    EXPECT_EQ(view.cutLines, (CutLineList{130000, 125000}));
    EXPECT_EQ(view.regions, (RegionList{{121000, 2000}}));
    // The first document's switches were never turned off, so the cut-line switch is on again.
    EXPECT_EQ(view.switches[2], true);
}

TEST_F(DocumentEditorTest, CutLinePlacementGoesToTheView) {
    DocumentEditor& editor = Show(90000);
    // Three equal parts of 90000 ms need two lines, at 30000 and 60000.
    editor.CutEqualParts(3);
    EXPECT_EQ(view.cutLines, (CutLineList{30000, 60000}));
    // Placing a line every 40000 ms gives 40000 and 80000, and these replace the earlier lines
    // rather than adding to them.
    editor.CutEvery(40000);
    EXPECT_EQ(view.cutLines, (CutLineList{40000, 80000}));
}

}  // namespace
