// Splitting documents into part files and joining them again, on real encoded audio: no frame is
// lost or doubled, silences are found where they are, cue sheets place their tracks.
#include "editing/CueSheet.h"
#include "editing/DocumentEditing.h"
#include "editing/DocumentSet.h"
#include "editing/JoinEngine.h"
#include "editing/SourceRegistry.h"
#include "editing/SplitEngine.h"
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "formats/OutputWriter.h"
#include "support/AudioFixtures.h"
#include "support/Mp3Frames.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace testsupport;

namespace {

// Adds a split engine that shares the fixture's writer and prompt. Base members are built before
// this default initializer runs, so both exist when the engine takes them.
class SplitJoinTest : public DocumentFixture {
protected:
    SplitEngine engine{writer, prompt};
};

TEST_F(SplitJoinTest, PartsHoldExactlyTheSourceFramesAndJoinBackToThem) {
    writer.SetSeamlessCuts(false);  // plain cuts: every frame exactly as in the source
    const struct {
        const char* name;
        Mp3Spec spec;
    } sources[] = {{"CBR with CRC", {.crc = true}}, {"VBR with a Xing frame", {.vbr = true}},
                   {"MPEG-2 mono", {.sampleRate = 22050, .mode = Mp3Mode::Mono, .bitrateKbps = 48}}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        const std::string path = dir.File("song.mp3");
        // The same song.mp3 path is rewritten for each spec. Its frames, read back, are the
        // reference that every part and the join must reproduce.
        ASSERT_GT(EncodeToneMp3(path, {{4.0, 440, 0.4, 0.05}}, source.spec), 0);
        AudioDocument* document = Open(path);
        ASSERT_TRUE(document);
        const auto frames = AudioFrames(path);
        // Equal thirds give two lines. The hand list has five lines out of order (3900 before
        // 2345), which RangesFromCutLines must sort. Each round writes one more part than it has
        // lines.
        for (const CutLineList& lines : {CutEqualParts(document->Duration(), 3), CutLineList{130, 1000, 3900, 2345, 2400}}) {
            const std::string folder = dir.File("parts");
            // The part folder is emptied each round, so numbering restarts at -01 and no earlier
            // part is found at a part's name.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            std::vector<std::string> written;
            ASSERT_TRUE(engine.WriteParts(*document, RangesFromCutLines(lines, document->Duration()), folder + "/",
                                          nullptr, written));
            ASSERT_EQ(written.size(), lines.size() + 1);
            // Part names are the document's stem, a hyphen and a two-digit index starting at 01.
            EXPECT_EQ(written.front(), folder + "/song-01.mp3");
            std::vector<uint8_t> joinedFrames;
            std::vector<AudioDocument*> parts;
            for (const auto& part : written) {
                const auto partFrames = AudioFrames(part);
                joinedFrames.insert(joinedFrames.end(), partFrames.begin(), partFrames.end());
                parts.push_back(Open(part));
            }
            // Concatenating the parts' frames byte for byte must give the source frames, so no
            // frame is lost or repeated at any cut.
            EXPECT_TRUE(joinedFrames == frames) << "the parts together are the source's frames";
            const std::string joined = dir.File("joined.mp3");
            ASSERT_TRUE(JoinDocuments(registry, writer, parts, joined, nullptr));
            EXPECT_TRUE(AudioFrames(joined) == frames) << "the join gives the source's frames back";
            // The part documents are closed before the next round empties the folder that holds
            // their files.
            for (AudioDocument* part : parts)
                documents.Remove(part);
        }
        documents.Remove(document);
    }
}

TEST_F(SplitJoinTest, SilencesAreFoundWithinAFrameAndTheSoundBetweenWritten) {
    // Sound, digital silence, sound, quiet noise (about -50 dB), sound.
    const std::string path = dir.File("talk.mp3");
    // Expected layout: tone 0..2000 ms, silence 2000..3500, tone 3500..5500, quiet noise
    // 5500..6700, tone 6700..8700.
    ASSERT_GT(EncodeToneMp3(path, {{2.0, 440, 0.5}, {1.5, 0, 0}, {2.0, 660, 0.5}, {1.2, 0, 0, 0.003}, {2.0, 550, 0.5}},
                            Mp3Spec{}), 0);
    AudioDocument* document = Open(path);
    ASSERT_TRUE(document);
    const RegionList regions = SplitEngine::DetectSilence(*document, SilenceParams{});
    ASSERT_EQ(regions.size(), 2u);
    // The encoder delays the audio by about 1105 samples (25 ms), less than one frame (26.1 ms)
    // behind the positions written above.
    const double frame = 1152000.0 / 44100;
    const struct { double start, length; } expected[] = {{2000, 1500}, {5500, 1200}};
    for (size_t i = 0; i < 2; ++i) {
        // Both edges of each region are shifted by the encoder delay, about 25 ms, and checked
        // within one frame.
        EXPECT_NEAR(regions[i].start, expected[i].start + 25, frame) << i;
        EXPECT_NEAR(regions[i].start + regions[i].length, expected[i].start + expected[i].length + 25, frame) << i;
    }
    std::vector<std::string> written;
    std::filesystem::create_directories(dir.File("out"));
    // The sound before, between and after the two regions makes three parts, each about one 2 s
    // tone.
    ASSERT_TRUE(engine.WriteParts(*document, RangesBetweenRegions(regions, document->Duration()), dir.File("out"),
                                  nullptr, written));
    ASSERT_EQ(written.size(), 3u);
    // A sink of its own, so probing the parts adds nothing to the fixture's prompt errors.
    ConsolePromptSink quiet(nullptr);
    for (const auto& part : written) {
        Mp3Controller mp3(quiet);
        ASSERT_TRUE(mp3.Open(part, false, nullptr));
        // Each part should hold about 2000 ms, allowing three frames of slack.
        EXPECT_NEAR(mp3.GetInfo().duration, 2000, 3 * frame) << part;
    }

    // Remove silence: one undo brings every region back.
    const int64_t before = document->Duration();
    // Removes both regions as one recorded step: the duration falls by the sum of their lengths,
    // and a single Undo restores it.
    DocumentEditing::RemoveRegions(*document, regions);
    EXPECT_EQ(document->Duration(), before - regions[0].length - regions[1].length);
    document->History().Undo();
    EXPECT_EQ(document->Duration(), before);
}

TEST_F(SplitJoinTest, RegionsInAnyOrderOrOverlappingSplitAndRemoveOnlyTheSilences) {
    // A minute of sound; hand-made regions come in the order they were made and may overlap, reach
    // past the ends or be empty.
    const std::string path = dir.File("minute.wav");
    // 8 kHz mono PCM, exactly 60000 ms long, so parts and kept fragments can be compared exactly
    // in milliseconds.
    WriteWav16(path, 8000, 1, MakePcm({{60.0, 440, 0.4}}, 8000, 1));
    // Unsorted regions are taken in position order, and 1000..3000 with 2000..4000 merge into
    // 1000..4000. In the last case, -500..1000 is clipped to 0..1000 and 59000..64000 to
    // 59000..60000. Length -1000 at 30000 means 29000..30000, and the empty region is ignored,
    // leaving 1000..29000 and 30000..59000.
    const struct {
        const char* name;
        RegionList regions;
        std::vector<SplitRange> sound;  // what the parts hold and what Remove silence keeps
    } cases[] = {
        {"one added before two found", {{20000, 1000}, {40000, 1000}, {5000, 1000}},
         {{0, 5000}, {6000, 14000}, {21000, 19000}, {41000, 19000}}},
        {"overlapping", {{1000, 2000}, {2000, 2000}}, {{0, 1000}, {4000, 56000}}},
        {"past the ends, reversed, empty", {{-500, 1500}, {59000, 5000}, {30000, -1000}, {10000, 0}},
         {{1000, 28000}, {30000, 29000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the file afresh and closes it at the end, so edits from an earlier case
        // never carry over.
        AudioDocument* document = Open(path);
        ASSERT_TRUE(document);
        ASSERT_EQ(document->Duration(), 60000);
        const std::string folder = dir.File("parts");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::vector<std::string> written;
        // Parts are written before RemoveRegions edits the document, so both see the full minute.
        ASSERT_TRUE(engine.WriteParts(*document, RangesBetweenRegions(c.regions, document->Duration()), folder,
                                      nullptr, written));
        ASSERT_EQ(written.size(), c.sound.size());
        for (size_t i = 0; i < written.size(); ++i) {
            AudioDocument* part = Open(written[i]);
            ASSERT_TRUE(part);
            // Exact equality here, with no frame tolerance as in the MP3 tests.
            EXPECT_EQ(part->Duration(), c.sound[i].length) << written[i];
            documents.Remove(part);
        }

        DocumentEditing::RemoveRegions(*document, c.regions);
        std::vector<SplitRange> kept;
        // With a single source, each kept fragment's source start and length equal the document
        // span it keeps, so they compare directly against sound.
        for (const Fragment& f : document->Fragments())
            kept.push_back({f.start, f.length});
        EXPECT_EQ(kept, c.sound);
        documents.Remove(document);
    }
}

TEST_F(SplitJoinTest, ANewDocumentProposesNamesWithItsFormatsExtension) {
    const std::string mp3 = dir.File("tone.mp3"), wav = dir.File("tone.wav");
    ASSERT_GT(EncodeToneMp3(mp3, {{2.0, 440, 0.4}}, Mp3Spec{}), 0);
    WriteWav16(wav, 8000, 1, MakePcm({{2.0, 440, 0.4}}, 8000, 1));
    for (const auto& [path, extension] : {std::pair{mp3, ".mp3"}, std::pair{wav, ".wav"}}) {
        SCOPED_TRACE(extension);
        // A recording's document: no file, named "Untitled 1", filled from a source.
        AudioDocument* document = documents.Add("");
        // The source is opened through the registry and appended unrecorded, with no file behind
        // the document itself.
        IFormatController* source = registry.OpenSource(path, nullptr);
        ASSERT_TRUE(source);
        document->AppendFragment(source, 0, source->GetInfo().duration, false);
        // The proposed name adds the source format's extension to the default name.
        EXPECT_EQ(document->ProposedFileName(), std::string("Untitled 1") + extension);
        const std::string folder = dir.File(std::string("parts") + extension);
        std::filesystem::create_directories(folder);
        std::vector<std::string> written;
        ASSERT_TRUE(engine.WriteParts(*document, RangesFromCutLines({1000}, document->Duration()), folder, nullptr,
                                      written));
        // Parts take the proposed name's stem with -01 and -02 appended, followed by the
        // extension.
        EXPECT_EQ(written, (std::vector<std::string>{folder + "/Untitled 1-01" + extension,
                                                     folder + "/Untitled 1-02" + extension}));
        for (const std::string& part : written) {
            AudioDocument* opened = Open(part);
            ASSERT_TRUE(opened) << part;
            documents.Remove(opened);
        }
        documents.Remove(document);
    }
    // A file keeps its own name; a name that has the extension gets no second one.
    const std::string intro = dir.File("intro");
    // The copy has no extension yet still opens as MP3, so the format is known from the file, not
    // from its name.
    std::filesystem::copy_file(mp3, intro);
    AudioDocument* file = Open(intro);
    ASSERT_TRUE(file);
    // While the document has a path, the proposed name is its file name unchanged, with no
    // extension added.
    EXPECT_EQ(file->ProposedFileName(), "intro");
    file->SetPath({});  // as Save As asks for a new file
    EXPECT_EQ(file->ProposedFileName(), "intro.mp3");
    file->SetName("LOUD.MP3");
    // A name already ending in the extension, here in capitals, gets no second one.
    EXPECT_EQ(file->ProposedFileName(), "LOUD.MP3");
}

// Points every missing file at one located path and records each lookup, open and cut line the cue
// import makes.
struct OpeningHost : ICueImportHost {
    explicit OpeningHost(std::string file) : located(std::move(file)) {}
    std::string LocateAudioFile(const std::string&, const std::string& name) override {
        asked.push_back(name);
        return located;
    }
    // Every open succeeds, so the import never stops at a file it cannot open.
    bool OpenAudioFile(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
    void AddCutLine(int64_t ms) override { lines.push_back(ms); }
    std::string located;
    std::vector<std::string> asked, opened;
    CutLineList lines;
};

TEST_F(SplitJoinTest, CueSheetTracksBecomeOnePartEach) {
    const std::string audio = dir.File("found elsewhere.mp3");
    ASSERT_GT(EncodeToneMp3(audio, {{6.0, 440, 0.4}}, Mp3Spec{}), 0);
    // The sheet has CRLF lines, REM lines at top level and inside a track, and a title with
    // escaped quotes, none of which may stop the import. Both FILE lines name the same missing
    // file.
    std::ofstream(dir.File("album.cue"), std::ios::binary)
        << "REM GENRE \"Test\"\r\nREM DATE 2024\r\nTITLE \"An \\\"album\\\"\"\r\n"
           "FILE \"the missing file.mp3\" MP3\r\n"
           "  TRACK 01 AUDIO\r\n    TITLE \"First\"\r\n    INDEX 01 00:00:00\r\n"
           "  TRACK 02 AUDIO\r\n    REM inside a track\r\n    INDEX 01 00:01:50\r\n"
           "FILE \"the missing file.mp3\" MP3\r\n"
           "  TRACK 03 AUDIO\r\n    INDEX 01 00:04:00\r\n";
    OpeningHost host(audio);
    ASSERT_TRUE(ImportCue(dir.File("album.cue"), host, prompt)) << testing::PrintToString(prompt.Errors());
    // The repeated missing name is located only once, yet the located file is opened three times.
    EXPECT_EQ(host.asked, std::vector<std::string>{"the missing file.mp3"});
    EXPECT_EQ(host.opened, std::vector<std::string>(3, audio));
    // INDEX times are minutes:seconds:frames at 75 frames per second. 00:01:50 is 1000 + 50 * 1000
    // / 75 = 1666.67 ms, truncated to 1666, and 00:04:00 is 4000. Track 01 at zero adds no line.
    EXPECT_EQ(host.lines, (CutLineList{1666, 4000}));

    AudioDocument* document = Open(audio);
    ASSERT_TRUE(document);
    std::vector<std::string> written;
    std::filesystem::create_directories(dir.File("cue"));
    ASSERT_TRUE(engine.WriteParts(*document, RangesFromCutLines(host.lines, document->Duration()), dir.File("cue"),
                                  nullptr, written));
    // Two lines give three parts, named after the located audio file rather than the cue sheet or
    // the name it gave.
    EXPECT_EQ(written, (std::vector<std::string>{dir.File("cue/found elsewhere-01.mp3"),
                                                 dir.File("cue/found elsewhere-02.mp3"),
                                                 dir.File("cue/found elsewhere-03.mp3")}));
}

TEST_F(SplitJoinTest, ExistingPartsAreReplacedOnlyWhenTheUserSaysYes) {
    const std::string path = dir.File("a.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{2.0, 440, 0.4}}, Mp3Spec{}), 0);
    AudioDocument* document = Open(path);
    std::filesystem::create_directories(dir.File("out"));
    WriteAll(dir.File("out/a-02.mp3"), {'o', 'l', 'd'});
    // Answering no means the existing a-02.mp3 is not replaced.
    prompt.SetAnswer(false);
    std::vector<std::string> written;
    ASSERT_TRUE(engine.WriteParts(*document, RangesFromCutLines({1000}, document->Duration()), dir.File("out"),
                                  nullptr, written));
    // The refused part is left out of written and the old bytes stay. The question names the file
    // without its folder.
    EXPECT_EQ(written, std::vector<std::string>{dir.File("out/a-01.mp3")});
    EXPECT_EQ(ReadAll(dir.File("out/a-02.mp3")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(prompt.Questions().back(), "The file a-02.mp3 already exists. Do you want to replace the existing file?");

    document->SetName("");
    // With an empty name no part name can be made, so the whole call fails.
    EXPECT_FALSE(engine.WriteParts(*document, RangesFromCutLines({1000}, document->Duration()), dir.File("out"),
                                   nullptr, written)) << "no name, no part names";
}

// The window's open documents as the engine sees them: each path is open, closed or kept.
class OpenFilesStub : public IOpenFiles {
public:
    // Paths not in answers count as not open.
    std::map<std::string, Closing> answers;
    std::vector<std::string> reopened;

    Closing CloseIfOpen(const std::string& path) override {
        auto found = answers.find(path);
        return found == answers.end() ? Closing::NotOpen : found->second;
    }
    void Reopen(const std::string& path) override { reopened.push_back(path); }
};

TEST_F(SplitJoinTest, APartOpenAsADocumentIsReopenedOrLeftAloneWhenTheDocumentStays) {
    const std::string path = dir.File("a.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{3.0, 440, 0.4}}, Mp3Spec{}), 0);
    AudioDocument* document = Open(path);
    std::filesystem::create_directories(dir.File("out"));
    const std::string first = dir.File("out/a-01.mp3"), second = dir.File("out/a-02.mp3"),
                      third = dir.File("out/a-03.mp3");
    WriteAll(first, {'o', 'n', 'e'});
    WriteAll(second, {'t', 'w', 'o'});
    OpenFilesStub open;
    // a-01 is open but closes, a-02 stays open, and a-03 does not exist yet.
    open.answers = {{first, IOpenFiles::Closing::Closed}, {second, IOpenFiles::Closing::KeptOpen}};
    std::vector<std::string> written;
    ASSERT_TRUE(engine.WriteParts(*document, RangesFromCutLines({1000, 2000}, document->Duration()),
                                  dir.File("out"), nullptr, written, &open));
    // The closed part is overwritten and handed back through Reopen instead of being listed. The
    // kept-open part is skipped, leaving only the new third part in written.
    EXPECT_EQ(written, std::vector<std::string>{third}) << "a reopened part is not listed again";
    EXPECT_EQ(open.reopened, std::vector<std::string>{first});
    EXPECT_GT(ReadAll(first).size(), 3u) << "the closed document's file was replaced";
    EXPECT_EQ(ReadAll(second), (std::vector<uint8_t>{'t', 'w', 'o'})) << "a document still reading it keeps its file";
}

TEST_F(SplitJoinTest, JoinChecksFormatsBeforeAnythingIsWritten) {
    const std::string one = dir.File("one.mp3"), two = dir.File("two.mp3"), wav = dir.File("w.wav");
    ASSERT_GT(EncodeToneMp3(one, {{1.0, 440, 0.4}}, Mp3Spec{}), 0);
    const std::string other = dir.File("48k.mp3"), mono = dir.File("mono.mp3");
    // The differing specs yield MPEG 2 at 22050 Hz and MPEG 1 at 48000 Hz, against one.mp3's MPEG
    // 1 at 44100 Hz, as the messages below name them.
    ASSERT_GT(EncodeToneMp3(two, {{1.0, 440, 0.4}}, {.sampleRate = 22050}), 0);
    ASSERT_GT(EncodeToneMp3(other, {{1.0, 440, 0.4}}, {.sampleRate = 48000}), 0);
    ASSERT_GT(EncodeToneMp3(mono, {{1.0, 440, 0.4}}, {.mode = Mp3Mode::Mono, .bitrateKbps = 64}), 0);
    WriteWav16(wav, 8000, 1, MakePcm({{1.0, 440, 0.4}}, 8000, 1));
    AudioDocument* a = Open(one);
    AudioDocument* b = Open(two);
    AudioDocument* c = Open(wav);
    AudioDocument* d = Open(other);
    AudioDocument* m = Open(mono);
    ConsolePromptSink messages(nullptr);
    // An empty result means the join is refused. a and b differ in version, so the message names
    // versions only; a and d differ in rate; a and c mix MP3 with WAV; an unknown id first refuses
    // too.
    EXPECT_TRUE(CheckJoin(documents, {a->Id(), b->Id()}, messages).empty());
    EXPECT_TRUE(CheckJoin(documents, {a->Id(), d->Id()}, messages).empty());
    EXPECT_TRUE(CheckJoin(documents, {a->Id(), c->Id()}, messages).empty());
    EXPECT_TRUE(CheckJoin(documents, {999, a->Id()}, messages).empty());
    // An unknown id between known ones is reported but skipped, and the result keeps the two
    // listed documents, the repeat included.
    EXPECT_EQ(CheckJoin(documents, {a->Id(), 999, a->Id()}, messages).size(), 2u);
    EXPECT_EQ(CheckJoin(documents, {m->Id(), a->Id()}, messages).size(), 2u) << "mono and stereo play as one stream";
    // Five errors from five calls, in call order; the mono and stereo check adds none.
    EXPECT_EQ(messages.Errors(),
              (std::vector<std::string>{"Unable to merge files with different formats: MPEG 1 Layer 3 and MPEG 2 Layer 3",
                                        "Unable to merge files with different formats: MPEG 1 Layer 3 44100 Hz and "
                                        "MPEG 1 Layer 3 48000 Hz",
                                        "You can only merge files of the same format, i.e. MP3 with MP3 or WAV with WAV.",
                                        "Unable to obtain information about the file",
                                        "Unable to obtain information about the file"}));
}

}  // namespace
