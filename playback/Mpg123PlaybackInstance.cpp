/*
 * Owns the player's libmpg123 handle in feed mode. The constructor leaves the object invalid if
 * any step fails, and Decode then returns MPG123_ERR without calling the library.
 */
#include "playback/Mpg123PlaybackInstance.h"

Mpg123PlaybackInstance::Mpg123PlaybackInstance(long flags) {
    if (mpg123_init() != MPG123_OK)
        return;
    int error = MPG123_OK;
    m_handle = mpg123_new("auto", &error);
    if (!m_handle)
        return;
    mpg123_param(m_handle, MPG123_FLAGS, flags, 0.0);
    m_feedOpen = mpg123_open_feed(m_handle) == MPG123_OK;
}

Mpg123PlaybackInstance::~Mpg123PlaybackInstance() {
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
}

int Mpg123PlaybackInstance::Decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                           size_t& done) {
    // done is cleared first, so a caller sees 0 bytes even when the handle is invalid.
    done = 0;
    if (!IsValid())
        return MPG123_ERR;
    return mpg123_decode(m_handle, in, inSize, out, outSize, &done);
}

size_t Mpg123PlaybackInstance::DecodeAll(const uint8_t* in, size_t inSize, uint8_t* out,
                                 size_t outSize) {
    size_t total = 0;
    size_t done = 0;
    // Only the first call feeds the input; the following calls pass null to drain what the library
    // buffered. The loop stops on MPG123_ERR, on NEED_MORE or when out is full.
    int result = Decode(in, inSize, out, outSize, done);
    total += done;
    while (result != MPG123_ERR && result != MPG123_NEED_MORE && total < outSize) {
        result = Decode(nullptr, 0, out + total, outSize - total, done);
        total += done;
        // A call that neither produced output nor asked for input would repeat forever.
        if (done == 0 && result != MPG123_NEW_FORMAT)
            break;
    }
    return total;
}
