// Splitting and joining from the main window: the split panel places the marks in the view, the
// action button and the keys run the commands, folder and file dialogs are answered through the
// toolkit's testing hook, and the written files are read back.
#include "app/FileListCtrl.h"
#include "formats/CMP3Info.h"
#include "support/AudioFixtures.h"
#include "ui/CZPropertySheet.h"
#include "ui/FilteredInputBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/GraphView.h"
#include "ui/OpenResultDlg.h"
#include "ui/SplitModeChecker.h"
#include "MainFrameFixture.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>

namespace {

// One MPEG-1 layer III frame holds 1152 samples, so at 44100 Hz it lasts about 26.12 ms. Durations
// here are counted in whole frames and compared within two or three of them.
constexpr double kMsPerFrame = 1152.0 * 1000 / 44100;

// Answers the folder dialog with a folder. The GTK chooser moves to a folder in the background and
// reports its choice only when accepted, so the answer is accepted until it is the folder.
class ExpectFolder : public wxExpectModalBase<wxDirDialog, ExpectFolder> {
public:
    // The path is converted from UTF-8 so that it compares equal with what GetPath reports, even
    // for non-ASCII folder names.
    explicit ExpectFolder(const std::string& folder) : m_folder(wxString::FromUTF8(folder)) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override {
        // Checking the message and the name fails the test if some other folder dialog appears in
        // place of the split's.
        EXPECT_EQ(dialog->GetMessage(), "Choose a folder for saving files:");
        EXPECT_EQ(dialog->GetName(), "wxDirCtrl");
        // SetPath only asks the chooser to move. The loop below then yields, waits 5 ms and
        // accepts again, at most 200 times, which is about a second plus event handling, until
        // GetPath reports the folder.
        dialog->SetPath(m_folder);
        for (int i = 0; i < 200 && dialog->GetPath() != m_folder; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
            dialog->GTKOnAccept();
        }
        // OK is returned even if the folder never took. A wrong folder then shows up as files
        // missing from the expected folder.
        return wxID_OK;
    }

private:
    wxString m_folder;
};

// Answers the open-result question with Yes, ticking "Remember the answer" when asked to.
class ExpectOpenResult : public wxExpectModalBase<OpenResultDlg, ExpectOpenResult> {
public:
    explicit ExpectOpenResult(bool remember) : m_remember(remember) {}

protected:
    int OnInvoked(OpenResultDlg* dialog) const override {
        // The box is ticked or cleared before the dialog returns, so the code that showed it reads
        // the chosen tick once it comes back.
        dynamic_cast<wxCheckBox*>(dialog->FindWindow(OpenResultDlg::kRememberId))->SetValue(m_remember);
        return 0;
    }

private:
    bool m_remember;
};

// The names of the files in a folder, sorted; none when it does not exist.
std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    // Passing an error_code makes a missing folder end the loop at once instead of throwing, so
    // the result is empty.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before being compared with the
    // sorted lists in the tests.
    std::sort(names.begin(), names.end());
    return names;
}

// The file is probed and its frames scanned, and the length is the frame count times kMsPerFrame.
// For example, 383 frames give about 10005 ms. EXPECT rather than ASSERT lets one bad file report
// without stopping the loop that called this.
double Mp3DurationMs(const std::string& path) {
    CMP3Info info;
    EXPECT_TRUE(info.Probe(path));
    EXPECT_TRUE(info.Scan(path, 0, true, nullptr));
    return static_cast<double>(info.FrameTableSize()) * kMsPerFrame;
}

