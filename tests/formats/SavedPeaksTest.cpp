// Saving a document over its file keeps the waveform it has: the saved file is indexed again, its
// peaks carried over from the sources' tables, and only the frames behind each join decoded.
#include "editing/AudioDocument.h"
#include "formats/Mp3Controller.h"
#include "support/AudioFixtures.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

using namespace testsupport;

namespace {

// Tones that change every half second, so that frames at different places have different peaks.
std::vector<ToneSegment> Melody(int halfSeconds, double base) {
    std::vector<ToneSegment> segments;
    for (int i = 0; i < halfSeconds; ++i)
        segments.push_back({0.5, base + 55.0 * (i % 7), 0.1 + 0.12 * (i % 6), i % 3 == 0 ? 0.05 : 0.0});
    return segments;
}

PeakTable FreshPeaks(const std::string& path) {
    ConsolePromptSink prompt{nullptr};
    Mp3Controller fresh(prompt);
    EXPECT_TRUE(fresh.Open(path, true, nullptr));
    return fresh.GetOverviewPeaks();
}

class SavedPeaksTest : public DocumentFixture {
protected:
    // A document of an edited file with a span of a second file pasted in: joins inside one
    // source and between two.
    AudioDocument* EditedDocument(const Mp3Spec& spec) {
        const std::string first = dir.File("first.mp3"), second = dir.File("second.mp3");
        EXPECT_GT(EncodeToneMp3(first, Melody(40, 220.0), spec), 0);
        EXPECT_GT(EncodeToneMp3(second, Melody(12, 330.0), spec), 0);
        AudioDocument* document = Open(first);
        AudioDocument* other = Open(second);
        if (!document || !other)
            return nullptr;
        document->RemoveRange(15000, 2000, true);
        document->RemoveRange(3000, 1234, true);
        for (const Fragment& f : other->ExtractRange(1000, 2500))
            document->InsertFragment(7777, f.source, f.start, f.length, true);
        EXPECT_GE(document->FragmentCount(), 4u);
        return document;
    }

    IFormatController* SaveOverItsFile(AudioDocument& document) {
        EXPECT_TRUE(writer.Save(document, SaveOptions::ForDocument(), nullptr));
        EXPECT_EQ(document.FragmentCount(), 1u);
        return document.FragmentCount() == 1 ? document.Fragments().front().source : nullptr;
    }
};

TEST_F(SavedPeaksTest, PeaksAfterSaveEqualThoseOfAFreshOpen) {
    Mp3Spec lowRate;
    lowRate.sampleRate = 22050;
    lowRate.mode = Mp3Mode::Mono;
    lowRate.bitrateKbps = 32;  // small frames: the bit reservoir reaches several frames back
    Mp3Spec vbr;
    vbr.vbr = true;
    for (const Mp3Spec& spec : {Mp3Spec{}, lowRate, vbr}) {
        for (bool seamless : {false, true}) {
            SCOPED_TRACE(testing::Message() << spec.sampleRate << " Hz, " << spec.bitrateKbps << " kbps, vbr "
                                            << spec.vbr << ", seamless " << seamless);
            writer.SetSeamlessCuts(seamless);
            AudioDocument* document = EditedDocument(spec);
            ASSERT_NE(document, nullptr);
            const size_t joins = document->FragmentCount();
            IFormatController* saved = SaveOverItsFile(*document);
            ASSERT_NE(saved, nullptr);
            const PeakTable carried = saved->GetOverviewPeaks();
            EXPECT_EQ(carried.size(), dynamic_cast<Mp3Controller&>(*saved).FrameCount());
            const PeakTable fresh = FreshPeaks(document->Info().path);
            ASSERT_EQ(carried.size(), fresh.size());
            // Plain cuts in small frames: the frames just behind a join take their data from the
            // frames before it and decode to noise whose levels depend on how far back the
            // decoder started, which even two fresh opens split differently would not agree on.
            const auto differing = std::inner_product(carried.begin(), carried.end(), fresh.begin(), 0L,
                                                      std::plus<>(), std::not_equal_to<>());
            if (spec.bitrateKbps == lowRate.bitrateKbps && !seamless)
                EXPECT_LE(differing, static_cast<long>(10 * joins));
            else
                EXPECT_EQ(differing, 0);
            while (documents.Count() > 0)
                documents.Remove(documents.At(0));
        }
    }
}

TEST_F(SavedPeaksTest, TheSavedFileIsNotDecodedAgain) {
    AudioDocument* document = EditedDocument({});
    ASSERT_NE(document, nullptr);
    // Marked tables stand for the sources' waveform: what comes out of the save away from the
    // joins is what the document had, not what decoding the file gives.
    const PeakEntry mark{3, 250};
    for (IFormatController* source : document->Sources()) {
        auto& mp3 = dynamic_cast<Mp3Controller&>(*source);
        mp3.PreDecoder().Clear();
        mp3.PreDecoder().AppendEntries(PeakTable(mp3.FrameCount(), mark));
    }
    const size_t joins = document->FragmentCount();
    IFormatController* saved = SaveOverItsFile(*document);
    ASSERT_NE(saved, nullptr);
    const PeakTable table = saved->GetOverviewPeaks();
    const auto marked = std::count(table.begin(), table.end(), mark);
    EXPECT_GE(marked, static_cast<long>(table.size() - joins * 10));
    EXPECT_LT(marked, static_cast<long>(table.size()));
}

TEST_F(SavedPeaksTest, SourcesWithoutAWholeTableAreDecodedAsAnyFile) {
    AudioDocument* document = EditedDocument({});
    ASSERT_NE(document, nullptr);
    auto& first = dynamic_cast<Mp3Controller&>(*document->Sources().front());
    const PeakEntry mark{3, 250};
    first.PreDecoder().Clear();
    first.PreDecoder().AppendEntries(PeakTable(first.FrameCount() / 2, mark));
    IFormatController* saved = SaveOverItsFile(*document);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->GetOverviewPeaks() == FreshPeaks(document->Info().path));
}

}  // namespace
