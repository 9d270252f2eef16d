// cadenzo-cli split: writes the parts of a file at cut lines placed by one method (moved into the
// nearby quiet on request), or between its silences, under the numbered part names or names and
// titles from templates.
#include "cli/CliArgs.h"
#include "cli/CliSession.h"
#include "cli/SilenceOptions.h"
#include "editing/CueSheet.h"
#include "editing/CueSheetWriter.h"
#include "editing/CutLines.h"
#include "editing/SilenceSnap.h"
#include "editing/SplitEngine.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

const char kUsage[] =
    N_("Usage: cadenzo-cli split FILE -o DIR METHOD [--snap-to-silence SECONDS] [--name TEMPLATE]\n"
    "       [--title TEMPLATE] [--no-seamless] [--cue-out FILE.cue] [--overwrite] [--quiet]\n"
    "  Writes the parts as DIR/NAME-01.EXT, DIR/NAME-02.EXT, ... (or as --name says) and prints\n"
    "  each path written.\n"
    "  METHOD is exactly one of:\n"
    "  --parts N              N parts of equal length\n"
    "  --size MB              parts of about MB megabytes\n"
    "  --duration HH:MM:SS    parts of that duration\n"
    "  --every MS             parts of MS milliseconds\n"
    "  --at MS[,MS...]        cut lines at these positions\n"
    "  --cue CUEFILE          cut lines at the cue sheet's tracks (FILE may be omitted: the sheet\n"
    "                         names it)\n"
    "  --silence              the sound between silences; tune with --threshold DB (-40),\n"
    "                         --min-silence MS (500), --min-sound MS (150)\n"
    "  --snap-to-silence SECONDS\n"
    "                         move each cut line to the middle of the quietest stretch within\n"
    "                         SECONDS on either side (3 in the window); a line with nothing quieter\n"
    "                         than the threshold there stays (--threshold DB tunes what is quiet)\n"
    "  --name TEMPLATE        part file names from a template, such as\n"
    "                         \"{artist} - {title} ({n:02} of {count})\": the fields are the tag\n"
    "                         fields (title, artist, album, year, genre, ... as info --json names\n"
    "                         them), n (the part's number), count (the number of parts) and base\n"
    "                         (FILE's name without extension); {n:02} pads to two digits. The\n"
    "                         names are made safe (/ : * ? \" < > | become _), the extension added\n"
    "  --title TEMPLATE       the parts' title tags from a template of the same fields (also the\n"
    "                         cue sheet's track titles)\n"
    "                         With --name or --title the parts' tags carry track number n/count.\n"
    "  --no-seamless          plain cuts: the parts' frames exactly as in FILE (by default every\n"
    "                         part decodes cleanly from its first frame: the frames behind the cut\n"
    "                         are repacked to need no data from before it, nothing re-encoded)\n"
    "  --cue-out FILE.cue     also write a cue sheet of FILE with one track at the start of each\n"
    "                         part (read back with --cue, it gives the same cuts)\n"
    "  --overwrite            replace existing part files (otherwise they are skipped)\n"
    "  --quiet                no progress bar\n");

// The options of which RunSplit requires exactly one; the count is made over every option given.
const char* const kMethods[] = {"--parts", "--size", "--duration", "--every", "--at", "--cue", "--silence"};

// "HH:MM:SS" (or "MM:SS", or seconds) in ms.
bool ParseDuration(const std::string& text, int64_t& ms) {
    // Each colon-separated field multiplies the running total by 60 before adding itself:
    // "1:02:03" gives (1*60+2)*60+3 = 3723 s, then 3723000 ms. A fourth field, a negative field or
    // a running total above INT64_MAX / 60000 ends the parse with false.
    int64_t total = 0;
    size_t from = 0;
    int fields = 0;
    while (true) {
        const size_t colon = text.find(':', from);
        int64_t value = 0;
        if (!ParseInt(text.substr(from, colon == std::string::npos ? std::string::npos : colon - from), value) ||
            value < 0 || ++fields > 3 || total > INT64_MAX / 60000)
            return false;
        total = total * 60 + value;
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    ms = total * 1000;
    return true;
}

// Values are kept in the order given, not sorted or checked for sign here: "1000,2500" gives
// {1000, 2500}. On a bad field the function returns false with the earlier values already
// appended.
bool ParseCutList(const std::string& text, CutLineList& lines) {
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        int64_t value = 0;
        if (!ParseInt(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from), value))
            return false;
        lines.push_back(value);
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}

// The cue sheet's track starts as cut lines on an audio file the user named; none after the
// sheet's own message.
std::optional<CutLineList> CueCutLines(const std::string& cuePath, IPromptSink& prompt) {
    // Both failures are reported through the prompt, so the caller only has to end with the failed
    // code.
    const auto text = ReadCueText(cuePath);
    if (!text) {
        prompt.ShowError(Tr("Unable to read CUE file."));
        return std::nullopt;
    }
    const auto tracks = ParseCueSheet(*text);
    if (!tracks) {
        prompt.ShowError(Tr("Unable to open CUE file. Perhaps the file is corrupted."));
        return std::nullopt;
    }
    CutLineList lines;
    // A track starting at 0 gives no cut line, since nothing lies before it.
    for (const CueTrack& track : *tracks)
        if (track.startMs > 0)
            lines.push_back(track.startMs);
    return lines;
}

