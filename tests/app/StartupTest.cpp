// The program as a user starts it: command line, single instance and first start. Each test has
// its own home, configuration and runtime folders, and a stand-in for the desktop's URL opener
// that records what it was asked to open instead of starting a browser.
#include "app/IPCServer.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"
#include "support/WindowManager.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testsupport::BuiltProgram;
using testsupport::RunCommand;
using testsupport::TempDir;
using namespace std::chrono_literals;

namespace {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 60s) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

class ProgramUser {
public:
    ProgramUser() {
        std::filesystem::create_directories(m_dir.Path() / "bin");
        std::filesystem::create_directory(m_dir.Path() / "run");
        std::filesystem::create_directory(m_dir.Path() / "tmp");
        std::filesystem::permissions(m_dir.Path() / "run", std::filesystem::perms::owner_all);
        std::ofstream opener(m_dir.File("bin/xdg-open"));
        opener << "#!/bin/sh\necho \"$@\" >> '" << m_dir.File("opened") << "'\n";
        opener.close();
        std::filesystem::permissions(m_dir.File("bin/xdg-open"), std::filesystem::perms::owner_all);
    }

    ~ProgramUser() {
        for (pid_t pid : m_started) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    std::string SettingsFile() const { return m_dir.File("config/cadenzo/settings.ini"); }
    std::string Socket() const { return m_dir.File("run/cadenzo-4784"); }
    // What the opener was asked to open, a line each. The toolkit hands a local page to the opener
    // as a file:// address or as a plain path depending on the desktop's handlers; both are the
    // same page, so addresses are given as paths here.
    std::string OpenedPages() const {
        std::ifstream in(m_dir.File("opened"));
        std::string pages, line;
        while (std::getline(in, line)) {
            if (line.starts_with("file://"))
                line.erase(0, 7);
            pages += line + "\n";
        }
        return pages;
    }

    // A complete stored set, so that no first-start page is opened.
    void StoreSettings(bool closeToTray) {
        std::filesystem::create_directories(m_dir.File("config/cadenzo"));
        std::ofstream(SettingsFile())
            << "[Cadenzo]\nSplitFolder=\nVolume=0.75\nNeverShowORDlg=0\nOpenResult=1\nBitRate=256\n"
               "InputDeviceName=\nRecordFormat=0\nIsStereoMixLine=1\nInputLineName=\n"
               "RecordSampleRate=44100\nPreRecordLength=120000\nUsePreRecording=0\nRecordLevel=10\n"
               "SkipSilence=0\nFirstStart=1\nCloseToTray="
            << (closeToTray ? 1 : 0) << "\nShowHelpText=1\nSeamlessCuts=0\n";
    }

    // Starts the program in the background.
    pid_t Start(const std::vector<std::string>& arguments = {}) {
        pid_t pid = ::fork();
        if (pid == 0) {
            SetEnvironment();
            std::string program = BuiltProgram("app/cadenzo");
            std::vector<char*> argv{program.data()};
            std::vector<std::string> copies(arguments);
            for (auto& argument : copies)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        m_started.push_back(pid);
        return pid;
    }

    // Runs the program to its end; returns its exit status (-1 when it did not end in time).
    int Run(const std::vector<std::string>& arguments, std::chrono::milliseconds* took = nullptr) {
        auto begin = std::chrono::steady_clock::now();
        pid_t pid = Start(arguments);
        int status = 0;
        bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
        if (took)
            *took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - begin);
        if (!ended)
            return -1;
        std::erase(m_started, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs the program through the shell without a display, keeping what it printed.
    int RunPrinting(const std::string& arguments, std::string* output) {
        // Without a display: help and usage errors must not need one.
        std::string command = "env -u DISPLAY HOME='" + m_dir.Path().string() + "' XDG_CONFIG_HOME='" +
                              m_dir.File("config") + "' XDG_RUNTIME_DIR='" + m_dir.File("run") +
                              "' " + BuiltProgram("app/cadenzo") + " " + arguments + " 2>&1";
        return RunCommand(command, output);
    }

    static bool Running(pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) == 0;
    }

    static bool WindowShown(pid_t pid) {
        std::string found;
        RunCommand("xdotool search --pid " + std::to_string(pid) + " --onlyvisible --name '^Cadenzo$'",
                   &found);
        return !found.empty();
    }

    // Sizes of the program's visible windows (the main window; the tray icon where a tray holds it).
    static std::vector<std::pair<int, int>> VisibleWindowSizes(pid_t pid) {
        std::string found;
        RunCommand("xdotool search --onlyvisible --pid " + std::to_string(pid), &found);
        std::vector<std::pair<int, int>> sizes;
        std::istringstream windows(found);
        std::string window;
        while (std::getline(windows, window)) {
            std::string geometry;
            RunCommand("xdotool getwindowgeometry " + window, &geometry);
            int width = 0, height = 0;
            const size_t at = geometry.find("Geometry:");
            if (at != std::string::npos && std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height) == 2)
                sizes.emplace_back(width, height);
        }
        return sizes;
    }

    // A notification area on the display (the trayer panel) until the end of the test.
    void StartTray() {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::execlp("trayer", "trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                     "--SetDockType", "false", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        m_started.push_back(pid);
        std::string found;
        WaitFor([&] { return RunCommand("xdotool search --onlyvisible --class trayer", &found) == 0; }, 10s);
    }

    void Forget(pid_t pid) { std::erase(m_started, pid); }

    // What the program left in its temporary folder.
    std::vector<std::string> TemporaryFiles() const { return testsupport::ListFolder(m_dir.File("tmp")); }

    void Kill(pid_t pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::erase(m_started, pid);
    }

private:
    void SetEnvironment() const {
        // The sound server of the test services stays reachable from the user's own runtime folder.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && !std::getenv("PULSE_SERVER"))
            ::setenv("PULSE_SERVER", ("unix:" + std::string(runtime) + "/pulse/native").c_str(), 1);
        ::setenv("HOME", m_dir.Path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_dir.File("config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", m_dir.File("run").c_str(), 1);
        ::setenv("TMPDIR", m_dir.File("tmp").c_str(), 1);
        const char* path = std::getenv("PATH");
        ::setenv("PATH", (m_dir.File("bin") + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        ::unsetenv("BROWSER");
    }

    TempDir m_dir;
    std::vector<pid_t> m_started;
};

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (run under scripts/with-test-services.sh)";
    }
    ProgramUser user;
};

}  // namespace

TEST_F(Startup, CommandLineErrorsPrintUsageAndWriteNothing) {
    const std::pair<const char*, int> cases[] = {{"--bogus", 2}, {"-x", 2}, {"-h", 0}};
    for (const auto& [arguments, status] : cases) {
        SCOPED_TRACE(arguments);
        std::string output;
        EXPECT_EQ(user.RunPrinting(arguments, &output), status);
        EXPECT_NE(output.find("Usage: cadenzo [-h] [-s]"), std::string::npos) << output;
        EXPECT_NE(output.find("-s, --silent"), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(user.SettingsFile()));
    }
}

TEST_F(Startup, FirstStartWritesTheSettingsAndOpensTheWelcomePageOnce) {
    pid_t first = user.Start();
    ASSERT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(first); }));
    EXPECT_TRUE(std::filesystem::exists(user.SettingsFile()));
    // By default the welcome page is the user guide the program finds beside it (build tree).
    const std::string welcome = CADENZO_WELCOME_URL;
    const std::string expected =
        (welcome.empty() ? BuiltProgram("help/index.html") : welcome) + "\n";
    EXPECT_TRUE(WaitFor([&] { return user.OpenedPages() == expected; })) << user.OpenedPages();
    user.Kill(first);

    pid_t second = user.Start();
    ASSERT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(second); }));
    EXPECT_EQ(user.OpenedPages(), expected);
}

