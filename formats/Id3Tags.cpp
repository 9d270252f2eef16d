/*
 * Moves tag fields between MP3 files and AudioFileInfo through TagLib. Reading clears the fields,
 * fills them from the ID3v2 tag, then lets the ID3v1 tag fill only the fields still empty. Writing
 * saves the ID3v1 tag and then the ID3v2.3 tag, in two separate open-and-save passes.
 * RenderId3Tags builds the same two tags in memory and returns their bytes without touching a
 * file. Genres are held as names or "(n)" references into the ID3v1 list, which is cut to its
 * first 148 names.
 */
#include "formats/Id3Tags.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/urllinkframe.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

using TagLib::ID3v2::CommentsFrame;
using TagLib::ID3v2::TextIdentificationFrame;
using TagLib::ID3v2::UserUrlLinkFrame;

// Only the first 148 entries form the classic list; later ones are extensions.
constexpr int kGenreCount = 148;
// TagLib's ID3v1 genre number for "no genre"; GenreNumber also returns it for any text it cannot
// map.
constexpr unsigned kNoGenre = 255;

// to8Bit(true) yields UTF-8 rather than Latin-1.
std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }
TagLib::String FromUtf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

// The ID3v2 text fields that map one-to-one onto a text frame.
struct TextField {
    const char* frameId;
    // A member pointer, so one loop can read or write each listed field through info.*field.
    std::string AudioFileInfo::*field;
};
constexpr TextField kTextFields[] = {
    {"TIT2", &AudioFileInfo::title},     {"TPE1", &AudioFileInfo::artist},
    {"TALB", &AudioFileInfo::album},     {"TRCK", &AudioFileInfo::track},
    {"TPOS", &AudioFileInfo::partOfSet}, {"TBPM", &AudioFileInfo::bpm},
    {"TCOM", &AudioFileInfo::composer},  {"TPUB", &AudioFileInfo::publisher},
    {"TCOP", &AudioFileInfo::copyrightMessage},
};

// The comment frame a reader sees: the first without a description, else the first.
CommentsFrame* MainComment(TagLib::ID3v2::Tag& tag) {
    const auto& frames = tag.frameListMap()["COMM"];
    CommentsFrame* first = nullptr;
    for (auto* frame : frames) {
        auto* comment = dynamic_cast<CommentsFrame*>(frame);
        if (!comment)
            continue;
        // A comment without a description is returned at once. Otherwise the first described one
        // is kept as the fallback, which is null when there is no COMM frame.
        if (comment->description().isEmpty())
            return comment;
        if (!first)
            first = comment;
    }
    return first;
}

TagLib::ID3v2::Frame* FirstFrame(TagLib::ID3v2::Tag& tag, const char* id) {
    const auto& frames = tag.frameListMap()[id];
    return frames.isEmpty() ? nullptr : frames.front();
}

std::string NumberText(const TagLib::String& text) {
    const std::string s = text.to8Bit();
    // Only 1 to 3 ASCII digits count as a number. Anything else gives empty text, which GenreText
    // treats as "not a number".
    if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos)
        return {};
    return s;
}

// "(n)": a reference into the ID3v1 genre list.
std::string GenreCode(const std::string& number) {
    std::string code = "(";
    code += number;
    code += ')';
    return code;
}

// The genre text as stored: a name, or "(n)" for a bare reference into the ID3v1 list (the tag
// library splits "(17)Rock" of older tags into "17" and "Rock").
std::string GenreText(TagLib::ID3v2::Frame* frame) {
    auto* text = dynamic_cast<TextIdentificationFrame*>(frame);
    // A TCON frame that is not a text frame falls back to its plain string. A missing frame gives
    // empty text.
    if (!text)
        return frame ? Utf8(frame->toString()) : std::string();
    const TagLib::StringList fields = text->fieldList();
    // A non-numeric field wins over a numeric one. For "(17)Rock", split into "17" and "Rock", the
    // result is "Rock"; a lone "17" becomes "(17)".
    for (const auto& field : fields)
        if (!field.isEmpty() && NumberText(field).empty())
            return Utf8(field);
    for (const auto& field : fields)
        if (!NumberText(field).empty())
            return GenreCode(NumberText(field));
    return {};
}

