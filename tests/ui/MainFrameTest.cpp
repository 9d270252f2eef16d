// The main window driven as a user drives it: real clicks and keys on the test display, dialogs
// answered through the toolkit's testing hook, files made by the test.
#include "app/FileInfoBox.h"
#include "app/FileListCtrl.h"
#include "app/SplitWindow.h"
#include "editing/DocumentEditor.h"
#include "formats/CMP3Info.h"
#include "formats/Id3Tags.h"
#include "support/TestSupport.h"
#include "ui/CZPropertySheet.h"
#include "ui/FileTagBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/GraphView.h"
#include "MainFrameFixture.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// The bytes of every audio frame of an MP3 file, in order.
std::vector<std::vector<uint8_t>> Frames(const std::string& path) {
    CMP3Info info;
    EXPECT_TRUE(info.Probe(path));
    EXPECT_TRUE(info.Scan(path, 0, true, nullptr));
    const std::vector<uint8_t> bytes = testsupport::ReadAll(path);
    std::vector<std::vector<uint8_t>> frames;
    // Each frame runs from its own offset to the next frame's offset. The last one ends at
    // LastFrameEnd.
    const auto count = static_cast<int64_t>(info.FrameTableSize());
    for (int64_t i = 0; i < count; ++i) {
        const int64_t begin = info.FrameOffset(i);
        const int64_t end = i + 1 < count ? info.FrameOffset(i + 1) : info.LastFrameEnd();
        // The end is capped at the file size so that a last frame reported past the end cannot
        // read beyond the bytes.
        frames.emplace_back(bytes.begin() + begin, bytes.begin() + std::min<int64_t>(end, bytes.size()));
    }
    return frames;
}

using MainFrameTest = MainFrameFixture;

TEST_F(MainFrameTest, WithoutDocumentOnlyFileAndProgramCommandsAreEnabled) {
    // UpdateUi runs the update handlers first, so the menu states reflect having no document.
    UpdateUi();
    for (int id : {ID_OPEN, ID_OPEN_CUE, ID_RECORD, ID_PREFERENCES, ID_EXIT, ID_HELP, ID_SUPPORT, ID_ABOUT})
        EXPECT_TRUE(MenuEnabled(id)) << id;
    for (int id : {ID_SAVE, ID_SAVE_AS, ID_CLOSE, ID_CLOSE_ALL, ID_UNDO, ID_REDO, ID_CUT, ID_COPY, ID_PASTE,
                   ID_DELETE, ID_TRIM, ID_INSERT_SILENCE, ID_SPLIT, ID_JOIN, ID_FADE_IN, ID_FADE_OUT, ID_NORMALIZE,
                   ID_ZOOM_IN, ID_ZOOM_OUT, ID_PLAY})
        EXPECT_FALSE(MenuEnabled(id)) << id;
    EXPECT_TRUE(frame->ToolButton(ID_OPEN)->IsEnabled());
    EXPECT_FALSE(frame->ToolButton(ID_PLAY)->IsEnabled());
    EXPECT_FALSE(frame->View()->IsEnabled());
    EXPECT_FALSE(frame->TagPanel()->IsEnabled());
}

TEST_F(MainFrameTest, HidingTheSideSheetWidensTheSplitterAndHidesTheFormatBox) {
    const int width = frame->Splitter()->GetSize().x;
    // With the side sheet shown, the splitter leaves 321 px of the client width to the right.
    EXPECT_EQ(width, frame->GetClientSize().x - 321);
    EXPECT_TRUE(frame->InfoBox()->IsShown());
    wxUIActionSimulator sim;
    const wxRect strip = frame->ToggleStripRect();
    // The click lands 3 px into the toggle strip, halfway down it.
    sim.MouseMove(frame->ClientToScreen(strip.GetPosition() + wxPoint(3, strip.height / 2)));
    PumpEvents(50);
    sim.MouseClick();
    PumpEvents(150);
    EXPECT_FALSE(frame->IsSideSheetShown());
    EXPECT_EQ(frame->Splitter()->GetSize().x, width + 305);
    EXPECT_FALSE(frame->InfoBox()->IsShown());
    EXPECT_FALSE(frame->SideSheet()->IsShown());
}

