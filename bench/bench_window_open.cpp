// Opening an MP3 file in the main window against the engine's own open of the same file, in the
// same run: the engine's open is the document as the program makes it (frame scan and waveform);
// the window's runs from the open command to the waveform painted on the display, with the
// progress window, the file list, the format box and the tag fields on the way. Each is run
// several times, alternately, after one warm-up open; prints the best engine time and the best
// window time in seconds and their ratio. Needs a display.
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/SplitAppFrame.h"
#include "editing/AudioDocument.h"
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "ui/GraphView.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Settle(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// The engine alone: a document opened and closed again.
double EngineOpen(const std::string& path) {
    ConsolePromptSink prompt(stderr);
    SourceRegistry registry(prompt);
    DocumentSet documents(registry);
    const auto start = Clock::now();
    AudioDocument* document = OpenDocument(documents, registry, path, nullptr);
    const double took = Seconds(start);
    if (!document) {
        std::fprintf(stderr, "the engine could not open %s\n", path.c_str());
        std::exit(1);
    }
    return took;
}

double WindowOpen(SplitAppFrame& frame, const std::string& path) {
    const auto start = Clock::now();
    if (!frame.OpenWithProgress({path}) || !frame.ShownDocument()) {
        std::fprintf(stderr, "the window could not open %s\n", path.c_str());
        std::exit(1);
    }
    frame.View()->Update();
    const double took = Seconds(start);
    frame.CloseDocument(frame.ShownDocument());
    Settle(100);
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_window_open FILE.mp3\n");
        return 2;
    }
    const std::string path = std::filesystem::absolute(argv[1]).string();
    int wxArgc = 1;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    wxLog::EnableLogging(false);
    wxInitAllImageHandlers();
    // A toolkit assertion would wait for an answer on the display; a timing run reports instead.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond, const wxString&) {
        std::fprintf(stderr, "%s:%d: %s\n", static_cast<const char*>(file.utf8_str()), line,
                     static_cast<const char*>(cond.utf8_str()));
    });

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cadenzo-bench-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    double engineBest = 1e9, windowBest = 1e9;
    {
        AppSettings settings(SettingsLocation{(folder / "settings.ini").string(), (folder / "autostart.desktop").string(),
                                              "cadenzo"});
        AppServices services;
        auto* frame = new SplitAppFrame(settings, services, nullptr);
        frame->Show();
        Settle(300);
        EngineOpen(path);  // the file in the page cache for both
        for (int run = 0; run < kRuns; ++run) {
            engineBest = std::min(engineBest, EngineOpen(path));
            windowBest = std::min(windowBest, WindowOpen(*frame, path));
        }
        delete frame;
    }
    wxEntryCleanup();
    std::filesystem::remove_all(folder);
    std::printf("%.6f %.6f %.3f\n", engineBest, windowBest, windowBest / engineBest);
    return 0;
}
