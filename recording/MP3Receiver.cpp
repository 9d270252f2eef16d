#include "recording/MP3Receiver.h"

#include "formats/IFormatController.h"
#include "formats/IPromptSink.h"
#include "formats/Mp3Controller.h"
#include "formats/Mp3Peaks.h"
#include "playback/PreDecoderMP3.h"
#include "formats/TempFile.h"
#include "recording/PcmConversion.h"

#include <cerrno>
#include <fcntl.h>
#include <utility>
#include <unistd.h>

MP3Receiver::MP3Receiver() = default;

MP3Receiver::~MP3Receiver() = default;

void MP3Receiver::Finish() {
    std::lock_guard<std::mutex> lock(m_dataLock);
    // The capture has ended: the sound the encoder still holds ends the recording.
    if (m_recording && m_outputWritten && m_encoder && GetState() == kRunning) {
        m_encoded.clear();
        if (m_encoder->Flush(m_encoded) > 0 && AppendToFile(m_encoded) && m_controller) {
            bool opened = false;
            if (OpenControllerIfNeeded(opened))
                ExtendPeaks(m_pendingPcm, opened);
        }
    }
    m_recording = false;
    m_preRecording = false;
    SetState(kStopped);
    ForgetOutput();
    m_preRecord.Clear();
    // The sound the encoder and the pending list still hold belongs to this capture run: the next
    // recording starts with a fresh encoder instead of the end of this one.
    if (m_encoder)
        MakeEncoder();
}

bool MP3Receiver::MakeEncoder() {
    m_encoder.reset();
    m_pendingUs = 0;
    m_pendingPcm.clear();
    m_silentUs = 0;
    auto encoder = std::make_unique<EncoderStream>();
    if (!encoder->Init(EncoderConfig::ForRecording(sampleRate, bitrate)))
        return false;
    m_encoder = std::move(encoder);
    return true;
}

void MP3Receiver::ForgetOutput() {
    // A file that never received a frame was never handed to a controller: nothing refers to it,
    // so it would only be left behind in the temporary folder.
    if (!m_outputPath.empty() && !m_outputWritten)
        ::unlink(m_outputPath.c_str());
    m_outputPath.clear();
    m_outputWritten = false;
}

bool MP3Receiver::SetController(IFormatController* controller) {
    if (!dynamic_cast<Mp3Controller*>(controller))
        return false;
    std::lock_guard<std::mutex> lock(m_dataLock);
    m_controller = controller;
    return true;
}

bool MP3Receiver::SetPreRecording(bool on) {
    std::lock_guard<std::mutex> lock(m_dataLock);
    return IReceiver::SetPreRecording(on);
}

int32_t MP3Receiver::GetPreRecordedMs() const {
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_preRecordedMs;
}

std::string MP3Receiver::GetOutputPath() const {
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_outputPath;
}

bool MP3Receiver::Configure(IPromptSink* prompt) {
    std::lock_guard<std::mutex> lock(m_dataLock);
    if (!MakeEncoder()) {
        if (prompt)
            prompt->ShowError(EncoderStream::kInitError);
        return false;
    }
    m_activeSkipSilence = skipSilence;
    m_preRecord.SetLimitMs(preRecordLimitMs);
    return true;
}

bool MP3Receiver::SetRecording(bool on) {
    std::lock_guard<std::mutex> lock(m_dataLock);
    if (on == m_recording)
        return true;
    if (!on) {
        IReceiver::SetRecording(false);
        ForgetOutput();
        return true;
    }
    IReceiver::SetRecording(true);
    m_preRecordedMs = 0;
    m_outputPath = CreateTempFile("CZR");
    m_outputWritten = false;
    bool ok = !m_outputPath.empty();
    if (ok && m_preRecording && !m_preRecord.Empty()) {
        std::vector<uint8_t> encoded;
        std::vector<int16_t> pcm;
        m_preRecord.CopyOut(encoded, pcm);
        ok = AppendToFile(encoded);
        IFormatController* controller = m_controller;
        if (ok && controller) {
            bool opened = false;
            ok = OpenControllerIfNeeded(opened) && ExtendPeaks(pcm, true);
            m_preRecordedMs = static_cast<int32_t>(controller->GetInfo().duration);
        } else if (ok) {
            m_preRecordedMs = static_cast<int32_t>(m_preRecord.TotalMs());
        }
    }
    if (!ok) {
        // A start that failed leaves the receiver as it was: pre-recording goes on, and the next
        // start tries again (or reports its own failure).
        ForgetOutput();
        IReceiver::SetRecording(false);
        return false;
    }
    SetState(kRunning);
    return true;
}

