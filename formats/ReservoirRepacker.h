#pragma once
// Lossless repacking of the bit reservoir behind a cut: frames that take part of their audio data
// from the frames before a cut are rewritten so that they need nothing from before it, as an
// encoder would have laid them out had the stream started there. The first frame's audio data
// moves into the frame itself (main_data_begin 0), each following frame's data is packed right
// behind its predecessor's, into the free space of the frames before it as far as the format lets
// it reach back; a frame whose data no longer fits at its own bitrate is written at the smallest
// one that holds it. Scale factors, Huffman data and side information stay bit for bit, so the
// frames decode to the same spectrum. Once the repacked stream has room for the bytes a source
// frame takes from before it, those bytes go into that room and the source frames follow as they
// are.
#include "formats/VbrHeaderFrame.h"

#include <cstdint>
#include <vector>

class IProgressSink;
class Mp3Controller;
class OutputFile;

struct RepackedRun {
    bool ok = false;               // false: reading the source or writing the output failed
    std::vector<VbrSpan> spans;    // what was written, in order, for the header frame
    int64_t resume = 0;            // frames [resume, end) are still to be copied as they are
    bool grew = false;             // a frame was written at a bitrate above its source's
    int64_t carrierAt = -1;        // a frame the format cannot hold got a carrier frame in front
};

// Writes frames [first, end) of the source, starting them cleanly, until the source's own frames
// can follow. `quickReturn` asks for a larger frame where that returns to the source's frames at
// the next frame (for variable-bitrate sources); otherwise frames keep their own bitrate wherever
// their data fits it. A frame no bitrate can hold gets a carrier frame of the bytes it takes from
// before it, and the source's frames follow from there.
RepackedRun WriteRepacked(Mp3Controller& source, int64_t first, int64_t end, bool quickReturn,
                          OutputFile& out, IProgressSink* progress);
// The same run without writing anything (spans stay empty): whether frames grow or need a carrier.
RepackedRun PlanRepacked(Mp3Controller& source, int64_t first, int64_t end, bool quickReturn);
