#include "formats/VbrHeaderFrame.h"

#include "formats/Mp3Controller.h"
#include "formats/MpegTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Places of the encoder's fields inside its extension.
constexpr size_t kGapField = 21;          // 12 bits delay, 12 bits padding
constexpr size_t kMusicLengthField = 28;  // bytes from the header frame to the end of the audio
constexpr size_t kMusicCrcField = 32;
constexpr size_t kTagCrcField = 34;       // CRC of the header frame up to this field

void PutBigEndian32(uint8_t* at, uint64_t value) {
    const uint32_t v = static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
    at[0] = static_cast<uint8_t>(v >> 24);
    at[1] = static_cast<uint8_t>(v >> 16);
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
}

uint32_t BigEndian32(const uint8_t* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
}

// The CRC the encoder's extension uses (reflected 0x8005, starting at 0).
uint16_t ExtensionCrc(const uint8_t* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// Where the tag lies in a frame of this header's format, without and with a CRC in front.
int TagOffset(const mpeg::Header& header) {
    return 4 + mpeg::SideInfoSize(header.Version(), header.ChannelMode());
}

// Bytes behind the tag that the fields the flags announce take.
size_t FieldsSize(uint32_t flags) {
    return 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? mpeg::kXingTocSize : 0) +
           ((flags & mpeg::kXingQualityFlag) ? 4 : 0);
}

// The header of the written frame: the audio's version, sample rate and channel mode, no CRC, the
// bitrate index given, original bit set (joint stereo keeps the mode extension the format had).
void PutFrameHeader(uint8_t* at, const uint8_t audio[4], int bitrateIndex) {
    const int mode = mpeg::Header::FromBytes(audio).ChannelMode();
    at[0] = 0xFF;
    at[1] = static_cast<uint8_t>(audio[1] | 0x01);
    at[2] = static_cast<uint8_t>(bitrateIndex << 4 | (audio[2] & 0x0C));
    at[3] = static_cast<uint8_t>(mode << 6 | (mode == mpeg::kJointStereo ? 0x20 : 0) | 0x04);
}

// The bitrate index of the written frame and its length.
std::pair<int, size_t> ChooseBitrate(const HeaderFrameSpec& spec) {
    const mpeg::Header audio = mpeg::Header::FromBytes(spec.audioHeader);
    const int version = audio.Version();
    const int rate = mpeg::SampleRate(version, audio.SampleRateIndex());
    const size_t needed = static_cast<size_t>(TagOffset(audio)) + FieldsSize(mpeg::kXingFlags | mpeg::kXingQualityFlag) +
                          (spec.encoder ? kEncoderFieldsSize : 0);
    // 128 kbps for MPEG-1, 64 kbps for MPEG-2 and 2.5: the frame the format has always had; a
    // constant-bitrate stream keeps its one bitrate.
    int index = spec.audioBitrate && audio.BitrateIndex() > 0 ? audio.BitrateIndex() : version == mpeg::kVersion1 ? 9 : 8;
    for (; index < 14; ++index)
        if (static_cast<size_t>(mpeg::FrameLength(version, 3, mpeg::Bitrate(version, 3, index), rate, 0)) >= needed)
            break;
    return {index, static_cast<size_t>(std::max(0, mpeg::FrameLength(version, 3, mpeg::Bitrate(version, 3, index), rate, 0)))};
}

}  // namespace

int EncoderFields::Delay() const { return bytes[kGapField] << 4 | bytes[kGapField + 1] >> 4; }

int EncoderFields::Padding() const { return (bytes[kGapField + 1] & 0x0F) << 8 | bytes[kGapField + 2]; }

void EncoderFields::SetGap(int delay, int padding) {
    delay = std::clamp(delay, 0, 4095);
    padding = std::clamp(padding, 0, 4095);
    bytes[kGapField] = static_cast<uint8_t>(delay >> 4);
    bytes[kGapField + 1] = static_cast<uint8_t>((delay & 0x0F) << 4 | padding >> 8);
    bytes[kGapField + 2] = static_cast<uint8_t>(padding);
}

std::optional<SourceHeaderFrame> ReadHeaderFrame(const uint8_t* frame, size_t size) {
    const mpeg::Header header = mpeg::Header::FromBytes(frame);
    const size_t base = static_cast<size_t>(TagOffset(header));
    // Encoders put the tag behind the side information even in frames with a CRC; some put it
    // behind the CRC as well.
    for (size_t tag : {base, base + 2}) {
        if (tag + 8 > size)
            break;
        const bool xing = !std::memcmp(frame + tag, "Xing", 4);
        if (!xing && std::memcmp(frame + tag, "Info", 4))
            continue;
        SourceHeaderFrame found;
        found.xing = xing;
        const uint32_t flags = BigEndian32(frame + tag + mpeg::kXingFlagsField);
        const size_t extension = tag + FieldsSize(flags);
        if (extension + kEncoderFieldsSize <= size && frame[extension] != 0) {
            EncoderFields fields;
            std::copy_n(frame + extension, kEncoderFieldsSize, fields.bytes.begin());
            if (flags & mpeg::kXingQualityFlag)
                fields.quality = BigEndian32(frame + extension - 4);
            found.encoder = fields;
        }
        return found;
    }
    return std::nullopt;
}

size_t HeaderFrameSize(const HeaderFrameSpec& spec) { return ChooseBitrate(spec).second; }

std::vector<uint8_t> MakeHeaderFrame(const HeaderFrameSpec& spec, const std::vector<VbrSpan>& spans) {
    const auto [bitrateIndex, size] = ChooseBitrate(spec);
    std::vector<uint8_t> frame(size, 0);
    PutFrameHeader(frame.data(), spec.audioHeader, bitrateIndex);
    uint8_t* tag = frame.data() + TagOffset(mpeg::Header::FromBytes(spec.audioHeader));
    std::memcpy(tag, spec.xing ? "Xing" : "Info", 4);
    const uint32_t flags = mpeg::kXingFlags | (spec.encoder ? mpeg::kXingQualityFlag : 0);
    PutBigEndian32(tag + mpeg::kXingFlagsField, flags);

    int64_t frames = 0;
    uint64_t bytes = 0;
    for (const VbrSpan& span : spans) {
        frames += span.frames;
        bytes += span.bytes;
    }
    PutBigEndian32(tag + mpeg::kXingFramesField, static_cast<uint64_t>(frames));
    PutBigEndian32(tag + mpeg::kXingBytesField, bytes + size);

    uint8_t* toc = tag + mpeg::kXingTocField;
    for (int i = 1; i < mpeg::kXingTocSize && bytes > 0; ++i) {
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

    if (spec.encoder) {
        PutBigEndian32(tag + FieldsSize(flags) - 4, spec.encoder->quality);
        uint8_t* extension = tag + FieldsSize(flags);
        std::copy(spec.encoder->bytes.begin(), spec.encoder->bytes.end(), extension);
        PutBigEndian32(extension + kMusicLengthField, bytes + size);
        // The audio's own checksum is not recomputed (it would take a second pass over the
        // output); zero says it is not given.
        extension[kMusicCrcField] = extension[kMusicCrcField + 1] = 0;
        const uint16_t crc = ExtensionCrc(frame.data(), static_cast<size_t>(extension + kTagCrcField - frame.data()));
        extension[kTagCrcField] = static_cast<uint8_t>(crc >> 8);
        extension[kTagCrcField + 1] = static_cast<uint8_t>(crc);
    }
    return frame;
}