// Opens the audio files a cue sheet names, keeping each one's cut lines. A batch job cannot ask
// for a missing file, so a file that is not where the sheet says ends the import.
class CliCueHost : public ICueImportHost {
public:
    CliCueHost(CliSession& session, bool draw) : m_session(session), m_draw(draw) {}
    std::string LocateAudioFile(const std::string& folder, const std::string& writtenName) override {
        // The failure is printed here and an empty name is returned in place of a path; FailJob's
        // exit code is not used.
        FailJob(TextFormat(Tr("Unable to open file \"%s\""), (std::filesystem::path(folder) / writtenName).string()));
        return {};
    }
    bool OpenAudioFile(const std::string& path) override {
        AudioDocument* document = m_session.Open(path, m_draw);
        if (!document)
            return false;
        // When session.Open returns a document already listed, its existing entry collects the
        // following cut lines, so each document appears once in m_files.
        auto it = std::find_if(m_files.begin(), m_files.end(), [&](auto& f) { return f.first == document; });
        if (it == m_files.end())
            it = m_files.insert(m_files.end(), {document, {}});
        // m_active is where the following AddCutLine calls append, until another file is opened.
        m_active = &it->second;
        return true;
    }
    void AddCutLine(int64_t ms) override {
        // Cut lines that arrive before any file was opened are dropped.
        if (m_active)
            m_active->push_back(ms);
    }
    // Returned by reference so RunSplit can move the whole list out after the import.
    std::vector<std::pair<AudioDocument*, CutLineList>>& Files() { return m_files; }

private:
    CliSession& m_session;
    bool m_draw;
    std::vector<std::pair<AudioDocument*, CutLineList>> m_files;
    // Null until the first successful OpenAudioFile.
    CutLineList* m_active = nullptr;
};

}  // namespace

