// The main window's editing and processing commands driven as a user drives them: the click into
// the empty view, Insert Silence, paste, the arrow keys, the fades and Normalize with its preview.
#include "app/CommandTable.h"
#include "app/FileListCtrl.h"
#include "editing/DocumentEditor.h"
#include "support/AudioFixtures.h"
#include "ui/FilteredInputBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/GraphView.h"
#include "ui/NormalizeDlg.h"
#include "ui/Progress.h"
#include "ui/SilenceDlg.h"
#include "MainFrameFixture.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Answers a message box with OK after checking its text.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    explicit ExpectMessage(const wxString& text) : m_text(text) { m_description = text; }
    // Whether the message was shown (copies of the expectation share it).
    bool Shown() const { return *m_shown; }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), m_text);
        *m_shown = true;
        return wxID_OK;
    }

private:
    wxString m_text;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(false);
};

// Runs the event loop until done() holds, for up to ms milliseconds: input from the display can
// take a while to arrive on a loaded machine.
void PumpUntil(const std::function<bool()>& done, int ms = 3000) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        PumpEvents(20);
}

// Once the dialog runs modally (shown by the window under test), brings it to the front and runs
// act inside its loop, so that act can drive it with real input.
class WhenModal {
public:
    WhenModal(wxDialog* dialog, std::function<void()> act) {
        m_timer.Bind(wxEVT_TIMER, [this, dialog, act](wxTimerEvent&) {
            if (!dialog->IsModal())
                return;
            m_timer.Stop();
            dialog->Raise();
            PumpEvents(100);
            act();
            m_acted = true;
        });
        m_timer.Start(50);
    }
    bool Acted() const { return m_acted; }

private:
    wxTimer m_timer;
    bool m_acted = false;
};

// Titles of the progress windows shown while it exists.
class ProgressTitles : public wxEventFilter {
public:
    ProgressTitles() { wxEvtHandler::AddFilter(this); }
    ~ProgressTitles() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
            if (auto* progress = dynamic_cast<Progress*>(event.GetEventObject()))
                titles.push_back(progress->GetTitle());
        return -1;
    }
    std::vector<wxString> titles;
};

// The height in pixels of the waveform the view paints in column x: the run of the colour found
// on its zero line.
int WaveHeight(GraphView* view, int x) {
    const wxSize size = view->GetClientSize();
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        view->Render(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const int zero = 128 * (size.y - 75) / 255 + 40;
    auto same = [&](int y) {
        return image.GetRed(x, y) == image.GetRed(x, zero) && image.GetGreen(x, y) == image.GetGreen(x, zero) &&
               image.GetBlue(x, y) == image.GetBlue(x, zero);
    };
    int top = zero, bottom = zero;
    while (top > 21 && same(top - 1))
        --top;
    while (bottom < size.y - 16 && same(bottom + 1))
        ++bottom;
    return bottom - top + 1;
}

class MainFrameEditTest : public MainFrameFixture {
protected:
    // How far the range can be raised before its loudest peak reaches full scale (dB).
    int Headroom(AudioDocument* document, int64_t start, int64_t length) {
        const std::optional<int> gain = services.gain.DetectGainForFragment(document, start, length);
        EXPECT_TRUE(gain.has_value());
        return gain.value_or(-100);
    }

    // Places the cursor with a real click into the view.
    void ClickViewAt(int64_t ms) {
        wxUIActionSimulator sim;
        sim.MouseMove(ViewPoint(ms));
        PumpEvents(50);
        sim.MouseClick();
        PumpEvents(150);
    }
};

TEST_F(MainFrameEditTest, AClickIntoTheEmptyViewOpensTheOpenDialog) {
    const std::string song = Copy(TaggedMp3(), "song.mp3");
    wxTEST_DIALOG({
        ClickOn(frame->View());
        PumpEvents(200);
    }, ExpectFile(song));
    PumpEvents(100);
    ASSERT_EQ(services.documents.Count(), 1u);
    EXPECT_EQ(frame->ShownDocument()->Info().path, song);
    EXPECT_TRUE(frame->View()->IsEnabled());
}

TEST_F(MainFrameEditTest, InsertSilenceAtTheCursor) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int64_t added;
    };
    const Case cases[] = {
        {"three seconds", {'3', WXK_RETURN}, 3000},
        {"cancelled", {'3', WXK_ESCAPE}, 0},
        {"zero seconds", {'0', WXK_RETURN}, 0},
    };
    AudioDocument* document = Open(Copy(TaggedMp3(), "a.mp3"));
    ASSERT_NE(document, nullptr);
    IFormatController* song = document->Fragments().front().source;
    ClickViewAt(5000);
    const auto cursor = static_cast<int64_t>(frame->View()->GetCursorPosition());
    ASSERT_NEAR(cursor, 5000, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t before = document->Duration();
        UpdateUi();
        WhenModal answer(frame->SilenceDialog(), [&] { TypeKeys(frame->SilenceDialog()->GetSecondsBox(), c.keys); });
        ClickOn(frame->ToolButton(ID_INSERT_SILENCE));
        PumpEvents(100);
        EXPECT_TRUE(answer.Acted());
        EXPECT_NEAR(static_cast<double>(document->Duration() - before), static_cast<double>(c.added), 60);
        EXPECT_EQ(frame->View()->GetCursorPosition(), cursor) << "the cursor stays where the silence begins";
    }
    // The three seconds behind the cursor come from the silence, the rest from the song.
    for (const Fragment& part : document->ExtractRange(cursor + 100, 2800))
        EXPECT_NE(part.source, song);
    for (const Fragment& part : document->ExtractRange(cursor + 3100, 1000))
        EXPECT_EQ(part.source, song);
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(document->FragmentCount(), 1u);
}

