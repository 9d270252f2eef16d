// The window's texts in the user's language, from the build tree's test catalogue of the language
// "xx" (every marked text with "[xx] " in front).
#include "UiTestSupport.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/SplitAppFrame.h"
#include "app/Translations.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>

using namespace testsupport;

namespace {

// A new frame is built on every call, so its menu labels come from whatever catalogue is loaded
// right then; the settings live in a temporary directory.
wxString FirstFileMenuItem() {
    TempDir dir;
    AppSettings settings{SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"}};
    AppServices services;
    auto* frame = new SplitAppFrame(settings, services, nullptr);
    // GetItemLabelText drops the mnemonic and the accelerator, leaving only the visible label.
    const wxString label = frame->Menu(0)->FindItemByPosition(0)->GetItemLabelText();
    frame->Destroy();
    PumpEvents(20);
    return label;
}

// The destructor resets the global translations, LANGUAGE and the locale so later tests see
// English texts.
class TranslationsTest : public ::testing::Test {
protected:
    ~TranslationsTest() override {
        wxTranslations::Set(nullptr);
        ::unsetenv("LANGUAGE");
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(TranslationsTest, TheFileMenuFollowsTheListedLanguageAndStaysEnglishWithoutACatalogue) {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "zz:xx", 1);
    // The list "zz:xx" is tried in order; zz has no catalogue, so xx is used.
    LoadTranslations();
    EXPECT_EQ(FirstFileMenuItem(), "[xx] Open...");

    ::setenv("LANGUAGE", "zz", 1);
    LoadTranslations();
    // With only zz listed and no catalogue for it, the labels stay in English.
    EXPECT_EQ(FirstFileMenuItem(), "Open...");
}

}  // namespace
