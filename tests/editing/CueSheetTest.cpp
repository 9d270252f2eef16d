// Reading cue sheets, refusing damaged ones, and importing their tracks as cut lines.
#include "editing/CueSheet.h"
#include "formats/ConsoleSinks.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testsupport::TempDir;

// Times are minutes:seconds:frames at 75 frames a second, so 02:30:37 is (150 × 75 + 37) × 1000 /
// 75 = 150493 ms after integer division. Track 02 has INDEX 00 at 00:59:00 and INDEX 01 at
// 01:00:00; the parser takes INDEX 01, giving 60000.
const char* kSheet =
    "REM GENRE Rock\n"
    "REM COMMENT \"made by hand\"\n"
    "PERFORMER \"Somebody\"\n"
    "FILE \"my album.mp3\" MP3\n"
    "  TRACK 01 AUDIO\n"
    "    TITLE \"One\"\n"
    "    INDEX 01 00:00:00\n"
    "  TRACK 02 AUDIO\n"
    "    TITLE \"Two\"\n"
    "    INDEX 00 00:59:00\n"
    "    INDEX 01 01:00:00\n"
    "  TRACK 03 AUDIO\n"
    "    INDEX 01 02:30:37\n";

// Writes the bytes unchanged. The stream is a temporary, so the file is closed before the next
// statement reads it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(CueSheet, ReadsTextInAnyEncodingWithCrLfLines) {
    TempDir dir;
    // Each input comes out as UTF-8 with CRLF line ends. The UTF-8 mark is dropped, Latin-1 é (E9)
    // becomes C3 A9, both UTF-16 byte orders are decoded from their marks, and a last line without
    // a newline gets one. The UTF-16 strings pass a length because they hold NUL bytes.
    struct Case { const char* name; std::string bytes; std::string text; } cases[] = {
        {"utf-8 with mark", "\xEF\xBB\xBFREM a\nFILE \"\xC3\xA9.mp3\" MP3\n", "REM a\r\nFILE \"\xC3\xA9.mp3\" MP3\r\n"},
        {"latin-1", "FILE \"\xE9.mp3\" MP3\r\nREM", "FILE \"\xC3\xA9.mp3\" MP3\r\nREM\r\n"},
        {"utf-16le", std::string("\xFF\xFE" "A\0\r\0\n\0\xE9\0", 10), "A\r\n\xC3\xA9\r\n"},
        {"utf-16be", std::string("\xFE\xFF\0A\0\n", 6), "A\r\n"},
    };
    for (const auto& c : cases) {
        WriteText(dir.File("s.cue"), c.bytes);
        EXPECT_EQ(ReadCueText(dir.File("s.cue")), c.text) << c.name;
    }
    // An empty file, a missing path and a folder all give no text.
    WriteText(dir.File("empty.cue"), "");
    EXPECT_EQ(ReadCueText(dir.File("empty.cue")), std::nullopt);
    EXPECT_EQ(ReadCueText(dir.File("absent.cue")), std::nullopt);
    EXPECT_EQ(ReadCueText(dir.Path().string()), std::nullopt) << "a folder is not a cue sheet";
}

TEST(CueSheet, ParsesTracksAfterRemarks) {
    const auto tracks = ParseCueSheet(kSheet);
    ASSERT_TRUE(tracks);
    ASSERT_EQ(tracks->size(), 3u);
    EXPECT_EQ((*tracks)[0].file, "my album.mp3");
    // Each track carries the file of the FILE line above it, here the same file for all three.
    EXPECT_EQ((*tracks)[2].file, "my album.mp3");
    EXPECT_EQ((*tracks)[0].startMs, 0);
    EXPECT_EQ((*tracks)[1].startMs, 60000);
    EXPECT_EQ((*tracks)[2].startMs, (150 * 75 + 37) * 1000 / 75);
}

