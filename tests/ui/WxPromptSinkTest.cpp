// The GUI's prompt sink called from an engine thread (a player, pre-decoder or recorder): the
// error box is shown later by the GUI thread, never by the caller's thread, and a question asked
// there is answered "No" without a box.
#include "UiTestSupport.h"
#include "app/WxSinks.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/thread.h>

#include <atomic>
#include <thread>

namespace {

// What the box looked like and on which thread it was shown.
struct ShownBox {
    wxString message;
    wxString caption;
    long style = 0;
    bool onGuiThread = false;
    int shown = 0;
};

class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
public:
    explicit ExpectBox(ShownBox* seen, int answer = wxID_OK) : m_seen(seen), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        m_seen->message = dialog->GetMessage();
        m_seen->caption = dialog->GetCaption();
        m_seen->style = dialog->GetMessageDialogStyle();
        m_seen->onGuiThread = wxIsMainThread();
        ++m_seen->shown;
        return m_answer;
    }

private:
    ShownBox* m_seen;
    int m_answer;
};

}  // namespace

TEST(WxPromptSink, ErrorsFromAWorkerThreadAreShownByTheGuiThread) {
    ShownFrame frame;
    WxPromptSink sink(frame.get());
    ShownBox seen;
    std::atomic<bool> answered{true};
    wxTEST_DIALOG(
        {
            std::thread worker([&] {
                sink.ShowError("Unable to create a predecode thread.");
                answered = sink.AskYesNo("Do you want to replace the existing file?");
            });
            worker.join();
            // The worker came back without a box: nothing has been shown yet.
            EXPECT_EQ(seen.shown, 0);
            PumpEvents(200);
        },
        ExpectBox(&seen));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_TRUE(seen.onGuiThread);
    EXPECT_EQ(seen.message, "Unable to create a predecode thread.");
    EXPECT_EQ(seen.caption, "Message");
    EXPECT_FALSE(answered);
}

TEST(WxPromptSink, OnTheGuiThreadTheBoxIsShownAtOnce) {
    ShownFrame frame;
    WxPromptSink sink(frame.get());
    ShownBox seen;
    wxTEST_DIALOG(sink.ShowError("Unable to open source file."), ExpectBox(&seen));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.message, "Unable to open source file.");
    ShownBox question;
    wxTEST_DIALOG(EXPECT_TRUE(sink.AskYesNo("Do you want to replace the existing file?")),
                  ExpectBox(&question, wxID_YES));
    EXPECT_EQ(question.caption, "Cadenzo");
    EXPECT_TRUE(question.style & wxICON_WARNING);
    EXPECT_TRUE(question.style & wxNO_DEFAULT) << "Enter must not replace the file";
    wxTEST_DIALOG(EXPECT_FALSE(sink.AskYesNo("Do you want to replace the existing file?")),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
}
