// A long batch job interrupted (Ctrl+C, a terminating session): its temporary files and the part it
// was writing are gone, the parts it had finished stay, and it exits with a failure.
#include "support/Mp3Bytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

bool HasEntryStartingWith(const fs::path& folder, const std::string& prefix) {
    for (const std::string& name : ListFolder(folder))
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

class InterruptTest : public ::testing::Test {
protected:
    InterruptTest() : tmp(work) {
        fs::create_directory(work);
        // About 70 minutes of frames: long enough to be caught in the middle of any step.
        std::vector<uint8_t> frames = MakeFrames(160000);
        WriteAll(input, frames);
    }

    // Starts the tool with the arguments, waits until ready() holds, interrupts it with the
    // signal and returns its exit status.
    template <typename Ready>
    int Interrupt(const std::vector<std::string>& arguments, int signal, Ready ready) {
        std::vector<std::string> all{BuiltProgram("cli/cadenzo-cli")};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const int pid = StartProgram(all);
        if (pid < 0)
            return -1;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!ready() && std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ADD_FAILURE() << "the job ended before it could be interrupted";
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(pid, signal);
        ::waitpid(pid, &status, 0);
        return status;
    }

    TempDir dir;
    std::string work = dir.File("tmp");
    ScopedTmpdir tmp;
    std::string input = dir.File("long.mp3");
};

TEST_F(InterruptTest, ASplitKeepsItsFinishedPartsOnly) {
    const fs::path parts = dir.File("parts");
    const int status = Interrupt({"split", input, "-o", parts.string(), "--parts", "8", "--quiet"}, SIGINT, [&] {
        return fs::exists(parts / "long-01.mp3") && HasEntryStartingWith(parts, "CZS");
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    const std::vector<std::string> left = ListFolder(parts);
    ASSERT_FALSE(left.empty());
    // Finished parts have their whole size; the one being written is gone with its working file.
    for (size_t i = 0; i < left.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "long-%02zu.mp3", i + 1);
        EXPECT_EQ(left[i], name);
        EXPECT_GT(fs::file_size(parts / left[i]), 417u * 19000);
    }
    EXPECT_LT(left.size(), 8u);
    EXPECT_EQ(ListFolder(work), std::vector<std::string>{});
}

TEST_F(InterruptTest, AnEditLeavesNoWorkingFileAndNoOutput) {
    const std::string output = dir.File("out.mp3");
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const int status = Interrupt({"edit", input, "-o", output, "--fade-in", "0:4000000", "--quiet"}, signal,
                                     [&] { return HasEntryStartingWith(work, "CZG"); });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(ListFolder(work), std::vector<std::string>{});
        EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"long.mp3", "tmp"}));
    }
}

}  // namespace
