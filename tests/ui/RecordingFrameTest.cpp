// The main window's recording side driven as a user drives it on the test display: the level
// control in the tool bar, the Record button and command, the growing document and the question
// about pre-recorded sound at the end. Recordings come from the test sound server's loopback.
#include "MainFrameFixture.h"
#include "UiTestSupport.h"
#include "app/AppEvents.h"
#include "app/FileListCtrl.h"
#include "app/TaskBarBaloon.h"
#include "editing/DocumentEditor.h"
#include "formats/IFormatController.h"
#include "support/RecordingTestSupport.h"
#include "support/TestSupport.h"
#include "ui/FileTagBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/GraphView.h"
#include "ui/NormalizeDlg.h"
#include "ui/UsePreRecordDlg.h"
#include "ui/VolumeCtrl.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace {

// The application's recorder lives as long as the program; so does this one.
Recorder& SharedRecorder() {
    static Recorder recorder;
    return recorder;
}

class RecordingFrameTest : public MainFrameFixture {
protected:
    RecordingFrameTest() : MainFrameFixture(&SharedRecorder()) {}

    ~RecordingFrameTest() override {
        if (recorder.IsRecording()) {
            recorder.StopRecording();
            PumpEvents(300);
        }
        recorder.StopPreRecording();
    }

    void SetUp() override {
        if (!XPAudioCapture::LoopbackAvailable())
            GTEST_SKIP() << "no sound server (run under scripts/with-test-services.sh)";
    }

    // What the program does at start and after the preferences: the stored settings applied.
    void Apply(RecordingSettings recording) {
        ApplyRecorderSettings(recorder, recording, &services.prompt);
        settings.SetRecordingSettings(recording);
    }

    FlickFreeButton* RecordButton() { return frame->ToolButton(ID_RECORD); }
    // The label as read, without its mnemonic mark.
    wxString RecordMenuText() { return wxStripMenuCodes(frame->Menu(1)->FindItem(ID_RECORD)->GetItemLabel(), wxStrip_Mnemonics); }
    bool Recording() { return RecordButton()->GetToolTipText() == "Stop Recording (Ctrl+Alt+R)"; }

    // Waits (up to 8 s) until the window has handled the end of the recording.
    bool WaitForEnd() {
        for (int i = 0; i < 80 && Recording(); ++i)
            PumpEvents(100);
        return !Recording();
    }

    // Runs the Record command from the Edit menu.
    void RecordCommand() {
        wxCommandEvent command(wxEVT_MENU, ID_RECORD);
        frame->ProcessWindowEvent(command);
        PumpEvents(100);
    }

    Recorder& recorder = SharedRecorder();
};

// Answers the question about the pre-recorded sound as its buttons would (1 Yes, 0 No).
class AnswerPreRecord : public wxExpectModalBase<UsePreRecordDlg, AnswerPreRecord> {
public:
    explicit AnswerPreRecord(int answer) : m_answer(answer) {}

protected:
    int OnInvoked(UsePreRecordDlg*) const override { return m_answer; }

private:
    int m_answer;
};

// Reads the file name a save dialog proposes, then cancels it.
class ReadProposedName : public wxExpectModalBase<wxFileDialog, ReadProposedName> {
public:
    explicit ReadProposedName(wxString* name) : m_name(name) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        *m_name = dialog->GetFilename();
        return wxID_CANCEL;
    }

private:
    wxString* m_name;
};

double FrequencyOf(const std::vector<int16_t>& decoded, double fromSeconds, double toSeconds) {
    const auto at = [&](double s) {
        return decoded.begin() + std::min<ptrdiff_t>(decoded.size(), static_cast<ptrdiff_t>(s * 44100) * 2);
    };
    return recordingtest::ToneFrequency(std::vector<int16_t>(at(fromSeconds), at(toSeconds)), 44100);
}

}  // namespace