TEST_F(MainFrameEditTest, PasteNeedsACursorAndLeavesItAtTheFragmentsStart) {
    AudioDocument* source = Open(Copy(TaggedMp3(), "a.mp3"));
    ASSERT_NE(source, nullptr);
    frame->FileList()->SetFocus();
    PumpEvents(50);
    Key('A', wxMOD_CONTROL);
    Key('C', wxMOD_CONTROL);
    ASSERT_TRUE(services.clipboard.HasData());

    AudioDocument* target = Open(Copy(TaggedMp3(), "b.mp3"));
    ASSERT_NE(target, source);
    ASSERT_LT(frame->View()->GetCursorPosition(), 0);
    const int64_t before = target->Duration();
    // Without a window manager nobody hands the keyboard back to the window after the progress
    // window has gone; a click on a bare spot of the window's bottom edge does.
    ClickAt(frame, wxPoint(frame->GetClientSize().x / 2, frame->GetClientSize().y - 6));
    frame->FileList()->SetFocus();
    PumpEvents(50);
    const ExpectMessage noCursor("Click at position where you want to paste the fragment.");
    wxTEST_DIALOG({
        Key('V', wxMOD_CONTROL);
        PumpUntil([&] { return noCursor.Shown(); });
    }, noCursor);
    EXPECT_EQ(target->Duration(), before);
    EXPECT_FALSE(target->History().CanUndo());

    ClickViewAt(5000);
    const double cursor = frame->View()->GetCursorPosition();
    frame->FileList()->SetFocus();
    PumpEvents(50);
    Key('V', wxMOD_CONTROL);
    EXPECT_NEAR(static_cast<double>(target->Duration()), static_cast<double>(2 * before), 60);
    EXPECT_EQ(frame->View()->GetCursorPosition(), cursor);
    EXPECT_FALSE(frame->View()->HasSelection());
}

TEST_F(MainFrameEditTest, PasteAndJoinRefuseAnotherSampleRate) {
    const std::string other = dir.File("48k.mp3");
    ASSERT_GT(testsupport::EncodeToneMp3(other, {{2.0, 440, 0.5}}, {.sampleRate = 48000}), 0);
    AudioDocument* source = Open(other);
    ASSERT_TRUE(services.editing.CopyToClipboard(*source, 0, 1000));
    AudioDocument* target = Open(Copy(TaggedMp3(), "a.mp3"));
    const int64_t before = target->Duration();
    frame->View()->SetCursorPosition(5000);
    auto command = [this](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        PumpEvents(100);
    };

    const ExpectMessage paste("Unable to paste MPEG 1 Layer 3 48000 Hz data to MPEG 1 Layer 3 44100 Hz file.");
    wxTEST_DIALOG(command(ID_PASTE), paste);
    EXPECT_TRUE(paste.Shown());
    EXPECT_EQ(target->Duration(), before);
    EXPECT_FALSE(target->History().CanUndo());

    // The message comes before the file dialog would.
    const ExpectMessage join("Unable to merge files with different formats: MPEG 1 Layer 3 48000 Hz and MPEG 1 Layer 3 44100 Hz");
    wxTEST_DIALOG(command(ID_JOIN), join);
    EXPECT_TRUE(join.Shown());
    EXPECT_EQ(services.documents.Count(), 2u);
}