int RunSplit(int argc, char** argv) {
    CliArgs args;
    // The first list names the options that take a value, the second those that are plain flags.
    if (const auto done = args.ParseCommand(argc, argv,
                                            {"-o", "--parts", "--size", "--duration", "--every", "--at", "--cue",
                                             "--threshold", "--min-silence", "--min-sound", "--cue-out",
                                             "--snap-to-silence", "--name", "--title"},
                                            {"--silence", "--seamless", "--no-seamless", "--overwrite", "--quiet"}, kUsage))
        return *done;
    // Repeats count too: "--parts 2 --parts 3" gives two and fails the exactly-one check.
    int methods = 0;
    std::string method;
    for (const char* name : kMethods)
        for (const auto& option : args.Options())
            if (option.first == name) {
                ++methods;
                method = name;
            }
    if (methods != 1)
        return UsageError(Tr("split needs exactly one method"), kUsage);
    if (const auto wrong = args.CheckOutput("split", "DIR", kUsage))
        return *wrong;
    const auto folder = args.Value("-o");
    const auto& files = args.Positional();
    // FILE may be left out only for --cue, where the sheet names the audio files itself.
    if (files.size() > 1 || (files.empty() && method != "--cue"))
        return UsageError(Tr("split needs one FILE"), kUsage);
    // --silence takes no value, so value stays empty for it.
    const std::string value = args.Value(method).value_or("");
    int64_t number = 0;
    CutLineList atLines;
    // number means a part count, megabytes or milliseconds depending on the method; --duration
    // fills it in milliseconds below.
    if ((method == "--parts" || method == "--size" || method == "--every") && (!ParseInt(value, number) || number <= 0))
        return UsageError(TextFormat(Tr("%s needs a positive whole number"), method), kUsage);
    // "00:05:00" becomes 300000 ms, the same length --every 300000 would give.
    if (method == "--duration" && (!ParseDuration(value, number) || number <= 0))
        return UsageError(Tr("--duration needs HH:MM:SS"), kUsage);
    if (method == "--at" && !ParseCutList(value, atLines))
        return UsageError(Tr("--at needs MS[,MS...]"), kUsage);
    std::string error;
    // Parsed for every method, so a bad --threshold is refused even where nothing reads it.
    const auto silence = ParseSilenceOptions(args, error);
    if (!silence)
        return UsageError(error, kUsage);

    double snapSeconds = 0;
    const auto snap = args.Value("--snap-to-silence");
    // Seconds may be fractional: 2.5 becomes a 2500 ms window on each side when the lines are
    // snapped.
    if (snap && (!ParseNumber(*snap, snapSeconds) || snapSeconds <= 0))
        return UsageError(Tr("--snap-to-silence needs a number of seconds above 0"), kUsage);
    if (snap && method == "--silence")
        return UsageError(Tr("--snap-to-silence moves cut lines; --silence has none"), kUsage);

    PartNaming naming;
    // Each template given is parsed into its PartNaming field; an empty template is refused even
    // if it parses, with its own message instead of the parser's error.
    for (auto [option, target] : {std::pair{"--name", &naming.name}, std::pair{"--title", &naming.title}}) {
        if (const auto text = args.Value(option)) {
            *target = PartTemplate::Parse(*text, error);
            if (!*target || text->empty())
                return UsageError(std::string(option) + ": " + (text->empty() ? Tr("the template is empty") : error), kUsage);
        }
    }

    const auto cueOut = args.Value("--cue-out");
    if (cueOut && cueOut->empty())
        return UsageError(Tr("--cue-out needs FILE.cue"), kUsage);
    const bool draw = !args.Has("--quiet");
    // Passing the --overwrite flag here decides whether existing part files are replaced or
    // skipped.
    CliSession session(args.Has("--overwrite"));
    // Seamless cuts are on unless --no-seamless is given.
    session.writer.SetSeamlessCuts(!args.Has("--no-seamless"));
    // Only the search for silences and the snapping of cut lines read the waveform.
    session.registry.SetPreDecoding(method == "--silence" || snap);
    std::vector<std::pair<AudioDocument*, CutLineList>> jobs;
    // A cue sheet without FILE opens every file it names through the host, each with its own cut
    // lines.
    if (method == "--cue" && files.empty()) {
        CliCueHost host(session, draw);
        if (!ImportCue(*args.Value("--cue"), host, session.prompt))
            return kExitFailed;
        jobs = std::move(host.Files());
        // One cue sheet describes one audio file, so --cue-out is refused when the sheet named
        // more than one.
        if (cueOut && jobs.size() != 1)
            return FailJob(TextFormat(Tr("--cue-out needs one audio file, the cue sheet names %zu"), jobs.size()));
    } else {
        // The single-file path: cut lines come from the method; --silence leaves them empty, since
        // its ranges are found later from the waveform.
        AudioDocument* document = session.Open(files.front(), draw);
        if (!document)
            return kExitFailed;
        const int64_t duration = document->Duration();
        CutLineList lines;
        if (method == "--parts")
            lines = CutEqualParts(duration, number);
        else if (method == "--size")
            lines = CutBySize(duration, document->Info().size, number);
        else if (method == "--duration" || method == "--every")
            lines = CutEvery(duration, number);
        else if (method == "--at")
            lines = atLines;
        else if (method == "--cue") {
            // With FILE given, the sheet's track starts are applied to that file, whatever file
            // the sheet itself names.
            auto cue = CueCutLines(value, session.prompt);
            if (!cue)
                return kExitFailed;
            lines = std::move(*cue);
        }
        jobs.emplace_back(document, std::move(lines));
    }

    std::error_code fsError;
    // The creation error is not checked on its own; a folder that already exists or was just made
    // passes the is_directory test.
    std::filesystem::create_directories(*folder, fsError);
    if (!std::filesystem::is_directory(*folder, fsError))
        return FailJob(TextFormat(Tr("Unable to create folder \"%s\""), *folder));
    SplitEngine engine(session.writer, session.prompt);
    bool failed = false;
    for (auto& [document, lines] : jobs) {
        // Snapping happens per document, before the lines become ranges.
        if (snap)
            lines = SnapToSilence(*document, lines, *silence, std::llround(snapSeconds * 1000));
        // For --silence the parts are the stretches between the detected silences over the whole
        // duration; otherwise they run from cut line to cut line.
        const SplitRangeList ranges =
            method == "--silence" ? RangesBetweenRegions(SplitEngine::DetectSilence(*document, *silence), document->Duration())
                                  : RangesFromCutLines(lines, document->Duration());
        // The bar counts 100 steps per part to write.
        ConsoleProgressSink progress(100 * static_cast<int64_t>(ranges.size()), stderr, draw);
        std::vector<std::string> written;
        // Parts the prompt declined (existing files kept without --overwrite) are counted per job
        // so they are not taken as failures below.
        const int declinedBefore = session.prompt.Declined();
        // A failed job does not stop the loop; the paths it did write are still printed and later
        // jobs still run.
        if (!engine.WriteParts(*document, ranges, *folder, &progress, written, nullptr, naming)) {
            session.prompt.ShowError(Tr("Unable to split files."));
            failed = true;
        }
        for (const auto& path : written)
            std::printf("%s\n", path.c_str());
        if (cueOut) {
            // The sheet gets one track per range, titled by the --title template when one was
            // given.
            if (!WriteCueSheet(*cueOut, SplitCueSheet(*document, ranges, *cueOut, naming)))
                failed = FailJob(TextFormat(Tr("Unable to create file \"%s\""), *cueOut)) != 0;
            else
                std::printf("%s\n", cueOut->c_str());
        }
        const size_t declined = static_cast<size_t>(session.prompt.Declined() - declinedBefore);
        // Every range must be written or declined: 5 ranges with 3 written and 1 declined mark the
        // job failed.
        if (written.size() + declined < ranges.size())
            failed = true;
    }
    return failed ? kExitFailed : kExitOk;
}
