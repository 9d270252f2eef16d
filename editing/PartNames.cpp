/*
 * Names the parts of a split document. PartTemplate::Parse turns a pattern such as "{base} {n:02}"
 * into pieces of literal text, tag fields, part number, part count and base name. It rejects
 * malformed braces, unknown names and widths on other fields, and Render joins the pieces for one
 * part. PartNaming builds file names from an optional name template, made safe for file systems,
 * unique within the split and bounded in length. An optional title template supplies each part's
 * title and track tags.
 */
#include "editing/PartNames.h"

#include "editing/AudioDocument.h"
#include "editing/SplitRange.h"
#include "formats/MessageCatalogues.h"
#include "formats/TagFields.h"
#include "formats/TextFormat.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>

namespace {

// The longest file name most file systems take, in bytes.
constexpr size_t kNameBytes = 255;

std::string Stem(const std::string& name) { return std::filesystem::path(name).stem().string(); }

// The document's own extension is kept; only a name without one falls back to the extension of its
// format kind.
std::string Extension(const AudioDocument& document) {
    const std::string own = std::filesystem::path(document.Info().name).extension().string();
    if (!own.empty())
        return own;
    return document.Info().formatKind == FormatKind::Wav ? ".wav" : ".mp3";
}

// Width 0 adds no padding, and a wider number is never cut: with width 2, 7 gives "07" and 123
// gives "123".
std::string Padded(int value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// "{n:02}" in parts: the name and the width (0 without one); false for a malformed width.
bool SplitField(const std::string& field, std::string& name, int& width) {
    const size_t colon = field.find(':');
    name = field.substr(0, colon);
    width = 0;
    if (colon == std::string::npos)
        return true;
    const std::string spec = field.substr(colon + 1);
    // The width must be a 0 followed by one or two digits, so "02" gives 2 and "012" gives 12,
    // while "2" or a lone "0" is rejected.
    if (spec.size() < 2 || spec.size() > 3 || spec[0] != '0')
        return false;
    for (size_t i = 1; i < spec.size(); ++i)
        if (spec[i] < '0' || spec[i] > '9')
            return false;
    width = std::stoi(spec.substr(1));
    return true;
}

}  // namespace

std::optional<PartTemplate> PartTemplate::Parse(const std::string& text, std::string& error) {
    PartTemplate parsed;
    std::string literal;
    auto flush = [&] {
        if (!literal.empty())
            parsed.m_pieces.push_back({Piece::Kind::Text, literal, 0});
        literal.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled brace is one literal brace, and the loop skips its twin.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            literal += c;
            ++i;
            continue;
        }
        if (c == '}') {
            error = Tr("a '}' without its '{' (write '}}' for a brace)");
            return std::nullopt;
        }
        if (c != '{') {
            literal += c;
            continue;
        }
        // The field ends at the first '}' after the '{', so a nested '{' ends up in the field name
        // and fails the lookup below.
        const size_t close = text.find('}', i);
        if (close == std::string::npos) {
            error = Tr("a '{' without its '}' (write '{{' for a brace)");
            return std::nullopt;
        }
        const std::string field = text.substr(i + 1, close - i - 1);
        std::string name;
        int width = 0;
        if (!SplitField(field, name, width)) {
            error = TextFormat(Tr("{%s}: a width is written as :0 and the digits, as in {n:02}"), field);
            return std::nullopt;
        }
        // Any field other than n, count or base must name a known tag field, and Render relies on
        // this when it looks the field up again.
        Piece piece{Piece::Kind::Tag, name, width};
        if (name == "n")
            piece.kind = Piece::Kind::Number;
        else if (name == "count")
            piece.kind = Piece::Kind::Count;
        else if (name == "base")
            piece.kind = Piece::Kind::Base;
        else if (!FindTagField(name)) {
            error = TextFormat(Tr("{%s} is no field: use n, count, base or a tag field (title, artist, album, ...)"), name);
            return std::nullopt;
        }
        if (width > 0 && piece.kind != Piece::Kind::Number && piece.kind != Piece::Kind::Count) {
            error = TextFormat(Tr("{%s}: only {n} and {count} take a width"), field);
            return std::nullopt;
        }
        // Pending literal text is flushed first so the pieces keep their order in the pattern.
        flush();
        parsed.m_pieces.push_back(piece);
        // Jumping to the '}' lets the loop's increment resume just after the field.
        i = close;
    }
    flush();
    return parsed;
}

