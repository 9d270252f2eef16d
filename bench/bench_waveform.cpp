// Scrolling and zooming the waveform view over a long MP3 document of three fragments, as the
// window does it: each step moves the window by a tenth of its width (the editor fetches the
// columns that came into sight) and paints the whole view into an off-screen bitmap. Prints, for
// 400 and then 1 ms per pixel: the median and the worst step in ms of wall time, the same in processor
// time of the thread (the machine may be shared) and the columns fetched per step; then the largest
// number of columns any request asked a source for while zooming from 6400 to 1 ms per pixel and back.
// Needs a display (the view is a real window that is never shown).
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "ui/GraphView.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 300;
constexpr int kSteps = 200;

// An MP3 source that counts the columns the view asks it for.
class CountingSource : public IFormatController {
public:
    explicit CountingSource(IPromptSink& prompt) : m_inner(prompt) {}
    bool Open(const std::string& path, bool pre, IProgressSink* progress) override {
        return m_inner.Open(path, pre, progress);
    }
    void Close() override { m_inner.Close(); }
    bool Refresh() override { return m_inner.Refresh(); }
    void SetTemporary(bool temporary) override { m_inner.SetTemporary(temporary); }
    bool SaveTags() override { return m_inner.SaveTags(); }
    AudioFileInfo& GetInfo() override { return m_inner.GetInfo(); }
    bool GetPeaks(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out, int64_t pointCount,
                  double msPerPoint) override {
        largestRequest = std::max(largestRequest, pointCount);
        columns += pointCount;
        return m_inner.GetPeaks(startMs, endMs, out, pointCount, msPerPoint);
    }
    bool WriteRange(int64_t startMs, int64_t lengthMs, OutputFile& out, const AudioFileInfo& target,
                    IProgressSink* progress) override {
        return m_inner.WriteRange(startMs, lengthMs, out, target, progress);
    }
    PeakTable GetOverviewPeaks() override { return m_inner.GetOverviewPeaks(); }
    double GetOverviewStep() override { return m_inner.GetOverviewStep(); }

    int64_t largestRequest = 0;
    int64_t columns = 0;

private:
    Mp3Controller m_inner;
};

struct Figures {
    double median, worst, cpuMedian, cpuWorst, columnsPerStep;
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Steps from start, each one by a tenth of the window, timing fetch and paint together.
Figures Scroll(DocumentEditor& editor, GraphView& view, CountingSource& source, int64_t start) {
    editor.SetViewStart(start);
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    view.Render(dc);  // the window has been drawn before the user scrolls it
    std::vector<double> times, cpu;
    const int64_t before = source.columns;
    for (int i = 1; i <= kSteps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuMs();
        editor.SetViewStart(view.GetViewStart() + view.GetVisibleLength() / 10);
        view.Render(dc);
        cpu.push_back(ThreadCpuMs() - c0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    return {times[times.size() / 2], times.back(), cpu[cpu.size() / 2], cpu.back(),
            static_cast<double>(source.columns - before) / kSteps};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_waveform FILE.mp3\n");
        return 2;
    }
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    wxLog::EnableLogging(false);
    wxInitAllImageHandlers();
    int result = 0;
    {
        ConsolePromptSink prompt(stderr);
        CountingSource* source = nullptr;
        SourceRegistry registry([&](FormatKind) {
            auto made = std::make_unique<CountingSource>(prompt);
            source = made.get();
            return made;
        });
        DocumentSet documents(registry);
        AudioDocument* document = OpenDocument(documents, registry, argv[1], nullptr);
        if (!document || !source) {
            std::fprintf(stderr, "open failed\n");
            return 1;
        }
        // Three fragments: the last third of the file first, then the first two thirds.
        const int64_t d = document->Duration(), third = d / 3;
        document->ReplaceFragments({{source, 0, 2 * third, d - 2 * third}, {source, 0, 0, third},
                                    {source, 0, third, third}});

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
        auto* view = new GraphView(frame, nullptr);
        frame->SetClientSize(kWidth, kHeight);
        view->SetHelpTextVisible(false);
        DocumentEditor& editor = *document->Editor();
        editor.SetView(view);
        view->SetCursorPosition(static_cast<double>(d / 2));
        view->SetSelection(static_cast<double>(d / 2 - 3600000), 7200000);
        view->SetCutLines({third, 2 * third});

        // Both runs cross a boundary between fragments.
        editor.SetZoom(400);
        const Figures coarse = Scroll(editor, *view, *source, d - 2 * third - 4000000);
        editor.SetZoom(1);
        const Figures fine = Scroll(editor, *view, *source, d - 2 * third - 10000);

        editor.SetZoom(6400);
        editor.SetViewStart(d / 2);
        source->largestRequest = 0;
        for (int i = 0; i < 12; ++i)
            editor.ZoomIn(false);
        for (int i = 0; i < 12; ++i)
            editor.ZoomOut(false);
        for (const Figures& f : {coarse, fine})
            std::printf("%.3f %.3f %.3f %.3f %.1f ", f.median, f.worst, f.cpuMedian, f.cpuWorst, f.columnsPerStep);
        std::printf("%lld\n", static_cast<long long>(source->largestRequest));
        if (source->largestRequest > kWidth)
            result = 1;
        editor.SetView(nullptr);
        frame->Destroy();
    }
    wxEntryCleanup();
    return result;
}