TEST_F(MainFrameTest, OpeningFilesByKindAndOnce) {
    const std::string upper = Copy(TaggedMp3(), "SONG.MP3");
    const std::string text = Copy(TaggedMp3(), "notes.txt");
    // The .txt copy is refused with one message answered OK, which makes the whole call return
    // false while the MP3 still opens.
    wxTEST_DIALOG(EXPECT_FALSE(frame->OpenWithProgress({upper, text})),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("Unable to open file for the .txt"));
    ASSERT_EQ(services.documents.Count(), 1u);
    AudioDocument* song = frame->ShownDocument();
    ASSERT_NE(song, nullptr);
    // An upper-case extension is accepted, and the name is kept as given.
    EXPECT_EQ(song->Info().name, "SONG.MP3");
    EXPECT_EQ(frame->FileList()->GetItemText(0, 1), "SONG.MP3");
    EXPECT_EQ(frame->InfoBox()->GetText(FileInfoBox::Format), "MPEG 1 layer 3");
    EXPECT_EQ(frame->TagPanel()->GetField(FileTagBox::Title), "Tone");
    EXPECT_EQ(frame->TagPanel()->GetGenreText(), "Rock");
    EXPECT_TRUE(frame->View()->IsEnabled());

    const std::string other = Copy(TaggedMp3(), "other.mp3");
    Open(other);
    EXPECT_EQ(services.documents.Count(), 2u);
    // Opening a path that is already open returns the existing document and adds no second one.
    EXPECT_EQ(Open(upper), song) << "an open file is shown, not opened again";
    EXPECT_EQ(services.documents.Count(), 2u);
    EXPECT_EQ(frame->FileList()->GetItemCount(), 2);
    // The shown document's row, the first one, is the selected one.
    EXPECT_EQ(frame->FileList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
}

TEST_F(MainFrameTest, SpaceTypesABlankInATagFieldAndCtrlPPlaysFromAnywhere) {
    Open(Copy(TaggedMp3(), "a.mp3"));
    // Page two holds the tag fields, which must be visible before they can take the focus.
    frame->SideSheet()->ShowPage2();
    wxTextCtrl* title = frame->TagPanel()->TextBox(FileTagBox::Title);
    title->SetFocus();
    PumpEvents(100);
    title->SetInsertionPointEnd();
    // A space typed in a text field goes into the text and does not start or stop playback.
    Key(' ');
    EXPECT_EQ(title->GetValue(), "Tone ");
    EXPECT_FALSE(frame->IsPlaying());
    EXPECT_TRUE(frame->ShownDocument()->IsModified()) << "typing a tag marks the document";
    // Ctrl+P still toggles playback while the focus is in the tag field, and the tooltip and the
    // menu label switch with it.
    Key('P', wxMOD_CONTROL);
    EXPECT_TRUE(frame->IsPlaying());
    EXPECT_EQ(frame->ToolButton(ID_PLAY)->GetToolTipText(), "Stop Playing (Ctrl+P)");
    EXPECT_EQ(frame->Menu(2)->FindItem(ID_PLAY)->GetItemLabel(), "Stop Playing\tCtrl+P");
    Key('P', wxMOD_CONTROL);
    EXPECT_FALSE(frame->IsPlaying());
    EXPECT_EQ(frame->ToolButton(ID_PLAY)->GetToolTipText(), "Play (Ctrl+P)");
}

TEST_F(MainFrameTest, CtrlCInATextFieldCopiesTheText) {
    Open(Copy(TaggedMp3(), "a.mp3"));
    frame->View()->SetSelection(1000, 2000);
    frame->SideSheet()->ShowPage2();
    wxTextCtrl* artist = frame->TagPanel()->TextBox(FileTagBox::Artist);
    artist->SetFocus();
    PumpEvents(100);
    artist->SelectAll();
    Key('C', wxMOD_CONTROL);
    // With a text field focused, Ctrl+C copies its text only. The audio clipboard stays empty even
    // though audio is selected.
    EXPECT_FALSE(services.clipboard.HasData()) << "no audio was copied";
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), "Tester");

    // With the focus on the list, Ctrl+C copies the selected audio.
    frame->FileList()->SetFocus();
    PumpEvents(100);
    Key('C', wxMOD_CONTROL);
    EXPECT_TRUE(services.clipboard.HasData());
}

