// Shots of the main window: empty, with a tagged MP3 open, with a selection in it, with the side
// sheet hidden, and with the split settings placing cut lines or finding silences. Each window gets settings and editing services of its own, kept until the
// program ends since the window's documents live in them.
#include "Screenshots.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/SplitAppFrame.h"
#include "formats/Id3Tags.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"
#include "ui/CZPropertySheet.h"
#include "ui/FilteredInputBox.h"
#include "ui/GraphView.h"
#include "ui/SilenceDetectorSlider.h"
#include "ui/SplitModeChecker.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <memory>
#include <vector>

namespace {

struct WindowServices {
    testsupport::TempDir dir;
    AppSettings settings{SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"}};
    AppServices services;
};

// A minute of "music": phrases of changing loudness and pitch with a little noise, so that the
// waveform has a shape to look at. Made once.
const std::string& SongFile() {
    static testsupport::TempDir dir;
    static const std::string path = [] {
        const std::string file = dir.File("Morning Walk.mp3");
        std::vector<testsupport::ToneSegment> phrases;
        const double loudness[] = {0.15, 0.35, 0.6, 0.45, 0.8, 0.3, 0.7, 0.9, 0.5, 0.25, 0.65, 0.1};
        for (int i = 0; i < 12; ++i)
            phrases.push_back({5.0, 220.0 + 55.0 * (i % 5), loudness[i], loudness[i] / 4});
        testsupport::EncodeToneMp3(file, phrases, {});
        AudioFileInfo tags;
        tags.title = "Morning Walk";
        tags.artist = "The Examples";
        tags.album = "Field Recordings";
        tags.year = "2024";
        tags.genre = "Ambient";
        tags.genreV1 = "(26)";
        WriteId3Tags(file, tags);
        return file;
    }();
    return path;
}

void Settle(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

SplitAppFrame* MakeWindow(bool withDocument) {
    static std::vector<std::unique_ptr<WindowServices>> kept;
    kept.push_back(std::make_unique<WindowServices>());
    WindowServices& own = *kept.back();
    auto* frame = new SplitAppFrame(own.settings, own.services, nullptr);
    frame->Move(wxPoint(0, 0));
    if (withDocument) {
        // Opened as the user opens it: the view has its size, so the zoom fits the song.
        frame->Show();
        Settle(100);
        frame->OpenWithProgress({SongFile()});
        frame->SideSheet()->ShowPage2();
    }
    return frame;
}

const ShotRegistration kEmpty("main_window_empty", [](wxFrame*) { return MakeWindow(false); });

const ShotRegistration kDocument("main_window_document", [](wxFrame*) { return MakeWindow(true); });

const ShotRegistration kSelection("main_window_selection", [](wxFrame*) {
    SplitAppFrame* frame = MakeWindow(true);
    GraphView* view = frame->View();
    view->SetSelection(20000, 15000);
    view->SetCursorPosition(35000);
    view->SetCursorBlink(false);
    view->Refresh();
    return frame;
});

const ShotRegistration kSheetHidden("main_window_sheet_hidden", [](wxFrame*) {
    SplitAppFrame* frame = MakeWindow(true);
    frame->ShowSideSheet(false);
    return frame;
});

// Four equal parts: the panel's box typed in places three cut lines.
const ShotRegistration kSplitParts("main_window_split_parts", [](wxFrame*) {
    SplitAppFrame* frame = MakeWindow(true);
    frame->SideSheet()->ShowPage1();
    frame->SplitPanel()->PartsBox()->SetValue("4");
    return frame;
});

// Split by silence in expert mode; the song's quiet phrases count as silence at -15 dB.
const ShotRegistration kSplitSilence("main_window_split_silence", [](wxFrame*) {
    SplitAppFrame* frame = MakeWindow(true);
    frame->SideSheet()->ShowPage1();
    SplitModeChecker* panel = frame->SplitPanel();
    panel->ThresholdSlider()->SetValue(-15);
    panel->SelectMode(SplitModeChecker::kSilenceSplit);
    panel->SetExpertMode(true);
    return frame;
});

}  // namespace
