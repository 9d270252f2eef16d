// Cut lines moved into the quiet: equal parts whose lines land in the pauses of a recording of
// tones, the quieter of two pauses preferred, and lines without a pause nearby left alone.
#include "editing/AudioDocument.h"
#include "editing/CutLines.h"
#include "editing/SilenceSnap.h"
#include "support/AudioFixtures.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The encoder's delay (lame: 576 + 529 samples at 44.1 kHz) shifts every pause in the decoded
// waveform by this much.
constexpr double kEncoderDelayMs = 1105 * 1000.0 / 44100;

// 40 s of tone with pauses of 600 ms around 8.5 s, 21.7 s and 28.9 s, and a short one of 200 ms
// around 18.1 s.
const std::vector<ToneSegment> kTonesWithPauses = {
    {8.2, 440, 0.5}, {0.6, 0, 0}, {9.2, 523, 0.5}, {0.2, 0, 0}, {3.2, 440, 0.5}, {0.6, 0, 0},
    {6.6, 587, 0.5}, {0.6, 0, 0}, {10.8, 440, 0.5},
};

class SilenceSnapTest : public DocumentFixture {
protected:
    AudioDocument* Tones() {
        const std::string path = dir.File("tones.mp3");
        EXPECT_GT(EncodeToneMp3(path, kTonesWithPauses, Mp3Spec{}), 0);
        return Open(path);
    }
};

TEST_F(SilenceSnapTest, LinesOfEqualPartsMoveToTheMiddleOfTheNearbyPauses) {
    AudioDocument* document = Tones();
    ASSERT_NE(document, nullptr);
    const CutLineList lines = CutEqualParts(document->Duration(), 4);
    ASSERT_EQ(lines.size(), 3u);
    // The line near 20 s has the short pause at 18.1 s and the long one at 21.7 s in its window:
    // the long one holds more quiet.
    const CutLineList snapped = SnapToSilence(*document, lines, SilenceParams{}, kDefaultSnapWindowMs);
    const double middles[] = {8500, 21700, 28900};
    ASSERT_EQ(snapped.size(), 3u);
    for (size_t i = 0; i < snapped.size(); ++i)
        EXPECT_NEAR(static_cast<double>(snapped[i]), middles[i] + kEncoderDelayMs, 50.0) << i;
}

TEST_F(SilenceSnapTest, ALineWithoutQuietInItsWindowStaysPut) {
    AudioDocument* document = Tones();
    ASSERT_NE(document, nullptr);
    // 14 s: the nearest pauses are 3.9 s and 4.1 s away. 25 s with a window of 2 s: none either,
    // with 3.5 s the one at 21.7 s is reached.
    EXPECT_EQ(SnapToSilence(*document, {14000, 25000}, SilenceParams{}, 2000), (CutLineList{14000, 25000}));
    const CutLineList reached = SnapToSilence(*document, {25000}, SilenceParams{}, 3500);
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_NEAR(static_cast<double>(reached[0]), 21700 + kEncoderDelayMs, 50.0);
    EXPECT_EQ(SnapToSilence(*document, {19000}, SilenceParams{}, 0), (CutLineList{19000}));
}

TEST_F(SilenceSnapTest, PausesAreFoundAcrossFragmentsOfAnEditedDocument) {
    AudioDocument* document = Tones();
    ASSERT_NE(document, nullptr);
    // 5 s cut out in front: the pause at 21.7 s is now at 16.7 s; lines placed by hand.
    document->RemoveRange(2000, 5000, false);
    ASSERT_EQ(document->FragmentCount(), 2u);
    const CutLineList snapped = SnapToSilence(*document, {1000, 15500}, SilenceParams{}, kDefaultSnapWindowMs);
    ASSERT_EQ(snapped.size(), 2u);
    // The first line's window reaches over the join into the pause once at 8.5 s, now at 3.5 s.
    EXPECT_NEAR(static_cast<double>(snapped[0]), 3500 + kEncoderDelayMs, 50.0);
    EXPECT_NEAR(static_cast<double>(snapped[1]), 16700 + kEncoderDelayMs, 50.0);
}

}  // namespace