bool MP3Receiver::Receive(const uint8_t* data, size_t bytes, const PcmFormat& format) {
    if (bytes < 1)
        return true;
    std::lock_guard<std::mutex> lock(m_dataLock);
    if (!m_encoder || !data) {
        SetState(kFailed);
        return false;
    }
    if (!ConvertToCdStereo(data, bytes, format, m_converted)) {
        SetState(kFailed);
        return false;
    }
    const int64_t durationUs = ChunkDurationUs(bytes, format);

    if (m_activeSkipSilence && IsSilentChunk(m_converted)) {
        m_silentUs += durationUs;
        if (m_silentUs > int64_t{kSilenceKeptMs} * 1000)
            return true;
    } else {
        m_silentUs = 0;
    }

    m_encoded.clear();
    int64_t produced = m_encoder->Encode(m_converted.data(), m_converted.size(), m_encoded);
    if (produced < 0) {
        SetState(kFailed);
        return false;
    }
    // Small chunks (loopback packets are a few milliseconds) often complete no frame; their
    // length and samples then go with the next chunk that does, so the pre-recording limit and
    // the waveform account for all the sound.
    m_pendingUs += durationUs;
    m_pendingPcm.insert(m_pendingPcm.end(), m_converted.begin(), m_converted.end());
    if (produced == 0)
        return false;  // the sound stays in the encoder until the next chunk completes a frame
    // Whole milliseconds go with this chunk, the rest stays for the next.
    const auto encodedMs = static_cast<int32_t>(m_pendingUs / 1000);
    m_pendingUs %= 1000;
    std::vector<int16_t> pcm = std::move(m_pendingPcm);
    m_pendingPcm.clear();

    bool written = false;
    if (m_recording) {
        if (!AppendToFile(m_encoded)) {
            SetState(kFailed);
            return false;
        }
        written = true;
    }
    if (m_preRecording)
        m_preRecord.Append(PreRecordChunk{encodedMs, m_encoded, pcm});

    if (written && m_controller) {
        bool opened = false;
        if (!OpenControllerIfNeeded(opened) || !ExtendPeaks(pcm, opened)) {
            SetState(kFailed);
            return false;
        }
    }
    return true;
}

bool MP3Receiver::AppendToFile(const std::vector<uint8_t>& bytes) {
    if (m_outputPath.empty())
        return false;
    // Opened and closed for every chunk, so readers of the growing file always see whole writes.
    int fd = ::open(m_outputPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    m_outputWritten = m_outputWritten || (ok && !bytes.empty());
    return ok;
}

bool MP3Receiver::OpenControllerIfNeeded(bool& opened) {
    IFormatController* controller = m_controller;
    opened = false;
    if (!controller->GetInfo().path.empty())
        return true;
    if (!controller->Open(m_outputPath, false, nullptr))
        return false;
    opened = true;
    return true;
}

bool MP3Receiver::ExtendPeaks(const std::vector<int16_t>& pcm, bool allFrames) {
    auto* controller = static_cast<Mp3Controller*>(m_controller.load());
    auto entries = static_cast<int64_t>(controller->FrameCount());
    if (!allFrames) {
        const int64_t before = entries;
        if (!controller->Refresh())
            return false;
        entries = static_cast<int64_t>(controller->FrameCount()) - before;
        if (entries < 1)
            return false;
    }
    // One entry per new frame from the left channel's high bytes (128 = silence); frames the
    // samples do not reach stay at the zero line, so the table keeps in step with the frames.
    std::vector<uint8_t> levels(pcm.size() / 2);
    for (size_t k = 0; k < levels.size(); ++k)
        levels[k] = static_cast<uint8_t>((static_cast<uint16_t>(pcm[2 * k]) >> 8) ^ 0x80);
    PeakTable peaks;
    AppendSpanPeaks(levels.data(), levels.size(), entries, peaks);
    peaks.resize(static_cast<size_t>(entries), PeakEntry{});
    PreDecoderMP3& table = controller->PreDecoder();
    table.SetFramesPerEntry(1);
    table.AppendEntries(peaks);
    return true;
}
