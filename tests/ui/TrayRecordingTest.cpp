// Recording from the notification area with the window hidden in a real tray (trayer) and the
// test sound server: the global hot key Ctrl+Alt+R pressed by another client (xdotool) and clicks
// on the tray icon start and stop a recording, with the balloons that say so.
#include "TrayHost.h"
#include "UiTestSupport.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/CommandTable.h"
#include "app/SplitAppFrame.h"
#include "app/TaskBarBaloon.h"
#include "app/TrayIcon.h"
#include "editing/AudioDocument.h"
#include "recording/Recorder.h"
#include "support/TestSupport.h"
#include "ui/WindowTitle.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

using testsupport::TempDir;

namespace {

// Each test starts from the same state: the recorder configured with default settings, closeToTray
// on, the global hot key registered, exactly one tray icon, and the window hidden into the tray by
// its close box.
class TrayRecordingTest : public ::testing::Test {
protected:
    // The whole suite shares one trayer, since starting it can take seconds.
    static void SetUpTestSuite() { host = new TrayHost; }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(host->IsRunning()) << "no tray on the test display";
        ASSERT_TRUE(recorder.ApplySettings(RecordingSettings{}, &services.prompt));
        settings.SetCloseToTray(true);
        // Unlike the tray icon tests, this frame gets the recorder, so its commands can really
        // record.
        frame = new SplitAppFrame(settings, services, &recorder);
        frame->SetPosition(wxPoint(0, 0));
        frame->Show();
        PumpEvents(150);
        // The hot key must be registered, because the tests press it from another X client.
        ASSERT_TRUE(frame->IsHotKeyRegistered());
        // WaitUntil's default limit of 5 seconds applies here.
        ASSERT_TRUE(WaitUntil([] { return ShownTrayIcons().size() == 1; }));
        // Into the tray with the close box.
        ClickOn(frame->FindWindow(WindowTitle::kCloseId));
        PumpEvents(200);
        ASSERT_FALSE(frame->IsShown());
    }

    // Any recording still running is stopped, and every document is marked unmodified before the
    // frame is destroyed.
    void TearDown() override {
        recorder.StopRecording();
        PumpEvents(300);
        for (size_t i = 0; i < services.documents.Count(); ++i)
            services.documents.At(i)->SetModified(false);
        frame->Destroy();
        PumpEvents(100);
    }

    // xdotool is a separate X client, so the keys reach the display as real input and not as a wx
    // event; the command must exit with status 0.
    void PressHotKey() { EXPECT_EQ(testsupport::RunCommand("xdotool key ctrl+alt+r"), 0); }

    // This left-clicks the centre of the only tray icon; a fatal failure in this helper returns
    // only from the helper, not from the test.
    void ClickTrayIcon() {
        const std::vector<wxRect> icons = ShownTrayIcons();
        ASSERT_EQ(icons.size(), 1u);
        wxUIActionSimulator sim;
        sim.MouseMove(icons.front().GetPosition() + wxPoint(icons.front().width / 2, icons.front().height / 2));
        PumpEvents(50);
        sim.MouseClick();
    }

    // The balloon belongs to the frame, and the same one is checked after every action.
    void ExpectBalloon(const char* title, const char* text) {
        TaskBarBaloon* balloon = frame->GetBalloon();
        EXPECT_TRUE(balloon->IsShown()) << title;
        EXPECT_EQ(balloon->TitleText()->GetLabel(), title);
        EXPECT_EQ(balloon->MessageText()->GetLabel(), text);
    }

    static TrayHost* host;
    TempDir dir;
    AppSettings settings{SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"}};
    AppServices services;
    Recorder recorder;
    SplitAppFrame* frame = nullptr;
};

TrayHost* TrayRecordingTest::host = nullptr;

TEST_F(TrayRecordingTest, CtrlAltRStartsAndThenStopsARecordingAndShowsTheWindowAtTheStop) {
    PressHotKey();
    // Fails the test if recording has not begun within 5 seconds of the key press.
    ASSERT_TRUE(WaitUntil([&] { return recorder.IsRecording(); })) << "the hot key started no recording";
    PumpEvents(200);
    ExpectBalloon("Recording started", "Press Ctrl+Alt+R to stop recording");
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Recording);
    // Starting a recording from the hot key leaves the window hidden.
    EXPECT_FALSE(frame->IsShown()) << "starting leaves the window in the tray";

    // The tray menu while recording: Stop, and Preferences greyed.
    std::unique_ptr<wxMenu> menu(frame->GetTrayIcon()->CreatePopupMenu());
    // Update handlers run with the tray icon as the source, so the labels and enabled states
    // reflect the running recording.
    menu->UpdateUI(frame->GetTrayIcon());
    EXPECT_EQ(menu->FindItem(ID_RECORD)->GetItemLabel(), "Stop Recording\tCtrl+Alt+R");
    EXPECT_FALSE(menu->FindItem(ID_PREFERENCES)->IsEnabled());

    // The recording runs through these 2000 ms, which the Duration check at the end relies on.
    PumpEvents(2000);
    PressHotKey();
    // Stopping shows the window as well, so both conditions are awaited together.
    ASSERT_TRUE(WaitUntil([&] { return !recorder.IsRecording() && frame->IsShown(); }))
        << "the hot key did not stop the recording and show the window";
    PumpEvents(300);
    ExpectBalloon("Recording stoped", "Press Ctrl+Alt+R to start recording");
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Idle);
    // The recording just made is the document the window shows; ASSERT stops the test before a
    // null is dereferenced.
    AudioDocument* recorded = frame->ShownDocument();
    ASSERT_NE(recorded, nullptr);
    EXPECT_GE(recorded->Duration(), 1500) << "the recording did not last while the key was up";
}

TEST_F(TrayRecordingTest, ClickingTheIconStartsARecordingAndClickingAgainStopsItAndShowsTheWindow) {
    ClickTrayIcon();
    ASSERT_TRUE(WaitUntil([&] { return recorder.IsRecording(); })) << "the click started no recording";
    PumpEvents(200);
    ExpectBalloon("Recording started", "Press Ctrl+Alt+R to stop recording");
    // The balloon goes after its 3 seconds.
    EXPECT_TRUE(WaitUntil([&] { return !frame->GetBalloon()->IsShown(); }, 4000));

    ClickTrayIcon();
    ASSERT_TRUE(WaitUntil([&] { return !recorder.IsRecording() && frame->IsShown(); }));
    PumpEvents(300);
    // A stop from the icon shows no balloon, unlike a stop from the hot key.
    EXPECT_FALSE(frame->GetBalloon()->IsShown()) << "a stop from the icon shows no balloon";
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Idle);
}

}  // namespace
