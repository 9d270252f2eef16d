// cadenzo-cli record: records for a number of seconds into an MP3 file, through the same recorder
// the program uses.
#include "cli/CliArgs.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "formats/OutputFile.h"
#include "formats/ReadOnlyFile.h"
#include "formats/TempFile.h"
#include "recording/CaptureInputs.h"
#include "recording/Recorder.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char kUsage[] =
    N_("Usage: cadenzo-cli record -o OUTFILE --seconds S [--input \"DEVICE : LINE\" | --loopback]\n"
    "                          [--bitrate KBPS] [--rate HZ] [--level 0-100] [--skip-silence]\n"
    "                          [--pre-record SECONDS] [--overwrite] [--quiet]\n"
    "  Records S seconds (decimals allowed) into an MP3 file. Without --input, what the computer\n"
    "  plays is recorded (as --loopback); \"cadenzo-cli devices\" lists the inputs.\n"
    "  --pre-record  pre-records that many seconds first and puts them at the beginning\n"
    "  --bitrate     kbit/s (default 256); --rate: sample rate of the file (default 44100)\n"
    "  --level       recording level of a device input (default 10)\n"
    "  Interrupting (Ctrl+C) ends the recording early and still writes the file.\n");

const char kCannotStart[] =
    N_("Unable to start recording. Perhaps there is no recording devices available, or in the "
    "settings selected inaccessible device.");
const char kCannotRecord[] =
    N_("Unable to record. Perhaps there is no recording devices available, or in the settings "
    "selected inaccessible device.");
const char kCannotCreate[] =
    N_("Unable to create file. Perhaps not enough free space or you do not have sufficient permissions.");

std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) { g_interrupted = true; }

bool ParseNumber(const std::string& text, double minimum, double maximum, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed and the value must lie in the inclusive range. For example,
    // "2.5" passes for --seconds while "10s" fails.
    return !text.empty() && end && *end == '\0' && value >= minimum && value <= maximum;
}

// Waits the given time in small steps; false when the wait was cut short.
bool Wait(double seconds, const std::atomic<bool>& cancel, const std::function<bool()>& goOn,
          ConsoleProgressSink* progress) {
    // Progress gets the elapsed milliseconds on each pass. Elapsed time is checked before
    // cancellation, so a wait that has reached its length returns true. The loop sleeps 50 ms
    // between checks.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (progress)
            progress->SetValue(static_cast<int64_t>(elapsed * 1000));
        if (elapsed >= seconds)
            return true;
        if (cancel || !goOn())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Moves the recording to the target: a rename where both lie on one file system, else a copy
// beside the target renamed over it, so the target is never half written.
bool MoveInto(const std::string& from, const std::string& to) {
    // When the plain rename works, only the file mode is set to 0644.
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return ::chmod(to.c_str(), 0644) == 0;
    int fd = -1;
    // The copy is made in the target's directory, so the final rename stays within one file
    // system.
    const std::string beside = CreateTempFileIn(std::filesystem::path(to).parent_path().string(), "CZR", &fd);
    if (beside.empty())
        return false;
    OutputFile out;
    out.Adopt(fd, beside);
    ReadOnlyFile in(from);
    bool ok = in.IsOpen();
    std::vector<char> buffer(1 << 16);
    // The file is copied in 64 KiB blocks at increasing offsets. A read of 0 ends the copy
    // successfully; a negative read fails it.
    for (int64_t at = 0; ok;) {
        const int64_t n = in.ReadAt(buffer.data(), buffer.size(), at);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = out.Write(buffer.data(), static_cast<size_t>(n));
        at += n;
    }
    // The copy is renamed over the target only if the reads, writes, mode change, sync and close
    // all succeeded. Otherwise the copy beside it is unlinked and the target is left as it was.
    ok = ::fchmod(fd, 0644) == 0 && out.Sync() && out.Close() && ok && std::rename(beside.c_str(), to.c_str()) == 0;
    if (!ok)
        ::unlink(beside.c_str());
    return ok;
}

}  // namespace

