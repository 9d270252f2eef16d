/*
 * Keeps one decoder for the player thread, matched to each fragment's source kind; it is replaced
 * only when the kind changes, so consecutive MP3 fragments share one decoder.
 */
#include "playback/DecoderSlot.h"

#include "formats/IFormatController.h"
#include "playback/MP3Decoder.h"
#include "playback/WAVDecoder.h"

bool DecoderSlot::Open(const Fragment& fragment) {
    if (!fragment.source)
        return false;
    const FormatKind kind = fragment.source->GetInfo().formatKind;
    // A held decoder of the wrong kind is dropped before a new one is made.
    if ((dynamic_cast<WAVDecoder*>(m_decoder.get()) && kind != FormatKind::Wav) ||
        (dynamic_cast<MP3Decoder*>(m_decoder.get()) && kind != FormatKind::Mp3))
        m_decoder.reset();
    if (!m_decoder) {
        if (kind == FormatKind::Mp3)
            m_decoder = std::make_unique<MP3Decoder>(m_prompt);
        else if (kind == FormatKind::Wav)
            m_decoder = std::make_unique<WAVDecoder>();
        else
            return false;
    }
    return m_decoder->Open(fragment);
}

bool DecoderSlot::Read(StereoSample16* out, int64_t maxSamples, int64_t& produced) {
    // produced is zeroed even when no decoder is held.
    produced = 0;
    return m_decoder && m_decoder->Read(out, maxSamples, produced);
}

void DecoderSlot::Close() {
    if (m_decoder)
        m_decoder->Reset();
}
