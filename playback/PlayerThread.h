#pragma once
// One playback: decodes the fragments of an edit list from a start position into a SampleRing on
// its own thread while the output stream's callback drains the ring. Created by PlayerControl,
// which keeps a shared reference; the running body keeps another, so the object outlives
// whichever side lets go first.
#include "editing/Fragment.h"
#include "playback/DecoderSlot.h"
#include "playback/SampleRing.h"

#include <portaudio.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class IPromptSink;

class PlayerThread {
public:
    // Fragments shorter than this are passed over without a sound; the playable-position rule
    // uses the same figure.
    static constexpr int64_t kMinFragmentMs = 300;
    // The output latency assumed by position reports.
    static constexpr int64_t kAssumedLatencyMs = 200;
    // Samples asked of the decoder per read, and the free space the ring needs before a read.
    static constexpr int64_t kChunkSamples = 51200;

    // prompt (may be null) hears of failures; it is called from the player's thread.
    PlayerThread(std::vector<Fragment> fragments, int64_t startMs, double volume,
                 IPromptSink* prompt);
    PlayerThread(const PlayerThread&) = delete;
    PlayerThread& operator=(const PlayerThread&) = delete;

    // The thread body: opens the stream, plays the fragments and waits for the ring to drain.
    void Run();

    // --- from the controlling thread ---
    // True from the moment the body tried to open the stream.
    bool HasStarted() const { return m_started.load(); }
    // True until the body has returned.
    bool IsRunning() const { return !m_finished.load(); }
    // Why the output stream could not be opened; empty when it opened (or not yet tried).
    std::string OpenError() const;
    // Asks the callback to complete the stream at its next call; no effect before the stream
    // is open.
    void RequestStop();
    // Milliseconds of the document timeline now being heard, from the wall clock less the
    // assumed latency; -1 when no stream is playing.
    int64_t GetPosition() const;
    void SetVolume(double volume) { m_ring.SetVolume(volume); }
    // Times the callback found the ring short of samples (see SampleRing::Shortfalls).
    uint32_t RingShortfalls() const { return m_ring.Shortfalls(); }

private:
    bool OpenStream();
    // Decodes the fragments from the start position, then waits for the ring to drain.
    void PlayAll();
    void ReportFailure(const std::string& text);
    void CloseStream();
    bool IsStreamActive() const;
    bool StartStream();
    // Decodes one fragment into the ring; false once the stream is no longer active (or the
    // fragment cannot be opened), which ends the walk over the edit list.
    bool PlayFragment(const Fragment& fragment, std::vector<StereoSample16>& chunk);

    const std::vector<Fragment> m_fragments;
    const int64_t m_startMs;
    DecoderSlot m_decoders;
    IPromptSink* m_prompt;
    SampleRing m_ring;

    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finished{false};
    std::atomic<int64_t> m_streamStartMs{0};  // steady clock, ms

    mutable std::mutex m_streamLock;  // guards m_stream, m_openError and calls on the stream
    PaStream* m_stream = nullptr;
    bool m_initialized = false;
    std::string m_openError;
};