class MainFrameSplitTest : public MainFrameFixture {
protected:
    SplitModeChecker* Panel() { return frame->SplitPanel(); }
    void ClickRadio(int mode) {
        // The mode's value is used as a row index, with rows 25 px apart from y 30 at x 14. A mode
        // of 2 is clicked at (14, 80).
        ClickAt(Panel(), wxPoint(14, 30 + 25 * mode));
        // Pumping lets the panel's change reach the view before the test reads regions or
        // selections.
        PumpEvents(200);
    }
    void TypeParts(const std::string& text) {
        SpecInputBox* box = Panel()->PartsBox();
        // Focus is moved and settled first so that the typed keys reach the box and not the
        // frame's shortcuts.
        box->SetFocus();
        PumpEvents(100);
        // Selecting everything makes the typed text replace the old value instead of being added
        // to it.
        box->SelectAll();
        TypeText(box, text);
        PumpEvents(100);
    }
    void PressAction() {
        ClickOn(Panel()->ActionButton());
        PumpEvents(200);
    }
    std::string Folder(const std::string& name) {
        // The folder lies inside the test's directory and is created if absent. A name that
        // already exists is reused without error.
        const std::string folder = dir.File(name);
        std::filesystem::create_directories(folder);
        return folder;
    }
    // Three tones of 3 s with 2 s of digital silence between them and after the last.
    std::string SilencesMp3() {
        const std::string path = dir.File("talk.mp3");
        // Each entry is seconds, frequency and level, with zero frequency and level for silence.
        // This gives tones at 0–3, 5–8, 10–13 and 15–18 s and silences starting at 3000, 8000 and
        // 13000 ms, 18 s in all.
        testsupport::EncodeToneMp3(path,
                                   {{3.0, 440, 0.5}, {2.0, 0, 0}, {3.0, 660, 0.5}, {2.0, 0, 0}, {3.0, 550, 0.5},
                                    {2.0, 0, 0}, {3.0, 440, 0.5}},
                                   {});
        return path;
    }
};

TEST_F(MainFrameSplitTest, ThreeCutLinesAskForAFolderAndWriteFourParts) {
    AudioDocument* document = Open(Copy(TaggedMp3(), "song.mp3"));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(Panel()->IsEnabled());
    TypeParts("4");
    // Equal parts are placed at multiples of a quarter of the length, truncated. A 20000 ms song
    // gets lines at 5000, 10000 and 15000.
    const int64_t step = document->Duration() / 4;
    ASSERT_EQ(frame->View()->GetCutLines(), (CutLineList{step, 2 * step, 3 * step}));

    // A cancelled folder dialog writes nothing and keeps the stored folder.
    const std::string before = Folder("before");
    // A stored folder that differs from the later answer shows that a cancel leaves it unchanged.
    settings.SetSplitFolder(before);
    // Ctrl+B starts the split, and cancelling its folder dialog must write nothing and open
    // nothing.
    wxTEST_DIALOG(Key('B', wxMOD_CONTROL), wxExpectDismissableModal<wxDirDialog>(wxID_CANCEL));
    EXPECT_EQ(settings.GetSplitFolder(), before);
    EXPECT_TRUE(FileNames(before).empty());
    EXPECT_EQ(services.documents.Count(), 1u);

    const std::string parts = Folder("parts");
    // The expectations are met in order: first the folder dialog, then the question, where
    // "remember" is ticked.
    wxTEST_DIALOG(PressAction(), ExpectFolder(parts), ExpectOpenResult(true));
    EXPECT_EQ(settings.GetSplitFolder(), parts);
    // Parts are named after the source with a two-digit index starting at 01.
    EXPECT_EQ(FileNames(parts),
              (std::vector<std::string>{"song-01.mp3", "song-02.mp3", "song-03.mp3", "song-04.mp3"}));
    for (const std::string& name : FileNames(parts))
        EXPECT_NEAR(Mp3DurationMs(parts + "/" + name), static_cast<double>(step), 2 * kMsPerFrame) << name;
    EXPECT_TRUE(settings.GetNeverShowOpenResultDialog());
    EXPECT_TRUE(settings.GetOpenResult());
    // The source plus four opened parts makes five.
    EXPECT_EQ(services.documents.Count(), 5u) << "Yes opens the four parts";
    EXPECT_EQ(frame->FileList()->GetItemCount(), 5);
    EXPECT_NE(services.documents.FindByPath(parts + "/song-04.mp3"), nullptr);
}

