#pragma once
// Waveform peaks of MP3 frames decoded on the spot: turning a list of frames into 8-bit levels of
// the left channel, and cutting levels into min/max spans. Used for zoomed-in drawing and by the
// pre-decoding threads that build a source's whole-file peak table.
#include "formats/PeakEntry.h"
#include "playback/Mpg123Instance.h"

#include <cstdint>
#include <vector>

class CMP3Info;
class ReadOnlyFile;

// Decoded output reserved per frame: more than any Layer III frame yields at 8-bit mono.
constexpr size_t kDecodedBytesPerFrame = 5000;

// Decodes the frames from the first to the last listed one (indices into info's frame table; those
// not in the table are skipped), read from source as one block, continuing the decoder's current
// feed. Returns the number of level bytes written to out (at most capacity); 0 when nothing could
// be read or decoded.
size_t DecodeFrames(uint8_t* out, size_t capacity, const std::vector<int64_t>& frames,
                    const CMP3Info& info, const ReadOnlyFile& source,
                    Mpg123Instance::Session& decoder);

// Cuts count levels into spans equal parts (span j holds the levels b with
// (j - 1) x count / spans <= b < j x count / spans) and appends one (min, max) entry per span
// that holds a level: fewer than spans entries when there are fewer levels than spans.
void AppendSpanPeaks(const uint8_t* levels, size_t count, int64_t spans, std::vector<PeakEntry>& out);

// The zoomed-in path of a controller's peak request: pointCount columns of msPerPoint each from
// startMs, decoded from the frames they cover. False when nothing could be decoded.
bool DecodedPeaks(int64_t startMs, int64_t pointCount, double msPerPoint, double msPerFrame,
                  const CMP3Info& info, const ReadOnlyFile& source, Mpg123Instance& decoder,
                  std::vector<PeakEntry>& out);
