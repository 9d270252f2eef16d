#pragma once
// The recorder's persistent settings, with their defaults. Stored by the program's settings and
// handed to the recorder; two records are equal when all ten fields are.
#include <cstdint>
#include <string>

struct RecordingSettings {
    bool usePreRecording = false;
    int32_t recordFormat = 0;         // 0 = MP3, the only format the recorder accepts
    std::string inputDeviceName;      // empty: the recorder's default
    std::string inputLineName;        // empty: the recorder's default
    int32_t recordLevel = 10;         // 0..100
    bool isStereoMixLine = true;      // the chosen line is the loopback ("What You Hear")
    int32_t bitRate = 256;            // kbit/s
    int32_t recordSampleRate = 44100; // Hz
    int32_t preRecordLength = 120000; // ms
    bool skipSilence = false;

    bool operator==(const RecordingSettings&) const = default;
};