TEST_F(MainFrameSplitTest, CutLinesFollowEditsAndAFadeKeepsTheSelection) {
    AudioDocument* document = Open(Copy(TaggedMp3(), "song.mp3"));
    ASSERT_NE(document, nullptr);
    TypeParts("3");
    GraphView* view = frame->View();
    // This selects 6000 ms starting at 6000 ms, so the fade has a range to work on.
    view->SetSelection(6000, 6000);
    Key('-', wxMOD_CONTROL);
    EXPECT_TRUE(document->IsModified()) << "faded out";
    EXPECT_TRUE(view->HasSelection()) << "re-applying the split mode leaves the selection alone";
    // A fade keeps the length, so the equal-part lines are unchanged.
    EXPECT_EQ(view->GetCutLines(), CutEqualParts(document->Duration(), 3));

    const int64_t before = document->Duration();
    // The focus goes to the file list so that Delete reaches the frame's command and not a text
    // box.
    frame->FileList()->SetFocus();
    PumpEvents(50);
    Key(WXK_DELETE);
    ASSERT_LT(document->Duration(), before);
    // After the delete the three lines are recomputed from the shorter duration.
    EXPECT_EQ(view->GetCutLines(), CutEqualParts(document->Duration(), 3)) << "the lines follow the new length";
}

TEST_F(MainFrameSplitTest, ARememberedNoWritesThePartsWithoutAskingOrOpening) {
    // With both settings remembered, the open-result question is skipped and the answer is No.
    settings.SetNeverShowOpenResultDialog(true);
    settings.SetOpenResult(false);
    Open(Copy(TaggedMp3(), "song.mp3"));
    TypeParts("3");
    const std::string parts = Folder("parts");
    // Any question would be an unexpected dialog.
    wxTEST_DIALOG(PressAction(), ExpectFolder(parts));
    EXPECT_EQ(FileNames(parts), (std::vector<std::string>{"song-01.mp3", "song-02.mp3", "song-03.mp3"}));
    // Nothing is opened, so only the source remains.
    EXPECT_EQ(services.documents.Count(), 1u);
}

TEST_F(MainFrameSplitTest, JoiningIntoTheFileOfAJoinedDocumentKeepsItsSoundAndReopensIt) {
    const std::string a = Copy(TaggedMp3(), "a.mp3"), b = Copy(TaggedMp3(), "b.mp3"), c = Copy(TaggedMp3(), "c.mp3");
    for (const std::string& path : {a, b, c})
        Open(path);
    // All three files are copies of one file, so one length stands for a and c.
    const double single = Mp3DurationMs(a);
    // b as edited: its first second deleted (not saved).
    AudioDocument* edited = services.documents.FindByPath(b);
    ASSERT_NE(edited, nullptr);
    // Only the in-memory document of b loses its first second, and its file keeps the full length.
    edited->RemoveRange(0, 1000, true);
    const double editedLength = static_cast<double>(edited->Duration());
    // Only the file dialog: neither the edited document nor the reopened output is asked about.
    wxTEST_DIALOG(Key('J', wxMOD_CONTROL), ExpectFile(b));
    // The joined file is a, b as edited and c, with one frame of slack per part.
    EXPECT_NEAR(Mp3DurationMs(b), 2 * single + editedLength, 3 * kMsPerFrame) << "a, b as edited, and c";
    // The reopened output takes b's place, so the document count stays at three.
    ASSERT_EQ(services.documents.Count(), 3u);
    AudioDocument* joined = services.documents.FindByPath(b);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(frame->ShownDocument(), joined);
    // The document is read back from the freshly written file, so it has no unsaved changes.
    EXPECT_FALSE(joined->IsModified());
    EXPECT_NEAR(static_cast<double>(joined->Duration()), 2 * single + editedLength, 3 * kMsPerFrame);
    EXPECT_EQ(frame->FileList()->GetItemCount(), 3);
    // No file whose name contains "CZS" may remain in the test folder after the join.
    for (const std::string& name : FileNames(dir.Path().string()))
        EXPECT_EQ(name.find("CZS"), std::string::npos) << "left beside the output: " << name;
}

