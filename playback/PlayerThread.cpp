// The feeding side of a playback, run on its own thread: decoding into the ring, starting,
// watching and closing the output stream.
#include "playback/PlayerThread.h"

#include "playback/PlayerCallback.h"
#include "playback/PlayerRunningLock.h"
#include "formats/IPromptSink.h"

#include <chrono>
#include <exception>
#include <new>

namespace {

constexpr int kFramesPerBuffer = 1024;
constexpr long kFeedPauseMs = 100;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::mutex& PlayerRunningLock() {
    static std::mutex lock;
    return lock;
}

PlayerThread::PlayerThread(std::vector<Fragment> fragments, int64_t startMs, double volume,
                           IPromptSink* prompt)
    : m_fragments(std::move(fragments)), m_startMs(startMs), m_decoders(prompt), m_prompt(prompt) {
    m_ring.SetVolume(volume);
}

void PlayerThread::Run() {
    // Nothing may leave the thread (it would end the program): a failure ends this playback and
    // is reported.
    auto guarded = [this](auto step) {
        try {
            step();
        } catch (const std::bad_alloc&) {
            ReportFailure("Not enough memory to go on playing.");
        } catch (const std::exception& e) {
            ReportFailure(std::string("Playback stopped: ") + e.what());
        }
    };
    {
        bool opened = false;
        guarded([&] { opened = OpenStream(); });
        std::lock_guard running(PlayerRunningLock());
        m_started = true;
        if (opened)
            guarded([&] { PlayAll(); });
        CloseStream();
    }
    m_finished = true;
}

void PlayerThread::PlayAll() {
    std::vector<StereoSample16> chunk(kChunkSamples);
    int64_t skip = m_startMs;
    bool found = false;
    for (Fragment fragment : m_fragments) {
        if (!found) {
            if (fragment.length <= skip) {
                skip -= fragment.length;
                continue;
            }
            found = true;
            fragment.start += skip;
            fragment.length -= skip;
        }
        if (fragment.length < kMinFragmentMs)
            continue;
        if (!PlayFragment(fragment, chunk))
            break;
    }
    while (IsStreamActive())
        Pa_Sleep(kFeedPauseMs);
}

void PlayerThread::ReportFailure(const std::string& text) {
    if (m_prompt)
        m_prompt->ShowError(text);
}

bool PlayerThread::PlayFragment(const Fragment& fragment, std::vector<StereoSample16>& chunk) {
    if (!m_decoders.Open(fragment))
        return false;
    bool mustStart = !IsStreamActive();
    for (;;) {
        if (m_ring.Free() > kChunkSamples) {
            int64_t produced = 0;
            if (!m_decoders.Read(chunk.data(), kChunkSamples, produced))
                break;
            m_ring.Write(chunk.data(), static_cast<uint32_t>(produced));
        }
        if (mustStart) {
            mustStart = false;
            if (!StartStream())
                break;
        }
        Pa_Sleep(kFeedPauseMs);
        if (!IsStreamActive())
            break;
    }
    m_decoders.Close();
    return IsStreamActive();
}

bool PlayerThread::OpenStream() {
    std::lock_guard lock(m_streamLock);
    if (Pa_Initialize() != paNoError) {
        m_openError = "Unable to initialize the audio output.";
        return false;
    }
    m_initialized = true;
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (!info) {
        m_openError = "No audio output device is available.";
        return false;
    }
    PaStreamParameters output{};
    output.device = device;
    output.channelCount = 2;
    output.sampleFormat = paInt16;
    output.suggestedLatency = info->defaultLowOutputLatency;
    output.hostApiSpecificStreamInfo = nullptr;
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, nullptr, &output, kOutputSampleRate, kFramesPerBuffer, paClipOff,
                      PlayerRingCallback, &m_ring) != paNoError ||
        !stream) {
        m_openError = "Unable to open the audio output stream.";
        return false;
    }
    // Cleared before the stream becomes visible to RequestStop, so no request is lost.
    m_ring.SetStopRequested(false);
    m_stream = stream;
    return true;
}

void PlayerThread::CloseStream() {
    std::lock_guard lock(m_streamLock);
    if (m_stream)
        Pa_CloseStream(m_stream);
    m_stream = nullptr;
    if (m_initialized)
        Pa_Terminate();
    m_initialized = false;
}

bool PlayerThread::IsStreamActive() const {
    std::lock_guard lock(m_streamLock);
    return m_stream && Pa_IsStreamActive(m_stream) == 1;
}

bool PlayerThread::StartStream() {
    std::lock_guard lock(m_streamLock);
    m_streamStartMs = NowMs();
    return m_stream && Pa_StartStream(m_stream) == paNoError;
}

std::string PlayerThread::OpenError() const {
    std::lock_guard lock(m_streamLock);
    return m_openError;
}

void PlayerThread::RequestStop() {
    std::lock_guard lock(m_streamLock);
    if (m_stream)
        m_ring.SetStopRequested(true);
}

int64_t PlayerThread::GetPosition() const {
    std::lock_guard lock(m_streamLock);
    if (!m_stream || Pa_IsStreamActive(m_stream) != 1)
        return -1;
    const int64_t elapsed = NowMs() - m_streamStartMs.load();
    return elapsed >= kAssumedLatencyMs ? m_startMs + elapsed - kAssumedLatencyMs : m_startMs;
}