TEST_F(RecordingFrameTest, TheLevelControlSetsAndStoresThePlaybackVolume) {
    VolumeCtrl* control = frame->VolumeControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetId(), 23);
    EXPECT_EQ(control->GetSize(), wxSize(90, 54));
    EXPECT_EQ(control->GetPosition(), wxPoint(frame->GetClientSize().x - 90 - 16, 25));
    EXPECT_EQ(control->GetMode(), VolumeCtrl::kPlayback);
    EXPECT_DOUBLE_EQ(control->GetValue(), settings.GetVolume());

    // It keeps its place at the right as the window grows.
    frame->SetSize(wxSize(1000, 650));
    PumpEvents(100);
    EXPECT_EQ(control->GetPosition(), wxPoint(frame->GetClientSize().x - 90 - 16, 25));

    DragThrough(control, wxPoint(20, 37), {wxPoint(45, 37)});
    EXPECT_NEAR(control->GetValue(), 0.5, 0.001);
    EXPECT_NEAR(settings.GetVolume(), 0.5, 0.001);
    EXPECT_EQ(settings.GetRecordingSettings().recordLevel, 10);
    AppSettings stored(settings.GetLocation());
    stored.Load();
    EXPECT_NEAR(stored.GetVolume(), 0.5, 0.001);
}

TEST_F(RecordingFrameTest, ALoopbackRecordingGrowsInTheViewAndSavesThePlayedTone) {
    Apply(RecordingSettings{});
    settings.SetVolume(0.6);
    recordingtest::TonePlayer tone(1000.0, 15.0);
    recordingtest::WaitUntilPlaying();

    ClickOn(RecordButton());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(recorder.IsRecording());
    AudioDocument* document = frame->ShownDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Info().name, "Untitled 1");
    EXPECT_TRUE(document->Info().path.empty());
    EXPECT_DOUBLE_EQ(document->Editor()->MsPerPixel(), 100);
    EXPECT_TRUE(Recording());
    EXPECT_EQ(RecordMenuText(), "Stop Recording\tCtrl+Alt+R");
    // Loopback capture has no level: the control shows 0.95 and cannot be moved.
    VolumeCtrl* control = frame->VolumeControl();
    EXPECT_EQ(control->GetMode(), VolumeCtrl::kRecording);
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.95);
    EXPECT_FALSE(control->IsEnabled());
    // No editing of what is being recorded; no opening meanwhile.
    EXPECT_FALSE(document->Editor()->ViewSwitches());
    EXPECT_FALSE(frame->TagPanel()->IsEnabled());
    UpdateUi();
    EXPECT_FALSE(MenuEnabled(ID_OPEN));
    EXPECT_FALSE(MenuEnabled(ID_CUT));
    EXPECT_TRUE(MenuEnabled(ID_RECORD));

    // The document grows while it is recorded, and the view keeps its end in sight.
    std::vector<int64_t> durations;
    for (int i = 0; i < 8; ++i) {
        PumpEvents(400);
        durations.push_back(document->Duration());
        GraphView* view = frame->View();
        EXPECT_EQ(view->GetTotalLength(), document->Duration());
        EXPECT_GE(view->GetViewStart() + view->GetVisibleLength(), view->GetTotalLength() - 10 * 100) << i;
    }
    // The server hands the loopback its sound in bursts: a look may fall between two of them,
    // but the document never shrinks and keeps growing.
    int rises = 0;
    for (size_t i = 1; i < durations.size(); ++i) {
        EXPECT_GE(durations[i], durations[i - 1]) << i;
        rises += durations[i] > durations[i - 1];
    }
    EXPECT_GE(rises, 5);

    ClickOn(RecordButton());
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(RecordMenuText(), "Start Recording\tCtrl+Alt+R");
    EXPECT_EQ(control->GetMode(), VolumeCtrl::kPlayback);
    EXPECT_TRUE(control->IsEnabled());
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.6);
    EXPECT_TRUE(document->Editor()->ViewSwitches());
    EXPECT_TRUE(frame->TagPanel()->IsEnabled());  // an MP3 document now
    const double seconds = document->Duration() / 1000.0;
    EXPECT_LE(seconds, elapsed + 0.2);
    EXPECT_GE(seconds, elapsed - 1.2);

    const std::string saved = dir.File("recorded.mp3");
    wxCommandEvent saveAs(wxEVT_MENU, ID_SAVE_AS);
    wxTEST_DIALOG(frame->ProcessWindowEvent(saveAs), ExpectFile(saved));
    const std::vector<int16_t> decoded = recordingtest::DecodeMp3(saved);
    const double decodedSeconds = decoded.size() / 2 / 44100.0;
    EXPECT_NEAR(decodedSeconds, seconds, 0.1);
    EXPECT_NEAR(FrequencyOf(decoded, 0.6, decodedSeconds), 1000.0, 5.0);
}