TEST_F(MainFrameSplitTest, SilenceRegionsShownEditedAndSplitBetween) {
    AudioDocument* document = Open(SilencesMp3());
    ASSERT_NE(document, nullptr);
    const std::string parts = Folder("parts");
    GraphView* view = frame->View();

    ClickRadio(SplitModeChecker::kSilenceSplit);
    EXPECT_TRUE(view->IsRegionMode());
    const RegionList found = view->GetRegions();
    ASSERT_EQ(found.size(), 3u);
    for (size_t i = 0; i < found.size(); ++i) {
        // Silences are expected at 3000, 8000 and 13000 ms, each 2000 ms long, within two frames.
        EXPECT_NEAR(found[i].start, 3000 + 5000 * i, 2 * kMsPerFrame) << i;
        EXPECT_NEAR(found[i].length, 2000, 2 * kMsPerFrame) << i;
    }
    EXPECT_TRUE(FileNames(parts).empty()) << "nothing is written before the split";

    // Expert mode gives the side sheet its taller height.
    ClickOn(Panel()->ExpertButton(SplitModeChecker::kSilenceSplit));
    PumpEvents(150);
    // The normal height of 394 is checked after the split returns the panel to equal parts.
    EXPECT_EQ(frame->SideSheet()->GetSize().y, 420);

    // The first silence's end is dragged back to 4.5 s; the second silence is deleted.
    wxUIActionSimulator sim;
    // The press is at the first silence's end, about 5000 ms. The pointer then moves in steps so
    // that the view sees a drag before the release at 4500.
    sim.MouseMove(ViewPoint(found[0].start + found[0].length));
    PumpEvents(50);
    sim.MouseDown();
    PumpEvents(50);
    for (int64_t ms : {4800, 4600, 4500}) {
        sim.MouseMove(ViewPoint(ms));
        PumpEvents(50);
    }
    sim.MouseUp();
    PumpEvents(100);
    // The click 7 px inside the second silence's end column deletes that region, as the checks
    // that follow show.
    const int end = view->ColumnOfTime(found[1].start + found[1].length);
    ClickAt(view, wxPoint(end - 7, 29));
    PumpEvents(100);
    const RegionList edited = view->GetRegions();
    ASSERT_EQ(edited.size(), 2u);
    // The drag is resolved to pixel columns, so the tolerance is two pixels' worth of
    // milliseconds.
    EXPECT_NEAR(edited[0].start + edited[0].length, 4500, 2 * view->GetMsPerPixel());
    EXPECT_EQ(edited[1], found[2]);

    wxTEST_DIALOG(PressAction(), ExpectFolder(parts), ExpectOpenResult(false));
    const std::vector<std::string> names = FileNames(parts);
    ASSERT_EQ(names, (std::vector<std::string>{"talk-01.mp3", "talk-02.mp3", "talk-03.mp3"}));
    // Parts run between silences and leave them out. Part one is 0–3000 (3000 ms). Part two is
    // from the dragged end at 4500 to 13000, which is 8500 ms and holds the deleted silence. Part
    // three is from 15000 to 18000 (3000 ms).
    const double lengths[] = {static_cast<double>(found[0].start),
                              static_cast<double>(found[2].start - (edited[0].start + edited[0].length)),
                              static_cast<double>(document->Duration() - (found[2].start + found[2].length))};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_NEAR(Mp3DurationMs(parts + "/" + names[i]), lengths[i], 2 * kMsPerFrame) << names[i];
    // After a split the panel, the view and the side sheet all go back to equal-parts mode.
    EXPECT_EQ(Panel()->GetMode(), SplitModeChecker::kEqualParts) << "the panel returns to equal parts";
    EXPECT_FALSE(view->IsRegionMode());
    EXPECT_EQ(frame->SideSheet()->GetSize().y, 394);
}

