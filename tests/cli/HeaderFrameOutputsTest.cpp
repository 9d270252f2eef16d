// Cuts and parts of VBR files in every format, as independent decoders read them: the header
// frame in front of each output describes that output's own frames, never the source's.
#include "support/AudioFixtures.h"
#include "support/ExternalDecoders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testsupport;

namespace {

TEST(HeaderFrameOutputs, CutsAndPartsOfMonoAndMpeg2VbrFilesLastAsLongAsTheirFrames) {
    const struct {
        const char* name;
        int sampleRate;
        Mp3Mode mode;
        bool crc;
    } cases[] = {
        {"mpeg1 mono", 44100, Mp3Mode::Mono, false},
        {"mpeg2 mono", 22050, Mp3Mode::Mono, false},
        {"mpeg2 stereo", 24000, Mp3Mode::JointStereo, false},
        {"mpeg2.5 mono with crc", 11025, Mp3Mode::Mono, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string source = dir.File("v.mp3");
        Mp3Spec spec;
        spec.sampleRate = c.sampleRate;
        spec.mode = c.mode;
        spec.vbr = true;
        spec.crc = c.crc;
        ASSERT_GT(EncodeToneMp3(source, {{2.0, 440, 0.5, 0.1}, {2.0, 660, 0.3, 0.0}, {2.0, 0, 0}}, spec), 0);
        const int spf = c.sampleRate > 32000 ? 1152 : 576;
        // Plain cuts, so the outputs hold exactly the source's frames (clean cuts add a declared
        // frame at each inner edge).
        const std::string cli = BuiltProgram("cli/cadenzo-cli");
        ASSERT_EQ(RunCommand(cli + " split " + source + " -o " + dir.File("parts") + " --parts 3 --no-seamless --quiet >/dev/null"), 0);
        ASSERT_EQ(RunCommand(cli + " edit " + source + " -o " + dir.File("cut.mp3") + " --trim 1000:3600 --no-seamless --quiet >/dev/null"), 0);

        int64_t partFrames = 0;
        for (const std::string name : {"parts/v-01.mp3", "parts/v-02.mp3", "parts/v-03.mp3", "cut.mp3"}) {
            SCOPED_TRACE(name);
            const std::string path = dir.File(name);
            const ProbedStream probed = ProbeWithFfprobe(path);
            ASSERT_GT(probed.frames, 0);
            EXPECT_NEAR(probed.seconds * c.sampleRate, static_cast<double>(probed.frames * spf), 1.0);
            if (name != std::string("cut.mp3"))
                partFrames += probed.frames;
            else
                EXPECT_NEAR(probed.seconds, 3.6, 2.0 * spf / c.sampleRate);
            const Decoded decoded = DecodeWithMpg123(path);
            EXPECT_TRUE(decoded.ok) << decoded.errors;
            const int64_t channels = c.mode == Mp3Mode::Mono ? 1 : 2;
            const int64_t samples = static_cast<int64_t>(decoded.samples.size()) / channels;
            EXPECT_LE(samples, probed.frames * spf);
            EXPECT_GT(samples, (probed.frames - 3) * spf);
        }
        EXPECT_EQ(partFrames, ProbeWithFfprobe(source).frames);
    }
}

}  // namespace
