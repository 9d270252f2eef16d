#pragma once
// A stand-in source format for document tests: every byte of the file is one millisecond of
// audio, so a saved document's bytes show exactly which source spans it holds, in which order.
// A file starting with 'W' counts as WAV, any other as MP3 (MPEG-1 Layer III).
#include "editing/SourceRegistry.h"
#include "formats/IFormatController.h"
#include "formats/OutputFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class ByteSource : public IFormatController {
public:

    bool Open(const std::string& path, bool, IProgressSink*) override {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        m_bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (m_bytes.empty())
            return false;
        m_info.formatKind = m_bytes[0] == 'W' ? FormatKind::Wav : FormatKind::Mp3;
        m_info.path = path;
        m_info.duration = static_cast<uint32_t>(m_bytes.size());
        m_info.size = m_bytes.size();
        m_info.versionCode = 1;
        m_info.versionText = "1";
        m_info.layer = 3;
        m_info.title = "from " + path;
        return true;
    }
    void Close() override {}
    bool Refresh() override { return false; }
    void SetTemporary(bool temporary) override { m_info.temporary = temporary ? 1 : 0; }
    bool SaveTags() override { return true; }
    AudioFileInfo& GetInfo() override { return m_info; }
    bool GetPeaks(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out, int64_t pointCount,
                  double) override {
        for (int64_t i = 0; i < pointCount; ++i)
            out.push_back(PeakEntry{static_cast<uint8_t>(startMs), static_cast<uint8_t>(endMs)});
        return true;
    }
    bool WriteRange(int64_t startMs, int64_t lengthMs, OutputFile& out, const AudioFileInfo&,
                    IProgressSink*) override {
        const int64_t end = std::min<int64_t>(startMs + lengthMs, m_bytes.size());
        if (startMs >= end)
            return true;
        return out.Write(m_bytes.data() + startMs, static_cast<size_t>(end - startMs));
    }
    PeakTable GetOverviewPeaks() override { return m_overview; }
    double GetOverviewStep() override { return 1.0; }

private:
    AudioFileInfo m_info;
    std::vector<char> m_bytes;
    PeakTable m_overview;
};

// A registry whose every file opens as a ByteSource.
inline std::unique_ptr<SourceRegistry> MakeByteRegistry() {
    return std::make_unique<SourceRegistry>([](FormatKind) { return std::make_unique<ByteSource>(); });
}

// Writes a file whose byte i is first + i (so spans of different files and places differ).
inline void WriteByteFile(const std::string& path, size_t length, unsigned char first) {
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < length; ++i)
        out.put(static_cast<char>(first + i));
}
