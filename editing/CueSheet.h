#pragma once
// Cue sheets: reading their text and turning their tracks into audio files and cut lines. A cue
// sheet is outside input: anything damaged, binary, oversized or with impossible times is refused
// as a whole with one message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IPromptSink;

// Real cue sheets are a few kilobytes; anything beyond this is not one.
constexpr size_t kMaxCueSheetBytes = 1 << 20;

// The text of a cue sheet: the encoding detected from a byte-order mark, else UTF-8, else
// Latin-1; every line ends in "\r\n". None when the file does not exist or cannot be read. A file
// larger than kMaxCueSheetBytes is returned cut just beyond that size, which the parser refuses.
std::optional<std::string> ReadCueText(const std::string& path);

struct CueTrack {
    std::string file;     // as written in the sheet; empty when the track names none
    int64_t startMs = 0;  // INDEX 01 of the track
};

// The tracks of a cue sheet in order; none when the text is not a usable cue sheet.
std::optional<std::vector<CueTrack>> ParseCueSheet(const std::string& text);

// What an import needs from the program: finding missing audio files and opening them.
class ICueImportHost {
public:
    virtual ~ICueImportHost() = default;
    // Asks for the audio file of a track whose file does not exist; empty when none was chosen.
    virtual std::string LocateAudioFile(const std::string& folder, const std::string& writtenName) = 0;
    // Opens the file (or shows it when already open) as the active document; false on failure.
    virtual bool OpenAudioFile(const std::string& path) = 0;
    // Adds a cut line to the active document.
    virtual void AddCutLine(int64_t positionMs) = 0;
};

// Opens the audio file of every track with a cut line at each positive track start. Returns false
// when the sheet could not be read or parsed (after telling the user) or when a track's audio
// file could not be found or opened.
bool ImportCue(const std::string& cuePath, ICueImportHost& host, IPromptSink& prompt);