TEST_F(Startup, SessionEndSignalsCloseTheProgramAndKeepTheSettings) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        user.StoreSettings(true);  // close to tray: only a forced close ends the program
        const std::vector<uint8_t> settings = testsupport::ReadAll(user.SettingsFile());
        pid_t pid = user.Start();
        ASSERT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(pid); }));
        ::kill(pid, signal);
        int status = -1;
        ASSERT_TRUE(WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10s));
        user.Forget(pid);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal instead of closing";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(testsupport::ReadAll(user.SettingsFile()), settings);
        EXPECT_EQ(user.TemporaryFiles(), std::vector<std::string>{});
    }
}

TEST_F(Startup, WithCloseToTraySecondStartShowsTheRunningInstance) {
    user.StoreSettings(true);
    pid_t first = user.Start({"-s"});
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(user.Socket()); }));
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(ProgramUser::WindowShown(first)) << "a silent start shows no window";

    std::chrono::milliseconds took{};
    EXPECT_EQ(user.Run({}, &took), 0);
    EXPECT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(first); }));
    EXPECT_TRUE(ProgramUser::Running(first));
    std::cout << "second start handed over and ended in " << took.count() << " ms\n";
}

namespace {

// The files of the folder that the process has open: an open document keeps its file open.
std::set<std::string> FilesOpenIn(pid_t pid, const std::filesystem::path& folder) {
    std::set<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == folder)
            files.insert(target.filename().string());
    }
    return files;
}

}  // namespace