void ReadId3v2(TagLib::ID3v2::Tag& tag, AudioFileInfo& info) {
    for (const auto& entry : kTextFields)
        if (auto* frame = FirstFrame(tag, entry.frameId))
            info.*entry.field = Utf8(frame->toString());
    // Older tags keep the year in TYER, which the library presents as a recording date.
    auto* year = FirstFrame(tag, "TDRC");
    // TDRC is preferred, and TYER is read only when there is no TDRC frame.
    if (!year)
        year = FirstFrame(tag, "TYER");
    if (year)
        info.year = Utf8(year->toString());
    if (auto* comment = MainComment(tag))
        info.comment = Utf8(comment->text());
    info.genre = GenreText(FirstFrame(tag, "TCON"));
    if (auto* url = dynamic_cast<UserUrlLinkFrame*>(FirstFrame(tag, "WXXX")))
        info.url = Utf8(url->url());
}

void FillGap(std::string& field, const std::string& value) {
    if (field.empty())
        field = value;
}

void ReadId3v1(TagLib::ID3v1::Tag& tag, AudioFileInfo& info) {
    FillGap(info.title, Utf8(tag.title()));
    FillGap(info.artist, Utf8(tag.artist()));
    FillGap(info.album, Utf8(tag.album()));
    FillGap(info.comment, Utf8(tag.comment()));
    // ID3v1 stores 0 for a missing year or track, so 0 leaves the field to ID3v2 or empty.
    if (tag.year() != 0)
        FillGap(info.year, std::to_string(tag.year()));
    if (tag.track() != 0)
        FillGap(info.track, std::to_string(tag.track()));
    // The genre is filled as a "(n)" reference, the same form GenreText produces for numeric ID3v2
    // genres.
    if (tag.genreNumber() != kNoGenre)
        FillGap(info.genre, GenreCode(std::to_string(tag.genreNumber())));
}

// "(17)", "17" or a genre name -> its ID3v1 number; 255 (none) for anything else.
unsigned GenreNumber(const std::string& text) {
    std::string_view s = text;
    // Parentheses are stripped only when something lies between them. "()" is kept as it is and
    // then matches no name.
    if (s.size() > 2 && s.front() == '(' && s.back() == ')')
        s = s.substr(1, s.size() - 2);
    if (!s.empty() && s.size() <= 3 && s.find_first_not_of("0123456789") == std::string_view::npos) {
        const unsigned n = static_cast<unsigned>(std::atoi(std::string(s).c_str()));
        // Example: "(17)" and "17" both give 17, while "(200)" gives 255 because it lies past the
        // 148-entry list.
        return n < kGenreCount ? n : kNoGenre;
    }
    const auto lower = [](std::string t) {
        for (char& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const auto& names = Id3v1GenreNames();
    // Names are compared without regard to case, so "rock" maps to the index of "Rock".
    for (size_t i = 0; i < names.size(); ++i)
        if (lower(names[i]) == lower(text))
            return static_cast<unsigned>(i);
    return kNoGenre;
}

unsigned LeadingNumber(const std::string& text) {
    // strtol reads the leading digits, so "1998-05" gives 1998 and "3/12" gives 3. Text with no
    // leading number gives 0, and negative numbers are raised to 0.
    return static_cast<unsigned>(std::max(0L, std::strtol(text.c_str(), nullptr, 10)));
}

void WriteId3v1(TagLib::ID3v1::Tag& tag, const AudioFileInfo& info) {
    tag.setTitle(FromUtf8(info.title));
    tag.setArtist(FromUtf8(info.artist));
    tag.setAlbum(FromUtf8(info.album));
    tag.setComment(FromUtf8(info.comment));
    tag.setYear(LeadingNumber(info.year));
    tag.setTrack(LeadingNumber(info.track));
    // The ID3v1 genre comes from genreV1; the genre field goes to the ID3v2 TCON frame instead.
    tag.setGenreNumber(GenreNumber(info.genreV1));
}

// Replaces every frame with this id by one UTF-16 text frame, or removes them for empty text.
void SetTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const std::string& text) {
    // Every frame with this id is removed first, so duplicates from the old tag do not survive.
    // addFrame then hands the new frame to the tag.
    tag.removeFrames(id);
    if (text.empty())
        return;
    auto* frame = new TextIdentificationFrame(id, TagLib::String::UTF16);
    frame->setText(FromUtf8(text));
    tag.addFrame(frame);
}

void WriteId3v2(TagLib::ID3v2::Tag& tag, const AudioFileInfo& info) {
    for (const auto& entry : kTextFields)
        SetTextFrame(tag, entry.frameId, info.*entry.field);
    // Saved as ID3v2.3, the library writes the date frame as TYER.
    tag.removeFrames("TYER");
    SetTextFrame(tag, "TDRC", info.year);
    SetTextFrame(tag, "TCON", info.genre);

    CommentsFrame* comment = MainComment(tag);
    // Only the main comment is replaced or removed; comments with other descriptions stay in the
    // tag.
    if (info.comment.empty()) {
        if (comment)
            tag.removeFrame(comment);
    } else {
        if (!comment) {
            comment = new CommentsFrame(TagLib::String::UTF16);
            tag.addFrame(comment);
        }
        // The encoding is forced to UTF-16 for an existing frame too, so text outside Latin-1 is
        // kept.
        comment->setTextEncoding(TagLib::String::UTF16);
        comment->setText(FromUtf8(info.comment));
    }

    tag.removeFrames("WXXX");
    if (!info.url.empty()) {
        auto* url = new UserUrlLinkFrame(TagLib::String::Latin1);
        url->setUrl(FromUtf8(info.url));
        tag.addFrame(url);
    }
}

}  // namespace

