#pragma once
// The information record of a source or a document: format fields, duration, size and the 13 tag
// texts. Copied by value between controllers and documents. Texts are UTF-8.
#include <cstdint>
#include <string>

enum class FormatKind : uint32_t { Wav = 0, Mp3 = 1, None = 3 };

struct AudioFileInfo {
    uint8_t temporary = 0;          // 1: the file is deleted when its controller is released
    FormatKind formatKind = FormatKind::None;
    uint32_t streamOpen = 0;        // MP3: the source stream was open when this was filled
    std::string path;               // full path of the source (or the document's file)
    std::string name;               // display name
    uint64_t size = 0;              // bytes
    uint32_t duration = 0;          // ms
    int32_t sampleRate = 0;         // Hz
    uint64_t dataOffset = 0;        // MP3: first frame; WAV: first sample byte

    std::string album, artist, title, comment, year;

    uint32_t bitrate = 0;           // MP3 average, kbps
    std::string channelModeText;    // "Stereo", "Join Stereo", "Dual Channel", "Mono", "Unknown"
    std::string emphasisText;
    uint32_t copyright = 0;         // MP3 header bit
    uint32_t original = 0;          // MP3 header bit
    uint32_t reserved = 0;

    std::string track;
    std::string genre;              // written to ID3v2
    std::string genreV1;            // written to ID3v1

    uint32_t layer = 0;             // 1..3
    uint32_t versionCode = 0;       // 1 (MPEG-1), 2 (MPEG-2), 25 (MPEG-2.5), 0 unknown
    std::string versionText;        // "1", "2", "2.5" or "Unknown"
    uint32_t frameCount = 0;
    uint32_t scanFlags = 0;
    uint32_t crc = 0;               // protection bit as read (0 = CRC present)
    uint32_t vbrHeader = 0;         // 1: the first frame is a "Xing" frame
    uint64_t lastFrameOffset = 0;
    uint8_t mpeg2Family = 0;        // 1 for MPEG-2 and MPEG-2.5
    double msPerFrame = 0.0;

    std::string partOfSet, bpm, composer, publisher, copyrightMessage, url;  // ID3v2 only

    int16_t formatTag = 0;          // WAV: 1 PCM, 3 IEEE float, 0xFFFE extensible
    uint16_t channels = 0;
    uint32_t bytesPerSecond = 0;    // WAV
    int16_t blockAlign = 0;         // WAV
    uint16_t bitsPerSample = 0;     // WAV
    uint32_t dataSize = 0;          // WAV data chunk size
    uint32_t fmtSize = 0;           // WAV fmt chunk size
};
