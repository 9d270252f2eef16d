// The feeding side of a playback, run on its own thread: decoding into the ring and opening,
// watching and closing the output stream.
#include "playback/PlayerThread.h"

#include "formats/IPromptSink.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"
#include "playback/IPlayerListener.h"

#include <chrono>
#include <exception>
#include <new>

namespace {

constexpr int64_t kFeedPauseMs = 100;
constexpr int64_t kEndPauseMs = 20;

}  // namespace

// m_decoders is built from m_setup.prompt, which works because m_setup is declared before
// m_decoders.
PlayerThread::PlayerThread(Setup setup) : m_setup(std::move(setup)), m_decoders(m_setup.prompt) {
    m_ring.SetVolume(m_setup.volume);
}

void PlayerThread::Run() {
    if (m_setup.previous) {
        // Waiting here lets the previous playback close its stream before this one opens its own.
        // The reference is then dropped, so a chain of playbacks does not keep each earlier one
        // alive.
        m_setup.previous->WaitFinished();
        m_setup.previous.reset();
    }
    // Nothing may leave the thread (it would end the program): a failure ends this playback and
    // is reported.
    if (!StopRequested()) {
        try {
            PlayAll();
        } catch (const std::bad_alloc&) {
            ReportFailure(Tr("Not enough memory to go on playing."));
        } catch (const std::exception& e) {
            ReportFailure(TextFormat(Tr("Playback stopped: %s"), e.what()));
        }
    }
    {
        // The stream is closed under the lock with m_streamOpen cleared, so GetPosition and
        // RequestStop never touch it while it closes.
        std::lock_guard lock(m_lock);
        m_streamOpen = false;
        m_stream.Close();
    }
    // A fresh slot and empty vectors let go of decoder state and the shared sources before the end
    // is reported.
    m_decoders = DecoderSlot(m_setup.prompt);
    m_setup.fragments.clear();
    m_setup.sources.clear();
    const State state = GetState();
    // A playback that failed has already reported that, so it sends no end event.
    if (m_setup.listener && state != State::Failed)
        m_setup.listener->OnPlaybackEnded(m_setup.playback);
    std::lock_guard lock(m_lock);
    // Failed is kept as it is; Waiting (a playback that never started) or Playing becomes
    // Finished.
    if (m_state == State::Waiting || m_state == State::Playing)
        m_state = State::Finished;
    // m_finished is set last and under the lock, so WaitStarted and WaitFinished wake with the
    // final state.
    m_finished = true;
    m_changed.notify_all();
}

void PlayerThread::PlayAll() {
    std::vector<StereoSample16> chunk(kChunkSamples);
    int64_t skip = m_setup.startMs;
    bool found = false;
    // Example: startMs 1500 with fragments of 1000 and 2000 ms skips the first (skip becomes 500)
    // and plays the second from start + 500 for 1500 ms.
    for (Fragment fragment : m_setup.fragments) {
        if (!found) {
            if (fragment.length <= skip) {
                skip -= fragment.length;
                continue;
            }
            found = true;
            fragment.start += skip;
            fragment.length -= skip;
        }
        // Also applies to the trimmed first fragment, which may have little left.
        if (fragment.length < kMinFragmentMs)
            continue;
        if (!PlayFragment(fragment, chunk))
            break;
    }
    // Polls until the stream has drained the ring and stopped, or a stop is asked for.
    while (m_stream.IsActive() && !StopRequested())
        Pause(kEndPauseMs);
}

bool PlayerThread::PlayFragment(const Fragment& fragment, std::vector<StereoSample16>& chunk) {
    if (!m_decoders.Open(fragment))
        return false;
    for (;;) {
        // Reads only when the ring has room for a whole chunk; otherwise this round just waits for
        // the stream to drain.
        if (m_ring.Free() > kChunkSamples) {
            int64_t produced = 0;
            if (!m_decoders.Read(chunk.data(), kChunkSamples, produced))
                break;
            m_ring.Write(chunk.data(), static_cast<uint32_t>(produced));
        }
        // The stream is opened while the state is still Waiting, after the first chunk went into
        // the ring, so it starts with data to play.
        if (GetState() == State::Waiting && !StartStream())
            break;
        Pause(kFeedPauseMs);
        if (!m_stream.IsActive() || StopRequested())
            break;
    }
    m_decoders.Close();
    // A fragment that simply ran out of data returns true, and the walk goes on to the next
    // fragment.
    return m_stream.IsActive() && !StopRequested();
}

bool PlayerThread::StartStream() {
    std::string error;
    if (!m_stream.Open(error)) {
        ReportFailure(error);
        return false;
    }
    {
        std::lock_guard lock(m_lock);
        m_streamOpen = true;
    }
    SetState(State::Playing);
    if (m_setup.listener)
        m_setup.listener->OnPlaybackStarted(m_setup.playback, m_setup.startMs);
    return true;
}

void PlayerThread::ReportFailure(const std::string& text) {
    // Only a playback that has not started yet turns Failed and sends OnPlaybackFailed; later
    // failures only show the message.
    if (GetState() == State::Waiting) {
        SetState(State::Failed);
        if (m_setup.listener)
            m_setup.listener->OnPlaybackFailed(m_setup.playback);
    }
    if (m_setup.prompt)
        m_setup.prompt->ShowError(text);
}

void PlayerThread::SetState(State state) {
    std::lock_guard lock(m_lock);
    m_state = state;
    m_changed.notify_all();
}

PlayerThread::State PlayerThread::GetState() const {
    std::lock_guard lock(m_lock);
    return m_state;
}

PlayerThread::State PlayerThread::WaitStarted() const {
    std::unique_lock lock(m_lock);
    // m_finished also ends the wait, so a playback that ends without starting does not block the
    // caller.
    m_changed.wait(lock, [this] { return m_state != State::Waiting || m_finished; });
    return m_state;
}

void PlayerThread::WaitFinished() const {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_finished; });
}

void PlayerThread::Pause(int64_t ms) {
    std::unique_lock lock(m_lock);
    // Waits on m_changed, which RequestStop notifies, so a stop cuts the pause short.
    m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_ring.StopRequested(); });
}

void PlayerThread::RequestStop() {
    // The flag is set before the lock is taken, and the notification is sent under the lock, so a
    // Pause that checks the flag cannot miss the wake-up.
    m_ring.SetStopRequested(true);
    std::lock_guard lock(m_lock);
    if (m_streamOpen)
        m_stream.Stop();
    m_changed.notify_all();
}

int64_t PlayerThread::GetPosition() const {
    // Under the lock, so the body does not close the stream meanwhile.
    std::lock_guard lock(m_lock);
    if (!m_streamOpen || !m_stream.IsActive())
        return -1;
    const int64_t played = m_stream.PlayedMs();
    // A negative played time counts as 0, so the start position is shown until the server reports.
    return m_setup.startMs + (played > 0 ? played : 0);
}