std::string PartTemplate::Render(const AudioFileInfo& tags, const std::string& base, int n, int count) const {
    std::string out;
    for (const Piece& piece : m_pieces) {
        switch (piece.kind) {
        case Piece::Kind::Text: out += piece.text; break;
        // Parse keeps only tag names that FindTagField knows, so this lookup finds the member to
        // read.
        case Piece::Kind::Tag: out += tags.*(FindTagField(piece.text)->field); break;
        case Piece::Kind::Number: out += Padded(n, piece.width); break;
        case Piece::Kind::Count: out += Padded(count, piece.width); break;
        case Piece::Kind::Base: out += base; break;
        }
    }
    return out;
}

std::string SafeFileName(const std::string& text, size_t maxBytes) {
    std::string safe;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes, DEL, slashes, the colon, wildcards, quotes, angle brackets and the bar
        // become '_'. Bytes of 0x80 and above pass through, so UTF-8 text survives.
        const bool forbidden = u < 0x20 || u == 0x7f || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        safe += forbidden ? '_' : c;
    }
    // Leading and trailing spaces and dots are trimmed, and a text made only of those yields
    // empty.
    const size_t first = safe.find_first_not_of(" .");
    if (first == std::string::npos)
        return {};
    safe = safe.substr(first, safe.find_last_not_of(" .") - first + 1);
    if (safe.size() > maxBytes) {
        size_t cut = maxBytes;
        // Back to the start of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80)
            --cut;
        // For example, "abcdéf" with maxBytes 5 has the second byte of é at index 5, so the cut
        // steps back to 4 and leaves "abcd". Trimming again can empty the result.
        safe.resize(cut);
        safe.erase(safe.find_last_not_of(" .") + 1);
    }
    return safe;
}

std::vector<std::string> PartNaming::FileNames(const AudioDocument& document, int count) const {
    std::vector<std::string> names;
    const std::string documentName = document.ProposedFileName();
    // Without a proposed name, no file names are made at all.
    if (documentName.empty())
        return names;
    const std::string extension = Extension(document);
    std::set<std::string> used;
    for (int n = 1; n <= count; ++n) {
        if (!name) {
            names.push_back(PartName(documentName, n));
            continue;
        }
        // Room for the extension, and for a number behind a name two parts would share.
        const size_t room = kNameBytes - std::min<size_t>(extension.size() + 4, kNameBytes / 2);
        // With ".mp3", the room left for the stem is 255 - 8 = 247 bytes. An empty rendering falls
        // back to the document's own stem.
        std::string stem = SafeFileName(name->Render(document.Info(), Stem(documentName), n, count), room);
        if (stem.empty())
            stem = SafeFileName(Stem(documentName), room);
        // A stem already used, or one still empty, gets the part number: a second "Intro" at part
        // 2 becomes "Intro 02", and an empty stem becomes "01".
        if (stem.empty() || used.count(stem))
            stem += (stem.empty() ? "" : " ") + Padded(n, 2);
        used.insert(stem);
        names.push_back(stem + extension);
    }
    return names;
}

AudioFileInfo PartNaming::Tags(const AudioDocument& document, int n, int count) const {
    AudioFileInfo tags = document.Info();
    // Without any template the document's tags come back unchanged; otherwise the track reads part
    // and count, such as "3/12".
    if (!Any())
        return tags;
    tags.track = std::to_string(n) + "/" + std::to_string(count);
    // Here the base is the stem of the document's name, while FileNames uses the stem of
    // ProposedFileName.
    if (title)
        tags.title = title->Render(document.Info(), Stem(document.Info().name), n, count);
    return tags;
}

std::string PartNaming::Title(const AudioDocument& document, int n, int count) const {
    if (title)
        return title->Render(document.Info(), Stem(document.Info().name), n, count);
    // Without a title template, the title is the stem of the part's file name. Every name is
    // rebuilt just to pick this one, and an n outside the list gives an empty title.
    const std::vector<std::string> names = FileNames(document, count);
    return n >= 1 && n <= static_cast<int>(names.size()) ? Stem(names[static_cast<size_t>(n) - 1]) : std::string();
}
