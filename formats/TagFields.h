#pragma once
// The 13 tag fields of AudioFileInfo by name, as the batch tool names them (JSON keys of `info`,
// FIELD of `edit --tag`, fields of a part name template) and labels them, in the order they are
// listed.
#include "formats/AudioFileInfo.h"

#include <string>

struct TagField {
    const char* key;
    const char* label;
    std::string AudioFileInfo::*field;
};
inline constexpr TagField kTagFields[] = {
    {"title", "Title", &AudioFileInfo::title},
    {"artist", "Artist", &AudioFileInfo::artist},
    {"album", "Album", &AudioFileInfo::album},
    {"comment", "Comment", &AudioFileInfo::comment},
    {"genre", "Genre", &AudioFileInfo::genre},
    {"track", "Track", &AudioFileInfo::track},
    {"year", "Year", &AudioFileInfo::year},
    {"partOfSet", "Part of set", &AudioFileInfo::partOfSet},
    {"bpm", "BPM", &AudioFileInfo::bpm},
    {"composer", "Composer", &AudioFileInfo::composer},
    {"publisher", "Publisher", &AudioFileInfo::publisher},
    {"copyright", "Copyright", &AudioFileInfo::copyrightMessage},
    {"url", "URL", &AudioFileInfo::url},
};

// The field of a tag name, or none for a name that is not a tag field.
inline const TagField* FindTagField(const std::string& key) {
    for (const TagField& tag : kTagFields)
        if (key == tag.key)
            return &tag;
    return nullptr;
}
