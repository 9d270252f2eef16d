/*
 * Reads a cue sheet's bytes up to a size cap and turns them into UTF-8 text with "\r\n" line ends.
 * The text goes to libcue with standard error silenced, and its tracks become file names with
 * millisecond starts. ImportCue runs these steps in order: read, parse, then for each track find
 * the audio file, open it through the host and add a cut line. A read or parse failure stops the
 * import with one message. A missing audio file that the host cannot supply stops it without one.
 */
#include "editing/CueSheet.h"
#include "formats/IPromptSink.h"
#include "formats/MessageCatalogues.h"

#include <libcue.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Marked with N_ and translated by Tr only when shown.
constexpr const char* kUnreadable = N_("Unable to read CUE file.");
constexpr const char* kCorrupted = N_("Unable to open CUE file. Perhaps the file is corrupted.");
// Far beyond any disc: 100 hours in CD frames of 1/75 s.
constexpr long kMaxStartFrames = 100L * 3600 * 75;

// The loop stops once more than kMaxCueSheetBytes are held, and the result is then cut to that
// limit plus one byte, just enough for callers to see it is oversized. A read error gives none.
std::optional<std::string> ReadBounded(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    bool ok = true;
    while (bytes.size() <= kMaxCueSheetBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    if (bytes.size() > kMaxCueSheetBytes + 1)
        bytes.resize(kMaxCueSheetBytes + 1);
    return bytes;
}

// Encodes one code point in 1 to 4 bytes chosen by its range; e.g. 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads 16-bit units from the given offset, joining a high surrogate with the low one after it. A
// lone or unpaired surrogate gives none, and a trailing odd byte is dropped.
std::optional<std::string> DecodeUtf16(const std::string& bytes, size_t from, bool bigEndian) {
    std::string out;
    for (size_t i = from; i + 1 < bytes.size(); i += 2) {
        auto unit = [&](size_t at) -> uint32_t {
            const auto a = static_cast<uint8_t>(bytes[at]), b = static_cast<uint8_t>(bytes[at + 1]);
            return bigEndian ? (a << 8 | b) : (b << 8 | a);
        };
        uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 3 >= bytes.size())
                return std::nullopt;
            const uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low >= 0xE000)
                return std::nullopt;
            // e.g. 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return std::nullopt;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Accepts a lead byte of the form 0xxxxxxx, 110xxxxx, 1110xxxx or 11110xxx followed by that many
// 10xxxxxx bytes; nothing further is checked.
bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<uint8_t>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence running past the end fails: a lead needing 2 more bytes at the last-but-one
        // position gives i + 2 equal to the size.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<uint8_t>(s[i + k]) >> 6) != 2)
                return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Every byte is its own code point, so this cannot fail; bytes 0x80 to 0xFF become two bytes each.
std::string Latin1ToUtf8(const std::string& s) {
    std::string out;
    for (char ch : s)
        AppendUtf8(out, static_cast<uint8_t>(ch));
    return out;
}

// Every line of the text followed by "\r\n", whatever line ends it had.
std::string NormaliseLines(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos)
            end = text.size();
        out.append(text, i, end - i);
        out += "\r\n";
        // A "\r\n" pair is one line end, while a lone "\r" or "\n" each end a line, so "a\r\nb\nc"
        // becomes "a\r\nb\r\nc\r\n".
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        i = end + 1;
    }
    return out;
}

