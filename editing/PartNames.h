#pragma once
// Names and titles of split parts made from templates such as
// "{artist} - {title} ({n:02} of {count})": the fields are the document's tag fields by their
// batch-tool names ({title}, {artist}, {album}, {year}, ...), {n} the part's number from 1,
// {count} the number of parts and {base} the source's name without its extension; ":0W" pads a
// number with zeros to W digits ({n:02} gives "01"), and "{{" and "}}" stand for braces.
#include "formats/AudioFileInfo.h"

#include <optional>
#include <string>
#include <vector>

class AudioDocument;

class PartTemplate {
public:
    // None, with the reason in error, for an unknown field, a width on a text field or a brace
    // left open or unmatched.
    static std::optional<PartTemplate> Parse(const std::string& text, std::string& error);

    std::string Render(const AudioFileInfo& tags, const std::string& base, int n, int count) const;

private:
    struct Piece {
        enum class Kind { Text, Tag, Number, Count, Base } kind = Kind::Text;
        std::string text;  // Text: the text; Tag: the field's name
        int width = 0;     // Number and Count: zeros to pad to
    };
    std::vector<Piece> m_pieces;
};

// A text as the name of one file: '/', '\', the characters other systems forbid in names
// (: * ? " < > |) and control characters become '_'; spaces and dots at either end go (no hidden
// names, no "." or ".."); cut to at most maxBytes bytes at a character boundary.
std::string SafeFileName(const std::string& text, size_t maxBytes = 255);

// How the parts of a split are named and tagged: with a name template the file names come from it
// (made safe, the document's extension added, a name that two parts would share taking the part's
// number behind it), with a title template their title tags and the cue sheet's track titles; with
// either the parts' tags carry the track number "n/count". Without any, the numbered part names.
struct PartNaming {
    std::optional<PartTemplate> name;
    std::optional<PartTemplate> title;

    bool Any() const { return name || title; }
    // The file names of parts 1 to count; empty when the document has no name.
    std::vector<std::string> FileNames(const AudioDocument& document, int count) const;
    // The tags part n of count is written with.
    AudioFileInfo Tags(const AudioDocument& document, int n, int count) const;
    // The title of part n of count: the title template's, else its file name without extension.
    std::string Title(const AudioDocument& document, int n, int count) const;
};