TEST_F(MainFrameTest, NoShortcutReachesTheWindowWhileAModalDialogIsOpen) {
    Open(Copy(TaggedMp3(), "a.mp3"));
    wxDialog dialog(frame, wxID_ANY, "modal", wxPoint(0, 0), wxSize(200, 100));
    // CallAfter runs inside the dialog's modal loop, so the keys are sent while the dialog is
    // open, and then the loop is ended.
    dialog.CallAfter([&] {
        PumpEvents(200);
        Key('P', wxMOD_CONTROL);
        Key(WXK_SPACE);
        Key('W', wxMOD_CONTROL);
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    PumpEvents(100);
    // Neither playback nor a closed document follows from keys sent during the modal dialog.
    EXPECT_FALSE(frame->IsPlaying());
    EXPECT_EQ(services.documents.Count(), 1u);
}

TEST_F(MainFrameTest, CloseAllWithCancelKeepsTheRestOpen) {
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
        Open(Copy(TaggedMp3(), name));
    services.documents.At(1)->SetModified(true);
    // Documents close in list order, so 1.mp3 goes and the question about 2.mp3 is cancelled,
    // which stops the rest.
    wxTEST_DIALOG(EXPECT_FALSE(frame->CloseAll(false)),
                  wxExpectModal<wxMessageDialog>(wxID_CANCEL).Describe("changes of 2.mp3"));
    ASSERT_EQ(services.documents.Count(), 2u);
    EXPECT_EQ(services.documents.At(0)->Info().name, "2.mp3");
    EXPECT_EQ(frame->ShownDocument()->Info().name, "3.mp3");
    EXPECT_EQ(frame->FileList()->GetItemCount(), 2);
    // The remaining rows are numbered again from 1.
    EXPECT_EQ(frame->FileList()->GetItemText(0, 0), "1");
    EXPECT_EQ(frame->FileList()->GetItemText(0, 1), "2.mp3");
}

TEST_F(MainFrameTest, ClosingAModifiedDocumentAsksYesNoOrCancel) {
    const std::string path = Copy(TaggedMp3(), "a.mp3");
    const auto original = testsupport::ReadAll(path);

    AudioDocument* document = Open(path);
    document->RemoveRange(0, 5000, true);
    document->SetModified(true);
    // Cancel returns false and keeps the document open, shown and modified.
    wxTEST_DIALOG(EXPECT_FALSE(frame->CloseDocument(document)), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(frame->ShownDocument(), document);
    EXPECT_TRUE(document->IsModified());

    wxTEST_DIALOG(EXPECT_TRUE(frame->CloseDocument(document)), wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(services.documents.Count(), 0u);
    // No closes without writing, so the file's bytes are unchanged.
    EXPECT_EQ(testsupport::ReadAll(path), original) << "No leaves the file alone";
    EXPECT_EQ(frame->ShownDocument(), nullptr);
    EXPECT_FALSE(frame->View()->IsEnabled());

    document = Open(path);
    document->RemoveRange(0, 5000, true);
    document->SetModified(true);
    wxTEST_DIALOG(EXPECT_TRUE(frame->CloseDocument(document)), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_EQ(services.documents.Count(), 0u);
    // Yes saves the edit that removed 5 s, so the file shrinks.
    EXPECT_LT(testsupport::ReadAll(path).size(), original.size()) << "Yes saved the shorter document";
}

// Yes to the question and then no save (the file dialog cancelled, the file not writable) leaves
// the document open and changed, however the close was asked for.
TEST_F(MainFrameTest, AYesWithoutASaveKeepsTheDocumentOpen) {
    AudioDocument* document = Open(Copy(TaggedMp3(), "a.mp3"));
    document->RemoveRange(0, 5000, true);
    document->SetModified(true);
    // Every way of closing checks the same four things, so the check is shared and tagged with how
    // the close was asked for.
    auto expectKept = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(services.documents.Count(), 1u);
        EXPECT_EQ(frame->ShownDocument(), document);
        EXPECT_TRUE(document->IsModified());
        EXPECT_TRUE(frame->IsShown());
    };
    // Without a file of its own (as a recording) the document asks for one.
    document->SetPath({});
    const auto yes = wxExpectModal<wxMessageDialog>(wxID_YES).Describe("the unsaved-changes question");
    const auto cancel = wxExpectDismissableModal<wxFileDialog>(wxID_CANCEL);
    wxTEST_DIALOG(EXPECT_FALSE(frame->CloseDocument(document)), yes, cancel);
    expectKept("Close");
    wxTEST_DIALOG(EXPECT_FALSE(frame->CloseAll(false)), yes, cancel);
    expectKept("Close All");
    wxTEST_DIALOG(EXPECT_FALSE(frame->Close()), yes, cancel);
    expectKept("closing the window");
    // A forced close has no result to check, so only the kept document is checked.
    wxTEST_DIALOG(frame->Close(true), yes, cancel);
    expectKept("Exit or the session's end");
    settings.SetCloseToTray(true);
    wxTEST_DIALOG(frame->Close(), yes, cancel);
    expectKept("close to tray");
    settings.SetCloseToTray(false);

    // A file that cannot be written.
    document->SetPath(dir.File("missing/a.mp3"));
    wxTEST_DIALOG(EXPECT_FALSE(frame->CloseDocument(document)), yes,
                  wxExpectModal<wxMessageDialog>(wxID_OK).Optional().Describe("an error about the save"));
    expectKept("failed save");
}

// A whole editing job through the mouse and the keyboard.
TEST_F(MainFrameTest, SelectDeleteUndoRedoAndSaveAs) {
    const std::string source = Copy(TaggedMp3(), "song.mp3");
    AudioDocument* document = Open(source);
    ASSERT_NE(document, nullptr);
    PumpEvents(200);

    wxUIActionSimulator sim;
    sim.MouseMove(ViewPoint(10000));
    PumpEvents(50);
    sim.MouseDown();
    PumpEvents(50);
    // The pointer moves in 2000 ms steps from 10 s to 20 s so that the view tracks a drag and not
    // a jump.
    for (int64_t ms = 12000; ms <= 20000; ms += 2000) {
        sim.MouseMove(ViewPoint(ms));
        PumpEvents(50);
    }
    sim.MouseUp();
    PumpEvents(150);
    const GraphSelection selection = frame->View()->GetSelection();
    ASSERT_NEAR(selection.start, 10000, 500);
    ASSERT_NEAR(selection.start + selection.length, 20000, 500);

    // The focus goes to the list so that Delete, Ctrl+Z and Ctrl+Y are handled by the frame.
    frame->FileList()->SetFocus();
    PumpEvents(50);
    const int64_t before = document->Duration();
    Key(WXK_DELETE);
    // The length should drop by the selection to within 60 ms.
    EXPECT_NEAR(static_cast<double>(document->Duration()), static_cast<double>(before) - selection.length, 60);
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(document->Duration(), before);
    Key('Y', wxMOD_CONTROL);
    EXPECT_LT(document->Duration(), before);

    const std::string saved = dir.File("cut.mp3");
    wxCommandEvent saveAs(wxEVT_MENU, ID_SAVE_AS);
    // Save As is sent as a menu event, and its file dialog is answered with the new path.
    wxTEST_DIALOG(frame->ProcessWindowEvent(saveAs), ExpectFile(saved));
    PumpEvents(100);

    // The saved file is the source's frames without one run of them: the selected ten seconds.
    // Behind the cut a few frames are repacked to need no data from before it (clean cuts), until
    // the source's own frames can follow.
    const auto all = Frames(source);
    const auto kept = Frames(saved);
    ASSERT_LT(kept.size(), all.size());
    size_t head = 0;
    // Frames before the cut match the source one for one. For example, a cut at about 10000 ms
    // leaves about 383 matching frames.
    while (head < kept.size() && kept[head] == all[head])
        ++head;
    const size_t removed = all.size() - kept.size();
    size_t resumed = head;
    // Kept frame i matches source frame i + removed once the repacked frames behind the cut are
    // over.
    while (resumed < kept.size() && kept[resumed] != all[resumed + removed])
        ++resumed;
    // At most 30 frames may be repacked behind the cut.
    EXPECT_LE(resumed - head, 30u);
    for (size_t i = resumed; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], all[i + removed]) << "frame " << i;
    const double msPerFrame = 1152.0 * 1000 / 44100;
    EXPECT_NEAR(head * msPerFrame, selection.start, 2 * msPerFrame);
    // The frame counts turn back into milliseconds for the cut's start and length, within two
    // frames.
    EXPECT_NEAR(removed * msPerFrame, selection.length, 2 * msPerFrame);

    AudioFileInfo tags;
    ReadId3Tags(saved, tags);
    EXPECT_EQ(tags.title, "Tone");
    EXPECT_EQ(tags.genre, "Rock");

    // After Save As the document takes the new path, counts as unchanged, and its list row shows
    // the new name.
    EXPECT_EQ(document->Info().path, saved);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(frame->FileList()->GetItemText(0, 1), "cut.mp3");
    EXPECT_EQ(frame->InfoBox()->GetText(FileInfoBox::Duration), "20s");
}

}  // namespace
