// The Help menu of the main window: the user guide and the support page reach the desktop's
// opener (a stand-in here that notes what it was asked to open), a missing guide or opener gives
// the message, and the About box.
#include "UiTestSupport.h"
#include "app/AboutDlg.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/CommandTable.h"
#include "app/SplitAppFrame.h"
#include "app/UserGuide.h"
#include "support/TestSupport.h"
#include "ui/FlickFreeButton.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <filesystem>
#include <fstream>

using testsupport::ScopedEnvironmentVariable;
using testsupport::TempDir;

namespace {

// A desktop whose only opener is the stand-in (or, without one, none at all).
class FakeOpener {
public:
    explicit FakeOpener(bool present)
        : m_path("PATH", (m_dir.Path() / "bin").c_str()) {
        std::filesystem::create_directory(m_dir.Path() / "bin");
        if (!present)
            return;
        const std::string opener = m_dir.File("bin/xdg-open");
        std::ofstream(opener) << "#!/bin/sh\necho \"$@\" >> '" << m_dir.File("opened") << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }

    // What it was asked to open, waiting a moment for it. The toolkit hands a local page over as a
    // file:// address or as a plain path depending on the desktop; both mean the same page, so
    // addresses of local pages are given as paths.
    std::string Opened() const {
        std::string line;
        // The stand-in creates its file before it writes the line.
        for (int i = 0; i < 200 && line.empty(); ++i) {
            std::ifstream in(m_dir.File("opened"));
            if (!std::getline(in, line) || in.eof())
                line.clear();
            if (line.empty())
                PumpEvents(50);
        }
        return line.starts_with("file://") ? line.substr(7) : line;
    }

private:
    TempDir m_dir;
    ScopedEnvironmentVariable m_path;
};

// Moves the build tree's user guide away for the life of the object.
class HiddenGuide {
public:
    HiddenGuide() { std::filesystem::rename(m_guide, m_hidden); }
    ~HiddenGuide() { std::filesystem::rename(m_hidden, m_guide); }

private:
    const std::filesystem::path m_guide = std::filesystem::path(CADENZO_BIN_DIR) / "help";
    const std::filesystem::path m_hidden = std::filesystem::path(CADENZO_BIN_DIR) / "help.hidden-by-test";
};

class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    explicit ExpectMessage(wxString* text) : m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        *m_text = dialog->GetCaption() + ": " + dialog->GetMessage();
        return wxID_OK;
    }

private:
    wxString* m_text;
};

class ExpectAbout : public wxExpectModalBase<AboutDlg, ExpectAbout> {
public:
    explicit ExpectAbout(wxWindow** parent) : m_parent(parent) {}

protected:
    int OnInvoked(AboutDlg* dialog) const override {
        *m_parent = dialog->GetParent();
        return 0;
    }

private:
    wxWindow** m_parent;
};

class HelpMenuTest : public ::testing::Test {
protected:
    HelpMenuTest() {
        frame->Show();
        PumpEvents(150);
    }

    ~HelpMenuTest() override {
        frame->Destroy();
        PumpEvents(50);
    }

