// The main window's Preferences command: the dialog opens over the window, Ok hands its values to
// the program's settings, the tray icon, the writer and the recorder, Cancel leaves everything as
// it was.
#include "TrayHost.h"
#include "UiTestSupport.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/CommandTable.h"
#include "app/SplitAppFrame.h"
#include "app/TrayIcon.h"
#include "recording/Recorder.h"
#include "support/TestSupport.h"
#include "ui/PreferenceDlg.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/timer.h>

using testsupport::TempDir;

namespace {

class PreferencesCommandTest : public ::testing::Test {
protected:
    PreferencesCommandTest()
        : settings(SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"}),
          frame(new SplitAppFrame(settings, services, &recorder)) {
        EXPECT_TRUE(tray.IsRunning());
        settings.Load();
        frame->SetPosition(wxPoint(0, 0));
        frame->Show();
        PumpEvents(150);
    }

    ~PreferencesCommandTest() override {
        frame->Destroy();
        PumpEvents(50);
    }

    // Runs the command and, once its dialog is up, act on it; the dialog the command showed.
    void RunPreferences(const std::function<void(PreferenceDlg&)>& act) {
        bool shown = false;
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<PreferenceDlg*>(window); dialog && dialog->IsModal() && !shown) {
                    shown = true;
                    poll.Stop();
                    EXPECT_EQ(dialog->GetParent(), frame);
                    dialog->Raise();
                    PumpEvents(100);
                    act(*dialog);
                }
        });
        poll.Start(50);
        wxCommandEvent command(wxEVT_MENU, ID_PREFERENCES);
        frame->ProcessWindowEvent(command);
        poll.Stop();
        EXPECT_TRUE(shown);
    }

    static void Change(PreferenceDlg& dialog) {
        static_cast<wxChoice*>(dialog.FindWindow(PreferenceDlg::kBitrateId))->SetSelection(5);  // 128 kbps
        ClickOn(dialog.FindWindow(PreferenceDlg::kSeamlessCutsId));
        ClickOn(dialog.FindWindow(PreferenceDlg::kSkipSilenceId));
        ClickOn(dialog.FindWindow(PreferenceDlg::kCloseToTrayId));
        PumpEvents(50);
    }

    // A tray on the display: without one the dialog offers no "Close to tray".
    TrayHost tray;
    TempDir dir;
    AppSettings settings;
    AppServices services;
    Recorder recorder;
    SplitAppFrame* frame;
};

TEST_F(PreferencesCommandTest, CancelChangesNothing) {
    RunPreferences([](PreferenceDlg& dialog) {
        Change(dialog);
        ClickOn(dialog.FindWindow(PreferenceDlg::kCancelId));
    });
    EXPECT_EQ(settings.GetRecordingSettings().bitRate, 256);
    EXPECT_TRUE(settings.GetSeamlessCuts());
    EXPECT_TRUE(services.writer.SeamlessCuts());
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Removed);
}

TEST_F(PreferencesCommandTest, OkAppliesToSettingsWriterAndRecorder) {
    RunPreferences([](PreferenceDlg& dialog) {
        Change(dialog);
        ClickOn(dialog.FindWindow(PreferenceDlg::kOkId));
    });
    EXPECT_EQ(settings.GetRecordingSettings().bitRate, 128);
    EXPECT_TRUE(settings.GetRecordingSettings().skipSilence);
    EXPECT_FALSE(settings.GetSeamlessCuts());
    EXPECT_FALSE(services.writer.SeamlessCuts());
    EXPECT_TRUE(settings.GetCloseToTray());
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Idle);
    // The recorder took the new settings and they were stored as it resolved them.
    EXPECT_EQ(recorder.GetSettings().bitRate, 128);
    EXPECT_TRUE(recorder.GetSettings().skipSilence);
    AppSettings stored(settings.GetLocation());
    stored.Load();
    EXPECT_EQ(stored.GetRecordingSettings(), recorder.GetSettings());
    EXPECT_FALSE(stored.GetSeamlessCuts());
}

// Opened from the tray while the window is hidden: without the tray icon nothing could reach the
// program any more, so the window comes back.
TEST_F(PreferencesCommandTest, UntickingCloseToTrayWhileHiddenShowsTheWindow) {
    settings.SetCloseToTray(true);
    frame->UpdateTrayIcon();
    frame->Hide();
    PumpEvents(100);
    RunPreferences([](PreferenceDlg& dialog) {
        ClickOn(dialog.FindWindow(PreferenceDlg::kCloseToTrayId));
        ClickOn(dialog.FindWindow(PreferenceDlg::kOkId));
    });
    PumpEvents(100);
    EXPECT_FALSE(settings.GetCloseToTray());
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Removed);
    EXPECT_TRUE(frame->IsShown());
}

} // namespace
