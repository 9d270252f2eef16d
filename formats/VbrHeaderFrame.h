#pragma once
// The 417-byte "Xing" frame written in front of MP3 output when a source was VBR: frame count, byte
// count and a 100-entry table of contents that lets players seek by percentage.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Mp3Controller;

inline constexpr size_t kVbrHeaderFrameSize = 417;

// The frames of one fragment as they were written: frames [firstFrame, firstFrame + frames) of
// the source, taking `bytes` bytes of the output.
struct VbrSpan {
    Mp3Controller* source = nullptr;
    int64_t firstFrame = 0;
    int64_t frames = 0;
    uint64_t bytes = 0;
};

// The header frame describing the spans, in output order.
std::array<uint8_t, kVbrHeaderFrameSize> MakeVbrHeaderFrame(const std::vector<VbrSpan>& spans);
