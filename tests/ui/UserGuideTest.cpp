// The user guide in help/: every link and picture of its pages resolves, and it names every menu
// command and every tool button's tool tip exactly as the main window shows them.
#include "UiTestSupport.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/CommandTable.h"
#include "app/SplitAppFrame.h"
#include "support/TestSupport.h"
#include "ui/FlickFreeButton.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using testsupport::TempDir;

namespace {

// The guide as the build copies it from help/, where the program finds it.
const std::filesystem::path kGuide = std::filesystem::path(CADENZO_BIN_DIR) / "help";

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::filesystem::path> Pages() {
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(kGuide))
        if (entry.path().extension() == ".html")
            pages.push_back(entry.path());
    return pages;
}

// The readable text of every page: tags dropped, entities decoded, runs of blanks made one.
std::string GuideText() {
    std::string all;
    for (const auto& page : Pages()) {
        std::string text = std::regex_replace(Read(page), std::regex("<[^>]*>"), "");
        for (const auto& [entity, character] : {std::pair{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
            text = std::regex_replace(text, std::regex(entity), character);
        all += text + "\n";
    }
    return std::regex_replace(all, std::regex("\\s+"), " ");
}

std::string OneBlank(const std::string& text) { return std::regex_replace(text, std::regex("\\s+"), " "); }

TEST(UserGuide, EveryLinkAndPictureResolves) {
    const auto pages = Pages();
    ASSERT_GE(pages.size(), 2u);
    size_t pictures = 0;
    for (const auto& page : pages) {
        const std::string html = Read(page);
        const std::regex reference("(href|src)=\"([^\"]*)\"");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), reference); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[2];
            SCOPED_TRACE(page.filename().string() + ": " + target);
            // Offline: nothing is fetched from elsewhere.
            EXPECT_EQ(target.find("://"), std::string::npos);
            const size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const std::filesystem::path resolved = file.empty() ? page : page.parent_path() / file;
            ASSERT_TRUE(std::filesystem::is_regular_file(resolved));
            if (hash != std::string::npos) {
                EXPECT_NE(Read(resolved).find("id=\"" + target.substr(hash + 1) + "\""), std::string::npos);
            }
            if ((*it)[1] == "src")
                ++pictures;
        }
        EXPECT_EQ(html.find("<script"), std::string::npos) << page;
    }
    EXPECT_GT(pictures, 0u);
}

TEST(UserGuide, NamesEveryMenuCommandAndToolTip) {
    const std::string guide = GuideText();
    TempDir dir;
    AppSettings settings(SettingsLocation{dir.File("settings.ini"), dir.File("autostart.desktop"), "cadenzo"});
    AppServices services;
    auto* frame = new SplitAppFrame(settings, services, nullptr);
    std::set<int> tools;
    for (size_t menu = 0; menu < MainMenus().size(); ++menu) {
        for (int id : MainMenus()[menu].ids) {
            if (id < 0)
                continue;
            // The menu text before its keys, as the menu shows it.
            const std::string label = wxMenuItem::GetLabelText(frame->Menu(menu)->GetLabel(id)).utf8_string();
            EXPECT_NE(guide.find(label), std::string::npos) << "menu command " << label;
            if (FlickFreeButton* button = frame->ToolButton(id)) {
                const std::string tip = OneBlank(button->GetToolTipText().utf8_string());
                EXPECT_NE(guide.find(tip), std::string::npos) << "tool tip " << tip;
                tools.insert(id);
            }
        }
    }
    EXPECT_EQ(tools.size(), static_cast<size_t>(SplitAppFrame::kToolButtonCount));
    frame->Destroy();
    PumpEvents(50);
}

} // namespace
