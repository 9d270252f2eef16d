#pragma once
// The receiver of recordings: converts every captured chunk to 44100 Hz stereo 16-bit, drops long
// silences when asked, encodes to constant-bitrate MP3 and appends the frames to a growing "CZR"
// temporary file whose controller (and its peak table) follows the file while it grows. While
// pre-recording, the last minutes of encoded sound are kept in memory to start a recording with.
#include "recording/EncoderStream.h"
#include "recording/IReceiver.h"
#include "recording/PreRecordBuffer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MP3Receiver : public IReceiver {
public:
    static constexpr int32_t kSilenceKeptMs = 500;

    MP3Receiver();
    ~MP3Receiver() override;

    void Finish() override;
    bool Receive(const uint8_t* data, size_t bytes, const PcmFormat& format) override;
    int32_t GetKind() const override { return kMp3; }
    bool SetController(IFormatController* controller) override;
    bool SetRecording(bool on) override;
    bool SetPreRecording(bool on) override;
    int32_t GetPreRecordedMs() const override;
    bool Configure(IPromptSink* prompt) override;

    // Path of the file being recorded, empty when not recording.
    std::string GetOutputPath() const;
    // Sound held by the pre-recording buffer.
    int64_t GetPreRecordBufferMs() const { return m_preRecord.TotalMs(); }

private:
    // A new encoder from the parameters, with nothing pending; false (no encoder) when the
    // library refuses them.
    bool MakeEncoder();
    bool AppendToFile(const std::vector<uint8_t>& bytes);
    // Ends writing to the output file; removes it when it never got a frame.
    void ForgetOutput();
    // Makes the controller pick up the file's new frames and gives them peaks made from pcm;
    // with allFrames every frame of the file gets its share of pcm (first open).
    bool ExtendPeaks(const std::vector<int16_t>& pcm, bool allFrames);
    bool OpenControllerIfNeeded(bool& opened);

    // Serialises chunks against the controlling thread's calls.
    mutable std::mutex m_dataLock;
    std::unique_ptr<EncoderStream> m_encoder;
    PreRecordBuffer m_preRecord;
    std::string m_outputPath;
    bool m_outputWritten = false;
    int32_t m_preRecordedMs = 0;
    int64_t m_silentUs = 0;              // length of the current run of silence
    int64_t m_pendingUs = 0;             // sound in the encoder that has not made a frame yet
    std::vector<int16_t> m_pendingPcm;   // its samples
    bool m_activeSkipSilence = false;  // skipSilence as of the last Configure
    std::vector<int16_t> m_converted;
    std::vector<uint8_t> m_encoded;
};