TEST_F(RecordingFrameTest, ARecordingIsProposedAsAnMp3FileAndItsWorkingFileGoesAtExit) {
    Apply(RecordingSettings{});
    {
        recordingtest::TonePlayer tone(1000.0, 5.0);
        recordingtest::WaitUntilPlaying();
        RecordCommand();
        ASSERT_TRUE(recorder.IsRecording());
        PumpEvents(1500);
        RecordCommand();
        ASSERT_TRUE(WaitForEnd());
    }
    AudioDocument* document = frame->ShownDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->FragmentCount(), 1u);
    const std::string working = document->Fragments()[0].source->CopyInfo().path;
    EXPECT_EQ(std::filesystem::path(working).filename().string().substr(0, 3), "CZR");
    EXPECT_TRUE(std::filesystem::exists(working));

    wxString proposed;
    wxCommandEvent saveAs(wxEVT_MENU, ID_SAVE_AS);
    wxTEST_DIALOG(frame->ProcessWindowEvent(saveAs), ReadProposedName(&proposed));
    EXPECT_EQ(proposed, "Untitled 1.mp3");
    EXPECT_TRUE(document->IsModified());

    // Exit, not saving the recording: its working file goes with it. (The window is gone
    // afterwards; the fixture's own close finds it on its way out.)
    wxCommandEvent exit(wxEVT_MENU, ID_EXIT);
    wxTEST_DIALOG(frame->ProcessWindowEvent(exit),
                  wxExpectModal<wxMessageDialog>(wxID_NO).Describe("changes of the recording"));
    EXPECT_EQ(services.documents.Count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(working));
}

TEST_F(RecordingFrameTest, NormalizeForAllFilesLeavesTheDocumentBeingRecordedToGrow) {
    Apply(RecordingSettings{});
    AudioDocument* other = Open(Copy(TaggedMp3(), "a.mp3"));
    ASSERT_NE(other, nullptr);
    recordingtest::TonePlayer tone(1000.0, 15.0);
    recordingtest::WaitUntilPlaying();
    RecordCommand();
    ASSERT_TRUE(recorder.IsRecording());
    AudioDocument* recording = frame->ShownDocument();
    ASSERT_NE(recording, other);
    IFormatController* source = recorder.GetController();

    // The other document shown (its row clicked), normalized with "Apply to all open files".
    wxRect row;
    ASSERT_TRUE(frame->FileList()->GetItemRect(0, row));
    ClickAt(frame->FileList(), wxPoint(row.x + 40, row.y + row.height / 2));
    PumpEvents(100);
    ASSERT_EQ(frame->ShownDocument(), other);
    NormalizeDlg* dialog = frame->NormalizeDialog();
    wxCommandEvent normalize(wxEVT_MENU, ID_NORMALIZE);
    frame->ProcessWindowEvent(normalize);
    PumpEvents(100);
    ASSERT_TRUE(dialog->IsShown());
    auto* applyToAll = static_cast<wxCheckBox*>(dialog->FindWindow(NormalizeDlg::kApplyToAllId));
    ClickOn(applyToAll);
    ASSERT_TRUE(applyToAll->IsChecked());
    ClickOn(dialog->FindWindow(NormalizeDlg::kOkId));
    PumpEvents(100);
    applyToAll->SetValue(false);

    EXPECT_TRUE(other->History().CanUndo());
    EXPECT_FALSE(recording->History().CanUndo());
    ASSERT_EQ(recording->FragmentCount(), 1u);
    EXPECT_EQ(recording->Fragments()[0].source, source);
    const int64_t before = recording->Duration();
    PumpEvents(1500);
    EXPECT_GT(recording->Duration(), before + 500) << "the recording still grows";
    RecordCommand();
    EXPECT_TRUE(WaitForEnd());
}

