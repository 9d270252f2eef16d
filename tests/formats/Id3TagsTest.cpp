/*
 * Checks the ID3 tag functions and Mp3Controller's tag saving against real files. Each test writes
 * a fresh 30-frame MP3 from MakeFrames and tags it, either with WriteId3Tags or directly through
 * TagLib. It then reads the tags back with ReadId3Tags and inspects both the raw bytes and
 * TagLib's view of them. The cases cover the full field round trip, emptied fields being removed
 * from both tag versions, ID3v2 taking precedence with ID3v1 filling its gaps, parenthesised genre
 * references, and a missing file.
 */
#include "formats/ConsoleSinks.h"
#include "formats/Id3Tags.h"
#include "formats/Mp3Controller.h"
#include "support/Mp3Bytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <algorithm>

using namespace testsupport;

namespace {

// Fills every text field. The title has characters Latin-1 cannot hold, so the ID3v2 encoding
// check has something to test. genreV1 carries the code form (17) while genre holds a name.
AudioFileInfo AllFields() {
    AudioFileInfo info;
    info.title = "Grüße ☃ title";
    info.artist = "Artist";
    info.album = "Album";
    info.comment = "A comment";
    info.year = "1999";
    info.track = "3/12";
    info.genre = "Rock";
    info.genreV1 = "(17)";
    info.partOfSet = "1/2";
    info.bpm = "120";
    info.composer = "Composer";
    info.publisher = "Publisher";
    info.copyrightMessage = "(c) someone";
    info.url = "http://example.org/a";
    return info;
}

// Byte-wise substring search, used to find frame IDs and the untouched audio inside the written
// file.
bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class Id3TagsTest : public ::testing::Test {
protected:
    // Each test starts from a fresh untagged file of 30 frames. frames keeps their exact bytes so
    // the audio can be found again after tags surround it.
    void SetUp() override {
        path = dir.File("t.mp3");
        frames = MakeFrames(30);
        WriteAll(path, frames);
    }
    TempDir dir;
    std::string path;
    std::vector<uint8_t> frames;
};

TEST_F(Id3TagsTest, WrittenFieldsReadBackAndTheAudioStays) {
    ASSERT_TRUE(WriteId3Tags(path, AllFields()));
    AudioFileInfo read;
    ReadId3Tags(path, read);
    const AudioFileInfo expected = AllFields();
    // Member pointers let one loop compare thirteen fields. genreV1 is not in the list; the ID3v1
    // side is checked through TagLib below.
    for (auto field : {&AudioFileInfo::title, &AudioFileInfo::artist, &AudioFileInfo::album,
                       &AudioFileInfo::comment, &AudioFileInfo::year, &AudioFileInfo::track,
                       &AudioFileInfo::genre, &AudioFileInfo::partOfSet, &AudioFileInfo::bpm,
                       &AudioFileInfo::composer, &AudioFileInfo::publisher,
                       &AudioFileInfo::copyrightMessage, &AudioFileInfo::url})
        EXPECT_EQ(read.*field, expected.*field);

    const auto bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), 10u);
    // The file must now start with an ID3v2 header: the ID3 magic, then the major version byte,
    // which must be 3.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "ID3");
    EXPECT_EQ(bytes[3], 3) << "ID3v2.3";
    // TYER is the year frame of ID3v2.3.
    EXPECT_TRUE(Contains(bytes, "TYER"));
    // The 30 original frames must appear contiguously in the output, so tagging only added bytes
    // around the audio.
    EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), frames.begin(), frames.end()) != bytes.end())
        << "the audio frames are unchanged";

    // ID3v1: Latin-1 text, the track number, and the genre from its code.
    TagLib::MPEG::File file(path.c_str(), false);
    ASSERT_TRUE(file.ID3v1Tag());
    EXPECT_EQ(file.ID3v1Tag()->artist(), "Artist");
    // The track text 3/12 shows up as plain 3, since ID3v1 holds only a track number.
    EXPECT_EQ(file.ID3v1Tag()->track(), 3u);
    EXPECT_EQ(file.ID3v1Tag()->genreNumber(), 17u);
    ASSERT_TRUE(file.ID3v2Tag());
    auto* title = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(
        file.ID3v2Tag()->frameListMap()["TIT2"].front());
    ASSERT_TRUE(title);
    // The title holds characters outside Latin-1, so its ID3v2 text frame must be UTF-16.
    EXPECT_EQ(title->textEncoding(), TagLib::String::UTF16);
}

