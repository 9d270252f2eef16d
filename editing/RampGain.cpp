#include "editing/RampGain.h"
#include "editing/MP3Gain.h"
#include "editing/WAVGain.h"
#include "formats/IProgressSink.h"
#include "formats/OutputFile.h"
#include "formats/ReadOnlyFile.h"
#include "formats/TempFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Puts the processed copy in place of the file: a rename when both are on one file system (the
// file is then never seen half-written), else a copy over the file's content.
bool ReplaceWith(const std::string& processed, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        ::chmod(processed.c_str(), st.st_mode & 07777);
    if (::rename(processed.c_str(), path.c_str()) == 0)
        return true;
    ReadOnlyFile from(processed);
    OutputFile to;
    const int64_t size = from.Size();
    return size >= 0 && to.Create(path) && RampGain::CopySpan(from, to, 0, static_cast<uint64_t>(size)) &&
           to.Close();
}

}  // namespace

std::unique_ptr<IGain> CreateGain(FormatKind kind, IPromptSink& prompt) {
    switch (kind) {
    case FormatKind::Wav:
        return std::make_unique<WAVGain>();
    case FormatKind::Mp3:
        return std::make_unique<MP3Gain>(prompt);
    default:
        return nullptr;
    }
}

std::string RampGain::ChangeGain(const std::string& path, int gainDb, bool autoDetect,
                                 IProgressSink* progress) {
    if (autoDetect) {
        const auto detected = DetectGainForFile(path);
        if (!detected)
            return "Invalid gain value.";
        gainDb = *detected;
    }
    if (gainDb == 0)
        return {};
    return ApplyRamp(path, gainDb, gainDb, progress);
}

std::string RampGain::FadeOut(const std::string& path, IProgressSink* progress) {
    return ApplyRamp(path, 0, -40, progress);
}

std::string RampGain::FadeIn(const std::string& path, IProgressSink* progress) {
    return ApplyRamp(path, -40, 0, progress);
}

std::string RampGain::ApplyRamp(const std::string& path, int startDb, int endDb,
                                IProgressSink* progress) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return "Invalid gain parameters.";
    int fd = -1;
    const std::string temp = CreateTempFile("CZG", &fd);
    if (temp.empty())
        return "Unable to create temp file.";
    OutputFile destination;
    if (fd >= 0)
        destination.Adopt(fd, temp);
    ReadOnlyFile source(path);
    std::string text;
    if (!source.IsOpen())
        text = "Unable to open source file.";
    else if (!destination.IsOpen())
        text = "Unable to open destination file.";
    else
        text = Process(path, source, destination, GainRamp(startDb, endDb), progress);
    source.Close();
    if (text.empty() && !destination.Close())
        text = "Error writing data to the file. Perhaps not enough free space or you do not have sufficient permissions.";
    if (text.empty() && !ReplaceWith(temp, path))
        text = "Unable to replace file.";
    if (!text.empty()) {
        destination.Close();
        std::filesystem::remove(temp, error);
    }
    return text;
}

bool RampGain::CopySpan(const ReadOnlyFile& source, OutputFile& destination, uint64_t from, uint64_t to) {
    std::vector<uint8_t> block(1 << 20);
    while (from < to) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), to - from));
        if (source.ReadAt(block.data(), n, static_cast<int64_t>(from)) != static_cast<int64_t>(n) ||
            !destination.WriteAt(block.data(), n, from))
            return false;
        from += n;
    }
    return true;
}

GainProgress::GainProgress(IProgressSink* sink) : m_sink(sink) {
    if (m_sink)
        m_base = m_sink->GetValue() / 100;
}

void GainProgress::Update(int64_t done, int64_t total) {
    if (m_sink && total > 0)
        m_sink->SetValue(100 * m_base + 100 * done / total);
}

void GainProgress::Finish() {
    if (m_sink)
        m_sink->SetValue(100 * (m_base + 1));
}
