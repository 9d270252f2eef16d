// cadenzo-cli play: plays a file through the default output, reporting the position each second.
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "editing/AudioDocument.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "playback/PlayerControl.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

namespace {

const char kUsage[] =
    N_("Usage: cadenzo-cli play FILE [--from MS] [--volume V] [--seconds S]\n"
    "  Plays FILE through the default output and prints the position (ms) every second on\n"
    "  standard error.\n"
    "  --from MS     start position (default 0; the start when MS is in the last 300 ms)\n"
    "  --volume V    0 to 1 (default 0.75)\n"
    "  --seconds S   stop after S seconds (default: at the end)\n");

// The signal handler sets this flag and the polling loop reads it.
std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) { g_interrupted = true; }

bool ParseNumber(const std::string& text, double& value) {
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        // `used == text.size()` rejects trailing characters, and `value == value` is false only
        // for NaN. stod throws when there is no number or it is out of range, and that is caught
        // as a failure.
        return used == text.size() && value == value;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int RunPlay(int argc, char** argv) {
    CliArgs args;
    if (const auto done = args.ParseCommand(argc, argv, {"--from", "--volume", "--seconds"}, {}, kUsage))
        return *done;
    if (args.Positional().size() != 1)
        return UsageError(Tr("play takes one file"), kUsage);
    // `seconds` stays -1 when the option is absent, and the loop applies a time limit only when it
    // is positive.
    double from = 0.0, volume = 0.75, seconds = -1.0;
    if (auto v = args.Value("--from"); v && (!ParseNumber(*v, from) || from < 0))
        return UsageError(Tr("--from needs a position in ms"), kUsage);
    if (auto v = args.Value("--volume"); v && (!ParseNumber(*v, volume) || volume < 0 || volume > 1))
        return UsageError(Tr("--volume needs a value from 0 to 1"), kUsage);
    if (auto v = args.Value("--seconds"); v && (!ParseNumber(*v, seconds) || seconds <= 0))
        return UsageError(Tr("--seconds needs a positive number"), kUsage);

    const std::string& path = args.Positional()[0];
    ConsolePromptSink prompt(stderr);
    SourceRegistry registry(prompt);
    // Opened without the waveform, which playing does not need.
    registry.SetPreDecoding(false);
    IFormatController* source = registry.OpenSource(path, nullptr);
    if (!source) {
        prompt.ShowError(TextFormat(Tr("Unable to open file \"%s\""), path));
        return kExitFailed;
    }
    AudioDocument document(registry, 1, path, path);
    // The document holds a single fragment covering the file from 0 to its full duration.
    document.AppendFragment(source, 0, source->GetInfo().duration, false);
    PlayerControl player(&prompt);
    player.SetDocument(&document);
    player.SetVolume(volume);
    // Seeking before Play makes playback begin at --from.
    player.Seek(static_cast<int64_t>(from));
    // The job fails if Play returns a negative value or the start is not confirmed. An error the
    // player has already reported through `prompt` is not followed by a second message.
    if (player.Play() < 0 || !player.WaitStarted()) {
        if (prompt.Errors().empty())
            prompt.ShowError(TextFormat(Tr("Nothing to play in \"%s\""), path));
        return kExitFailed;
    }

    // The handlers are installed only once playing has started, and restored to the default after
    // Stop. An interrupt still ends with kExitOk, after the player stops.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto nextReport = started;
    // The loop polls every 20 ms and leaves when playback ends, on an interrupt, or once --seconds
    // has passed.
    while (player.IsPlaying() && !g_interrupted) {
        const auto now = Clock::now();
        if (seconds > 0 && now - started >= std::chrono::duration<double>(seconds))
            break;
        if (now >= nextReport) {
            const int64_t position = player.GetPosition();
            if (position >= 0)
                std::fprintf(stderr, "position %" PRId64 "\n", position);
            // nextReport moves on by whole seconds from `started`, not from `now`, so the reports
            // keep a one-second rhythm even when a check runs late.
            nextReport += std::chrono::seconds(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    player.Stop();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return kExitOk;
}
