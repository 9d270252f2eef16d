#pragma once
// What the output writer is asked to do with a document: which range to write and where, whether
// tags go in, and whether the document becomes its saved file afterwards.
#include "formats/AudioFileInfo.h"

#include <cstdint>
#include <optional>
#include <string>

struct SaveOptions {
    bool writeTags = false;         // ID3v1 and ID3v2 tags into an MP3 result
    bool replaceAndReopen = false;  // the document becomes one fragment of its saved file
    bool releaseSources = false;    // when reopening, release the document's old sources
    int64_t rangeStart = 0;         // ms
    int64_t rangeLength = 0;        // ms
    std::string path;               // empty: the whole document to its own path; else the range to this path
    std::optional<AudioFileInfo> tags;  // a range's tags (a split part's), else the document's

    // Saving a document to its own path (also after Save As set it).
    static SaveOptions ForDocument() { return {true, true, true, 0, 0, {}, {}}; }
    // One split part or a join result: the whole (temporary) document, with tags.
    static SaveOptions ForPart() { return {true, false, false, 0, 0, {}, {}}; }
    // A range without tags into a file of its own (the clipboard copy, a fragment to process).
    static SaveOptions ForRange(int64_t start, int64_t length, const std::string& path) {
        return {false, false, false, start, length, path, {}};
    }
};