// Rewriting with an emptied title and url must delete TIT2 and WXXX and blank the ID3v1 title
// rather than keep the old values. Untouched fields such as artist survive.
TEST_F(Id3TagsTest, EmptyTextRemovesTheFrameFromBothTags) {
    ASSERT_TRUE(WriteId3Tags(path, AllFields()));
    AudioFileInfo info = AllFields();
    info.title.clear();
    info.url.clear();
    ASSERT_TRUE(WriteId3Tags(path, info));
    TagLib::MPEG::File file(path.c_str(), false);
    EXPECT_TRUE(file.ID3v2Tag()->frameListMap()["TIT2"].isEmpty());
    EXPECT_TRUE(file.ID3v2Tag()->frameListMap()["WXXX"].isEmpty());
    EXPECT_TRUE(file.ID3v1Tag()->title().isEmpty());
    AudioFileInfo read;
    ReadId3Tags(path, read);
    EXPECT_EQ(read.title, "");
    EXPECT_EQ(read.artist, "Artist");
}

// Writes the two tags through TagLib so their contents differ. v2 holds title and album; v1 holds
// title, artist, year, track and genre. DoNotDuplicate keeps TagLib from copying one tag into the
// other on save.
TEST_F(Id3TagsTest, Id3v2WinsAndId3v1FillsGaps) {
    {
        TagLib::MPEG::File file(path.c_str(), false);
        auto* v1 = file.ID3v1Tag(true);
        v1->setTitle("v1 title");
        v1->setArtist("v1 artist");
        v1->setYear(1987);
        v1->setTrack(7);
        v1->setGenreNumber(17);
        auto* v2 = file.ID3v2Tag(true);
        v2->setTitle("v2 title");
        v2->setAlbum("v2 album");
        ASSERT_TRUE(file.save(TagLib::MPEG::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v3,
                              TagLib::File::DoNotDuplicate));
    }
    AudioFileInfo read;
    // A stale composer must come back empty, so ReadId3Tags resets fields the file lacks instead
    // of leaving the caller's values.
    read.composer = "stale";
    ReadId3Tags(path, read);
    // The title comes from v2 even though v1 has one. Artist, year and track come from v1 because
    // v2 lacks them. The v1 genre number 17 is read in the (17) reference form.
    EXPECT_EQ(read.title, "v2 title");
    EXPECT_EQ(read.album, "v2 album");
    EXPECT_EQ(read.artist, "v1 artist");
    EXPECT_EQ(read.year, "1987");
    EXPECT_EQ(read.track, "7");
    EXPECT_EQ(read.genre, "(17)");
    EXPECT_EQ(read.composer, "");
}

TEST_F(Id3TagsTest, GenreReferencesOfOlderTags) {
    struct Case {
        const char* stored;
        const char* read;
    };
    for (const Case& c : {Case{"(17)", "(17)"}, Case{"(17)Rock", "Rock"}, Case{"Made Up", "Made Up"}}) {
        SCOPED_TRACE(c.stored);
        // Rewriting the bare frames each round keeps the previous case's tag from lingering.
        WriteAll(path, frames);
        AudioFileInfo info;
        info.genre = c.stored;
        ASSERT_TRUE(WriteId3Tags(path, info));
        AudioFileInfo read;
        ReadId3Tags(path, read);
        // A bare (17) reads back unchanged, (17)Rock reads as Rock alone, and free text stays as
        // written.
        EXPECT_EQ(read.genre, c.read);
    }
    // The ID3v1 genre table has 148 names indexed by code, so code 17 is Rock.
    EXPECT_EQ(Id3v1GenreNames().size(), 148u);
    EXPECT_EQ(Id3v1GenreNames().front(), "Blues");
    EXPECT_EQ(Id3v1GenreNames()[17], "Rock");
}

TEST_F(Id3TagsTest, SaveTagsRewritesTheSourceAndReindexesIt) {
    ConsolePromptSink prompt(nullptr);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    // GetInfo gives a writable reference here: the lambda copies the info, edits the copy and
    // assigns it back.
    controller.GetInfo() = [&] {
        AudioFileInfo info = controller.GetInfo();
        info.title = "Saved";
        // Lower-case rock as the ID3v1 genre still maps to code 17, which is what genre shows
        // after the save.
        info.genreV1 = "rock";
        return info;
    }();
    controller.SetTagChanged(true);
    ASSERT_TRUE(controller.SaveTags());
    EXPECT_FALSE(controller.IsTagChanged());
    EXPECT_EQ(controller.GetInfo().title, "Saved");
    EXPECT_EQ(controller.GetInfo().genre, "(17)") << "from the ID3v1 genre";
    // The index is rebuilt after the save: still 30 frames, but now they start behind the new tag,
    // so dataOffset is no longer zero.
    EXPECT_EQ(controller.FrameCount(), 30u);
    EXPECT_GT(controller.GetInfo().dataOffset, 0u) << "the audio moved behind the new tag";
}

// Reading a missing file must still clear the caller's fields, and writing to it must fail rather
// than create it.
TEST_F(Id3TagsTest, MissingFileHasNoTagsAndCannotBeWritten) {
    AudioFileInfo info = AllFields();
    ReadId3Tags(dir.File("missing.mp3"), info);
    EXPECT_EQ(info.title, "");
    EXPECT_FALSE(WriteId3Tags(dir.File("missing.mp3"), AllFields()));
}

}  // namespace