    void Command(wxEventType type, int id) {
        wxCommandEvent event(type, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    TempDir dir;
    AppSettings settings{SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"}};
    AppServices services;
    SplitAppFrame* frame = new SplitAppFrame(settings, services, nullptr);
};

TEST_F(HelpMenuTest, HelpOpensTheGuideFromTheMenuAndFromTheHelpButton) {
    const std::string page = std::string(CADENZO_BIN_DIR) + "/help/index.html";
    ASSERT_TRUE(std::filesystem::exists(page));
    for (auto [type, id] : {std::pair{wxEVT_MENU, int(ID_HELP)}, std::pair{wxEVT_BUTTON, int(wxID_HELP)}}) {
        FakeOpener opener(true);
        Command(type, id);
        EXPECT_EQ(std::filesystem::path(opener.Opened()), std::filesystem::path(page)) << id;
    }
}

TEST_F(HelpMenuTest, WithoutTheGuideOrAnOpenerHelpSaysItCannotOpenIt) {
    wxString shown;
    {
        FakeOpener noOpener(false);
        wxTEST_DIALOG(Command(wxEVT_MENU, ID_HELP), ExpectMessage(&shown));
        EXPECT_EQ(shown, "Message: Unable to open help file.");
    }
    shown.clear();
    FakeOpener opener(true);
    HiddenGuide hidden;
    if (!FindUserGuideFolder().empty())
        GTEST_SKIP() << "a guide is installed on this machine: " << FindUserGuideFolder();
    wxTEST_DIALOG(Command(wxEVT_MENU, ID_HELP), ExpectMessage(&shown));
    EXPECT_EQ(shown, "Message: Unable to open help file.");
}

TEST_F(HelpMenuTest, SupportOpensTheSupportPage) {
    FakeOpener opener(true);
    Command(wxEVT_MENU, ID_SUPPORT);
    std::string expected = SupportPageAddress().ToStdString();
    if (expected.starts_with("file://"))
        expected.erase(0, 7);
    EXPECT_EQ(opener.Opened(), expected);
}

TEST_F(HelpMenuTest, AboutShowsTheAboutBoxOverTheWindow) {
    wxWindow* parent = nullptr;
    wxTEST_DIALOG(Command(wxEVT_MENU, ID_ABOUT), ExpectAbout(&parent));
    EXPECT_EQ(parent, frame);
}

TEST(AboutDlg, ClosesWithItsCloseButton) {
    ShownFrame parent;
    AboutDlg dialog(parent.get());
    EXPECT_EQ(dialog.GetTitle(), "Product information.");
    EXPECT_EQ(dialog.GetSize(), wxSize(400, 200));
    const wxRect screen = wxGetClientDisplayRect();
    EXPECT_NEAR(dialog.GetScreenRect().GetLeft() - screen.x, screen.GetRight() - dialog.GetScreenRect().GetRight(), 1);
    auto* close = wxDynamicCast(dialog.FindWindow(AboutDlg::kCloseId), FlickFreeButton);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(ShowModalAndDo(dialog,
                             [&] {
                                 EXPECT_EQ(close->GetRect(), wxRect(400 - 113, 200 - 40, 93, 20));
                                 ClickOn(close);
                             }),
              0);
}

TEST(AboutDlg, PaintsTheTitleAndPictureInsideATwoColourFrame) {
    ShownFrame parent;
    AboutDlg dialog(parent.get());
    const wxBitmap painted = Paint(wxSize(400, 200), [&](wxDC& dc) { dialog.Render(dc); });
    EXPECT_TRUE(ColourNear(PixelAt(painted, 0, 0), wxColour(35, 39, 44), 0));
    EXPECT_TRUE(ColourNear(PixelAt(painted, 399, 199), wxColour(35, 39, 44), 0));
    EXPECT_TRUE(ColourNear(PixelAt(painted, 1, 1), wxColour(194, 196, 198), 0));
    EXPECT_TRUE(ColourNear(PixelAt(painted, 2, 2), wxColour(74, 82, 105), 0));
    EXPECT_TRUE(ColourNear(PixelAt(painted, 200, 150), wxColour(74, 82, 105), 0));

    // What differs from the plain background: the title from (30, 20) in its own colour on the
    // left, the 70 x 81 picture 25 pixels from the right and from the top on the right.
    const wxImage image = painted.ConvertToImage();
    wxRect title, picture;
    bool titleColour = false;
    for (int y = 2; y < 160; ++y)
        for (int x = 2; x < 398; ++x) {
            const wxColour pixel(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            if (pixel == wxColour(74, 82, 105))
                continue;
            (x < 250 ? title : picture).Union(wxRect(x, y, 1, 1));
            titleColour = titleColour || (x < 250 && pixel == wxColour(219, 223, 233));
        }
    EXPECT_TRUE(titleColour);
    EXPECT_GE(title.x, 30);
    EXPECT_GE(title.y, 20);
    EXPECT_LE(title.GetBottom(), 45);
    EXPECT_FALSE(picture.IsEmpty());
    EXPECT_TRUE(wxRect(400 - 25 - 70, 25, 70, 81).Contains(picture))
        << picture.x << "," << picture.y << " " << picture.width << "x" << picture.height;
}

}  // namespace
