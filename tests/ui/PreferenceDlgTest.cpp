// The Preferences dialog on the test display: its layout and texts, the input list the sound
// server gives, and what Ok and Cancel do to the stored settings, driven with real clicks and keys.
#include "UiTestSupport.h"
#include "app/AppSettings.h"
#include "recording/Recorder.h"
#include "support/TestSupport.h"
#include "ui/FilteredInputBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/PreferenceDlg.h"
#include "ui/SkinColours.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using testsupport::TempDir;

namespace {

// The colour handed to each dialog; the text checks below look for it.
const wxColour kTextColour(209, 213, 223);

// A capture device on the test sound server for as long as the object lives; a source without
// ports has one line named like itself.
class ServerDevice {
public:
    // Loads a null source named czprefs with the given description on the test server; the output
    // of pactl is kept and passed to unload-module later.
    explicit ServerDevice(const std::string& description) {
        std::string out;
        testsupport::RunCommand("pactl load-module module-null-source source_name=czprefs 'description=\"" +
                                    description + "\"'",
                                &out);
        m_module = out;
    }
    // Unloading on destruction removes the device at the end of each test that creates it.
    ~ServerDevice() { testsupport::RunCommand("pactl unload-module " + m_module); }

private:
    std::string m_module;
};

// Reads the whole file into a string, so that two snapshots can be compared byte for byte.
std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PreferenceDlgTest : public ::testing::Test {
protected:
    // The settings and autostart files sit in the test's temporary directory.
    SettingsLocation Location() const {
        return {dir.File("settings.ini"), dir.File("autostart.desktop"), "/usr/bin/cadenzo"};
    }

    // The settings as they were stored, read back as at the next start.
    AppSettings Stored() const {
        // A fresh AppSettings loaded from the file, separate from the one the dialog worked on, so
        // it shows only what was written.
        AppSettings stored(Location());
        stored.Load();
        return stored;
    }

    // The default settings stored with the recording part changed by change.
    AppSettings StoredWith(const std::function<void(RecordingSettings&)>& change) {
        // Built without Load, so apart from change every value is a default.
        AppSettings settings(Location());
        RecordingSettings recording = settings.GetRecordingSettings();
        change(recording);
        settings.SetRecordingSettings(recording);
        return settings;
    }

    template <typename T>
    static T* Child(wxWindow& dialog, wxWindowID id) {
        // dynamic_cast checks both that the child exists and that it has the expected type;
        // EXPECT_NE lets the test go on and report further failures.
        auto* child = dynamic_cast<T*>(dialog.FindWindow(id));
        EXPECT_NE(child, nullptr) << id;
        return child;
    }

    TempDir dir;
    Recorder recorder;
};

TEST_F(PreferenceDlgTest, LayoutTextsAndBitrates) {
    const AppSettings settings = StoredWith([](RecordingSettings&) {});
    PreferenceDlg dialog(nullptr, kTextColour, settings, &recorder);
    EXPECT_EQ(dialog.GetClientSize(), wxSize(362, 330));

    const struct {
        wxWindowID id;
        wxPoint position;
        // A zero size means only the position is checked.
        wxSize size;  // 0 x 0: the control's own size
    } places[] = {
        {PreferenceDlg::kInputId, {25, 45}, {310, 20}},
        {PreferenceDlg::kBitrateId, {25, 88}, {80, 20}},
        {PreferenceDlg::kUsePreRecordingId, {25, 125}, {}},
        {PreferenceDlg::kMinutesId, {154, 122}, {30, 20}},
        {PreferenceDlg::kSkipSilenceId, {25, 150}, {}},
        {PreferenceDlg::kOpenResultId, {25, 175}, {}},
        {PreferenceDlg::kCloseToTrayId, {25, 200}, {}},
        {PreferenceDlg::kRunAtStartupId, {25, 225}, {}},
        {PreferenceDlg::kSeamlessCutsId, {25, 250}, {}},
        {PreferenceDlg::kOkId, {152, 298}, {93, 20}},
        {PreferenceDlg::kCancelId, {259, 298}, {93, 20}},
    };
    for (const auto& place : places) {
        wxWindow* child = dialog.FindWindow(place.id);
        // ASSERT stops the test before a missing child is dereferenced.
        ASSERT_NE(child, nullptr) << place.id;
        EXPECT_EQ(child->GetPosition(), place.position) << place.id;
        if (place.size != wxSize()) {
            EXPECT_EQ(child->GetSize(), place.size) << place.id;
        }
    }
    EXPECT_NE(dynamic_cast<FlickFreeButton*>(dialog.FindWindow(PreferenceDlg::kOkId)), nullptr);
    EXPECT_NE(dynamic_cast<SpecInputBox*>(dialog.FindWindow(PreferenceDlg::kMinutesId)), nullptr);

    auto* bitrates = Child<wxChoice>(dialog, PreferenceDlg::kBitrateId);
    // Fourteen rates from 320 down to 32; index 5 is 128 kbps, the index the later tests select.
    const wxArrayString expected = wxSplit(
        "320 kbps,256 kbps,224 kbps,192 kbps,160 kbps,128 kbps,112 kbps,96 kbps,80 kbps,64 kbps,56 kbps,"
        "48 kbps,40 kbps,32 kbps",
        ',');
    EXPECT_EQ(bitrates->GetStrings(), expected);
    // The stored defaults: 256 kbps, 120000 ms shown as 2 minutes, pre-recording off (box disabled).
    EXPECT_EQ(bitrates->GetStringSelection(), "256 kbps");
    auto* minutes = Child<SpecInputBox>(dialog, PreferenceDlg::kMinutesId);
    // 120000 ms is 2 minutes of 60000 ms each.
    EXPECT_EQ(minutes->GetValue(), "2");
    EXPECT_FALSE(minutes->IsEnabled());
    EXPECT_TRUE(Child<wxCheckBox>(dialog, PreferenceDlg::kOpenResultId)->IsChecked());

    // Every label is drawn in the caller's text colour where it belongs, the caption in the title strip.
    const wxBitmap painting = Paint(dialog.GetClientSize(), [&](wxDC& dc) { dialog.Render(dc); });
    // True when any pixel of the 20 x 12 block at the point is within 12 of the text colour.
    const auto hasText = [&](wxPoint at) {
        for (int y = at.y; y < at.y + 12; ++y)
            for (int x = at.x; x < at.x + 20; ++x)
                if (ColourNear(PixelAt(painting, x, y), kTextColour, 12))
                    return true;
        return false;
    };
    // The caption in the title strip, the labels above the input and bitrate lists, the word after
    // the minutes box (x 191, right of 154 + 30), and the labels of each switch at x 45.
    for (wxPoint at : {wxPoint(10, 4), wxPoint(26, 30), wxPoint(26, 73), wxPoint(45, 125), wxPoint(191, 125),
                       wxPoint(45, 150), wxPoint(45, 175), wxPoint(45, 200), wxPoint(45, 225), wxPoint(45, 250)})
        EXPECT_TRUE(hasText(at)) << at.x << "," << at.y;
    // The check at 280, 150 lies past the end of the skip-silence label and must hold no text;
    // 300, 160 must be plain panel colour.
    EXPECT_FALSE(hasText(wxPoint(280, 150)));
    EXPECT_TRUE(ColourNear(PixelAt(painting, 300, 160), SkinColours::kPanel, 0));
}

// With no tray the box is disabled unless it is on (so it can still be switched off); the reason
// follows its label and the recording key's route is drawn below the switches.
TEST_F(PreferenceDlgTest, DesktopWithoutATrayDisablesCloseToTrayAndShowsTheKeysRoute) {
    // The box is run both off and on; it stays enabled only when it is on, so a ticked box can
    // still be unticked.
    for (const bool closeToTray : {false, true}) {
        AppSettings settings = StoredWith([](RecordingSettings&) {});
        settings.SetCloseToTray(closeToTray);
        PreferenceDlg dialog(nullptr, kTextColour, settings, &recorder);
        // The dialog is rendered before ShowDesktop so that the later rendering can be compared
        // with it pixel by pixel.
        const wxImage before = Paint(dialog.GetClientSize(), [&](wxDC& dc) { dialog.Render(dc); }).ConvertToImage();
        dialog.ShowDesktop("no tray on this desktop", "For a recording key, bind a command.");
        EXPECT_EQ(Child<wxCheckBox>(dialog, PreferenceDlg::kCloseToTrayId)->IsEnabled(), closeToTray);
        const wxImage after = Paint(dialog.GetClientSize(), [&](wxDC& dc) { dialog.Render(dc); }).ConvertToImage();
        // True when any pixel in the area differs in red, green or blue.
        const auto changedIn = [&](wxRect area) {
            for (int y = area.y; y < area.GetBottom(); ++y)
                for (int x = area.x; x < area.GetRight(); ++x)
                    if (before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y) ||
                        before.GetBlue(x, y) != after.GetBlue(x, y))
                        return true;
            return false;
        };
        // The reason appears on the close-to-tray row (200) from x 120, and the route line below
        // the last switch (y 275); row 225, the switch below, is expected not to change.
        EXPECT_TRUE(changedIn(wxRect(120, 200, 200, 14))) << "no reason after Close to tray";
        EXPECT_TRUE(changedIn(wxRect(26, 275, 300, 14))) << "no route line";
        EXPECT_FALSE(changedIn(wxRect(45, 225, 200, 14))) << "the switch below changed";
    }
    AppSettings settings = StoredWith([](RecordingSettings&) {});
    PreferenceDlg dialog(nullptr, kTextColour, settings, &recorder);
    // With an empty reason the close-to-tray box stays enabled.
    dialog.ShowDesktop("", "Ctrl+Alt+R records everywhere on this desktop.");
    EXPECT_TRUE(Child<wxCheckBox>(dialog, PreferenceDlg::kCloseToTrayId)->IsEnabled());
}