TEST_F(MainFrameEditTest, ArrowKeysMoveTheCursorAndShiftExtendsTheSelection) {
    Open(Copy(TaggedMp3(), "a.mp3"));
    GraphView* view = frame->View();
    ClickViewAt(5000);
    frame->FileList()->SetFocus();
    PumpEvents(50);
    const double start = view->GetCursorPosition();
    const double step = static_cast<int64_t>(view->GetMsPerPixel());
    const double column = view->GetMsPerPixel();
    for (int i = 0; i < 3; ++i)
        Key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(view->GetCursorPosition(), start + 3 * step);
    EXPECT_NEAR(view->GetSelection().length, 3 * column, column);
    Key(WXK_LEFT, wxMOD_SHIFT);
    EXPECT_EQ(view->GetCursorPosition(), start + 2 * step);
    EXPECT_NEAR(view->GetSelection().length, 2 * column, column);
    Key(WXK_RIGHT);
    EXPECT_EQ(view->GetCursorPosition(), start + 3 * step);
    EXPECT_EQ(view->GetSelection().length, 0);
    EXPECT_EQ(view->GetSelection().start, start + 3 * step);
}

TEST_F(MainFrameEditTest, FadesShowTheirProgressTitles) {
    AudioDocument* document = Open(Copy(TaggedMp3(), "a.mp3"));
    frame->View()->SetSelection(10000, 5000);
    frame->FileList()->SetFocus();
    PumpEvents(50);
    ProgressTitles progress;
    Key('=', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(document->History().CanUndo(), true);
    // Faded in from silence: the selection's first second is far quieter than its last.
    EXPECT_GT(Headroom(document, 10000, 1000), Headroom(document, 14000, 1000) + 8);
    Key('-', wxMOD_CONTROL);
    EXPECT_EQ(progress.titles, (std::vector<wxString>{"Fade In...", "Fade Out..."}));
}

TEST_F(MainFrameEditTest, NormalizePreviewsTheDetectedLevelAndRaisesTheSelection) {
    AudioDocument* document = Open(Copy(TaggedMp3(), "a.mp3"));
    GraphView* view = frame->View();
    view->SetSelection(10000, 10000);
    view->Refresh();
    const int inside = view->ColumnOfTime(15000), outside = view->ColumnOfTime(25000);
    const int headroom = Headroom(document, 10000, 10000);
    ASSERT_GE(headroom, 5);
    NormalizeDlg* dialog = frame->NormalizeDialog();

    frame->FileList()->SetFocus();
    PumpEvents(50);
    Key('N', wxMOD_CONTROL);
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_EQ(dialog->GetLevelDb(), headroom);
    EXPECT_GT(WaveHeight(view, inside), 1.6 * WaveHeight(view, outside)) << "the selection is shown raised";
    ClickOn(dialog->FindWindow(NormalizeDlg::kCancelId));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_NEAR(WaveHeight(view, inside), WaveHeight(view, outside), 2) << "the preview ended";
    EXPECT_FALSE(document->History().CanUndo());

    frame->FileList()->SetFocus();
    PumpEvents(50);
    Key('N', wxMOD_CONTROL);
    ASSERT_TRUE(dialog->IsShown());
    ProgressTitles progress;
    ClickOn(dialog->FindWindow(NormalizeDlg::kOkId));
    PumpEvents(100);
    EXPECT_EQ(progress.titles, std::vector<wxString>{"Normalize..."});
    EXPECT_LE(Headroom(document, 10000, 10000), 1);
    EXPECT_GE(Headroom(document, 0, 9000), 5) << "outside the selection nothing changed";
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(MainFrameEditTest, NormalizeForAllFilesTakesEveryDocumentWhole) {
    AudioDocument* first = Open(Copy(TaggedMp3(), "a.mp3"));
    AudioDocument* shown = Open(Copy(TaggedMp3(), "b.mp3"));
    frame->View()->SetSelection(10000, 10000);
    NormalizeDlg* dialog = frame->NormalizeDialog();
    frame->FileList()->SetFocus();
    PumpEvents(50);
    Key('N', wxMOD_CONTROL);
    ASSERT_TRUE(dialog->IsShown());
    auto* applyToAll = static_cast<wxCheckBox*>(dialog->FindWindow(NormalizeDlg::kApplyToAllId));
    ClickOn(applyToAll);
    ASSERT_TRUE(applyToAll->IsChecked());
    ClickOn(dialog->FindWindow(NormalizeDlg::kOkId));
    PumpEvents(100);
    for (AudioDocument* document : {first, shown}) {
        SCOPED_TRACE(document->Info().name);
        EXPECT_TRUE(document->History().CanUndo());
        EXPECT_LE(Headroom(document, 0, document->Duration()), 1);
        EXPECT_LE(Headroom(document, 0, 9000), 1);
    }
    applyToAll->SetValue(false);
}

}  // namespace
