/*
 * Builds cue sheet text from a document's information and track starts, and stores it through a
 * temporary file renamed over the target. SplitCueSheet and JoinCueSheet fill a CueSheetOut for
 * one audio file. MakeCueSheet turns it into text, converting each millisecond start with
 * CueFrameOf, and WriteCueSheet writes that text. For MP3 each start is placed so that converting
 * the CD frame back to whole milliseconds lands in the same MP3 frame.
 */
#include "editing/CueSheetWriter.h"

#include "editing/AudioDocument.h"
#include "formats/Mp3Controller.h"
#include "formats/TempFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A text between double quotes on one line of the sheet.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '\'';
        else if (c == '\r' || c == '\n' || c == '\t')
            out += ' ';
        else if (static_cast<unsigned char>(c) >= 0x20 || c < 0)
            out += c;
    }
    return out + "\"";
}

std::string Time(int64_t cdFrames) {
    char text[32];
    // e.g. 4517 frames: 4517 / 75 = 60 s gives 01:00, and 4517 % 75 = 17, so "01:00:17".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(cdFrames / 75 / 60),
                  static_cast<long long>(cdFrames / 75 % 60), static_cast<long long>(cdFrames % 75));
    return text;
}

// The file as the sheet at cuePath names it: relative to the sheet's folder where possible.
std::string NameFrom(const std::string& cuePath, const std::string& file) {
    std::error_code error;
    // Both paths are made absolute so that a relative target and sheet can be compared. A file
    // outside the sheet's folder gets ".." steps, and an empty result keeps the name as given.
    const auto folder = std::filesystem::absolute(cuePath, error).parent_path();
    const auto relative = std::filesystem::absolute(file, error).lexically_relative(folder);
    return relative.empty() ? file : relative.string();
}

std::string WithoutExtension(const std::string& name) { return std::filesystem::path(name).stem().string(); }

CueSheetOut SheetOf(const AudioDocument& document, const std::string& file, const std::string& cuePath) {
    CueSheetOut sheet;
    const AudioFileInfo& info = document.Info();
    sheet.title = info.album.empty() ? info.title : info.album;
    sheet.performer = info.artist;
    sheet.file = NameFrom(cuePath, file);
    sheet.mp3 = info.formatKind == FormatKind::Mp3;
    // A WAV sheet has msPerFrame 0, which makes CueFrameOf round down to the CD frame at or before
    // each start.
    sheet.msPerFrame = sheet.mp3 ? info.msPerFrame : 0.0;
    return sheet;
}

}  // namespace

int64_t CueFrameOf(int64_t startMs, double msPerFrame) {
    if (startMs <= 0)
        return 0;
    // e.g. 1010 ms gives 1010 × 75 / 1000 = 75 frames.
    if (msPerFrame <= 0)
        return startMs * 75 / 1000;
    // Reading back gives cd x 1000 / 75 whole milliseconds, cut at frame ms / msPerFrame.
    const auto frame = static_cast<int64_t>(static_cast<double>(startMs) / msPerFrame);
    // Starts at the CD frame of the MP3 frame's beginning, rounded down, and steps forward until
    // the read-back lands in that frame. E.g. 1000 ms at 26.1224 ms per frame is MP3 frame 38; the
    // first guess, 74, reads back as 986 ms, frame 37, so 75 is chosen.
    auto cd = static_cast<int64_t>(std::floor(frame * msPerFrame * 75 / 1000));
    while (static_cast<int64_t>(static_cast<double>(cd * 1000 / 75) / msPerFrame) < frame)
        ++cd;
    return cd;
}

std::string MakeCueSheet(const CueSheetOut& sheet) {
    std::string text;
    if (!sheet.performer.empty())
        text += "PERFORMER " + Quoted(sheet.performer) + "\r\n";
    if (!sheet.title.empty())
        text += "TITLE " + Quoted(sheet.title) + "\r\n";
    text += "FILE " + Quoted(sheet.file) + (sheet.mp3 ? " MP3" : " WAVE") + "\r\n";
    // Tracks are numbered from 01 in list order.
    int number = 0;
    for (const CueSheetTrack& track : sheet.tracks) {
        char line[32];
        std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\r\n", ++number);
        text += line;
        if (!track.title.empty())
            text += "    TITLE " + Quoted(track.title) + "\r\n";
        if (!track.performer.empty())
            text += "    PERFORMER " + Quoted(track.performer) + "\r\n";
        text += "    INDEX 01 " + Time(CueFrameOf(track.startMs, sheet.msPerFrame)) + "\r\n";
    }
    return text;
}

bool WriteCueSheet(const std::string& path, const CueSheetOut& sheet) {
    const std::string text = MakeCueSheet(sheet);
    int fd = -1;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The temporary file is made in the target's folder so that the rename replaces the sheet in
    // one step; a bare file name uses the current folder.
    const std::string temporary = CreateTempFileIn(folder.empty() ? "." : folder, "CZS", &fd);
    if (temporary.empty())
        return false;
    // A short write counts as failure. Every step runs even after an earlier one failed, so the
    // descriptor is closed either way. fchmod sets 0644 in place of the temporary file's own mode.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // On any failure the temporary file is removed instead of renamed, leaving an existing sheet
    // untouched.
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

CueSheetOut SplitCueSheet(const AudioDocument& document, const SplitRangeList& ranges, const std::string& cuePath,
                          const PartNaming& naming) {
    CueSheetOut sheet = SheetOf(document, document.Info().path, cuePath);
    const auto count = static_cast<int>(ranges.size());
    int k = 0;
    // k counts from 1, so the naming sees part numbers 1 to count; each track starts at its
    // range's start in ms.
    for (const SplitRange& range : ranges)
        sheet.tracks.push_back({naming.Title(document, ++k, count), sheet.performer, range.start});
    return sheet;
}

CueSheetOut JoinCueSheet(const std::vector<AudioDocument*>& documents, const std::string& joinedPath,
                         const std::string& cuePath) {
    // No documents give an empty sheet.
    if (documents.empty())
        return {};
    CueSheetOut sheet = SheetOf(*documents.front(), joinedPath, cuePath);
    // Where each document starts: MP3 by the frames written before it, WAV by its length.
    int64_t frames = 0;
    int64_t ms = 0;
    for (const AudioDocument* document : documents) {
        const AudioFileInfo& info = document->Info();
        // For MP3 the start is the first whole ms at or after the frames so far: 100 frames at
        // 26.1224 ms give ceil(2612.24) = 2613 ms, which CueFrameOf keeps in frame 100.
        const int64_t start = sheet.msPerFrame > 0 ? static_cast<int64_t>(std::ceil(frames * sheet.msPerFrame)) : ms;
        sheet.tracks.push_back({info.title.empty() ? WithoutExtension(info.name) : info.title, info.artist, start});
        for (const Fragment& fragment : document->Fragments()) {
            // Only fragments of MP3 sources add frames. Every fragment adds its length to ms,
            // which is used only when msPerFrame is 0.
            if (auto* mp3 = dynamic_cast<Mp3Controller*>(fragment.source)) {
                const auto [first, end] = mp3->FramesOf(fragment.start, fragment.length);
                frames += end - first;
            }
            ms += fragment.length;
        }
    }
    return sheet;
}
