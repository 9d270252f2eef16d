// cadenzo-cli hands play, devices and record to cadenzo-cli-sound, so its other jobs start without
// the sound libraries.
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

TEST(SoundProgram, TheBatchToolItselfLoadsNoSoundLibrary) {
    std::string needed;
    ASSERT_EQ(RunCommand("readelf -d '" + BuiltProgram("cli/cadenzo-cli") + "' | grep NEEDED", &needed), 0);
    EXPECT_NE(needed.find("libtag"), std::string::npos) << needed;
    for (const char* library : {"libpulse", "libportaudio", "libmp3lame", "libasound"})
        EXPECT_EQ(needed.find(library), std::string::npos) << library;
    std::string soundNeeded;
    ASSERT_EQ(RunCommand("readelf -d '" + BuiltProgram("cli/cadenzo-cli-sound") + "' | grep NEEDED", &soundNeeded), 0);
    EXPECT_NE(soundNeeded.find("libpulse"), std::string::npos) << soundNeeded;
}

TEST(SoundProgram, WithoutItTheSoundCommandsFailWithAMessage) {
    // A copy of the batch tool alone in a folder: its other jobs still work.
    TempDir dir;
    const std::string lonely = dir.File("cadenzo-cli");
    std::filesystem::copy_file(BuiltProgram("cli/cadenzo-cli"), lonely);
    std::string errors;
    EXPECT_EQ(RunCommand("'" + lonely + "' devices 2>&1", &errors), 1);
    EXPECT_NE(errors.find("cadenzo-cli: Unable to start"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cadenzo-cli-sound"), std::string::npos) << errors;
    const std::string wav = dir.File("tone.wav");
    WriteWav16(wav, 44100, 2, MakePcm({{0.5, 440, 0.5}}, 44100, 2));
    EXPECT_EQ(RunCommand("'" + lonely + "' info '" + wav + "' >/dev/null"), 0);
}

}  // namespace
