// Checks that the test encoder makes what the other tests assume, against an independent reader.
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(AudioFixtures, EncodedFrameCountMatchesIndependentReader) {
    TempDir dir;
    std::string path = dir.File("tone.mp3");
    int frames = EncodeToneMp3(path, {{1.0, 440, 0.5}}, Mp3Spec{});
    ASSERT_GT(frames, 30);
    std::string out;
    ASSERT_EQ(RunCommand("ffprobe -v error -count_frames -select_streams a:0 -show_entries "
                         "stream=nb_read_frames -of csv=p=0 '" + path + "'", &out), 0);
    EXPECT_EQ(std::stoi(out), frames);
}
