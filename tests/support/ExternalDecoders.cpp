/*
 * Runs external decoders through the shell and reads back what they produce. Run sends a command's
 * standard output and error to files beside the input, collects them and deletes them. ffprobe's
 * key=value lines are scanned for the packet count and the duration.
 */
#include "support/ExternalDecoders.h"

#include "support/TestSupport.h"

#include <cstring>
#include <sstream>

namespace testsupport {

namespace {

Decoded Run(const std::string& command, const std::string& path) {
    const std::string raw = path + ".raw", errors = path + ".err";
    Decoded decoded;
    // ok reflects only the exit status; samples and errors are still read after a failure.
    decoded.ok = RunCommand(command + " > '" + raw + "' 2> '" + errors + "'") == 0;
    const std::vector<uint8_t> bytes = ReadAll(raw);
    // Bytes are taken two at a time in host order, and an odd trailing byte is dropped.
    decoded.samples.resize(bytes.size() / 2);
    std::memcpy(decoded.samples.data(), bytes.data(), decoded.samples.size() * 2);
    const std::vector<uint8_t> text = ReadAll(errors);
    decoded.errors.assign(text.begin(), text.end());
    std::remove(raw.c_str());
    std::remove(errors.c_str());
    return decoded;
}

}  // namespace

Decoded DecodeWithMpg123(const std::string& path) { return Run("mpg123 -q -s '" + path + "'", path); }

Decoded DecodeWithFfmpeg(const std::string& path) {
    return Run("ffmpeg -nostdin -v error -err_detect crccheck+bitstream -i '" + path + "' -f s16le -", path);
}

ProbedStream ProbeWithFfprobe(const std::string& path) {
    std::string out;
    ProbedStream probed;
    if (RunCommand("ffprobe -v error -count_packets -select_streams a -show_entries "
                   "stream=nb_read_packets:format=duration -of default=nw=1 '" + path + "'", &out) != 0)
        return probed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // A prefix test; 16 and 9 are the prefix lengths. If ffprobe fails, both fields stay -1.
        if (line.rfind("nb_read_packets=", 0) == 0)
            probed.frames = std::stoll(line.substr(16));
        else if (line.rfind("duration=", 0) == 0)
            probed.seconds = std::stod(line.substr(9));
    }
    return probed;
}

}  // namespace testsupport
