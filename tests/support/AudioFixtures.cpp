/*
 * Synthesises test audio and writes it to disk. MakePcm turns tone segments into interleaved
 * 16-bit samples, EncodeMp3 feeds such samples to libmp3lame in chunks and writes the resulting
 * frames, and WriteWav wraps raw sample bytes in a 44-byte RIFF header. EncodeToneMp3 chains
 * MakePcm and EncodeMp3, deriving the channel count from the spec's mode the same way EncodeMp3
 * does, so the PCM layout matches what the encoder is told.
 */
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <lame/lame.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <random>

namespace testsupport {

std::vector<int16_t> MakePcm(const std::vector<ToneSegment>& segments, int sampleRate, int channels) {
    std::vector<int16_t> pcm;
    // The fixed seed makes the noise identical on every run, so expected values can be reproduced.
    std::mt19937 random(12345);
    // The phase carries across segments, so a tone continues without a jump; silent segments leave
    // it where it was.
    double phase = 0.0;
    for (const auto& segment : segments) {
        // For example, 0.5 s at 44100 Hz gives 22050 frames, and each frame is pushed once per
        // channel.
        auto frames = static_cast<int64_t>(std::llround(segment.seconds * sampleRate));
        std::uniform_real_distribution<double> noise(-segment.noise, segment.noise);
        for (int64_t i = 0; i < frames; ++i) {
            double value = 0.0;
            if (segment.amplitude > 0 && segment.frequency > 0) {
                value = segment.amplitude * std::sin(phase);
                phase += 2.0 * M_PI * segment.frequency / sampleRate;
            }
            if (segment.noise > 0)
                value += noise(random);
            // Clamping keeps tone plus noise within full scale; anything beyond saturates at plus
            // or minus 32767.
            double scaled = std::clamp(value, -1.0, 1.0) * 32767.0;
            for (int c = 0; c < channels; ++c)
                pcm.push_back(static_cast<int16_t>(std::lround(scaled)));
        }
    }
    return pcm;
}

int EncodeMp3(const std::string& path, const std::vector<int16_t>& pcm, const Mp3Spec& spec) {
    const int channels = spec.mode == Mp3Mode::Mono ? 1 : 2;
    lame_global_flags* lame = lame_init();
    if (!lame)
        return -1;
    lame_set_in_samplerate(lame, spec.sampleRate);
    lame_set_out_samplerate(lame, spec.sampleRate);
    lame_set_num_channels(lame, channels);
    // Indexed by the Mp3Mode value, whose numbering 0 to 3 follows this table's order.
    static const MPEG_mode modes[] = {STEREO, JOINT_STEREO, DUAL_CHANNEL, MONO};
    lame_set_mode(lame, modes[static_cast<int>(spec.mode)]);
    lame_set_error_protection(lame, spec.crc ? 1 : 0);
    // The library flag disables the reservoir, so spec.reservoir is inverted here.
    lame_set_disable_reservoir(lame, spec.reservoir ? 0 : 1);
    if (spec.vbr) {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_quality(lame, 4);
        // VBR always writes the tag frame; CBR writes it only when infoFrame asks for it.
        lame_set_bWriteVbrTag(lame, 1);
    } else {
        lame_set_VBR(lame, vbr_off);
        lame_set_brate(lame, spec.bitrateKbps);
        lame_set_bWriteVbrTag(lame, spec.infoFrame ? 1 : 0);
    }
    lame_set_quality(lame, 7);
    // On bad parameters the encoder is closed and no file is written.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return -1;
    }
    std::vector<uint8_t> out;
    // Integer division drops an odd trailing sample of stereo input.
    const int samplesPerChannel = static_cast<int>(pcm.size() / channels);
    // Sized from the 8192-sample chunk: (10240 + 7200) * 4 = 69760 bytes.
    std::vector<unsigned char> buffer(static_cast<size_t>(1.25 * 8192 + 7200) * 4);
    // Encodes at most 8192 frames per call; 20000 frames go as 8192, 8192 and 3616.
    for (int done = 0; done < samplesPerChannel;) {
        int n = std::min(8192, samplesPerChannel - done);
        int written;
        if (channels == 2) {
            // The stereo offset is done*2 because samples are interleaved; the const_cast is there
            // because the API takes a non-const pointer.
            written = lame_encode_buffer_interleaved(
                lame, const_cast<short*>(pcm.data() + static_cast<size_t>(done) * 2), n,
                buffer.data(), static_cast<int>(buffer.size()));
        } else {
            // Mono passes its single channel as the left input and no right channel.
            written = lame_encode_buffer(lame, pcm.data() + done, nullptr, n, buffer.data(),
                                         static_cast<int>(buffer.size()));
        }
        if (written < 0) {
            lame_close(lame);
            return -1;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
        done += n;
    }
    // The flush emits frames still held in the encoder; a negative result appends nothing.
    int flushed = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (flushed > 0)
        out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
    if (spec.vbr || spec.infoFrame) {
        // The encoder reserved the first frame for the tag; fill it in now.
        std::vector<unsigned char> tag(8192);
        size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
        // The reserved frame at the start is overwritten only when the tag fits inside what was
        // written.
        if (tagSize > 0 && tagSize <= out.size())
            std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    }
    // Read after the flush, so the count includes the last frames.
    int frames = lame_get_frameNum(lame);
    lame_close(lame);
    // Reached only on success; every failure above returns -1 before any file is written.
    WriteAll(path, out);
    return frames;
}

int EncodeToneMp3(const std::string& path, const std::vector<ToneSegment>& segments, const Mp3Spec& spec) {
    const int channels = spec.mode == Mp3Mode::Mono ? 1 : 2;
    return EncodeMp3(path, MakePcm(segments, spec.sampleRate, channels), spec);
}

namespace {
// Little-endian, low byte first: Put16(0x1234) writes 34 12, and Put32 does the same over four
// bytes.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}
}  // namespace

void WriteWav(const std::string& path, int sampleRate, int channels, int bitsPerSample,
              const std::vector<uint8_t>& data, int formatTag) {
    std::vector<uint8_t> b;
    // Bytes per frame are the bits rounded up to whole bytes, times the channels: 24-bit stereo
    // gives 6, so at 44100 Hz the byte rate is 264600.
    const uint32_t blockAlign = static_cast<uint32_t>(channels * ((bitsPerSample + 7) / 8));
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    Put32(b, static_cast<uint32_t>(36 + data.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // A 16-byte fmt chunk, the plain layout with no extension.
    Put32(b, 16);
    Put16(b, static_cast<uint16_t>(formatTag));
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(sampleRate));
    Put32(b, static_cast<uint32_t>(sampleRate) * blockAlign);
    Put16(b, static_cast<uint16_t>(blockAlign));
    Put16(b, static_cast<uint16_t>(bitsPerSample));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    WriteAll(path, b);
}

void WriteWav16(const std::string& path, int sampleRate, int channels, const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> data(pcm.size() * 2);
    for (size_t i = 0; i < pcm.size(); ++i) {
        data[2 * i] = static_cast<uint8_t>(pcm[i] & 0xFF);
        // Casting to uint16_t before shifting gives a well-defined high byte for negative samples:
        // -2 is stored as FE FF.
        data[2 * i + 1] = static_cast<uint8_t>((static_cast<uint16_t>(pcm[i]) >> 8) & 0xFF);
    }
    WriteWav(path, sampleRate, channels, 16, data);
}

}  // namespace testsupport
