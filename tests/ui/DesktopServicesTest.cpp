// The main window with the desktop's services on a private session bus: a tray that hosts
// StatusNotifierItems (a watcher stand-in), a notification server stand-in and a desktop portal
// stand-in offering global shortcuts. Calls on the bus come from gdbus, as a desktop's would.
#include "SessionBus.h"
#include "UiTestSupport.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/CommandTable.h"
#include "app/GlobalHotKey.h"
#include "app/GlobalShortcutsPortal.h"
#include "app/SplitAppFrame.h"
#include "app/StatusNotifierItem.h"
#include "app/TaskBarBaloon.h"
#include "app/TrayIcon.h"
#include "editing/AudioDocument.h"
#include "recording/Recorder.h"
#include "support/TestSupport.h"
#include "ui/WindowTitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>

using testsupport::LogLines;
using testsupport::SessionBus;
using testsupport::TempDir;

namespace {

// Runs a command while the window's loop goes on (the program answers the bus from that loop).
std::string RunPumping(const std::string& command) {
    // The command runs on another thread, with its error output merged into the returned text so
    // gdbus errors show in failure messages.
    auto run = std::async(std::launch::async, [command] {
        std::string output;
        testsupport::RunCommand(command + " 2>&1", &output);
        return output;
    });
    // The loop polls with a zero wait and pumps in between. A blocking get would stall the
    // window's loop, and gdbus would never get its reply.
    while (run.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        PumpEvents(20);
    return run.get();
}

// Matches on a line's start, so anything a log line adds after the expected prefix doesn't matter.
bool Logged(const std::string& log, const std::string& start) {
    const std::vector<std::string> lines = LogLines(log);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
}

class DesktopServicesTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp skips the test body.
    void SetUp() override { ASSERT_TRUE(bus.IsRunning()) << "no session bus"; }

    // The recorder's settings go in before the frame that uses the recorder is built.
    // Close-to-tray is on, so the close button can hide the window whenever a tray exists.
    void MakeFrame() {
        ASSERT_TRUE(recorder.ApplySettings(RecordingSettings{}, &services.prompt));
        settings.SetCloseToTray(true);
        frame = new SplitAppFrame(settings, services, &recorder);
        frame->Show();
        PumpEvents(150);
    }

    // Tests that never call MakeFrame have nothing to tear down. Recording is stopped and given
    // time to end, and no document is left modified when the frame is destroyed.
    void TearDown() override {
        if (!frame)
            return;
        recorder.StopRecording();
        PumpEvents(300);
        for (size_t i = 0; i < services.documents.Count(); ++i)
            services.documents.At(i)->SetModified(false);
        frame->Destroy();
        PumpEvents(100);
    }

    // The tray item's own bus name, used as the destination of every gdbus call below.
    std::string Item() const { return frame->GetTrayIcon()->GetStatusNotifierItem().BusName(); }
    // The arguments follow "--" so gdbus takes them as method arguments and not as its own
    // options.
    std::string CallItem(const std::string& path, const std::string& method, const std::string& arguments) {
        return RunPumping("gdbus call --session --dest " + Item() + " --object-path " + path + " --method " + method +
                          " -- " + arguments);
    }
    // gdbus prints the property in its text form, so callers search the output for quoted strings
    // and tuple prefixes.
    std::string ItemProperty(const std::string& name) {
        return CallItem("/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get",
                        "org.kde.StatusNotifierItem " + name);
    }

    // Members are built in declaration order: the private bus first, and dir before settings,
    // which takes its file paths from dir.
    SessionBus bus;
    TempDir dir;
    AppSettings settings{SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"}};
    AppServices services;
    Recorder recorder;
    SplitAppFrame* frame = nullptr;
};

// The watcher service is started before the frame, so the tray finds a host when it starts. The
// item must register, show no XEmbed icon beside it, and offer a 22 by 22 pixmap.
TEST_F(DesktopServicesTest, TrayItemRegistersShowsTheWindowAndOffersItsMenu) {
    const std::string log = dir.File("watcher.log");
    ASSERT_TRUE(bus.StartStandIn("sni_watcher.py", "org.kde.StatusNotifierWatcher", log));
    MakeFrame();
    ASSERT_TRUE(WaitUntil([&] { return frame->GetTrayIcon()->IsStatusNotifierItem(); })) << "not hosted";
    EXPECT_TRUE(WaitUntil([&] { return Logged(log, "registered " + Item()); }));
    EXPECT_FALSE(frame->GetTrayIcon()->IsIconInstalled()) << "an XEmbed icon beside the item";
    EXPECT_NE(ItemProperty("IconName").find("'cadenzo'"), std::string::npos);
    EXPECT_NE(ItemProperty("IconPixmap").find("(22, 22, "), std::string::npos);

    ClickOn(frame->FindWindow(WindowTitle::kCloseId));
    // Because of close-to-tray, the close button hides the window; the item's Activate must bring
    // it back.
    ASSERT_TRUE(WaitUntil([&] { return !frame->IsShown(); })) << "not closed into the tray";
    CallItem("/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", "0 0");
    EXPECT_TRUE(WaitUntil([&] { return frame->IsShown(); })) << "Activate did not show the window";

    // The arguments are parent id 0, depth -1 for all levels, and an empty property list, so the
    // whole menu tree comes back in one call.
    const std::string layout = CallItem("/MenuBar", "com.canonical.dbusmenu.GetLayout", "0 -1 '[]'");
    for (const char* text : {"'Show Editor'", "'Start Recording'", "'Preferences'", "'Exit'", "'separator'"})
        EXPECT_NE(layout.find(text), std::string::npos) << text << " missing from " << layout;

    // The menu's Start Recording, then the recording icon; a middle click stops.
    CallItem("/MenuBar", "com.canonical.dbusmenu.Event", std::to_string(ID_RECORD) + " clicked '<0>' 0");
    // The menu event goes to the item whose id is ID_RECORD. While recording, both the icon name
    // and the menu text change, and SecondaryActivate ends the recording.
    ASSERT_TRUE(WaitUntil([&] { return recorder.IsRecording(); })) << "the menu started no recording";
    EXPECT_NE(ItemProperty("IconName").find("'media-record'"), std::string::npos);
    EXPECT_NE(CallItem("/MenuBar", "com.canonical.dbusmenu.GetLayout", "0 -1 '[]'").find("'Stop Recording'"),
              std::string::npos);
    CallItem("/StatusNotifierItem", "org.kde.StatusNotifierItem.SecondaryActivate", "0 0");
    EXPECT_TRUE(WaitUntil([&] { return !recorder.IsRecording(); })) << "the middle click did not stop";
}

TEST_F(DesktopServicesTest, HotKeyMessagesGoToTheNotificationServerWithoutAnXEmbedTray) {
    const std::string watcherLog = dir.File("watcher.log");
    const std::string log = dir.File("notifications.log");
    ASSERT_TRUE(bus.StartStandIn("sni_watcher.py", "org.kde.StatusNotifierWatcher", watcherLog));
    ASSERT_TRUE(bus.StartStandIn("notification_server.py", "org.freedesktop.Notifications", log));
    MakeFrame();
    ASSERT_TRUE(WaitUntil([&] { return frame->GetTrayIcon()->IsStatusNotifierItem(); }));
    // Checking the registration first keeps a missing hot key apart from a key press that went
    // astray.
    ASSERT_TRUE(frame->IsHotKeyRegistered());

    // xdotool sends the key to the display, as a user's key press would.
    EXPECT_EQ(testsupport::RunCommand("xdotool key ctrl+alt+r"), 0);
    ASSERT_TRUE(WaitUntil([&] { return recorder.IsRecording(); }));
    EXPECT_TRUE(WaitUntil([&] { return Logged(log, "notify 1 0 Recording started|Press Ctrl+Alt+R to stop recording"); }))
        << "no notification";
    PumpEvents(1000);
    EXPECT_EQ(testsupport::RunCommand("xdotool key ctrl+alt+r"), 0);
    ASSERT_TRUE(WaitUntil([&] { return !recorder.IsRecording(); }));
    EXPECT_TRUE(WaitUntil([&] { return Logged(log, "notify 1 1 Recording stoped|Press Ctrl+Alt+R to start recording"); }))
        << "the second message does not replace the first";
    // The messages went to the notification server, so the window's own balloon stays hidden.
    EXPECT_FALSE(frame->GetBalloon()->IsShown());
}

// No tray service is started, so even with close-to-tray set the close button must leave the
// window shown.
TEST_F(DesktopServicesTest, WithoutAnyTrayClosingNeverHidesTheWindow) {
    MakeFrame();
    PumpEvents(500);
    EXPECT_FALSE(frame->GetTrayIcon()->IsTrayAvailable());
    ClickOn(frame->FindWindow(WindowTitle::kCloseId));
    PumpEvents(500);
    EXPECT_TRUE(frame->IsShown()) << "hidden with no tray to come back from";
}

// No frame is made here; a bare event handler receives the shortcut events. Only events carrying
// the id given to the portal, 215, are counted. The test presses no key, so the one press must
// come from the portal service started on the bus.
TEST_F(DesktopServicesTest, PortalBindsTheRecordingShortcutAndReportsItsPresses) {
    const std::string log = dir.File("portal.log");
    ASSERT_TRUE(bus.StartStandIn("shortcuts_portal.py", "org.freedesktop.portal.Desktop", log));
    wxEvtHandler target;
    int presses = 0;
    target.Bind(wxEVT_GLOBAL_HOTKEY, [&](wxCommandEvent& event) { presses += event.GetId() == 215; });
    GlobalShortcutsPortal portal(&target, 215);
    EXPECT_TRUE(portal.IsOffered());
    EXPECT_TRUE(WaitUntil([&] { return portal.IsBound(); }));
    EXPECT_TRUE(Logged(log, "bind toggle-recording CTRL+ALT+r")) << "no shortcut asked for";
    EXPECT_TRUE(WaitUntil([&] { return presses == 1; })) << "the press did not arrive";
}

// Nothing on the private bus offers the portal, so it is neither offered nor bound.
TEST_F(DesktopServicesTest, WithoutAPortalNothingIsBound) {
    wxEvtHandler target;
    GlobalShortcutsPortal portal(&target, 215);
    EXPECT_FALSE(portal.IsOffered());
    EXPECT_FALSE(portal.IsBound());
}

}  // namespace
