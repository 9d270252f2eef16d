// Fades and normalize on a range of a document: the range replaced by its processed copy as one
// undo step, level detection on ranges, and the messages of invalid requests.
#include "editing/FragmentGain.h"
#include "support/AudioFixtures.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

class FragmentGainTest : public DocumentFixture {
protected:
    // Counts the entries in the test directory whose name starts with "CZG"; rfind(prefix, 0) == 0
    // is a prefix test, and each bool match adds 0 or 1.
    size_t TempFiles() const {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            n += entry.path().filename().string().rfind("CZG", 0) == 0;
        return n;
    }

    // Constructed after the fixture base, so the registry, writer and prompt it is given already
    // exist.
    FragmentGain gain{registry, writer, prompt};
};

// Runs the same scenario on an MP3 and on a WAV source, so the range replacement does not depend
// on the format.
TEST_F(FragmentGainTest, FadeReplacesTheRangeAsOneUndoStep) {
    for (const bool wav : {false, true}) {
        SCOPED_TRACE(wav ? "WAV" : "MP3");
        const std::string path = dir.File(wav ? "a.wav" : "a.mp3");
        if (wav)
            WriteWav16(path, 44100, 2, MakePcm({{4.0, 440, 0.5}}, 44100, 2));
        else
            ASSERT_GT(EncodeToneMp3(path, {{4.0, 440, 0.5}}, Mp3Spec{}), 0);
        AudioDocument* document = Open(path);
        ASSERT_TRUE(document);
        const auto original = document->Fragments();
        const int64_t duration = document->Duration();
        // Fading the middle of a single fragment splits it into three: the part before, the
        // processed copy, and the part after. An empty message means success.
        ASSERT_EQ(gain.FadeInFragment(document, 1000, 2000, nullptr), "");
        EXPECT_EQ(document->FragmentCount(), 3u);
        // Replacing a range with its processed copy may move the total by at most 30 ms.
        EXPECT_NEAR(document->Duration(), duration, 30);
        EXPECT_EQ(TempFiles(), 1u) << "the processed copy is the new fragment's source";
        // A second operation adds a second undo step. Two undos then restore the original fragment
        // list and leave nothing to undo, so each fade was exactly one step.
        ASSERT_EQ(gain.FadeOutFragment(document, 0, 500, nullptr), "");
        document->History().Undo();
        document->History().Undo();
        EXPECT_EQ(document->Fragments(), original);
        EXPECT_EQ(document->History().CanUndo(), false);
        // Removing the document drops its processed copy, so the "CZG" count returns to zero.
        documents.Remove(document);
        EXPECT_EQ(TempFiles(), 0u) << "released with the document";
    }
}

TEST_F(FragmentGainTest, DetectionAndNormalizeOfRanges) {
    const std::string path = dir.File("a.mp3");
    // Half scale, then a quarter, then digital silence.
    ASSERT_GT(EncodeToneMp3(path, {{2.0, 440, 0.5}, {2.0, 440, 0.25}, {2.0, 0, 0}}, Mp3Spec{}), 0);
    AudioDocument* document = Open(path);
    ASSERT_TRUE(document);
    // Each range lies wholly inside one part of the file. The half-scale range reports 6 and the
    // quarter-scale range 12, which is the gain that would bring each to full scale.
    EXPECT_EQ(gain.DetectGainForFragment(document, 200, 1500), 6);
    EXPECT_EQ(gain.DetectGainForFragment(document, 2200, 1500), 12);
    EXPECT_EQ(gain.DetectGainForFragment(document, 4500, 1000), 0) << "silence is not raised";
    // A negative start gives no level at all rather than a number.
    EXPECT_EQ(gain.DetectGainForFragment(document, -1, 100), std::nullopt);
    // After normalizing the quarter-scale range to 0, a range inside it reports about 0 (within
    // 1).
    ASSERT_EQ(gain.NormalizeFragment(document, 2200, 1500, 0, true, nullptr), "");
    EXPECT_NEAR(gain.DetectGainForFragment(document, 2300, 1300).value_or(99), 0, 1);

    const std::string wav = dir.File("b.wav");
    WriteWav16(wav, 8000, 1, MakePcm({{2.0, 440, 0.25}}, 8000, 1));
    AudioDocument* wavDocument = Open(wav);
    // The same quarter-scale tone as 8 kHz mono WAV also reports 12, so detection gives the same
    // answer for this WAV as for the MP3.
    EXPECT_EQ(gain.DetectGainForFragment(wavDocument, 0, 1000), 12);
}

TEST_F(FragmentGainTest, InvalidRequestsAndUnsupportedDocuments) {
    const std::string path = dir.File("a.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{1.0, 440, 0.5}}, Mp3Spec{}), 0);
    AudioDocument* document = Open(path);
    // Each invalid request returns its own message and, as checked below, leaves no "CZG" file and
    // no undo step.
    EXPECT_EQ(gain.FadeInFragment(nullptr, 0, 10, nullptr), "Invalid fragment for fade in.");
    EXPECT_EQ(gain.FadeOutFragment(document, -5, 10, nullptr), "Invalid fragment for fade out.");
    EXPECT_EQ(gain.NormalizeFragment(document, 0, 0, 3, false, nullptr), "Invalid fragment for normalize.");
    // A document added with no content has nothing to save, so the fade fails when writing its
    // copy.
    AudioDocument* empty = documents.Add({});
    EXPECT_EQ(gain.FadeInFragment(empty, 0, 100, nullptr), "Unable to save fragment.");
    EXPECT_EQ(TempFiles(), 0u);
    EXPECT_FALSE(document->History().CanUndo());

    // A selection dragged leftwards from 600 to 100 fades [100, 600).
    ASSERT_EQ(gain.FadeOutFragment(document, 600, -500, nullptr), "");
    ASSERT_EQ(document->FragmentCount(), 3u);
    EXPECT_NEAR(document->Fragments()[0].length, 100, 27);
}

}  // namespace
