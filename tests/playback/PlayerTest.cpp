#include "editing/AudioDocument.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "playback/PlayerControl.h"
#include "support/AudioFixtures.h"
#include "support/MonitorCapture.h"
#include "support/TestSupport.h"
#include "support/ToneAnalysis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace testsupport;
using Clock = std::chrono::steady_clock;

namespace {

TEST(PlayablePosition, NeedsThreeHundredMillisecondsOfFragmentAhead) {
    // Sources are only compared, never read, by the rule.
    auto* a = reinterpret_cast<IFormatController*>(0x10);
    const std::vector<Fragment> list = {{a, 0, 0, 1000}, {a, 0, 5000, 200}, {a, 0, 0, 1000}};
    struct Case {
        std::vector<Fragment> fragments;
        int64_t ms;
        bool playable;
    };
    const Case cases[] = {
        {list, 0, true},
        {list, 800, true},     // 200 ms left in the first, the third is long enough
        {list, 1000, true},    // at the short fragment
        {list, 1900, true},    // exactly 300 ms left in the last
        {list, 1901, false},   // within the last 300 ms of the document
        {{{a, 0, 0, 1000}}, 700, true},
        {{{a, 0, 0, 1000}}, 701, false},
        {{{a, 0, 0, 200}, {a, 0, 0, 250}}, 0, false},
        {{}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerControl::IsPlayable(c.fragments, c.ms), c.playable) << c.ms;

}

TEST(PlayerControlTest, DocumentsWithNothingPlayable) {
    TempDir dir;
    const std::string path = dir.File("short.wav");
    WriteWav16(path, 44100, 2, MakePcm({{1.0, 440, 0.5}}, 44100, 2));
    ConsolePromptSink prompt(nullptr);
    SourceRegistry registry(prompt);
    IFormatController* source = registry.OpenSource(path, nullptr);
    ASSERT_NE(source, nullptr);
    AudioDocument document(registry, 1, path, "short.wav");
    document.AppendFragment(source, 0, 200, false);
    document.AppendFragment(source, 500, 250, false);

    PlayerControl player(&prompt);
    EXPECT_EQ(player.Play(), -1);  // no document
    EXPECT_FALSE(player.SetDocument(nullptr));
    ASSERT_TRUE(player.SetDocument(&document));
    EXPECT_EQ(player.Seek(5000), 450);  // clamped to the document
    EXPECT_EQ(player.Play(), -1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetPosition(), -1);
    player.SetVolume(3.0);
    EXPECT_EQ(player.GetVolume(), 1.0);
    player.SetVolume(-1.0);
    EXPECT_EQ(player.GetVolume(), 0.0);
    EXPECT_TRUE(prompt.Errors().empty());
}

// Playback through the test sound server, heard on its null sink's monitor.
class PlayerHeard : public ::testing::Test {
protected:
    void SetUp() override {
        if (RunCommand("pactl info >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no sound server (run under scripts/with-test-services.sh)";
    }
    IFormatController* Wav(const std::vector<ToneSegment>& tones) {
        const std::string path = m_dir.File("w" + std::to_string(m_files++) + ".wav");
        WriteWav16(path, 44100, 2, MakePcm(tones, 44100, 2));
        IFormatController* source = m_registry.OpenSource(path, nullptr);
        EXPECT_NE(source, nullptr);
        return source;
    }
    IFormatController* Mp3(const std::vector<ToneSegment>& tones) {
        const std::string path = m_dir.File("m" + std::to_string(m_files++) + ".mp3");
        EXPECT_GT(EncodeToneMp3(path, tones, Mp3Spec{}), 0);
        IFormatController* source = m_registry.OpenSource(path, nullptr);
        EXPECT_NE(source, nullptr);
        return source;
    }
    void Append(IFormatController* source, int64_t start, int64_t length) {
        m_document.AppendFragment(source, start, length, false);
    }
    // Runs of at least 150 ms, so the edges of a tone's window do not count as tones; a tone
    // broken by a dropout of the loaded sound server counts once.
    static std::vector<ToneRun> Heard(const std::vector<int16_t>& samples,
                                      const std::vector<double>& candidates) {
        std::vector<ToneRun> runs;
        for (const ToneRun& run : FindToneRuns(samples, MonitorCapture::kRate, candidates)) {
            if (run.seconds < 0.15)
                continue;
            if (!runs.empty() && runs.back().frequency == run.frequency) {
                runs.back().seconds += run.seconds;
                runs.back().peak = std::max(runs.back().peak, run.peak);
            } else {
                runs.push_back(run);
            }
        }
        return runs;
    }
    static std::string Describe(const std::vector<ToneRun>& runs) {
        std::string text = "heard:";
        for (const ToneRun& run : runs)
            text += " " + std::to_string(static_cast<int>(run.frequency)) + " Hz for " +
                    std::to_string(run.seconds) + " s;";
        return text;
    }

    TempDir m_dir;
    ConsolePromptSink m_prompt{nullptr};
    SourceRegistry m_registry{m_prompt};
    AudioDocument m_document{m_registry, 1, "", "Untitled 1"};
    int m_files = 0;
};

TEST_F(PlayerHeard, PlaysFragmentsInOrderAtTheVolumeAndSkipsShortOnes) {
    IFormatController* low = Wav({{3.0, 440, 0.5}});
    IFormatController* blip = Wav({{1.0, 2000, 0.5}});
    IFormatController* high = Mp3({{3.0, 1000, 0.5}});
    Append(low, 500, 1500);
    Append(blip, 0, 250);
    Append(high, 500, 1500);
    PlayerControl player(&m_prompt);
    ASSERT_TRUE(player.SetDocument(&m_document));
    player.SetVolume(0.75);
    ASSERT_EQ(player.Seek(0), 0);

    MonitorCapture capture;
    ASSERT_TRUE(capture.Started());
    const auto started = Clock::now();
    ASSERT_EQ(player.Play(), 0) << (m_prompt.Errors().empty() ? "" : m_prompt.Errors().back());
    EXPECT_TRUE(player.IsPlaying());

    // Position reports: from the start position, following the sound server's clock.
    std::vector<std::pair<double, int64_t>> reports;  // seconds since Play returned, position
    const auto playReturned = Clock::now();
    while (player.IsPlaying() && Clock::now() - started < std::chrono::seconds(20)) {
        const int64_t position = player.GetPosition();
        if (position >= 0)
            reports.emplace_back(std::chrono::duration<double>(Clock::now() - playReturned).count(),
                                 position);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetPosition(), -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto runs = Heard(capture.Stop(), {440, 1000, 2000});

    ASSERT_EQ(runs.size(), 2u) << Describe(runs);
    EXPECT_EQ(runs[0].frequency, 440);
    EXPECT_EQ(runs[1].frequency, 1000);
    EXPECT_NEAR(runs[0].seconds, 1.5, 0.35);
    EXPECT_NEAR(runs[1].seconds, 1.5, 0.35);
    // 0.5 of full scale at volume 0.75.
    EXPECT_NEAR(runs[0].peak, 12288, 12288 * 0.03);
    EXPECT_NEAR(runs[1].peak, 12288, 12288 * 0.12);

    ASSERT_GT(reports.size(), 20u);
    EXPECT_LT(reports.front().second, 150);
    for (size_t i = 1; i < reports.size(); ++i)
        ASSERT_GE(reports[i].second, reports[i - 1].second);
    // Over a second or more of reports, positions advance as the clock does.
    const auto& [t0, p0] = reports[reports.size() / 4];
    const auto& [t1, p1] = reports.back();
    ASSERT_GT(t1 - t0, 1.0);
    EXPECT_NEAR(static_cast<double>(p1 - p0) / 1000.0, t1 - t0, 0.1);
    EXPECT_TRUE(m_prompt.Errors().empty());
}

TEST_F(PlayerHeard, SeekMovesAndStopEndsTheSound) {
    IFormatController* first = Wav({{3.0, 440, 0.5}});
    IFormatController* second = Mp3({{3.0, 1000, 0.5}});
    IFormatController* third = Wav({{3.0, 2000, 0.5}});
    Append(first, 0, 3000);
    Append(second, 0, 3000);
    Append(third, 0, 3000);
    PlayerControl player(&m_prompt);
    ASSERT_TRUE(player.SetDocument(&m_document));

    MonitorCapture capture;
    ASSERT_TRUE(capture.Started());
    ASSERT_EQ(player.Play(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(player.Seek(6500), 6500);
    EXPECT_TRUE(player.IsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const int64_t position = player.GetPosition();
    EXPECT_GE(position, 6500);
    EXPECT_LT(position, 8500);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetPosition(), -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const auto runs = Heard(capture.Stop(), {440, 1000, 2000});

    // The first tone, then the third from the seek until the stop; the second is never heard and
    // the third does not play out its remaining 2.5 s.
    ASSERT_EQ(runs.size(), 2u) << Describe(runs);
    EXPECT_EQ(runs[0].frequency, 440);
    EXPECT_EQ(runs[1].frequency, 2000);
    EXPECT_LT(runs[0].seconds, 2.5);
    EXPECT_LT(runs[1].seconds, 2.0);
    // Seeking into the last 300 ms starts again from the beginning.
    EXPECT_EQ(player.Seek(8800), 8800);
    EXPECT_EQ(player.Play(), 0);
    player.Stop();
    EXPECT_TRUE(m_prompt.Errors().empty());
}

TEST_F(PlayerHeard, AnUndoAndANewEditFreeNothingThePlayerDecodes) {
    // A pasted temporary clip is heard first; undo takes it out of the edit list into the redo
    // stack, and the next edit empties that stack, releasing the clip while it still plays. The
    // clip must play on (and its file stay) until the playback ends, then go.
    IFormatController* base = Wav({{3.0, 440, 0.5}});
    IFormatController* clip = Mp3({{3.0, 1000, 0.5}});
    clip->SetTemporary(true);
    const std::string clipPath = clip->GetInfo().path;
    Append(base, 0, 3000);
    m_document.InsertFragment(0, clip, 0, 3000, true);
    PlayerControl player(&m_prompt);
    ASSERT_TRUE(player.SetDocument(&m_document));

    MonitorCapture capture;
    ASSERT_TRUE(capture.Started());
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitStarted());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_GE(m_document.History().Undo(), 0);
    EXPECT_TRUE(player.EditListChanged());
    m_document.RemoveRange(2000, 500, true);
    EXPECT_FALSE(m_registry.Contains(clip));
    EXPECT_TRUE(std::filesystem::exists(clipPath));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    // The stopped playback ends soon and takes the clip and its file with it.
    const auto stopped = Clock::now();
    while (std::filesystem::exists(clipPath) && Clock::now() - stopped < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(std::filesystem::exists(clipPath));
    const auto runs = Heard(capture.Stop(), {440, 1000});
    ASSERT_EQ(runs.size(), 1u) << Describe(runs);
    EXPECT_EQ(runs[0].frequency, 1000);
    EXPECT_GT(runs[0].seconds, 1.4);
    EXPECT_TRUE(m_prompt.Errors().empty());
}

}  // namespace
