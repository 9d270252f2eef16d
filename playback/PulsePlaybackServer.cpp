/*
 * Keeps one threaded main loop and one context, built by Connect and released by Disconnect.
 * Connect reuses them while the context reports ready and otherwise tears them down and builds
 * anew. WaitLocked polls through Pause, which drops the loop lock so the server thread can move
 * the state on.
 */
#include "playback/PulsePlaybackServer.h"

#include "recording/PulseContext.h"

#include <pulse/pulseaudio.h>

#include <thread>

namespace {

// How long a wait for the server sleeps between looks at the state: short against the time a
// playback takes to start.
constexpr auto kPause = std::chrono::milliseconds(2);

}  // namespace

PulsePlaybackServer& PulsePlaybackServer::Instance() {
    // Built at the first call; its destructor disconnects at program exit.
    static PulsePlaybackServer server;
    return server;
}

PulsePlaybackServer::~PulsePlaybackServer() { Disconnect(); }

// The loop thread is stopped before the context is released, so no callback runs during the
// teardown. Each step checks for null, so this serves the half-built states in Connect as well as
// the destructor.
void PulsePlaybackServer::Disconnect() {
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

void PulsePlaybackServer::Pause() {
    // The caller holds the loop lock, and the server thread needs that lock to dispatch events.
    pa_threaded_mainloop_unlock(m_loop);
    std::this_thread::sleep_for(kPause);
    pa_threaded_mainloop_lock(m_loop);
}

bool PulsePlaybackServer::Connect() {
    // Concurrent callers are serialized here, so two of them never build a loop at the same time.
    std::lock_guard connecting(m_connecting);
    if (m_loop) {
        pa_threaded_mainloop_lock(m_loop);
        // The state is read under the loop lock because the server thread changes it.
        const bool ready = pa_context_get_state(m_context) == PA_CONTEXT_READY;
        pa_threaded_mainloop_unlock(m_loop);
        if (ready)
            return true;
        Disconnect();
    }
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), kPulseClientName);
    // PA_CONTEXT_NOAUTOSPAWN means no server is started when none runs, so a missing server ends
    // in failure here.
    if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_loop) < 0) {
        Disconnect();
        return false;
    }
    pa_threaded_mainloop_lock(m_loop);
    // A state that is no longer good (failed or terminated) ends the wait at once instead of at
    // the deadline.
    const bool ready = WaitLocked([this] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; },
                                  [this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); },
                                  std::chrono::steady_clock::now() + PulseContext::kTimeLimit);
    pa_threaded_mainloop_unlock(m_loop);
    if (!ready)
        Disconnect();
    return ready;
}
