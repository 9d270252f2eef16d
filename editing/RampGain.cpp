/*
 * Picks the gain implementation for a format and turns the three gain operations into ramps over a
 * whole file. Changing the gain is a flat ramp at one level, and the fades run between 0 and -40
 * dB. The derived class does the work in Apply, once ApplyRamp has checked that the path is a
 * regular file. GainProgress maps one file's progress onto a 100-unit band of a shared sink, so
 * several files can report in turn.
 */
#include "editing/RampGain.h"
#include "editing/MP3Gain.h"
#include "editing/WAVGain.h"
#include "formats/IProgressSink.h"
#include "formats/MessageCatalogues.h"

#include <filesystem>

std::unique_ptr<IGain> CreateGain(FormatKind kind, IPromptSink& prompt) {
    switch (kind) {
    case FormatKind::Wav:
        return std::make_unique<WAVGain>();
    case FormatKind::Mp3:
        return std::make_unique<MP3Gain>(prompt);
    // Formats other than WAV and MP3 have no gain implementation, so the caller gets null.
    default:
        return nullptr;
    }
}

std::string RampGain::ChangeGain(const std::string& path, int gainDb, bool autoDetect,
                                 IProgressSink* progress) {
    // With autoDetect the given gainDb is ignored and replaced by the measured one.
    if (autoDetect) {
        const auto detected = DetectGainForFile(path);
        if (!detected)
            return Tr("Invalid gain value.");
        gainDb = *detected;
    }
    // A zero gain would leave the file unchanged, so it is not rewritten and an empty string (no
    // error) is returned.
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
        return Tr("Invalid gain parameters.");
    return Apply(path, GainRamp(startDb, endDb), progress);
}

GainProgress::GainProgress(IProgressSink* sink) : m_sink(sink) {
    if (m_sink)
        m_base = m_sink->GetValue() / 100;
}

void GainProgress::Update(int64_t done, int64_t total) {
    // With base 2, 50 of 200 done gives 200 + 25 = 225. A zero or negative total is ignored to
    // avoid dividing by it.
    if (m_sink && total > 0)
        m_sink->SetValue(100 * m_base + 100 * done / total);
}

void GainProgress::Finish() {
    if (m_sink)
        m_sink->SetValue(100 * (m_base + 1));
}
