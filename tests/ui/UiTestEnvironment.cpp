// Starts the toolkit once for the whole GUI test program, on the test display (DISPLAY is set by
// scripts/with-test-services.sh), with the PNG handler the skin needs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

class UiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static char name[] = "test_ui";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display for the GUI tests";
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxLog::EnableLogging(false);
        wxInitAllImageHandlers();
    }

    void TearDown() override { wxEntryCleanup(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new UiTestEnvironment);

} // namespace
