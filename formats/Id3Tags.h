#pragma once
// ID3 tags of MP3 files: reading the 13 tag fields of AudioFileInfo (ID3v2 wins, ID3v1 fills the
// seven basic fields it left empty) and writing them into a file (ID3v1 as Latin-1, then ID3v2.3
// with UTF-16 text). Used by the MP3 controller and by the output writer after it wrote the audio.
#include "formats/AudioFileInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// Replaces the 13 tag fields of info with the file's tags; fields without a tag value are empty.
void ReadId3Tags(const std::string& path, AudioFileInfo& info);

// Writes the tag fields of info into the file in place: an empty text removes its frame. ID3v1
// takes title, artist, album, comment, year, track and the ID3v1 genre (a code such as "(17)" or
// a genre name); ID3v2 takes the 13 fields with genre. The ID3v2 tag is only updated when the
// ID3v1 update succeeded. Returns true when both updates succeeded.
bool WriteId3Tags(const std::string& path, const AudioFileInfo& info);

// The tags of a file being written, as bytes: an ID3v2.3 tag for its start and a 128-byte ID3v1
// tag for its end, with the same fields and rules as WriteId3Tags; either is empty when it would
// hold no field. Placing them while the audio is written spares rewriting the file afterwards.
struct RenderedId3Tags {
    std::vector<uint8_t> id3v2;
    std::vector<uint8_t> id3v1;
};
RenderedId3Tags RenderId3Tags(const AudioFileInfo& info);

// The 148 genre names of the ID3v1 genre list in their standard order ("Blues" .. "SynthPop").
const std::vector<std::string>& Id3v1GenreNames();
