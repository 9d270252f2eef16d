// Build-time tool: writes the silence templates into a folder: one-second MPEG Layer III files of
// silent frames for every rate and channel count the silence generator looks for (CBR, no bit
// reservoir so that every frame stands alone and copies can be joined, no Info frame, no tags),
// and "hdr.wav", the 44-byte header of 8000 Hz 8-bit mono PCM.
#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Template {
    const char* name;
    int sampleRate;
    int channels;
};

const Template kTemplates[] = {
    {"mpg1_48s.mp3", 48000, 2},  {"mpg1_48m.mp3", 48000, 1},  {"mpg1_44s.mp3", 44100, 2},
    {"mpg1_44m.mp3", 44100, 1},  {"mpg1_32s.mp3", 32000, 2},  {"mpg1_32m.mp3", 32000, 1},
    {"mpg2_24s.mp3", 24000, 2},  {"mpg2_24m.mp3", 24000, 1},  {"mpg2_22s.mp3", 22050, 2},
    {"mpg2_22m.mp3", 22050, 1},  {"mpg2_16s.mp3", 16000, 2},  {"mpg2_16m.mp3", 16000, 1},
    {"mpg25_12s.mp3", 12000, 2}, {"mpg25_12m.mp3", 12000, 1}, {"mpg25_11s.mp3", 11025, 2},
    {"mpg25_11m.mp3", 11025, 1}, {"mpg25_8s.mp3", 8000, 2},   {"mpg25_8m.mp3", 8000, 1},
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Encodes a few seconds of digital silence and returns the stream's bytes.
std::vector<uint8_t> EncodeSilence(const Template& t, int bitrateKbps) {
    lame_global_flags* lame = lame_init();
    if (!lame)
        return {};
    lame_set_in_samplerate(lame, t.sampleRate);
    lame_set_out_samplerate(lame, t.sampleRate);
    lame_set_num_channels(lame, t.channels);
    lame_set_mode(lame, t.channels == 1 ? MONO : STEREO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, bitrateKbps);
    lame_set_disable_reservoir(lame, 1);
    lame_set_bWriteVbrTag(lame, 0);
    std::vector<uint8_t> stream;
    if (lame_init_params(lame) >= 0) {
        std::vector<short> pcm(size_t(t.sampleRate) * 3, 0);
        std::vector<unsigned char> buffer(pcm.size() * 2 + 7200);
        int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), buffer.data(), int(buffer.size()));
        if (n >= 0)
            stream.assign(buffer.begin(), buffer.begin() + n);
        n = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
        if (n >= 0)
            stream.insert(stream.end(), buffer.begin(), buffer.begin() + n);
    }
    lame_close(lame);
    return stream;
}

// The first `count` whole frames of a constant-bitrate Layer III stream, or nothing when the
// stream has fewer or does not start with a frame header.
std::vector<uint8_t> FirstFrames(const std::vector<uint8_t>& stream, const Template& t, int bitrateKbps,
                                 int count) {
    const bool mpeg1 = t.sampleRate >= 32000;
    const size_t base = size_t((mpeg1 ? 144000 : 72000) * bitrateKbps / t.sampleRate);
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (at + 4 > stream.size() || stream[at] != 0xFF || (stream[at + 1] & 0xE0) != 0xE0)
            return {};
        at += base + ((stream[at + 2] >> 1) & 1);
    }
    if (at > stream.size())
        return {};
    return std::vector<uint8_t>(stream.begin(), stream.begin() + long(at));
}

std::vector<uint8_t> WavHeader() {
    std::vector<uint8_t> h{'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                           16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0,
                           1, 0, 8, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const auto& t : kTemplates) {
        const bool mpeg1 = t.sampleRate >= 32000;
        const int samplesPerFrame = mpeg1 ? 1152 : 576;
        const int bitrate = mpeg1 ? 32 : 8;
        // The frame count whose duration is nearest to one second.
        const int frames = int(std::lround(double(t.sampleRate) / samplesPerFrame));
        auto bytes = FirstFrames(EncodeSilence(t, bitrate), t, bitrate, frames);
        if (bytes.empty() || !WriteFile(folder + "/" + t.name, bytes)) {
            std::fprintf(stderr, "cannot make %s\n", t.name);
            return 1;
        }
    }
    if (!WriteFile(folder + "/hdr.wav", WavHeader())) {
        std::fprintf(stderr, "cannot make hdr.wav\n");
        return 1;
    }
    return 0;
}
