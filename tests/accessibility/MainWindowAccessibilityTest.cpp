// The main window as assistive technology sees it: a client in another process reads the tree over
// the accessibility bus, and presses, clicks and sets controls through it.
#include "ui/MainFrameFixture.h"
#include "ui/UiTestSupport.h"

#include "app/SplitAppFrame.h"
#include "editing/AudioDocument.h"
#include "ui/FlickFreeButton.h"
#include "ui/GraphView.h"
#include "ui/SplitModeChecker.h"
#include "ui/VolumeCtrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of the client's tree dump: its depth below the root, role, accessible name, whether it
// is checked, its value and its text, taken in that order from the tab-separated columns ReadTree
// splits.
struct Node {
    int depth = 0;
    std::string role;
    std::string name;
    bool checked = false;
    std::string value;
    std::string text;
};

// status holds what pclose returned, or stays -1 when popen failed; output collects the client's
// standard output and standard error together.
struct ClientRun {
    int status = -1;
    std::string output;
};

// Runs the client with the arguments while this program's event loop keeps answering it.
ClientRun RunClient(const std::vector<std::string>& args) {
    // The system interpreter, which the packages of the client library serve.
    std::string command = "/usr/bin/python3 " CADENZO_ATSPI_CLIENT " " + std::to_string(getpid());
    // Each argument is wrapped in single quotes so that names with blanks, such as "Change Volume"
    // or a tool tip, reach the client as one argument.
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    // Standard error joins the captured output, so a failing client's messages appear in the
    // assertion text.
    command += " 2>&1";
    // The client runs on another thread because it queries this process over the bus. If the main
    // thread waited on popen here, nothing would answer the client's calls and it would hang.
    auto run = std::async(std::launch::async, [command] {
        ClientRun result;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return result;
        char buffer[4096];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            result.output += buffer;
        result.status = pclose(pipe);
        return result;
    });
    // Polls with a zero timeout and pumps events 20 ms at a time until the client has exited.
    while (run.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        PumpEvents(20);
    return run.get();
}

// Runs the client's "dump" command and turns each output line into a Node. A non-zero exit status
// is reported, but the rows read so far are still returned.
std::vector<Node> ReadTree() {
    const ClientRun run = RunClient({"dump"});
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<Node> nodes;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream columns(line);
        std::string field;
        while (std::getline(columns, field, '\t'))
            fields.push_back(field);
        // Pads short lines to six columns with empty fields, so indexing stays in range. For
        // example, the line "2\tpush button\tOpen" gives depth 2, that role and name, unchecked,
        // and an empty value and text. Columns beyond the sixth are dropped.
        fields.resize(6);
        nodes.push_back({std::atoi(fields[0].c_str()), fields[1], fields[2], fields[3] == "checked", fields[4], fields[5]});
    }
    return nodes;
}

// Returns the first node with that exact role and name, or nullptr if there is none. The pointer
// points into nodes and is valid only while that vector lives.
const Node* Find(const std::vector<Node>& nodes, const std::string& role, const std::string& name) {
    for (const Node& node : nodes)
        if (node.role == role && node.name == name)
            return &node;
    return nullptr;
}

// Each test starts with a copy of the tagged MP3 opened and a selection set. The checks below
// treat SetSelection's pair as start 1000 ms and length 2000 ms: the tree reports 00:01.0 to
// 00:03.0, and Delete shortens the document by about 2000.
class MainWindowAccessibilityTest : public MainFrameFixture {
protected:
    void SetUp() override {
        document = Open(Copy(TaggedMp3(), "song.mp3"));
        ASSERT_NE(document, nullptr);
        frame->View()->SetSelection(1000, 2000);
        // Gives the window time to apply the selection before the client reads the tree.
        PumpEvents(100);
    }

    AudioDocument* document = nullptr;
};

