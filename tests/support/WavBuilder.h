#pragma once
// Hand-made WAV files for the tests: any format tag, fmt chunk size, extra chunks before "data" and
// a data size field that may lie, so that headers the canonical writer never makes can be tried.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

struct WavLayout {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 8000;
    uint16_t bitsPerSample = 8;       // also sets byte rate and block align unless overridden
    uint32_t bytesPerSecond = 0;      // 0: channels x rate x bits / 8
    uint16_t bitsField = 0;           // 0: bitsPerSample
    uint32_t fmtExtra = 0;            // bytes after the 16 standard fmt bytes
    bool extensibleFloat = false;     // extensible sub-format GUID: IEEE float (else PCM)
    std::vector<std::vector<uint8_t>> chunksBeforeData = {};  // whole chunks, written as given
    int64_t dataSizeField = -1;       // -1: the real data size
    bool withData = true;
};

inline void PutLe(std::vector<uint8_t>& b, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(value >> (8 * i)));
}

inline std::vector<uint8_t> MakeChunk(const char* id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> chunk(id, id + 4);
    PutLe(chunk, body.size(), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    if (body.size() % 2)
        chunk.push_back(0);
    return chunk;
}

inline std::vector<uint8_t> MakeWavBytes(const WavLayout& w, const std::vector<uint8_t>& data) {
    const uint32_t block = uint32_t(w.channels) * w.bitsPerSample / 8;
    std::vector<uint8_t> fmt;
    PutLe(fmt, w.formatTag, 2);
    PutLe(fmt, w.channels, 2);
    PutLe(fmt, w.sampleRate, 4);
    PutLe(fmt, w.bytesPerSecond ? w.bytesPerSecond : w.sampleRate * block, 4);
    PutLe(fmt, block, 2);
    PutLe(fmt, w.bitsField ? w.bitsField : w.bitsPerSample, 2);
    std::vector<uint8_t> extra(w.fmtExtra, 0);
    if (w.fmtExtra >= 24) {
        extra[0] = 22;  // cbSize
        extra[2] = uint8_t(w.bitsPerSample);
        static const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        extra[8] = w.extensibleFloat ? 3 : 1;
        std::memcpy(extra.data() + 10, tail, sizeof tail);
    }
    fmt.insert(fmt.end(), extra.begin(), extra.end());

    std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
    auto fmtChunk = MakeChunk("fmt ", fmt);
    body.insert(body.end(), fmtChunk.begin(), fmtChunk.end());
    for (const auto& chunk : w.chunksBeforeData)
        body.insert(body.end(), chunk.begin(), chunk.end());
    if (w.withData) {
        body.insert(body.end(), {'d', 'a', 't', 'a'});
        PutLe(body, w.dataSizeField >= 0 ? uint64_t(w.dataSizeField) : data.size(), 4);
        body.insert(body.end(), data.begin(), data.end());
    }
    std::vector<uint8_t> file{'R', 'I', 'F', 'F'};
    PutLe(file, body.size(), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Little-endian bytes of 32-bit float samples.
inline std::vector<uint8_t> FloatBytes(const std::vector<float>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 4);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

}  // namespace testsupport
