/*
 * Builds the main window afresh for each test and carries out the fixture's helpers: a shared
 * tagged MP3 made on first use, a file-dialog answer that waits until the chooser takes the path,
 * menu updates and lookups, simulated keys, file copies and opens, a key check on the shown
 * document, and screen points in the waveform. The constructor turns toolkit assertions into test
 * failures, then shows and raises the frame so that real input reaches it. The destructor undoes
 * this in reverse order and puts the previous assertion handler back.
 */
#include "MainFrameFixture.h"

#include "formats/Id3Tags.h"
#include "support/AudioFixtures.h"
#include "ui/GraphView.h"
#include "UiTestSupport.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>

#include <filesystem>

const std::string& TaggedMp3() {
    // Declared before path, so it is built first and the folder holding the file lives until the
    // program ends.
    static testsupport::TempDir dir;
    // The lambda runs only on the first call; every later call returns the same path.
    static const std::string path = [] {
        const std::string file = dir.File("tagged.mp3");
        testsupport::EncodeToneMp3(file, {{30.0, 440.0, 0.5}}, {});
        AudioFileInfo tags;
        tags.title = "Tone";
        tags.artist = "Tester";
        tags.genre = "Rock";
        tags.genreV1 = "(17)";
        WriteId3Tags(file, tags);
        return file;
    }();
    return path;
}

namespace {

// A dialog that allows several files reports through GetPaths; only exactly one chosen path
// counts, and none or several give an empty string.
wxString ChosenPath(wxFileDialog* dialog) {
    if (!dialog->HasFlag(wxFD_MULTIPLE))
        return dialog->GetPath();
    wxArrayString paths;
    dialog->GetPaths(paths);
    return paths.size() == 1 ? paths[0] : wxString();
}

}  // namespace

int ExpectFile::OnInvoked(wxFileDialog* dialog) const {
    dialog->SetPath(m_path);
    // Polls up to 200 times with 5 ms sleeps until the dialog reports the set path; OK is returned
    // either way.
    for (int i = 0; i < 200 && ChosenPath(dialog) != m_path; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return wxID_OK;
}

MainFrameFixture::MainFrameFixture(Recorder* recorder)
    : assertHandler(wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                                          const wxString& message) {
          ADD_FAILURE_AT(file.utf8_str(), line) << func << ": " << cond << " " << message;
      })),
      settings(SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"}),
      frame(new SplitAppFrame(settings, services, recorder)),
      keys(std::make_unique<FrameKeys>(frame)) {
    frame->SetPosition(wxPoint(0, 0));
    frame->Show();
    PumpEvents(150);
    frame->Raise();
    PumpEvents(100);
}

MainFrameFixture::~MainFrameFixture() {
    // Nothing may be left to ask about.
    for (size_t i = 0; i < services.documents.Count(); ++i)
        services.documents.At(i)->SetModified(false);
    // The key filter goes first because its FilterEvent calls into the frame about to be
    // destroyed.
    keys.reset();
    frame->Destroy();
    // Destroy only schedules deletion; the pump lets it happen before the old handler returns.
    PumpEvents(50);
    wxSetAssertHandler(assertHandler);
}

void MainFrameFixture::UpdateUi() {
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // Menus are not reached by the window update, so each of the frame's first four menus is
    // updated on its own.
    for (size_t i = 0; i < 4; ++i)
        frame->Menu(i)->UpdateUI(frame);
}

bool MainFrameFixture::MenuEnabled(int id) {
    for (size_t i = 0; i < 4; ++i)
        if (wxMenuItem* item = frame->Menu(i)->FindItem(id))
            return item->IsEnabled();
    // An id in none of the four menus fails the test and reads as disabled.
    ADD_FAILURE() << "no menu item " << id;
    return false;
}

void MainFrameFixture::Key(int key, int modifiers) {
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    PumpEvents(150);
}

std::string MainFrameFixture::Copy(const std::string& from, const std::string& name) {
    const std::string to = dir.File(name);
    std::filesystem::copy_file(from, to);
    return to;
}

AudioDocument* MainFrameFixture::Open(const std::string& path) {
    frame->OpenWithProgress({path});
    PumpEvents(100);
    return frame->ShownDocument();
}

void MainFrameFixture::ExpectFrameKeysWork(const char* after) {
    SCOPED_TRACE(std::string("keys after ") + after);
    AudioDocument* document = frame->ShownDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(frame->View()->IsRegionMode());
    EXPECT_FALSE(dynamic_cast<wxTextEntry*>(wxWindow::FindFocus())) << "the keyboard sits in a text box";
    frame->View()->SetSelection(1000, 2000);
    const int64_t before = document->Duration();
    Key(WXK_DELETE);
    EXPECT_NEAR(static_cast<double>(document->Duration()), static_cast<double>(before - 2000), 60) << "Del";
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(document->Duration(), before) << "Ctrl+Z";
    Key(WXK_SPACE);
    EXPECT_TRUE(frame->IsPlaying()) << "Space";
    Key(WXK_SPACE);
    EXPECT_FALSE(frame->IsPlaying()) << "Space again";
}

wxPoint MainFrameFixture::ViewPoint(int64_t ms) {
    GraphView* view = frame->View();
    // The simulator moves the real pointer in screen coordinates, so the column's client point is
    // converted.
    return view->ClientToScreen(wxPoint(view->ColumnOfTime(static_cast<double>(ms)), view->GetClientSize().y / 2));
}
