#pragma once
// One playback: decodes the fragments of an edit list from a start position into a SampleRing on
// its own thread while the sound server's stream drains the ring. Created by PlayerControl, which
// keeps a shared reference; the running body keeps another, so the object outlives whichever
// side lets go first. It shares the sources it decodes until its body ends, so an edit that
// releases them meanwhile frees nothing it reads. A playback started while an earlier one is
// still ending waits for that one's end before it opens its stream.
#include "editing/Fragment.h"
#include "playback/DecoderSlot.h"
#include "playback/PulsePlaybackStream.h"
#include "playback/SampleRing.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IFormatController;
class IPlayerListener;
class IPromptSink;

class PlayerThread {
public:
    // Fragments shorter than this are passed over without a sound; the playable-position rule
    // uses the same figure.
    static constexpr int64_t kMinFragmentMs = 300;
    // Samples asked of the decoder per read, and the free space the ring needs before a read.
    static constexpr int64_t kChunkSamples = 51200;

    enum class State { Waiting, Playing, Failed, Finished };

    struct Setup {
        std::vector<Fragment> fragments;
        // Shared ownership of the fragments' sources, kept until the body ends.
        std::vector<std::shared_ptr<IFormatController>> sources;
        int64_t startMs = 0;
        double volume = 0.75;
        IPromptSink* prompt = nullptr;      // hears of failures (may be null)
        IPlayerListener* listener = nullptr; // hears of the start and end (may be null)
        uint64_t playback = 0;              // the number events carry
        std::shared_ptr<PlayerThread> previous;  // a playback that may still be ending
    };

    explicit PlayerThread(Setup setup);
    PlayerThread(const PlayerThread&) = delete;
    PlayerThread& operator=(const PlayerThread&) = delete;

    // The thread body: waits for the previous playback, plays the fragments, waits for the sound
    // to play out, then lets go of the sources and reports the end.
    void Run();

    // --- from the controlling thread ---
    State GetState() const;
    // Waits until the playback started, failed or ended; its state then.
    State WaitStarted() const;
    // Waits until the body has ended.
    void WaitFinished() const;
    // Ends the sound at once and the body soon after; a playback still waiting never starts.
    void RequestStop();
    bool StopRequested() const { return m_ring.StopRequested(); }
    // Milliseconds of the document timeline now being heard, from the server's clock; the start
    // position until it reports; -1 when no stream is playing.
    int64_t GetPosition() const;
    void SetVolume(double volume) { m_ring.SetVolume(volume); }
    // Times the stream found the ring short of samples (see SampleRing::Shortfalls).
    uint32_t RingShortfalls() const { return m_ring.Shortfalls(); }

private:
    // Decodes the fragments from the start position, then waits for the ring to play out.
    void PlayAll();
    // Decodes one fragment into the ring, opening the stream after the first chunk; false once
    // the stream is no longer active (or the fragment cannot be opened or the stream failed),
    // which ends the walk over the edit list.
    bool PlayFragment(const Fragment& fragment, std::vector<StereoSample16>& chunk);
    bool StartStream();
    void ReportFailure(const std::string& text);
    void SetState(State state);
    // Sleeps up to ms, waking early on a stop request.
    void Pause(int64_t ms);

    Setup m_setup;
    DecoderSlot m_decoders;
    SampleRing m_ring;
    PulsePlaybackStream m_stream{m_ring};

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    State m_state = State::Waiting;  // guarded by m_lock
    bool m_finished = false;         // guarded by m_lock
    bool m_streamOpen = false;       // guarded by m_lock, as are closing the stream and asking its time
};