TEST_F(MainWindowAccessibilityTest, TreeListsEveryControlWithNameRoleAndState) {
    const std::vector<Node> nodes = ReadTree();
    ASSERT_FALSE(nodes.empty());

    // Tool buttons are looked up by their tool tip text, which the tree must expose as the
    // button's name.
    for (int id : {ID_OPEN, ID_SAVE, ID_COPY, ID_PASTE, ID_DELETE, ID_TRIM, ID_SPLIT, ID_JOIN, ID_FADE_IN,
                   ID_FADE_OUT, ID_INSERT_SILENCE, ID_NORMALIZE, ID_PLAY, ID_RECORD}) {
        const std::string tip = frame->ToolButton(id)->GetToolTipText().utf8_string();
        EXPECT_NE(Find(nodes, "push button", tip), nullptr) << tip;
    }
    for (const char* name : {"Minimize", "Maximize", "Close", "Scroll left", "Scroll right", "Zoom In (+)", "Zoom Out (-)"})
        EXPECT_NE(Find(nodes, "push button", name), nullptr) << name;

    const SplitModeChecker* panel = frame->SplitPanel();
    // The radio whose index equals the panel's current mode must be the only one reported as
    // checked.
    for (int mode = 0; mode < SplitModeChecker::kModeCount; ++mode) {
        const std::string name = panel->Radio(mode).AccessibleName().utf8_string();
        const Node* radio = Find(nodes, "radio button", name);
        ASSERT_NE(radio, nullptr) << name;
        EXPECT_EQ(radio->checked, mode == panel->GetMode()) << name;
    }

    const struct {
        const char* name;
        const char* value;
    } sliders[] = {{"Maximum silence level (threshold)", "-40"},
                   {"Minimum silence duration", "500"},
                   {"Minimum sound duration", "150"}};
    for (const auto& slider : sliders) {
        const Node* node = Find(nodes, "slider", slider.name);
        ASSERT_NE(node, nullptr) << slider.name;
        EXPECT_EQ(node->value, slider.value) << slider.name;
    }
    const Node* volume = Find(nodes, "slider", "Change Volume");
    ASSERT_NE(volume, nullptr);
    // The slider reports the volume as a rounded percentage: GetValue 0.75 gives 75.5, which is
    // truncated to 75.
    EXPECT_EQ(volume->value, std::to_string(static_cast<int>(frame->VolumeControl()->GetValue() * 100 + 0.5)));

    // The caption bar's titles are menus of a menu bar, in their order.
    const auto bar = std::find_if(nodes.begin(), nodes.end(), [](const Node& n) { return n.role == "menu bar"; });
    ASSERT_NE(bar, nodes.end());
    std::vector<std::string> titles;
    // Scans the nodes after the menu bar until the depth falls back to the bar's own. Only direct
    // children with the role "menu" count, so items nested inside the menus are skipped.
    for (auto it = bar + 1; it != nodes.end() && it->depth > bar->depth; ++it)
        if (it->depth == bar->depth + 1 && it->role == "menu")
            titles.push_back(it->name);
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Help"}));

    const Node* waveform = Find(nodes, "canvas", "Waveform");
    ASSERT_NE(waveform, nullptr);
    EXPECT_NE(waveform->text.find("selection from 00:01.0 to 00:03.0"), std::string::npos) << waveform->text;
    EXPECT_NE(waveform->text.find("length 00:30.0"), std::string::npos) << waveform->text;
}

TEST_F(MainWindowAccessibilityTest, ActionsAndValuesWorkAsTheMouseDoes) {
    const int64_t before = document->Duration();
    const std::string deleteTip = frame->ToolButton(ID_DELETE)->GetToolTipText().utf8_string();
    ClientRun run = RunClient({"press", "push button", deleteTip});
    ASSERT_EQ(run.status, 0) << run.output;
    PumpEvents(300);
    // Pressing Delete through the tree must remove the 2000 ms selection, within 60 ms.
    EXPECT_NEAR(static_cast<double>(document->Duration()), static_cast<double>(before - 2000), 60);

    const std::string third = frame->SplitPanel()->Radio(SplitModeChecker::kPartDuration).AccessibleName().utf8_string();
    run = RunClient({"press", "radio button", third});
    ASSERT_EQ(run.status, 0) << run.output;
    PumpEvents(200);
    EXPECT_EQ(frame->SplitPanel()->GetMode(), SplitModeChecker::kPartDuration);

    // Setting the slider to 40 must give a volume of 0.4 and also store it in the fixture's
    // settings.
    run = RunClient({"set", "slider", "Change Volume", "40"});
    ASSERT_EQ(run.status, 0) << run.output;
    PumpEvents(200);
    EXPECT_NEAR(frame->VolumeControl()->GetValue(), 0.4, 1e-9);
    EXPECT_NEAR(settings.GetVolume(), 0.4, 1e-9);
}

} // namespace
