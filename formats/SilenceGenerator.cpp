/*
 * Writes generated silence to new temporary files with the "CZI" prefix. MP3 silence is a
 * one-second template file copied once per second. WAV silence is a 44-byte header template with
 * its two size fields patched, followed by bytes of value 128. WriteTempFile handles what both
 * share: creating the file, closing it, and unlinking it on any failure.
 */
#include "formats/SilenceGenerator.h"

#include "formats/DataFolders.h"
#include "formats/OutputFile.h"
#include "formats/ReadOnlyFile.h"
#include "formats/TempFile.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kTempPrefix = "CZI";
constexpr const char* kWavHeaderTemplate = "hdr.wav";
// One byte per sample at 8000 samples per second.
constexpr uint32_t kWavSilenceBytesPerSecond = 8000;
constexpr size_t kWavHeaderSize = 44;
// Templates are a few kilobytes; anything far larger is not one of ours.
constexpr int64_t kMaxTemplateSize = 1 << 20;
constexpr size_t kWriteChunk = 64 << 10;

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Reads a whole small file; false when it is missing, unreadable, empty or too large.
bool ReadTemplate(const std::string& path, std::vector<uint8_t>& bytes) {
    ReadOnlyFile file(path);
    const int64_t size = file.Size();
    // An empty or missing file (size 0 or negative) and anything over 1 MiB are rejected before
    // any buffer is allocated.
    if (size <= 0 || size > kMaxTemplateSize)
        return false;
    bytes.resize(size_t(size));
    // A short read counts as failure.
    return file.ReadAt(bytes.data(), bytes.size(), 0) == size;
}

// Writes the value little-endian, the byte order of the WAV header fields.
void Put32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

// Creates the temporary file, lets `write` fill it and returns its path; a failure removes it.
template <typename Write>
std::string WriteTempFile(Write&& write) {
    int fd = -1;
    std::string path = CreateTempFile(kTempPrefix, &fd);
    if (path.empty())
        return {};
    OutputFile out;
    out.Adopt(fd, path);
    bool ok = write(out);
    // Close runs even after a failed write so the descriptor is released; a failed close fails the
    // whole file too.
    ok = out.Close() && ok;
    if (!ok) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

}  // namespace

// Returns the first candidate that exists as a folder.
std::string FindSilenceFolder() {
    for (const auto& candidate : DataFolderCandidates("Silence"))
        if (IsFolder(candidate.string()))
            return candidate.string();
    return {};
}

const char* SilenceGenerator::TemplateName(int32_t sampleRate, bool mono) {
    switch (sampleRate) {
    case 48000: return mono ? "mpg1_48m.mp3" : "mpg1_48s.mp3";
    case 44100: return mono ? "mpg1_44m.mp3" : "mpg1_44s.mp3";
    case 32000: return mono ? "mpg1_32m.mp3" : "mpg1_32s.mp3";
    case 24000: return mono ? "mpg2_24m.mp3" : "mpg2_24s.mp3";
    case 22050: return mono ? "mpg2_22m.mp3" : "mpg2_22s.mp3";
    case 16000: return mono ? "mpg2_16m.mp3" : "mpg2_16s.mp3";
    case 12000: return mono ? "mpg25_12m.mp3" : "mpg25_12s.mp3";
    case 11025: return mono ? "mpg25_11m.mp3" : "mpg25_11s.mp3";
    case 8000: return mono ? "mpg25_8m.mp3" : "mpg25_8s.mp3";
    // Unlisted rates fall back to the 44100 Hz stereo template, whatever mono says.
    default: return "mpg1_44s.mp3";
    }
}

std::string SilenceGenerator::CreateSilenceFile(FormatKind kind, int32_t sampleRate, bool mono,
                                                int64_t seconds) const {
    // Checked before any template is read, so these cases create no file.
    if (seconds <= 0 || m_folder.empty())
        return {};
    if (kind == FormatKind::Mp3)
        return CreateMp3Silence(sampleRate, mono, seconds);
    if (kind == FormatKind::Wav)
        return CreateWavSilence(seconds);
    return {};
}

std::string SilenceGenerator::CreateMp3Silence(int32_t sampleRate, bool mono, int64_t seconds) const {
    std::vector<uint8_t> second;
    if (!ReadTemplate(m_folder + "/" + TemplateName(sampleRate, mono), second))
        return {};
    return WriteTempFile([&](OutputFile& out) {
        // Several copies per write keep long silences from costing one system call per second.
        const int64_t perWrite = std::max<int64_t>(1, int64_t(kWriteChunk / second.size()));
        std::vector<uint8_t> batch;
        // The batch holds min(perWrite, seconds) copies; a final write of fewer copies uses the
        // front of the same batch.
        for (int64_t i = 0; i < std::min(perWrite, seconds); ++i)
            batch.insert(batch.end(), second.begin(), second.end());
        for (int64_t done = 0; done < seconds;) {
            int64_t copies = std::min(perWrite, seconds - done);
            if (!out.Write(batch.data(), size_t(copies) * second.size()))
                return false;
            done += copies;
        }
        return true;
    });
}

std::string SilenceGenerator::CreateWavSilence(int64_t seconds) const {
    // Both size fields of the header are 32-bit.
    if (seconds > int64_t((UINT32_MAX - kWavHeaderSize) / kWavSilenceBytesPerSecond))
        return {};
    std::vector<uint8_t> header;
    // The template may be longer than 44 bytes; only its first 44 bytes are written.
    if (!ReadTemplate(m_folder + "/" + kWavHeaderTemplate, header) || header.size() < kWavHeaderSize)
        return {};
    const uint64_t dataSize = uint64_t(seconds) * kWavSilenceBytesPerSecond;
    // The RIFF size counts everything after its first 8 bytes: 10 seconds gives 80000 data bytes
    // and 80036 here.
    Put32(header.data() + 4, uint32_t(kWavHeaderSize + dataSize - 8));
    Put32(header.data() + 40, uint32_t(dataSize));
    return WriteTempFile([&](OutputFile& out) {
        if (!out.Write(header.data(), kWavHeaderSize))
            return false;
        const std::vector<uint8_t> silence(kWriteChunk, 128);  // unsigned 8-bit zero line
        for (uint64_t done = 0; done < dataSize;) {
            // The last write is shorter; for 80000 bytes, writes of 65536 and 14464.
            size_t n = size_t(std::min<uint64_t>(silence.size(), dataSize - done));
            if (!out.Write(silence.data(), n))
                return false;
            done += n;
        }
        return true;
    });
}