TEST_F(Startup, FilesOnTheCommandLineOpenInTheRunningInstance) {
    TempDir music;
    testsupport::EncodeToneMp3(music.File("a.mp3"), {{2.0, 440.0, 0.5}}, {});
    testsupport::WriteWav16(music.File("b.wav"), 44100, 2, testsupport::MakePcm({{2.0, 440.0, 0.5}}, 44100, 2));
    testsupport::EncodeToneMp3(music.File("c.mp3"), {{2.0, 660.0, 0.5}}, {});
    user.StoreSettings(true);

    pid_t first = user.Start({music.File("a.mp3"), music.File("b.wav")});
    const std::set<std::string> both{"a.mp3", "b.wav"};
    EXPECT_TRUE(WaitFor([&] { return FilesOpenIn(first, music.Path()) == both; }));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(user.Socket()); }));

    EXPECT_EQ(user.Run({music.File("c.mp3")}), 0) << "the second start hands its file over and ends";
    const std::set<std::string> all{"a.mp3", "b.wav", "c.mp3"};
    EXPECT_TRUE(WaitFor([&] { return FilesOpenIn(first, music.Path()) == all; }));
    EXPECT_TRUE(ProgramUser::Running(first));
}

TEST_F(Startup, SilentStartWithCloseToTrayShowsOnlyTheTrayIcon) {
    user.StoreSettings(true);
    user.StartTray();
    pid_t pid = user.Start({"-s"});
    const auto onlyTheIcon = [&] {
        const auto sizes = ProgramUser::VisibleWindowSizes(pid);
        return sizes.size() == 1 && sizes[0].first <= 32 && sizes[0].second <= 32;
    };
    EXPECT_TRUE(WaitFor(onlyTheIcon, 20s)) << "no tray icon";
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(onlyTheIcon()) << "a silent start shows no window";
}

TEST_F(Startup, OnlyTheShowTopicIsAccepted) {
    user.StoreSettings(true);
    pid_t running = user.Start({"-s"});
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(user.Socket()); }));

    wxInitializer wx;
    ASSERT_TRUE(wx.IsOk());
    IPCClient client;
    std::unique_ptr<wxConnectionBase> refused(client.MakeConnection("localhost", user.Socket(), "Open File"));
    EXPECT_EQ(refused, nullptr);
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(ProgramUser::WindowShown(running));

    std::unique_ptr<wxConnectionBase> accepted(client.MakeConnection("localhost", user.Socket(), kIpcTopic));
    ASSERT_NE(accepted, nullptr);
    accepted->Disconnect();
    EXPECT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(running); }));
}

TEST_F(Startup, WithoutCloseToTrayInstancesRunSideBySide) {
    user.StoreSettings(false);
    pid_t first = user.Start({"-s"});  // without close-to-tray a silent start shows the window
    ASSERT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(first); }));
    pid_t second = user.Start();
    ASSERT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(second); }));
    EXPECT_TRUE(ProgramUser::Running(first));
    EXPECT_TRUE(ProgramUser::Running(second));
}

