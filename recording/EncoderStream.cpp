/*
 * Wraps one libmp3lame handle: Init builds it from an EncoderConfig, Encode and Flush append
 * encoded bytes to the caller's vector, and the destructor closes it. Until an Init succeeds,
 * Encode and Flush return -1.
 */
#include "recording/EncoderStream.h"

#include <lame/lame.h>

// Only the rate and bitrate come from the caller; every other field keeps its default.
EncoderConfig EncoderConfig::ForRecording(int32_t sampleRate, int32_t bitrateKbps) {
    EncoderConfig config;
    config.outputRate = sampleRate;
    config.bitrateKbps = bitrateKbps;
    return config;
}

EncoderStream::EncoderStream() = default;

EncoderStream::~EncoderStream() {
    if (m_lame)
        lame_close(m_lame);
}

bool EncoderStream::Init(const EncoderConfig& config) {
    // A second Init drops the previous handle and whatever sound it still held.
    if (m_lame)
        lame_close(m_lame);
    m_lame = lame_init();
    if (!m_lame)
        return false;
    lame_set_in_samplerate(m_lame, config.inputRate);
    lame_set_num_channels(m_lame, 2);
    lame_set_out_samplerate(m_lame, config.outputRate);
    lame_set_mode(m_lame, config.jointStereo ? JOINT_STEREO : STEREO);
    lame_set_VBR(m_lame, vbr_off);
    lame_set_brate(m_lame, config.bitrateKbps);
    lame_set_error_protection(m_lame, config.crc ? 1 : 0);
    lame_set_copyright(m_lame, config.copyright ? 1 : 0);
    lame_set_original(m_lame, config.original ? 1 : 0);
    lame_set_extension(m_lame, config.privateBit ? 1 : 0);
    // The config says whether the reservoir is on, but the library takes a disable flag, so the
    // value is inverted.
    lame_set_disable_reservoir(m_lame, config.reservoir ? 0 : 1);
    lame_set_bWriteVbrTag(m_lame, config.vbrHeader ? 1 : 0);
    lame_set_emphasis(m_lame, 0);
    lame_set_strict_ISO(m_lame, 0);
    if (lame_init_params(m_lame) < 0) {
        // The handle is cleared on failure, so Encode and Flush then return -1.
        lame_close(m_lame);
        m_lame = nullptr;
        return false;
    }
    return true;
}

int64_t EncoderStream::Encode(const int16_t* samples, size_t count, std::vector<uint8_t>& out) {
    if (!m_lame)
        return -1;
    // count counts 16-bit values across both channels; an odd last value is not encoded.
    const int perChannel = static_cast<int>(count / 2);
    // The library's own worst case for one call, so no chunk size can overflow the buffer.
    const size_t room = perChannel * 5 / 4 + 7200;
    const size_t start = out.size();
    out.resize(start + room);
    int n = lame_encode_buffer_interleaved(m_lame, const_cast<short*>(samples), perChannel,
                                           out.data() + start, static_cast<int>(room));
    // Space that was reserved but not written is dropped, and on an error out is left as it was.
    out.resize(start + (n > 0 ? n : 0));
    return n < 0 ? -1 : n;
}

int64_t EncoderStream::Flush(std::vector<uint8_t>& out) {
    if (!m_lame)
        return -1;
    constexpr size_t kRoom = 7200;  // the library's bound for what a flush writes
    const size_t start = out.size();
    out.resize(start + kRoom);
    const int n = lame_encode_flush(m_lame, out.data() + start, static_cast<int>(kRoom));
    out.resize(start + (n > 0 ? n : 0));
    return n < 0 ? -1 : n;
}
