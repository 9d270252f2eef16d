#pragma once
// One libmpg123 decoder set up for waveform work: feed mode, forced 8-bit output of the left
// channel only, with an optional quarter-rate output. Decoded bytes are unsigned levels with 128
// as silence. Several threads may share an instance: a Session holds it exclusively from a fresh
// feed to the end of the caller's decoding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

struct mpg123_handle_struct;

class Mpg123Instance {
public:
    // Null when the library cannot make or set up a decoder handle.
    static std::unique_ptr<Mpg123Instance> Create();
    // The decoder all MP3 controllers share, made by the first one that asks and freed when the
    // last holder lets go; null when it cannot be made.
    static std::shared_ptr<Mpg123Instance> Shared();
    ~Mpg123Instance();
    Mpg123Instance(const Mpg123Instance&) = delete;
    Mpg123Instance& operator=(const Mpg123Instance&) = delete;

    class Session {
    public:
        // Output produced by the fed bytes, appended at out (at most capacity bytes). Returns the
        // number of bytes written. A decoding error ends this call's output and restarts the
        // feed at the next call, so the bytes fed then are decoded as a new stream.
        size_t Feed(const uint8_t* data, size_t size, uint8_t* out, size_t capacity);

    private:
        friend class Mpg123Instance;
        Session(Mpg123Instance& instance, int nativeRate, bool quarterRate);
        std::unique_lock<std::mutex> m_lock;
        Mpg123Instance& m_instance;
        int m_keepEvery = 1;   // decimation left after the library's own down-sampling
        int m_phase = 0;       // position in the decimation cycle, carried across Feed calls
        bool m_signed = true;  // encoding the library picked for its 8-bit output
        bool m_restart = false;  // the last call ended in an error the feed cannot continue from
    };

    // Restarts the feed for a stream whose frames run at nativeRate Hz. With quarterRate only a
    // quarter of each frame's samples is delivered (the library's quarter-rate synthesis where it
    // has an output rate for it, otherwise its half-rate or full synthesis thinned out here).
    Session Begin(int nativeRate, bool quarterRate);

private:
    explicit Mpg123Instance(mpg123_handle_struct* handle) : m_handle(handle) {}
    mpg123_handle_struct* m_handle;
    std::mutex m_lock;
};