TEST_F(RecordingFrameTest, YesToThePreRecordedSoundPutsItAtTheStart) {
    RecordingSettings recording;
    recording.usePreRecording = true;
    recording.preRecordLength = 2000;
    Apply(recording);
    ASSERT_TRUE(recorder.IsPreRecording());

    // Two recordings: the first answered No keeps the document after the pre-recorded part, the
    // second answered Yes begins with it.
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        int64_t preRecorded = 0;
        {
            recordingtest::TonePlayer before(1000.0, 10.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(3500));
            ClickOn(RecordButton());
            preRecorded = recorder.GetPreRecordedMs();
        }
        EXPECT_NEAR(preRecorded, 2000, 200);
        AudioDocument* document = frame->ShownDocument();
        ASSERT_NE(document, nullptr);
        {
            recordingtest::TonePlayer after(500.0, 10.0);
            PumpEvents(2500);
            wxTEST_DIALOG(
                {
                    ClickOn(RecordButton());
                    EXPECT_TRUE(WaitForEnd());
                },
                AnswerPreRecord(answer).Describe("the pre-recorded sound"));
        }
        const std::vector<Fragment> fragments = document->Fragments();
        ASSERT_EQ(fragments.size(), 1u);
        const auto whole = static_cast<int64_t>(fragments[0].source->CopyInfo().duration);
        EXPECT_EQ(fragments[0].start, answer ? 0 : preRecorded);
        EXPECT_EQ(document->Duration(), whole - fragments[0].start);
        if (answer) {
            EXPECT_EQ(frame->View()->GetCursorPosition(), 0);
            const std::vector<int16_t> decoded = recordingtest::DecodeMp3(fragments[0].source->CopyInfo().path);
            const double seconds = decoded.size() / 2 / 44100.0;
            EXPECT_NEAR(FrequencyOf(decoded, 0.2, preRecorded / 1000.0 - 0.3), 1000.0, 5.0);
            EXPECT_NEAR(FrequencyOf(decoded, seconds - 1.0, seconds), 500.0, 5.0);
        }
    }
    EXPECT_TRUE(recorder.IsPreRecording());  // the capture goes on for the next recording
}

