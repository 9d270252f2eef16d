#pragma once
// The program's one connection to the sound server for playing: a server thread and a context,
// made at the first playback and kept for the program's life (made anew only when the server
// went away). Making it waits for the server at most PulseContext::kTimeLimit.
#include <chrono>
#include <mutex>

struct pa_context;
struct pa_threaded_mainloop;

class PulsePlaybackServer {
public:
    static PulsePlaybackServer& Instance();
    PulsePlaybackServer(const PulsePlaybackServer&) = delete;
    PulsePlaybackServer& operator=(const PulsePlaybackServer&) = delete;

    // Connects unless connected; false when no server answered in time. Called with the loop
    // unlocked.
    bool Connect();
    pa_threaded_mainloop* Loop() const { return m_loop; }
    pa_context* Context() const { return m_context; }

    // With the loop locked: waits, unlocking it meanwhile, until ready() or failed() holds or the
    // deadline passed; true for ready. The server's callbacks signal the loop.
    template <typename Ready, typename Failed>
    bool WaitLocked(Ready ready, Failed failed, std::chrono::steady_clock::time_point deadline);

private:
    PulsePlaybackServer() = default;
    ~PulsePlaybackServer();
    void Disconnect();
    // Unlocks the loop for a short while (the server thread runs meanwhile).
    void Pause();

    std::mutex m_connecting;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
};

template <typename Ready, typename Failed>
bool PulsePlaybackServer::WaitLocked(Ready ready, Failed failed, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (ready())
            return true;
        if (failed() || std::chrono::steady_clock::now() >= deadline)
            return false;
        Pause();
    }
}
