// cadenzo-cli info: the file information of each file, as text or as one JSON array.
#include "cli/CliArgs.h"
#include "cli/Json.h"
#include "formats/ConsoleSinks.h"
#include "formats/ControllerFactory.h"
#include "formats/FormatSummary.h"
#include "formats/TagFields.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kUsage[] =
    N_("Usage: cadenzo-cli info FILE... [--json] [--quiet]\n"
    "  Shows format, size, duration, bitrate, sample rate, channels, frame count and tags.\n"
    "  --json   one JSON array with an object per file\n"
    "  --quiet  no progress bar\n");

// The path comes first, then indented label/value lines from FormatSummary. The frame count is
// shown only for MP3, and a tag line only for a non-empty tag.
void PrintText(const std::string& path, const AudioFileInfo& info) {
    std::printf("%s\n", path.c_str());
    for (const auto& [label, value] : FormatSummary(info))
        std::printf("  %s%s\n", label.c_str(), value.c_str());
    if (info.formatKind == FormatKind::Mp3)
        std::printf("  Frames: %u\n", info.frameCount);
    for (const auto& tag : kTagFields)
        if (!(info.*tag.field).empty())
            std::printf("  %s: %s\n", tag.label, (info.*tag.field).c_str());
}

// The pair values are already JSON text: strings go through JsonString, while numbers and booleans
// are written bare. Any format kind other than MP3 is labelled "WAV".
std::string JsonObject(const std::string& path, const AudioFileInfo& info) {
    const bool mp3 = info.formatKind == FormatKind::Mp3;
    std::vector<std::pair<std::string, std::string>> fields;
    fields.emplace_back("path", JsonString(path));
    fields.emplace_back("format", JsonString(mp3 ? "MP3" : "WAV"));
    if (mp3) {
        fields.emplace_back("mpegVersion", JsonString(info.versionText));
        fields.emplace_back("layer", std::to_string(info.layer));
    }
    fields.emplace_back("sampleRate", std::to_string(info.sampleRate));
    fields.emplace_back("channels", std::to_string(info.channels));
    if (mp3)
        fields.emplace_back("channelMode", JsonString(info.channelModeText));
    fields.emplace_back("bitrateKbps",
                        std::to_string(mp3 ? info.bitrate : info.bytesPerSecond * 8 / 1000));
    fields.emplace_back("vbrHeader", info.vbrHeader ? "true" : "false");
    if (mp3)
        fields.emplace_back("frames", std::to_string(info.frameCount));
    fields.emplace_back("durationMs", std::to_string(info.duration));
    fields.emplace_back("sizeBytes", std::to_string(info.size));
    fields.emplace_back("dataOffset", std::to_string(info.dataOffset));
    if (!mp3) {
        fields.emplace_back("bitsPerSample", std::to_string(info.bitsPerSample));
        fields.emplace_back("formatTag", std::to_string(static_cast<uint16_t>(info.formatTag)));
    }
    // Unlike the text output, every tag key is written; an empty tag is written as "".
    std::string tags = "{";
    for (const auto& tag : kTagFields) {
        // A size above 1 means a pair already follows the opening brace, so every pair except the
        // first is preceded by a separator.
        if (tags.size() > 1)
            tags += ", ";
        tags += JsonString(tag.key) + ": " + JsonString(info.*tag.field);
    }
    fields.emplace_back("tags", tags + "}");

    std::string object = "  {";
    for (size_t i = 0; i < fields.size(); ++i)
        object += (i ? ", " : "") + JsonString(fields[i].first) + ": " + fields[i].second;
    return object + "}";
}

}  // namespace

int RunInfo(int argc, char** argv) {
    CliArgs args;
    if (const auto done = args.ParseCommand(argc, argv, {}, {"--json", "--quiet"}, kUsage))
        return *done;
    if (args.Positional().empty())
        return UsageError(Tr("no file given"), kUsage);

    const bool json = args.Has("--json");
    ConsolePromptSink prompt(stderr);
    const auto& paths = args.Positional();
    // The bar has 100 units per file.
    ConsoleProgressSink progress(static_cast<int64_t>(paths.size()) * 100, stderr, !args.Has("--quiet"));
    int result = kExitOk;
    std::vector<std::string> objects;
    for (const auto& path : paths) {
        // A file that fails to open is reported on stderr and skipped. The other files still
        // print, and the exit code becomes kExitFailed.
        auto controller = OpenController(path, false, prompt, &progress);
        if (!controller) {
            prompt.ShowError(TextFormat(Tr("Unable to open file \"%s\""), path));
            result = kExitFailed;
            continue;
        }
        if (json)
            objects.push_back(JsonObject(path, controller->GetInfo()));
        else
            PrintText(path, controller->GetInfo());
    }
    if (json) {
        // The array is printed only after every file has been read, with commas between objects.
        // It stays valid when some files fail, and is empty when none open.
        std::printf("[\n");
        for (size_t i = 0; i < objects.size(); ++i)
            std::printf("%s%s\n", objects[i].c_str(), i + 1 < objects.size() ? "," : "");
        std::printf("]\n");
    }
    return result;
}