void ReadId3Tags(const std::string& path, AudioFileInfo& info) {
    // Fields are cleared first, so values from an earlier file cannot remain when this file lacks
    // them or fails to open.
    for (auto* field : {&info.title, &info.artist, &info.album, &info.comment, &info.year,
                        &info.track, &info.genre, &info.partOfSet, &info.bpm, &info.composer,
                        &info.publisher, &info.copyrightMessage, &info.url})
        field->clear();
    // false: audio properties are not read, only the tags.
    TagLib::MPEG::File file(path.c_str(), false);
    if (!file.isOpen())
        return;
    if (auto* tag = file.ID3v2Tag())
        ReadId3v2(*tag, info);
    if (auto* tag = file.ID3v1Tag())
        ReadId3v1(*tag, info);
}

bool WriteId3Tags(const std::string& path, const AudioFileInfo& info) {
    {
        TagLib::MPEG::File file(path.c_str(), false);
        if (!file.isOpen() || file.readOnly())
            return false;
        // ID3v1Tag(true) creates the tag when the file has none.
        WriteId3v1(*file.ID3v1Tag(true), info);
        // Each pass saves only one tag type with StripNone, so the other tag is left as it is. The
        // inner scope closes the file before it is opened again for the ID3v2 pass.
        if (!file.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripNone, TagLib::ID3v2::v3,
                       TagLib::File::DoNotDuplicate))
            return false;
    }
    TagLib::MPEG::File file(path.c_str(), false);
    if (!file.isOpen())
        return false;
    WriteId3v2(*file.ID3v2Tag(true), info);
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3,
                     TagLib::File::DoNotDuplicate);
}

RenderedId3Tags RenderId3Tags(const AudioFileInfo& info) {
    RenderedId3Tags rendered;
    TagLib::ID3v1::Tag v1;
    WriteId3v1(v1, info);
    // An empty tag is not rendered, so its buffer stays empty and signals that no such tag is
    // needed.
    if (!v1.isEmpty()) {
        const TagLib::ByteVector bytes = v1.render();
        rendered.id3v1.assign(bytes.begin(), bytes.end());
    }
    TagLib::ID3v2::Tag v2;
    WriteId3v2(v2, info);
    if (!v2.isEmpty()) {
        const TagLib::ByteVector bytes = v2.render(TagLib::ID3v2::v3);
        rendered.id3v2.assign(bytes.begin(), bytes.end());
    }
    return rendered;
}

const std::vector<std::string>& Id3v1GenreNames() {
    // Built once, on the first call, and cut to the classic 148 names.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        const TagLib::StringList genres = TagLib::ID3v1::genreList();
        for (const auto& genre : genres) {
            if (static_cast<int>(list.size()) == kGenreCount)
                break;
            list.push_back(Utf8(genre));
        }
        return list;
    }();
    return names;
}