TEST_F(MainFrameSplitTest, RemoveSilenceDeletesTheRegionsAsOneUndoableEdit) {
    AudioDocument* document = Open(SilencesMp3());
    ASSERT_NE(document, nullptr);
    const int64_t before = document->Duration();
    ClickRadio(SplitModeChecker::kSilenceRemove);
    const RegionList regions = frame->View()->GetRegions();
    ASSERT_EQ(regions.size(), 3u);
    // Three silences of 2000 ms each add up to 6000, so the 18 s file should come down to about 12
    // s.
    int64_t silence = 0;
    for (const Region& region : regions)
        silence += region.length;
    PressAction();
    EXPECT_NEAR(static_cast<double>(document->Duration()), static_cast<double>(before - silence), 3 * kMsPerFrame);
    EXPECT_EQ(Panel()->GetMode(), SplitModeChecker::kEqualParts);
    EXPECT_FALSE(frame->View()->IsRegionMode());
    // The focus goes to the list so that Ctrl+Z is handled by the frame.
    frame->FileList()->SetFocus();
    PumpEvents(50);
    Key('Z', wxMOD_CONTROL);
    // A single undo restores the full length, so all three removals were recorded as one edit.
    EXPECT_EQ(document->Duration(), before);
}

// Folder dialogs are answered as ExpectFolder does; every other dialog shows for real.
class AnswerFolders : public wxModalDialogHook {
public:
    // The hook is registered for the object's lifetime only, so it takes part only inside the
    // scope that holds it.
    explicit AnswerFolders(const std::string& folder) : m_folder(folder) { Register(); }
    ~AnswerFolders() override { Unregister(); }

protected:
    // Invoke is reached through the public wxModalExpectation base because ExpectFolder's
    // OnInvoked is protected. A result other than wxID_NONE ends the dialog with that code without
    // showing it.
    int Enter(wxDialog* dialog) override { return static_cast<const wxModalExpectation&>(m_folder).Invoke(dialog); }
    void Exit(wxDialog*) override {}

private:
    ExpectFolder m_folder;
};

// Answers the question whether to replace a file with Yes, noting whether the window was disabled
// meanwhile.
class ExpectReplace : public wxExpectModalBase<wxMessageDialog, ExpectReplace> {
public:
    explicit ExpectReplace(wxWindow* frame) : m_frame(frame) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        // The message is streamed into the failure so that an unexpected question can be seen in
        // the test log.
        EXPECT_TRUE(dialog->GetMessage().Contains("already exists")) << dialog->GetMessage();
        EXPECT_FALSE(m_frame->IsThisEnabled()) << "the window is enabled in the middle of the split";
        // Yes lets the split replace the existing part file and go on.
        return wxID_YES;
    }

private:
    // The frame is only watched and is not owned by this object.
    wxWindow* m_frame;
};

TEST_F(MainFrameSplitTest, SwitchingToASilenceModeAndBackLeavesNoSelectionAndTheKeysWork) {
    Open(SilencesMp3());
    GraphView* view = frame->View();
    view->SetSelection(5000, 3000);
    ASSERT_TRUE(view->HasSelection());
    ClickRadio(SplitModeChecker::kSilenceSplit);
    ClickRadio(SplitModeChecker::kEqualParts);
    EXPECT_FALSE(view->HasSelection()) << "no column of the old selection stays marked";
    // UpdateUi refreshes the menu states so that the checks below see the current selection.
    UpdateUi();
    // Fade and delete need a selection, so both being off confirms that none is left behind.
    EXPECT_FALSE(MenuEnabled(ID_FADE_IN));
    EXPECT_FALSE(MenuEnabled(ID_DELETE));
    ExpectFrameKeysWork("switching to a silence mode and back");
}

TEST_F(MainFrameSplitTest, SwitchingDocumentsInASilenceModeKeepsTheShownDocumentsSelection) {
    AudioDocument* first = Open(Copy(TaggedMp3(), "a.mp3"));
    GraphView* view = frame->View();
    // The selection belongs to a.mp3, which is shown at this point.
    view->SetSelection(5000, 3000);
    Open(SilencesMp3());
    ClickRadio(SplitModeChecker::kSilenceSplit);
    ASSERT_TRUE(view->IsRegionMode());
    // The shown document is left before the switch so that the region mode ends with it.
    frame->LeaveDocument();
    frame->ActivateDocument(first);
    EXPECT_FALSE(view->IsRegionMode());
    // a.mp3 gets back its 5000 ms start and 3000 ms length.
    EXPECT_EQ(view->GetSelection().start, 5000);
    EXPECT_EQ(view->GetSelection().length, 3000);
    EXPECT_TRUE(view->HasSelection());
}