int RunRecord(int argc, char** argv) {
    CliArgs args;
    if (const auto done = args.ParseCommand(
            argc, argv, {"-o", "--seconds", "--input", "--bitrate", "--rate", "--level", "--pre-record"},
            {"--loopback", "--skip-silence", "--overwrite", "--quiet"}, kUsage))
        return *done;
    if (!args.Positional().empty())
        return UsageError(TextFormat(Tr("unexpected argument \"%s\""), args.Positional().front()), kUsage);
    if (const auto wrong = args.CheckOutput("record", "OUTFILE", kUsage))
        return *wrong;
    const auto output = args.Value("-o");
    double seconds = 0;
    // The bound is 0.001 s up to one week (86400 × 7 = 604800 s).
    if (!args.Value("--seconds") || !ParseNumber(*args.Value("--seconds"), 0.001, 86400.0 * 7, seconds))
        return UsageError(Tr("--seconds needs a positive number of seconds"), kUsage);
    if (args.Has("--input") && args.Has("--loopback"))
        return UsageError(Tr("give either --input or --loopback"), kUsage);

    RecordingSettings settings;
    double number = 0;
    if (auto v = args.Value("--bitrate")) {
        if (!ParseNumber(*v, 8, 320, number))
            return UsageError(Tr("--bitrate needs kbit/s from 8 to 320"), kUsage);
        // The cast truncates, so "128.9" becomes 128 kbit/s.
        settings.bitRate = static_cast<int32_t>(number);
    }
    if (auto v = args.Value("--rate")) {
        if (!ParseNumber(*v, 8000, 48000, number))
            return UsageError(Tr("--rate needs a sample rate from 8000 to 48000"), kUsage);
        settings.recordSampleRate = static_cast<int32_t>(number);
    }
    if (auto v = args.Value("--level")) {
        if (!ParseNumber(*v, 0, 100, number))
            return UsageError(Tr("--level needs a number from 0 to 100"), kUsage);
        settings.recordLevel = static_cast<int32_t>(number);
    }
    double preRecordSeconds = 0;
    if (auto v = args.Value("--pre-record")) {
        if (!ParseNumber(*v, 0.001, 86400.0, preRecordSeconds))
            return UsageError(Tr("--pre-record needs a positive number of seconds"), kUsage);
        settings.usePreRecording = true;
        // Seconds are stored as whole milliseconds: 2.5 becomes 2500.
        settings.preRecordLength = static_cast<int32_t>(preRecordSeconds * 1000);
    }
    settings.skipSilence = args.Has("--skip-silence");

    ConsolePromptSink prompt(stderr);
    // The output is checked before any device is opened or recording starts.
    if (const auto refused = CheckOutputFile(*output, args.Has("--overwrite")))
        return *refused;
    Recorder recorder;
    if (auto input = args.Value("--input")) {
        // A named input must exist: the recorder would otherwise quietly take another one.
        XPAudioCapture probe;
        const CaptureInput* chosen = nullptr;
        auto inputs = ListCaptureInputs(probe);
        // A match needs the exact text that "devices" prints. If several inputs match, the last
        // one is used.
        for (const CaptureInput& candidate : inputs)
            if (candidate.text == *input)
                chosen = &candidate;
        if (!chosen) {
            prompt.ShowError(Tr(kCannotStart));
            return kExitFailed;
        }
        settings.inputDeviceName = chosen->deviceName;
        settings.inputLineName = chosen->lineName;
        settings.isStereoMixLine = chosen->isStereoMixLine;
    }

    // The handlers are set before recording starts, so Ctrl+C only cuts the waits short and the
    // file is still written.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    ApplyRecorderSettings(recorder, settings, &prompt);
    // No receiver after the settings are applied means capture could not start.
    if (!recorder.GetReceiver()) {
        prompt.ShowError(Tr(kCannotStart));
        return kExitFailed;
    }
    if (settings.usePreRecording)
        Wait(preRecordSeconds, g_interrupted, [&] { return recorder.IsPreRecording(); }, nullptr);

    Mp3Controller controller(prompt);
    if (!recorder.StartRecording(&controller)) {
        prompt.ShowError(Tr(kCannotStart));
        return kExitFailed;
    }
    {
        ConsoleProgressSink progress(static_cast<int64_t>(seconds * 1000), stderr, !args.Has("--quiet"));
        // The bar counts milliseconds of the requested length. Its scope ends before the recorder
        // stops.
        Wait(seconds, g_interrupted, [&] { return recorder.IsRecording(); }, &progress);
    }
    // Pre-recording off first, so that stopping the recording ends the capture and what it has
    // read until then still reaches the file.
    recorder.StopPreRecording();
    recorder.StopRecording();

    // The path and duration are read before Close.
    const std::string recorded = controller.GetInfo().path;
    const uint32_t durationMs = controller.GetInfo().duration;
    controller.Close();
    // A missing file or zero duration counts as failure, and any file that was created is removed.
    if (recorded.empty() || durationMs == 0) {
        prompt.ShowError(Tr(kCannotRecord));
        if (!recorded.empty())
            std::remove(recorded.c_str());
        return kExitFailed;
    }
    const bool moved = MoveInto(recorded, *output);
    // The recording is removed after the move. After a successful rename it no longer exists
    // there, so removing it has no effect.
    std::remove(recorded.c_str());
    if (!moved) {
        prompt.ShowError(Tr(kCannotCreate));
        return kExitFailed;
    }
    std::printf("%s\n", output->c_str());
    return kExitOk;
}
