#pragma once
// Writing cue sheets: one audio file with a track at each start position. Positions are CD frames
// (1/75 s); for MP3 they are chosen so that reading the sheet back cuts at the same MP3 frames.
// Texts are quoted safely: a double quote in a title becomes a single one and line breaks become
// spaces, so no title can end its line or field early.
#include "editing/PartNames.h"
#include "editing/SplitRange.h"

#include <cstdint>
#include <string>
#include <vector>

struct CueSheetTrack {
    std::string title;
    std::string performer;
    int64_t startMs = 0;
};

struct CueSheetOut {
    std::string title;      // of the whole sheet (the album)
    std::string performer;
    std::string file;       // the audio file, as the sheet names it (beside the sheet)
    bool mp3 = true;        // "MP3", else "WAVE"
    double msPerFrame = 0;  // MP3: each start is moved to the CD frame that reads back into its MP3 frame
    std::vector<CueSheetTrack> tracks;
};

// The sheet's text (UTF-8, "\r\n" line ends).
std::string MakeCueSheet(const CueSheetOut& sheet);
// The CD frame (1/75 s) for a start: for MP3 (msPerFrame > 0) the first one whose whole
// milliseconds fall into the same MP3 frame as startMs, else the one at or before startMs.
int64_t CueFrameOf(int64_t startMs, double msPerFrame);
// Writes the sheet beside its target and renames it over; false when it cannot be written.
bool WriteCueSheet(const std::string& path, const CueSheetOut& sheet);

class AudioDocument;

// The sheet of a split, written to cuePath: the document's file with a track at the start of each
// part, titled as the part (its title template, else its name), under the document's album (else
// title) and artist.
CueSheetOut SplitCueSheet(const AudioDocument& document, const SplitRangeList& ranges, const std::string& cuePath,
                          const PartNaming& naming = {});
// The sheet of a join written to joinedPath: a track where each document's sound starts in the
// joined file, titled after the document's title tag, else its name.
CueSheetOut JoinCueSheet(const std::vector<AudioDocument*>& documents, const std::string& joinedPath,
                         const std::string& cuePath);