TEST(CueSheet, RefusesDamagedOrHostileSheets) {
    // A remark longer than kMaxCueSheetBytes is placed in front of a valid sheet, so the size
    // alone must make the parse fail.
    std::string huge = "REM ";
    huge.append(kMaxCueSheetBytes, 'x');
    huge += std::string("\r\n") + kSheet;
    const std::string cases[] = {
        "",
        "garbage that is no cue sheet\r\n",
        std::string("FILE \"a.mp3\" MP3\r\n  TRACK 01 AUDIO\r\n\0\0\x01\x02 INDEX 01 00:00:00\r\n", 47),
        "REM only remarks\r\nPERFORMER \"x\"\r\n",                                      // no tracks
        "FILE \"a.mp3\" MP3\r\n  TRACK 01 AUDIO\r\n    INDEX 01 99999999999:00:00\r\n", // absurd time
        "FILE \"a.mp3\" MP3\r\n  TRACK 01 AUDIO\r\n    INDEX 01 9000:00:00\r\n",        // 150 hours
        huge,
    };
    for (const auto& text : cases)
        EXPECT_EQ(ParseCueSheet(text), std::nullopt) << text.substr(0, 60);

    // Through the import, the user hears only the one message; nothing is opened.
    TempDir dir;
    // Any host call fails the test, so a refused sheet must stop the import before any file is
    // located, opened or cut.
    struct NoHost : ICueImportHost {
        std::string LocateAudioFile(const std::string&, const std::string&) override { ADD_FAILURE(); return {}; }
        bool OpenAudioFile(const std::string&) override { ADD_FAILURE(); return false; }
        void AddCutLine(int64_t) override { ADD_FAILURE(); }
    } host;
    for (const auto& text : cases) {
        WriteText(dir.File("bad.cue"), text);
        ConsolePromptSink prompt(nullptr);
        EXPECT_FALSE(ImportCue(dir.File("bad.cue"), host, prompt));
        // An empty file cannot be read at all. Every other case, the oversized one included, is
        // read but fails to parse, which gives the second message.
        const auto expected = text.empty() ? "Unable to read CUE file."
                                           : "Unable to open CUE file. Perhaps the file is corrupted.";
        EXPECT_EQ(prompt.Errors(), std::vector<std::string>{expected});
    }
}

// Counts how often it is asked to locate a file and returns located, which is empty unless set. It
// records each opened path, reporting success, and records each cut line.
struct RecordingHost : ICueImportHost {
    std::string located;
    int asked = 0;
    std::vector<std::string> opened;
    std::vector<int64_t> cutLines;
    std::string LocateAudioFile(const std::string&, const std::string&) override {
        ++asked;
        return located;
    }
    bool OpenAudioFile(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
    void AddCutLine(int64_t ms) override { cutLines.push_back(ms); }
};

TEST(CueSheet, ImportAsksOnceForAMissingFileSharedByAllTracks) {
    TempDir dir;
    WriteText(dir.File("album.cue"), kSheet);
    WriteText(dir.File("elsewhere.mp3"), "audio");
    RecordingHost host;
    host.located = dir.File("elsewhere.mp3");
    ConsolePromptSink prompt(nullptr);
    EXPECT_TRUE(ImportCue(dir.File("album.cue"), host, prompt));
    // The sheet names my album.mp3, which is not beside it yet. So the host is asked once, and all
    // three tracks open the located file. Track 01 starts at 0 and adds no cut line; tracks 02 and
    // 03 add 60000 and 150493.
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(host.opened, std::vector<std::string>(3, dir.File("elsewhere.mp3")));
    EXPECT_EQ(host.cutLines, (std::vector<int64_t>{60000, 150493}));
    EXPECT_TRUE(prompt.Errors().empty());

    // An audio file next to the sheet is used without asking; declining a missing one ends it.
    RecordingHost present;
    WriteText(dir.File("my album.mp3"), "audio");
    EXPECT_TRUE(ImportCue(dir.File("album.cue"), present, prompt));
    EXPECT_EQ(present.asked, 0);
    EXPECT_EQ(present.opened.front(), dir.File("my album.mp3"));
    std::filesystem::remove(dir.File("my album.mp3"));
    RecordingHost declining;
    // With my album.mp3 gone again and nothing located, the import fails before opening anything.
    EXPECT_FALSE(ImportCue(dir.File("album.cue"), declining, prompt));
    EXPECT_TRUE(declining.opened.empty());
}

}  // namespace