TEST_F(Startup, SecondInstanceThatExitsLeavesTheFirstReachable) {
    TempDir music;
    testsupport::EncodeToneMp3(music.File("a.mp3"), {{2.0, 440.0, 0.5}}, {});
    testsupport::EncodeToneMp3(music.File("b.mp3"), {{2.0, 660.0, 0.5}}, {});
    user.StoreSettings(false);
    pid_t first = user.Start();
    ASSERT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(first) && std::filesystem::exists(user.Socket()); }));
    // The second instance opens a file once its start-up is over and its main loop runs; then it
    // ends as at the end of a session, running every destructor.
    pid_t second = user.Start({music.File("b.mp3")});
    ASSERT_TRUE(WaitFor([&] { return FilesOpenIn(second, music.Path()) == std::set<std::string>{"b.mp3"}; }));
    // The file is read while it opens; a session end in that moment is another matter.
    std::this_thread::sleep_for(3s);
    ::kill(second, SIGTERM);
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return ::waitpid(second, &status, WNOHANG) == second; }, 20s));
    user.Forget(second);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    EXPECT_TRUE(std::filesystem::exists(user.Socket())) << "the instance that does not own the socket removed it";
    user.StoreSettings(true);
    EXPECT_EQ(user.Run({music.File("a.mp3")}), 0) << "the next start did not reach the first instance";
    EXPECT_TRUE(WaitFor([&] { return FilesOpenIn(first, music.Path()) == std::set<std::string>{"a.mp3"}; }));
    EXPECT_TRUE(ProgramUser::Running(first));
}

TEST_F(Startup, SocketOfAKilledInstanceDoesNotStopTheNextStart) {
    user.StoreSettings(true);
    pid_t killed = user.Start();
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(user.Socket()); }));
    user.Kill(killed);
    ASSERT_TRUE(std::filesystem::exists(user.Socket()));

    pid_t next = user.Start();
    ASSERT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(next); }));
    EXPECT_TRUE(ProgramUser::Running(next));
    // The new instance answers on the socket it took over.
    EXPECT_EQ(user.Run({}), 0);
    EXPECT_TRUE(ProgramUser::Running(next));
}

namespace {

// Whether the process records from the test sound server (it has a capture stream there).
bool Records(pid_t pid) {
    std::string streams;
    testsupport::RunCommand("pactl list source-outputs 2>/dev/null", &streams);
    return streams.find("application.process.id = \"" + std::to_string(pid) + "\"") != std::string::npos;
}

}  // namespace

TEST_F(Startup, ToggleRecordingCommandStartsAndStopsTheRunningInstancesRecording) {
    user.StoreSettings(false);
    EXPECT_EQ(user.Run({"--toggle-recording"}), 1) << "without a running instance the command fails";

    pid_t running = user.Start();
    ASSERT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(running) && std::filesystem::exists(user.Socket()); }));
    EXPECT_EQ(user.Run({"--toggle-recording"}), 0);
    EXPECT_TRUE(WaitFor([&] { return Records(running); }, 10s)) << "no recording started";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(user.Run({"--toggle-recording"}), 0);
    EXPECT_TRUE(WaitFor([&] { return !Records(running); }, 10s)) << "the recording did not stop";
    EXPECT_TRUE(ProgramUser::Running(running));
}

TEST_F(Startup, UnderAWindowManagerTheWindowHasOnlyItsOwnTitleBar) {
    testsupport::WindowManager desktop;
    ASSERT_TRUE(desktop.IsRunning()) << "openbox did not start";
    user.StoreSettings(false);
    pid_t pid = user.Start();
    ASSERT_TRUE(WaitFor([&] { return ProgramUser::WindowShown(pid); }));
    std::string window;
    RunCommand("xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^Cadenzo$' | head -n1", &window);
    window.erase(window.find_last_not_of("\n") + 1);
    // The window manager's frame around the window (its parent) is as large as the window itself.
    std::string tree, client, outer;
    ASSERT_EQ(RunCommand("xwininfo -children -id " + window, &tree), 0);
    const size_t parentAt = tree.find("Parent window id: ");
    ASSERT_NE(parentAt, std::string::npos) << tree;
    const std::string parent = tree.substr(parentAt + 18, tree.find(' ', parentAt + 18) - parentAt - 18);
    RunCommand("xwininfo -id " + window + " | grep -E 'Width|Height'", &client);
    RunCommand("xwininfo -id " + parent + " | grep -E 'Width|Height'", &outer);
    EXPECT_FALSE(client.empty());
    EXPECT_EQ(outer, client) << "the desktop decorates the window";
    std::string extents;
    RunCommand("xprop -id " + window + " _NET_FRAME_EXTENTS", &extents);
    EXPECT_NE(extents.find("= 0, 0, 0, 0"), std::string::npos) << extents;
    if (const char* shots = std::getenv("CADENZO_SHOT_DIR"))
        RunCommand("import -window root '" + std::string(shots) + "/openbox-frame.png'");
}
