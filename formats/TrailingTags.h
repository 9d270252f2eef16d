#pragma once
// The tags an MP3 file may carry behind its audio: a 128-byte ID3v1 tag ("TAG") and an APEv2 tag
// (found by its 32-byte "APETAGEX" footer), in either order. Whatever they hold, a cover picture
// included, is not audio.
#include <cstdint>

class ReadOnlyFile;

// Where the trailing tags of the file (of fileSize bytes) begin; fileSize when there are none.
int64_t TrailingTagsStart(const ReadOnlyFile& file, int64_t fileSize);