TEST_F(RecordingFrameTest, AStartThatFailsSaysSoAndKeepsTheEmptyDocument) {
    RecordingSettings recording;
    recording.recordFormat = 1;  // no receiver for it
    Apply(recording);
    wxTEST_DIALOG(ClickOn(RecordButton()),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the failed start"));
    EXPECT_FALSE(Recording());
    EXPECT_EQ(RecordMenuText(), "Start Recording\tCtrl+Alt+R");
    ASSERT_NE(frame->ShownDocument(), nullptr);
    EXPECT_EQ(frame->ShownDocument()->FragmentCount(), 0u);
    EXPECT_EQ(services.sources.Count(), 0u);  // the unused recording source is gone
    EXPECT_EQ(frame->VolumeControl()->GetMode(), VolumeCtrl::kPlayback);
}

TEST_F(RecordingFrameTest, ACaptureThatFailsSaysSoWhenTheRecordingEnds) {
    // An input that is gone by the time the recording starts.
    std::string module;
    testsupport::RunCommand("pactl load-module module-null-source source_name=czgone 'description=\"Gone Mic\"'",
                            &module);
    RecordingSettings recording;
    recording.inputDeviceName = "Gone Mic";
    recording.inputLineName = "Gone Mic";
    recording.isStereoMixLine = false;
    Apply(recording);
    testsupport::RunCommand("pactl unload-module " + module);

    wxTEST_DIALOG(
        {
            ClickOn(RecordButton());
            EXPECT_TRUE(WaitForEnd());
        },
        wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the failed capture"));
    EXPECT_TRUE(recorder.CaptureFailed());
    ASSERT_NE(frame->ShownDocument(), nullptr);
    EXPECT_EQ(frame->ShownDocument()->Duration(), 0);
    EXPECT_EQ(frame->VolumeControl()->GetMode(), VolumeCtrl::kPlayback);
}

TEST_F(RecordingFrameTest, TheRecordCommandStopsWithoutABalloonAndTheHotKeyWithOne) {
    Apply(RecordingSettings{});
    wxStaticText* title = frame->GetBalloon()->TitleText();
    wxStaticText* message = frame->GetBalloon()->MessageText();

    frame->StartRecording(true);
    ASSERT_TRUE(Recording());
    EXPECT_EQ(title->GetLabel(), "Recording started");
    EXPECT_EQ(message->GetLabel(), "Press Ctrl+Alt+R to stop recording");
    frame->StartRecording(true);
    EXPECT_EQ(title->GetLabel(), "Recording already started");
    EXPECT_EQ(services.documents.Count(), 1u);  // nothing new was started

    // The Record command stops it, brings the window forward and says nothing (a balloon would
    // bring its title back).
    title->SetLabel(wxString());
    frame->Iconize(true);
    PumpEvents(200);
    RecordCommand();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(WaitForEnd());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->IsIconized());
    EXPECT_TRUE(title->GetLabel().empty());

    // Started by the command, stopped by the hot key: only the stop has a balloon.
    RecordCommand();
    ASSERT_TRUE(Recording());
    EXPECT_TRUE(title->GetLabel().empty());
    EXPECT_EQ(services.documents.Count(), 2u);
    frame->Hide();
    frame->StopRecordingWithBalloon();
    EXPECT_TRUE(WaitForEnd());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(title->GetLabel(), "Recording stoped");
    EXPECT_EQ(message->GetLabel(), "Press Ctrl+Alt+R to start recording");
}

TEST_F(RecordingFrameTest, WhileRecordingFromAnInputTheControlSetsTheRecordingLevel) {
    // An input of the test server that delivers silence, there for this test only.
    struct Input {
        Input() { testsupport::RunCommand("pactl load-module module-null-source source_name=czmic "
                                          "'description=\"Test Mic\"'", &module); }
        ~Input() { testsupport::RunCommand("pactl unload-module " + module); }
        std::string module;
    } input;
    RecordingSettings recording;
    recording.inputDeviceName = "Test Mic";
    recording.inputLineName = "Test Mic";
    recording.isStereoMixLine = false;
    recording.recordLevel = 30;
    Apply(recording);
    ASSERT_FALSE(recorder.GetSettings().isStereoMixLine);
    settings.SetVolume(0.6);

    ClickOn(RecordButton());
    ASSERT_TRUE(Recording());
    VolumeCtrl* control = frame->VolumeControl();
    EXPECT_EQ(control->GetCaption(), "Recording Level");
    EXPECT_TRUE(control->IsEnabled());
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.3);
    DragThrough(control, wxPoint(20, 37), {wxPoint(45, 37)});
    EXPECT_EQ(recorder.GetSettings().recordLevel, 50);
    EXPECT_EQ(settings.GetRecordingSettings().recordLevel, 50);
    EXPECT_DOUBLE_EQ(settings.GetVolume(), 0.6);

    ClickOn(RecordButton());
    EXPECT_TRUE(WaitForEnd());
    EXPECT_EQ(control->GetMode(), VolumeCtrl::kPlayback);
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.6);
}

// The hot key (pressed by another client) and the toggle command while a question of the program is
// open: nothing starts or stops under the question; the press is held until it is answered.
TEST_F(RecordingFrameTest, HotKeyAndToggleCommandDuringAQuestionWaitForTheAnswer) {
    Apply(RecordingSettings{});
    ASSERT_TRUE(frame->IsHotKeyRegistered());
    const std::function<void()> routes[] = {
        [] { EXPECT_EQ(testsupport::RunCommand("xdotool key ctrl+alt+r"), 0); },
        [this] { wxQueueEvent(frame, new wxCommandEvent(wxEVT_TOGGLE_RECORDING, SplitAppFrame::kId)); },
    };
    bool recording = false;
    for (const auto& press : routes) {
        SCOPED_TRACE(recording ? "stop" : "start");
        wxDialog question(frame, wxID_ANY, "Cadenzo");
        const int answer = ShowModalAndDo(question, [&] {
            press();
            PumpEvents(1500);
            EXPECT_EQ(recorder.IsRecording(), recording) << "the recording changed under the question";
            question.EndModal(wxID_NO);
        });
        EXPECT_EQ(answer, wxID_NO);
        recording = !recording;
        for (int i = 0; i < 100 && recorder.IsRecording() != recording; ++i)
            PumpEvents(50);
        EXPECT_EQ(recorder.IsRecording(), recording) << "the held press did not act after the answer";
        PumpEvents(1000);
    }
}