// libcue reports syntax errors on standard error; the user gets our one message instead.
class QuietStderr {
public:
    // Keeps a duplicate of the real standard error and points descriptor 2 at /dev/null; if either
    // open fails, standard error is not redirected.
    QuietStderr() : m_saved(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    // Restores standard error when the scope ends, so only the libcue call is silenced.
    ~QuietStderr() {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved;
};

// Any control byte but CR, LF and tab marks the text as not a cue sheet, including NUL, which
// would also cut the string libcue gets. Bytes 0x80 and above pass.
bool LooksBinary(const std::string& text) {
    for (char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t')
            return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> ReadCueText(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    auto bytes = ReadBounded(path);
    if (!bytes)
        return std::nullopt;
    // An oversized read is returned undecoded so that ParseCueSheet's size check refuses it.
    if (bytes->size() > kMaxCueSheetBytes)
        return bytes;
    std::optional<std::string> text;
    if (bytes->starts_with("\xEF\xBB\xBF"))
        text = bytes->substr(3);
    else if (bytes->starts_with("\xFF\xFE"))
        text = DecodeUtf16(*bytes, 2, false);
    else if (bytes->starts_with("\xFE\xFF"))
        text = DecodeUtf16(*bytes, 2, true);
    else
        text = IsValidUtf8(*bytes) ? *bytes : Latin1ToUtf8(*bytes);
    if (!text)
        return *bytes + "\r\n";  // not decodable as its mark claims: the raw bytes as they are
    std::string lines = NormaliseLines(*text);
    // An empty file gives none, which ImportCue reports as unreadable.
    if (lines.empty())
        return std::nullopt;
    return lines;
}

std::optional<std::vector<CueTrack>> ParseCueSheet(const std::string& text) {
    if (text.empty() || text.size() > kMaxCueSheetBytes || LooksBinary(text))
        return std::nullopt;
    Cd* cd;
    {
        QuietStderr quiet;
        // The braces end QuietStderr as soon as libcue returns.
        cd = cue_parse_string(text.c_str());
    }
    if (!cd)
        return std::nullopt;
    std::vector<CueTrack> tracks;
    const int count = cd_get_ntrack(cd);
    bool valid = count > 0;
    // libcue numbers tracks from 1. One missing track, or a start outside 0 to 100 hours, rejects
    // the whole sheet.
    for (int i = 1; valid && i <= count; ++i) {
        Track* track = cd_get_track(cd, i);
        const long start = track ? track_get_start(track) : -1;
        if (start < 0 || start > kMaxStartFrames) {
            valid = false;
            break;
        }
        const char* file = track_get_filename(track);
        // Starts are CD frames; e.g. 150 frames give 150 × 1000 / 75 = 2000 ms. The frame cap
        // keeps the product far inside int64.
        tracks.push_back({file ? file : "", static_cast<int64_t>(start) * 1000 / 75});
    }
    // Freed on both paths; the file names were already copied into the tracks' strings.
    cd_delete(cd);
    if (!valid)
        return std::nullopt;
    return tracks;
}

bool ImportCue(const std::string& cuePath, ICueImportHost& host, IPromptSink& prompt) {
    const auto text = ReadCueText(cuePath);
    if (!text) {
        prompt.ShowError(Tr(kUnreadable));
        return false;
    }
    const auto tracks = ParseCueSheet(*text);
    if (!tracks) {
        prompt.ShowError(Tr(kCorrupted));
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::path(cuePath).parent_path();
    std::string previousName;
    std::string previousFile;
    for (size_t i = 0; i < tracks->size(); ++i) {
        const CueTrack& track = (*tracks)[i];
        // Track files are taken relative to the folder, which starts as the sheet's own and moves
        // to wherever the host last located a file.
        std::string audio = track.file.empty() ? std::string() : (folder / track.file).string();
        if (audio.empty() || !fs::is_regular_file(audio, error)) {
            // Consecutive tracks naming the same missing file reuse the file found for the
            // previous track instead of asking again.
            if (i > 0 && track.file == previousName && !previousFile.empty()) {
                audio = previousFile;
            } else {
                audio = host.LocateAudioFile(folder.string(), track.file);
                // Nothing chosen, or a choice that is not a regular file, ends the import with no
                // message.
                if (audio.empty() || !fs::is_regular_file(audio, error))
                    return false;
                folder = fs::path(audio).parent_path();
            }
        }
        previousName = track.file;
        previousFile = audio;
        // Each track opens its file again; for a file already open the host shows it, so later
        // tracks' cut lines land in the same document.
        if (!host.OpenAudioFile(audio))
            return false;
        // A start of 0 adds no cut line.
        if (track.startMs > 0)
            host.AddCutLine(track.startMs);
    }
    return true;
}
