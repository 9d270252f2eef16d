// cadenzo-cli run by an ordinary user against file-system states it cannot use: folders it may not
// write or enter, loops of symbolic links as inputs, outputs and folders, and a temporary folder
// it may not write. Every command fails with a message and exit 1, never an abort, and leaves
// nothing behind.
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

TEST(FileSystemFailures, EveryCommandFailsWithAMessage) {
    // Permissions only stop ordinary users: as root, run the tool as "nobody".
    std::string asUser;
    if (::geteuid() == 0) {
        if (RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") != 0)
            GTEST_SKIP() << "cannot run a program as an unprivileged user here";
        asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    const std::string song = dir.File("song.mp3");
    ASSERT_GT(EncodeToneMp3(song, {{1.0, 440, 0.5}}, Mp3Spec{}), 0);
    fs::permissions(song, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    const std::string locked = dir.File("locked"), closed = dir.File("closed"), tmp = dir.File("tmp");
    for (const std::string& folder : {locked, closed, tmp})
        fs::create_directory(folder);
    fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(closed, fs::perms::none);
    fs::permissions(tmp, fs::perms::all);
    fs::create_symlink("loop.mp3", dir.File("loop.mp3"));
    fs::create_symlink("loopdir", dir.File("loopdir"));

    const std::string cli = asUser + BuiltProgram("cli/cadenzo-cli") + " ";
    const std::string loop = dir.File("loop.mp3");
    struct Job {
        std::string arguments;
        std::string tmpdir = {};
    };
    for (const Job& job : std::vector<Job>{
             // Outputs into a folder it may not write, one it may not enter, and over a loop.
             {"edit " + song + " -o " + locked + "/out.mp3 --gain 3"},
             {"edit " + song + " -o " + closed + "/out.mp3 --delete 0:10"},
             {"edit " + song + " -o " + loop + " --delete 0:10 --overwrite"},
             {"join " + song + " " + song + " -o " + locked + "/joined.mp3"},
             {"join " + song + " " + song + " -o " + loop + " --overwrite"},
             {"remove-silence " + song + " -o " + closed + "/quiet.mp3"},
             {"remove-silence " + song + " -o " + locked + "/quiet.mp3"},
             {"split " + song + " -o " + locked + " --parts 2"},
             {"split " + song + " -o " + locked + "/parts --parts 2"},
             {"split " + song + " -o " + closed + "/parts --parts 2"},
             {"split " + song + " -o " + dir.File("loopdir") + " --parts 2"},
             {"record -o " + closed + "/rec.mp3 --seconds 1"},
             {"record -o " + loop + " --seconds 1 --overwrite"},
             // Inputs that cannot be read.
             {"info " + loop},
             {"info " + closed + "/song.mp3"},
             {"peaks " + loop + " --columns 10"},
             {"play " + loop},
             {"edit " + loop + " -o " + tmp + "/out.mp3 --delete 0:10"},
             {"split " + loop + " -o " + tmp + " --parts 2"},
             // Working files in a temporary folder it may not write.
             {"edit " + song + " -o " + tmp + "/out.mp3 --fade-in 0:500", locked},
             {"edit " + song + " -o " + tmp + "/out.mp3 --insert-silence 0:1", locked},
         }) {
        SCOPED_TRACE(job.arguments);
        const std::string environment = job.tmpdir.empty() ? "" : "env TMPDIR=" + job.tmpdir + " ";
        EXPECT_EQ(RunCommand(environment + cli + job.arguments + " 2>" + dir.File("err.txt")), 1);
        EXPECT_FALSE(ReadAll(dir.File("err.txt")).empty()) << "no message";
        EXPECT_EQ(ListFolder(tmp), std::vector<std::string>{});
        EXPECT_EQ(ListFolder(locked), std::vector<std::string>{});
    }
    fs::permissions(closed, fs::perms::owner_all);
}

}  // namespace