TEST_F(MainFrameSplitTest, KeysWorkRightAfterRemoveSilence) {
    AudioDocument* document = Open(SilencesMp3());
    const int64_t before = document->Duration();
    ClickRadio(SplitModeChecker::kSilenceRemove);
    PressAction();
    ASSERT_LT(document->Duration(), before);
    ExpectFrameKeysWork("Remove silence");
}

TEST_F(MainFrameSplitTest, KeysWorkRightAfterSplitBySilenceAndTheOpenResultQuestion) {
    Open(SilencesMp3());
    const std::string parts = Folder("parts");
    ClickRadio(SplitModeChecker::kSilenceSplit);
    {
        // The block ends both hooks before the checks below, so they cannot answer dialogs shown
        // later.
        AnswerFolders folders(parts);
        WhenShown<OpenResultDlg> answer([](OpenResultDlg& dialog) { ClickOn(dialog.FindWindow(OpenResultDlg::kNoId)); });
        PressAction();
        PumpEvents(200);
        EXPECT_TRUE(answer.Acted());
    }
    // Three silences cut the file into four parts.
    EXPECT_EQ(FileNames(parts).size(), 4u);
    // Answering No opens none of the parts.
    ASSERT_EQ(services.documents.Count(), 1u);
    ExpectFrameKeysWork("Split by silence");
}

TEST_F(MainFrameSplitTest, APartReplacingAnOpenFileKeepsTheWindowDisabledUntilTheSplitEnds) {
    const std::string parts = Folder("parts");
    // Both part names already exist, so each of the two parts asks before replacing.
    Copy(TaggedMp3(), "parts/song-01.mp3");
    Copy(TaggedMp3(), "parts/song-02.mp3");
    // song-01.mp3 is open, so one of the parts replaces a file that is in use.
    Open(parts + "/song-01.mp3");
    AudioDocument* document = Open(Copy(TaggedMp3(), "song.mp3"));
    // One cut at 10 s gives two parts.
    frame->View()->SetCutLines({10000});
    // The expectations come in order: the folder, one replace question per part, then No to
    // opening.
    wxTEST_DIALOG(Key('B', wxMOD_CONTROL), ExpectFolder(parts), ExpectReplace(frame), ExpectReplace(frame),
                  ExpectOpenResult(false));
    // The window is enabled again once the split has finished.
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_NEAR(Mp3DurationMs(parts + "/song-01.mp3"), 10000, 2 * kMsPerFrame) << "the open file was replaced";
    EXPECT_NEAR(Mp3DurationMs(parts + "/song-02.mp3"), document->Duration() - 10000, 2 * kMsPerFrame);
    EXPECT_NE(services.documents.FindByPath(parts + "/song-01.mp3"), nullptr) << "and opened again";
}

TEST_F(MainFrameSplitTest, AClickIntoABoxTakesTheTypedValue) {
    Open(Copy(TaggedMp3(), "a.mp3"));
    struct Case {
        const char* what;
        SpecInputBox* box;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"size box, its mode chosen by the click", Panel()->SizeBox(), "1", "1"},
        {"size box again", Panel()->SizeBox(), "2", "2"},
        {"duration box", Panel()->DurationBox(), "00:00:50", "00:00:50"},
        {"duration box again", Panel()->DurationBox(), "01:10", "01:10:50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The keyboard is elsewhere before each click.
        frame->View()->SetFocus();
        PumpEvents(100);
        ClickOn(c.box);
        PumpEvents(100);
        wxUIActionSimulator sim;
        sim.Text(c.typed);
        PumpEvents(200);
        EXPECT_EQ(c.box->GetValue(), c.expected);
    }
    // The last value, 01:10:50, is read as hours, minutes and seconds: (3600 + 600 + 50) × 1000 =
    // 4250000 ms.
    EXPECT_EQ(Panel()->GetDurationMs(), (3600 + 10 * 60 + 50) * 1000);
}

}  // namespace
