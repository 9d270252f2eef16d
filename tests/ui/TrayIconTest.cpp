// The main window in the notification area, with a real tray (trayer) on the test display: the
// icon comes and goes with closeToTray, the close box hides the window into the tray, and the
// icon's menu.
#include "TrayHost.h"
#include "UiTestSupport.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/CommandTable.h"
#include "app/SplitAppFrame.h"
#include "app/TrayIcon.h"
#include "support/TestSupport.h"
#include "ui/WindowTitle.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <memory>

using testsupport::TempDir;

namespace {

// Waits up to two seconds for the tray to show count icons.
size_t WaitForTrayIcons(size_t count) {
    // Up to 40 rounds of 50 ms, about two seconds; the actual count is returned so a failed
    // expectation shows it.
    for (int i = 0; i < 40 && ShownTrayIcons().size() != count; ++i)
        PumpEvents(50);
    return ShownTrayIcons().size();
}

// The whole suite shares one trayer, while each test builds and shows its own main window.
class TrayIconTest : public ::testing::Test {
protected:
    // The tray is started once per suite because its startup can take seconds.
    static void SetUpTestSuite() { host = new TrayHost; }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }

    // A fatal failure in SetUp skips the test body, so no test runs without a tray.
    void SetUp() override { ASSERT_TRUE(host->IsRunning()) << "no tray on the test display"; }

    // frame is a weak reference that is null once the window has been destroyed, for example by
    // its own close box, so Destroy is only called on a live window.
    ~TrayIconTest() override {
        if (frame)
            frame->Destroy();
        PumpEvents(100);
    }

    // closeToTray is set before the frame is built; after that, a changed setting only takes
    // effect through UpdateTrayIcon.
    void Build(bool closeToTray) {
        settings.SetCloseToTray(closeToTray);
        frame = new SplitAppFrame(settings, services, nullptr);
        frame->SetPosition(wxPoint(0, 0));
        frame->Show();
        PumpEvents(150);
    }

    static TrayHost* host;
    TempDir dir;
    AppSettings settings{SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"}};
    AppServices services;
    // The weak reference is what lets the tests check whether the window still exists, with
    // EXPECT_FALSE(frame).
    wxWeakRef<SplitAppFrame> frame;
};

TrayHost* TrayIconTest::host = nullptr;

TEST_F(TrayIconTest, WithCloseToTrayTheCloseBoxHidesTheWindowAndTheIconStays) {
    Build(true);
    EXPECT_EQ(WaitForTrayIcons(1), 1u);
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Idle);

    // The close box is found by its id among the frame's child windows.
    ClickOn(frame->FindWindow(WindowTitle::kCloseId));
    PumpEvents(200);
    // ASSERT stops the test before the null frame would be dereferenced.
    ASSERT_TRUE(frame) << "the close box ended the program";
    EXPECT_FALSE(frame->IsShown());
    EXPECT_EQ(WaitForTrayIcons(1), 1u);
}

TEST_F(TrayIconTest, WithoutCloseToTrayThereIsNoIconAndTheCloseBoxEndsTheWindow) {
    Build(false);
    // 300 ms gives the tray time to embed an icon if one were shown.
    PumpEvents(300);
    EXPECT_TRUE(ShownTrayIcons().empty());
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Removed);
    // Recording states are not shown either.
    frame->ShowTrayRecording(true);
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Removed);

    ClickOn(frame->FindWindow(WindowTitle::kCloseId));
    PumpEvents(200);
    // A null weak reference means the close box destroyed the window.
    EXPECT_FALSE(frame);
}

TEST_F(TrayIconTest, TurningCloseToTrayOffRemovesTheIconAtOnceAndOnShowsItIdle) {
    Build(true);
    frame->ShowTrayRecording(true);
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Recording);
    frame->ShowTrayRecording(false);
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Idle);
    ASSERT_EQ(WaitForTrayIcons(1), 1u);

    // The setting alone leaves the icon as it is; UpdateTrayIcon applies it.
    settings.SetCloseToTray(false);
    frame->UpdateTrayIcon();
    EXPECT_EQ(WaitForTrayIcons(0), 0u);
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Removed);

    settings.SetCloseToTray(true);
    frame->UpdateTrayIcon();
    EXPECT_EQ(WaitForTrayIcons(1), 1u);
    EXPECT_EQ(frame->GetTrayIcon()->GetState(), TrayIcon::State::Idle);
}

TEST_F(TrayIconTest, TheMenuListsItsItemsInOrderWithPreferencesEnabledWhileIdle) {
    Build(true);
    // The menu is newly created and owned by the unique_ptr.
    std::unique_ptr<wxMenu> menu(frame->GetTrayIcon()->CreatePopupMenu());
    // UpdateUI runs the update handlers with the tray icon as the source, so the enabled states
    // match the current idle state.
    menu->UpdateUI(frame->GetTrayIcon());
    const struct {
        int id;
        const char* text;
    } expected[] = {{218, "Show Editor"},
                    {225, "Start Recording\tCtrl+Alt+R"},
                    {153, "Preferences"},
                    {wxID_SEPARATOR, ""},
                    {217, "Exit"}};
    // The count must match exactly, so an extra item fails as well as a missing one.
    ASSERT_EQ(menu->GetMenuItemCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), expected[i].id) << i;
        // Separators carry no label or bitmap, so for them only the id is checked.
        if (!item->IsSeparator()) {
            EXPECT_EQ(item->GetItemLabel(), expected[i].text) << i;
            EXPECT_TRUE(item->GetBitmapBundle().IsOk()) << i;
            EXPECT_TRUE(item->IsEnabled()) << i;
        }
    }
}

TEST_F(TrayIconTest, ARightClickOnTheIconOpensItsMenuWhoseFirstItemShowsTheWindow) {
    Build(true);
    ClickOn(frame->FindWindow(WindowTitle::kCloseId));
    PumpEvents(200);
    ASSERT_FALSE(frame->IsShown());
    ASSERT_EQ(WaitForTrayIcons(1), 1u);
    const wxRect icon = ShownTrayIcons().front();

    // The menu runs its own loop until it closes: the keys come from a timer inside it.
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);
        PumpEvents(100);
        sim.Char(WXK_RETURN);
        PumpEvents(100);
    });
    keys.StartOnce(600);
    wxUIActionSimulator sim;
    // The pointer goes to the centre of the icon the tray embedded.
    sim.MouseMove(icon.GetPosition() + wxPoint(icon.width / 2, icon.height / 2));
    PumpEvents(50);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    // 1200 ms covers the timer's 600 ms delay and the 200 ms it pumps, with the menu closing in
    // between.
    PumpEvents(1200);
    EXPECT_TRUE(frame->IsShown()) << "Show Editor was not chosen from the menu";
}

TEST_F(TrayIconTest, ShowEditorRestoresAMinimisedWindowAndExitEndsIt) {
    Build(true);
    frame->Iconize(true);
    PumpEvents(100);
    // The menu command is sent straight to the tray icon, with no real menu shown.
    wxCommandEvent show(wxEVT_MENU, TrayIcon::kShowEditorId);
    frame->GetTrayIcon()->ProcessEvent(show);
    PumpEvents(100);
    EXPECT_FALSE(frame->IsIconized());
    EXPECT_TRUE(frame->IsShown());

    wxCommandEvent exit(wxEVT_MENU, TrayIcon::kExitId);
    frame->GetTrayIcon()->ProcessEvent(exit);
    PumpEvents(200);
    // Exit ends the window even though closeToTray is on.
    EXPECT_FALSE(frame) << "Exit is not kept from ending the program by closeToTray";
}

}  // namespace
