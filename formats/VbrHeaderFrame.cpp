#include "formats/VbrHeaderFrame.h"

#include "formats/Mp3Controller.h"

#include <algorithm>
#include <cmath>

namespace {

void PutBigEndian32(uint8_t* at, uint64_t value) {
    const uint32_t v = static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
    at[0] = static_cast<uint8_t>(v >> 24);
    at[1] = static_cast<uint8_t>(v >> 16);
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
}

}  // namespace

std::array<uint8_t, kVbrHeaderFrameSize> MakeVbrHeaderFrame(const std::vector<VbrSpan>& spans) {
    std::array<uint8_t, kVbrHeaderFrameSize> frame{};
    // MPEG-1 Layer III, 128 kbps, 44100 Hz, joint stereo: 417 bytes without padding.
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x90;
    frame[3] = 0x64;
    frame[36] = 'X';
    frame[37] = 'i';
    frame[38] = 'n';
    frame[39] = 'g';
    PutBigEndian32(&frame[40], 7);  // frame count, byte count and table present

    int64_t frames = 0;
    uint64_t bytes = 0;
    for (const VbrSpan& span : spans) {
        frames += span.frames;
        bytes += span.bytes;
    }
    PutBigEndian32(&frame[44], static_cast<uint64_t>(frames));
    PutBigEndian32(&frame[48], bytes + kVbrHeaderFrameSize);

    uint8_t* toc = &frame[52];
    for (int i = 1; i < 100 && bytes > 0; ++i) {
        const int64_t target = static_cast<int64_t>(std::floor(i * 0.01 * static_cast<double>(frames)));
        int64_t framesBefore = 0;
        uint64_t bytesBefore = 0;
        for (const VbrSpan& span : spans) {
            if (target < framesBefore + span.frames) {
                const int64_t inside = target - framesBefore;
                bytesBefore += static_cast<uint64_t>(span.source->FrameOffset(span.firstFrame + inside) -
                                                     span.source->FrameOffset(span.firstFrame));
                break;
            }
            framesBefore += span.frames;
            bytesBefore += span.bytes;
        }
        toc[i] = static_cast<uint8_t>(std::min<uint64_t>(255, bytesBefore * 256 / bytes));
    }
    return frame;
}