TEST_F(PreferenceDlgTest, InputListComesFromTheSoundServer) {
    ServerDevice device("Desk Mic");
    // -2 is neither an index nor wxNOT_FOUND (-1); it stands for the desk item's position, which
    // is looked up at run time.
    constexpr int kDeskItem = -2;  // the item "Desk Mic : Desk Mic", wherever the server lists it
    const struct {
        const char* name;
        std::function<void(RecordingSettings&)> change;
        int selection;
    } cases[] = {
        {"what the computer plays", [](RecordingSettings&) {}, 0},
        {"a device's line",
         [](RecordingSettings& r) {
             // The device and the line both carry the device's description, so the item reads
             // "Desk Mic : Desk Mic".
             r.inputDeviceName = r.inputLineName = "Desk Mic";
             r.isStereoMixLine = false;
         },
         kDeskItem},
        {"a device that is gone",
         [](RecordingSettings& r) {
             // No device with this name is on the server, so nothing is selected.
             r.inputDeviceName = r.inputLineName = "Old Mic";
             r.isStereoMixLine = false;
         },
         wxNOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AppSettings settings = StoredWith(c.change);
        PreferenceDlg dialog(nullptr, kTextColour, settings, &recorder);
        auto* inputs = Child<wxChoice>(dialog, PreferenceDlg::kInputId);
        // At least "What You Hear" and the desk device are listed.
        ASSERT_GE(inputs->GetCount(), 2u);
        EXPECT_EQ(inputs->GetString(0), "What You Hear");
        const int desk = inputs->FindString("Desk Mic : Desk Mic", true);
        // The desk device comes after "What You Hear", which is always item 0.
        EXPECT_GT(desk, 0);
        EXPECT_EQ(inputs->GetSelection(), c.selection == kDeskItem ? desk : c.selection);
    }
}

// Minutes become milliseconds at 60000 each: 5 gives 300000 and 99 gives 5940000; 100 and 150
// leave the stored 120000 while pre-recording stays on, and 0 switches it off.
TEST_F(PreferenceDlgTest, OkTakesTheMinutesOnlyFromOneToNinetyNine) {
    const struct {
        const char* typed;
        bool ticked;
        int32_t length;
        bool usePreRecording;
    } cases[] = {
        {"5", true, 300000, true},
        {"99", true, 5940000, true},
        {"", false, 120000, false},    // left as shown (2) and not ticked
        {"0", true, 120000, false},    // 0 minutes turns pre-recording off whatever the box says
        {"150", true, 120000, true},   // out of range: the stored length stays
        {"100", true, 120000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts with pre-recording off, so the minutes box is disabled until the tick.
        const AppSettings settings = StoredWith([](RecordingSettings& r) { r.usePreRecording = false; });
        PreferenceDlg dialog(nullptr, kTextColour, settings, &recorder);
        auto* minutes = Child<SpecInputBox>(dialog, PreferenceDlg::kMinutesId);
        auto* tick = Child<wxCheckBox>(dialog, PreferenceDlg::kUsePreRecordingId);
        // Runs the lambda while the dialog is modal and returns the modal result, which is 1 after
        // Ok.
        const int result = ShowModalAndDo(dialog, [&] {
            if (c.ticked) {
                ClickOn(tick);
                PumpEvents(50);
            }
            // Ticking the box enables the minutes at once.
            EXPECT_EQ(minutes->IsEnabled(), c.ticked);
            if (c.ticked) {
                // Selecting first makes the typed text replace the "2" that is shown.
                minutes->SelectAll();
                TypeText(minutes, c.typed);
            }
            ClickOn(dialog.FindWindow(PreferenceDlg::kOkId));
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(dialog.GetSettings().GetRecordingSettings().preRecordLength, c.length);
        EXPECT_EQ(dialog.GetSettings().GetRecordingSettings().usePreRecording, c.usePreRecording);
        // What was written to the file matches what the dialog holds.
        EXPECT_EQ(Stored().GetRecordingSettings(), dialog.GetSettings().GetRecordingSettings());
    }
}

TEST_F(PreferenceDlgTest, ABitrateNotInTheListIsKept) {
    // 100 kbps is not in the list, so nothing is selected, and Ok must not overwrite the rate.
    const AppSettings settings = StoredWith([](RecordingSettings& r) { r.bitRate = 100; });
    PreferenceDlg dialog(nullptr, kTextColour, settings, &recorder);
    EXPECT_EQ(Child<wxChoice>(dialog, PreferenceDlg::kBitrateId)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(ShowModalAndDo(dialog, [&] { ClickOn(dialog.FindWindow(PreferenceDlg::kOkId)); }), 1);
    EXPECT_EQ(Stored().GetRecordingSettings().bitRate, 100);
}

TEST_F(PreferenceDlgTest, OkStoresEveryChoiceAndCancelNone) {
    ServerDevice device("Desk Mic");
    const AppSettings settings = StoredWith([](RecordingSettings&) {});
    // Snapshot of the settings file; after Cancel it must be byte-identical, with no autostart
    // file created.
    const std::string before = Contents(Location().settingsFile);

    const auto change = [&](PreferenceDlg& dialog, wxWindowID endWith) {
        auto* inputs = Child<wxChoice>(dialog, PreferenceDlg::kInputId);
        inputs->SetSelection(inputs->FindString("Desk Mic : Desk Mic", true));
        // Index 5 is 128 kbps.
        Child<wxChoice>(dialog, PreferenceDlg::kBitrateId)->SetSelection(5);
        // Each click flips a switch from its default, so the values expected after Ok are the
        // opposite of the defaults.
        for (wxWindowID id : {PreferenceDlg::kSkipSilenceId, PreferenceDlg::kOpenResultId, PreferenceDlg::kCloseToTrayId,
                              PreferenceDlg::kRunAtStartupId, PreferenceDlg::kSeamlessCutsId}) {
            ClickOn(dialog.FindWindow(id));
            PumpEvents(30);
        }
        ClickOn(dialog.FindWindow(endWith));
    };

    PreferenceDlg cancelled(nullptr, kTextColour, settings, &recorder);
    EXPECT_EQ(ShowModalAndDo(cancelled, [&] { change(cancelled, PreferenceDlg::kCancelId); }), 0);
    EXPECT_EQ(Contents(Location().settingsFile), before);
    // The run-at-startup click was cancelled, so no autostart file may exist.
    EXPECT_FALSE(std::filesystem::exists(Location().autostartFile));

    PreferenceDlg confirmed(nullptr, kTextColour, settings, &recorder);
    EXPECT_EQ(ShowModalAndDo(confirmed, [&] { change(confirmed, PreferenceDlg::kOkId); }), 1);
    const AppSettings stored = Stored();
    const RecordingSettings& recording = stored.GetRecordingSettings();
    EXPECT_EQ(recording.inputDeviceName, "Desk Mic");
    EXPECT_EQ(recording.inputLineName, "Desk Mic");
    EXPECT_FALSE(recording.isStereoMixLine);
    EXPECT_EQ(recording.bitRate, 128);
    EXPECT_TRUE(recording.skipSilence);
    EXPECT_FALSE(stored.GetOpenResult());
    EXPECT_TRUE(stored.GetCloseToTray());
    EXPECT_TRUE(stored.GetRunAtStartup());
    EXPECT_FALSE(stored.GetSeamlessCuts());
    // Confirming run-at-startup writes the autostart file.
    EXPECT_TRUE(std::filesystem::exists(Location().autostartFile));
    EXPECT_EQ(recording, confirmed.GetSettings().GetRecordingSettings());

    // Back to what the computer plays: the device names stay, the flag comes back.
    PreferenceDlg again(nullptr, kTextColour, stored, &recorder);
    EXPECT_EQ(ShowModalAndDo(again, [&] {
                  Child<wxChoice>(again, PreferenceDlg::kInputId)->SetSelection(0);
                  TypeKeys(again.FindWindow(PreferenceDlg::kOkId), {WXK_RETURN});
              }),
              1);
    EXPECT_TRUE(Stored().GetRecordingSettings().isStereoMixLine);
    EXPECT_EQ(Stored().GetRecordingSettings().inputDeviceName, "Desk Mic");
}

} // namespace
