/*
 * Sets up shared libmpg123 decoders for waveform work and pushes MP3 bytes through them. Create
 * initialises the library once per process, makes a handle with forced 8-bit, quiet, left-channel
 * flags and opens its feed. Shared hands out one instance through a weak reference, so it lives
 * only while some holder keeps it. Begin returns a Session that locks the instance's mutex for as
 * long as the Session lives, picks the library's down-sampling and restarts the feed. Feed then
 * decodes, turns signed bytes into unsigned levels and thins the samples by whatever reduction the
 * library did not do.
 */
#include "playback/Mpg123Instance.h"

#include <mpg123.h>

#include <algorithm>

namespace {

// call_once runs mpg123_init a single time; g_libraryReady keeps its result, so after a failed
// init every Create returns null without trying again.
std::once_flag g_libraryInit;
bool g_libraryReady = false;

constexpr long kWaveformFlags = MPG123_FORCE_8BIT | MPG123_QUIET | MPG123_MONO_LEFT;

// Asks the library for its list of supported output rates and tells whether rate is in it.
bool IsOutputRate(long rate) {
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    return std::find(rates, rates + count, rate) != rates + count;
}

}  // namespace

std::unique_ptr<Mpg123Instance> Mpg123Instance::Create() {
    std::call_once(g_libraryInit, [] { g_libraryReady = mpg123_init() == MPG123_OK; });
    if (!g_libraryReady)
        return nullptr;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new("auto", &error);
    if (!handle)
        return nullptr;
    // If either step fails, the handle is deleted before returning null, so a half set-up handle
    // never escapes.
    if (mpg123_param(handle, MPG123_FLAGS, kWaveformFlags, 0.0) != MPG123_OK ||
        mpg123_open_feed(handle) != MPG123_OK) {
        mpg123_delete(handle);
        return nullptr;
    }
    return std::unique_ptr<Mpg123Instance>(new Mpg123Instance(handle));
}

// The weak_ptr does not keep the instance alive, and the mutex makes concurrent first callers get
// the same one. If Create fails, null is stored and the next call tries again.
std::shared_ptr<Mpg123Instance> Mpg123Instance::Shared() {
    static std::mutex lock;
    static std::weak_ptr<Mpg123Instance> shared;
    std::lock_guard guard(lock);
    std::shared_ptr<Mpg123Instance> instance = shared.lock();
    if (!instance) {
        instance = Create();
        shared = instance;
    }
    return instance;
}

Mpg123Instance::~Mpg123Instance() {
    mpg123_delete(m_handle);
}

Mpg123Instance::Session Mpg123Instance::Begin(int nativeRate, bool quarterRate) {
    return Session(*this, nativeRate, quarterRate);
}

Mpg123Instance::Session::Session(Mpg123Instance& instance, int nativeRate, bool quarterRate)
    : m_lock(instance.m_lock), m_instance(instance) {
    // The library synthesises at 1/2^n of the frame rate only when that rate is one of its output
    // rates (22050 Hz streams have no 5512 Hz output); the rest of the reduction is done here.
    long downSample = 0;
    // Example: at 44100 Hz, 44100 >> 2 = 11025; if that is an output rate, downSample stays 2 and
    // every sample is kept. At 22050 Hz the loop falls to 1 (11025 Hz) and m_keepEvery = 1 << 1 =
    // 2. If no reduced rate fits, downSample is 0 and m_keepEvery is 4.
    if (quarterRate) {
        downSample = 2;
        while (downSample > 0 && !IsOutputRate(nativeRate >> downSample))
            --downSample;
        m_keepEvery = 1 << (2 - downSample);
    }
    mpg123_param(instance.m_handle, MPG123_DOWN_SAMPLE, downSample, 0.0);
    // Opening the feed again starts a fresh stream, so bytes from an earlier session are not
    // decoded with this one's.
    mpg123_open_feed(instance.m_handle);
}

size_t Mpg123Instance::Session::Feed(const uint8_t* data, size_t size, uint8_t* out,
                                     size_t capacity) {
    mpg123_handle* handle = m_instance.m_handle;
    if (m_restart) {
        mpg123_open_feed(handle);
        m_restart = false;
    }
    size_t written = 0;
    const unsigned char* input = data;
    size_t inputSize = size;
    // A damaged stream must not keep the loop alive without producing anything.
    int idleRounds = 0;
    // The input is handed over only on the first round; later rounds pass null to drain output the
    // library still holds.
    while (written < capacity && idleRounds < 64) {
        size_t got = 0;
        int result = mpg123_decode(handle, input, inputSize, out + written, capacity - written, &got);
        input = nullptr;
        inputSize = 0;
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            // Any encoding other than unsigned 8-bit is flipped with ^ 0x80: signed 0 becomes 128
            // (silence) and signed -128 (0x80) becomes 0.
            m_signed = encoding != MPG123_ENC_UNSIGNED_8;
        }
        uint8_t* fresh = out + written;
        size_t kept = 0;
        // Compacts in place: kept never exceeds i, so only bytes already read are overwritten.
        // m_phase carries the decimation cycle into the next round and the next call.
        for (size_t i = 0; i < got; ++i) {
            if (m_phase == 0)
                fresh[kept++] = m_signed ? static_cast<uint8_t>(fresh[i] ^ 0x80) : fresh[i];
            m_phase = (m_phase + 1) % m_keepEvery;
        }
        written += kept;
        idleRounds = got == 0 && result != MPG123_NEW_FORMAT ? idleRounds + 1 : 0;
        // NEED_MORE means all fed input is used; any other code besides OK and NEW_FORMAT marks
        // the feed for a restart.
        if (result == MPG123_NEED_MORE)
            break;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            m_restart = true;
            break;
        }
    }
    return written;
}
