// The main window's recording side driven as a user drives it on the test display: the level
// control in the tool bar, the Record button and command, the growing document and the questions
// at the end of a recording. Recordings are made from the test sound server's loopback.
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/SplitAppFrame.h"
#include "recording/Recorder.h"
#include "support/TestSupport.h"
#include "ui/VolumeCtrl.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

class RecordingFrameTest : public ::testing::Test {
protected:
    RecordingFrameTest() : frame(new SplitAppFrame(settings, services, &recorder)) {
        frame->SetPosition(wxPoint(0, 0));
        frame->Show();
        PumpEvents(150);
        frame->Raise();
        PumpEvents(100);
    }

    ~RecordingFrameTest() override {
        for (size_t i = 0; i < services.documents.Count(); ++i)
            services.documents.At(i)->SetModified(false);
        frame->Destroy();
        PumpEvents(50);
    }

    SettingsLocation Location() const {
        return SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"};
    }

    TempDir dir;
    testsupport::ScopedTmpdir tmpdir{dir.Path().string()};
    AppSettings settings{Location()};
    AppServices services;
    Recorder recorder;
    SplitAppFrame* frame;
};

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
    AppSettings stored(Location());
    stored.Load();
    EXPECT_NEAR(stored.GetVolume(), 0.5, 0.001);
}
