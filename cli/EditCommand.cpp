// cadenzo-cli edit: applies editing operations to a document in the order given and saves it.
#include "cli/CliArgs.h"
#include "cli/CliSession.h"
#include "editing/ClipboardFile.h"
#include "editing/DocumentEditing.h"
#include "editing/DocumentSet.h"
#include "editing/FragmentGain.h"
#include "editing/GainOnWrite.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/OutputWriter.h"
#include "formats/SilenceGenerator.h"
#include "formats/TagFields.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"

#include <cstdio>
#include <string>

namespace {

const char kUsage[] =
    N_("Usage: cadenzo-cli edit FILE -o OUTFILE OPERATION... [--no-seamless] [--overwrite] [--quiet]\n"
    "  Applies the operations in the order given and saves the result (tags kept).\n"
    "  --delete START:LENGTH        remove a range (ms)\n"
    "  --trim START:LENGTH          keep only that range\n"
    "  --insert-silence AT:SECONDS  insert seconds of silence at AT ms\n"
    "  --paste FILE2@AT             paste FILE2's whole content at AT ms\n"
    "  --fade-in START:LENGTH       fade in over a range (ms)\n"
    "  --fade-out START:LENGTH      fade out over a range\n"
    "  --gain DB[@START:LENGTH]     change the level by DB (whole dB, steps of 1.5 dB for MP3)\n"
    "  --normalize[@START:LENGTH]   raise the level until the loudest peak reaches full scale\n"
    "  --tag FIELD=TEXT             set a tag (title, artist, album, comment, genre, track, year,\n"
    "                               partOfSet, bpm, composer, publisher, copyright, url)\n"
    "  --no-seamless                plain cuts: the frames exactly as in the files (by default every\n"
    "                               cut decodes cleanly: the frames behind it are repacked to need\n"
    "                               no data from before it, without re-encoding; a result that\n"
    "                               starts or ends inside a file with an encoder's gap gets a frame\n"
    "                               on each edge, declared as encoder delay and padding)\n"
    "  --overwrite                  replace OUTFILE when it exists\n"
    "  --quiet                      no progress bar\n");

// "START:LENGTH" after an '@', or nothing for the whole document (length 0).
bool ParseOptionalRange(const std::string& text, int64_t& start, int64_t& length) {
    // Both outputs are zeroed first, so an empty text passes with start 0 and length 0, which
    // RunEdit reads as the whole document. Text that does not start with '@' fails. For example,
    // "@500:2000" gives start 500 and length 2000.
    start = length = 0;
    return text.empty() || (text[0] == '@' && ParsePair(text.substr(1), ':', start, length));
}

// "DB" or "DB@START:LENGTH".
bool ParseGain(const std::string& text, int64_t& db, int64_t& start, int64_t& length) {
    // With no '@', `at` is npos: substr(0, npos) is then the whole text and the range part is
    // empty. For example, "-6@0:1000" gives db -6, start 0 and length 1000, while "300" fails the
    // ±255 bound.
    const size_t at = text.find('@');
    return ParseInt(text.substr(0, at), db) && db >= -255 && db <= 255 &&
           ParseOptionalRange(at == std::string::npos ? std::string() : text.substr(at), start, length);
}

// "--normalize" takes its range glued on ("--normalize@0:1000") or none at all; the parser sees
// it as an option with a value that is empty or starts with '@'.
std::vector<std::string> GlueNormalize(int argc, char** argv) {
    // argv is copied so its strings can be changed. Every "--normalize" or "--normalize@…" gets
    // '=' inserted after its 11 characters, so "--normalize@0:1000" becomes "--normalize=@0:1000"
    // and a bare "--normalize" becomes "--normalize=". The parser then reads the rest as the
    // option's value.
    std::vector<std::string> args(argv, argv + argc);
    for (auto& arg : args)
        if (arg == "--normalize" || arg.rfind("--normalize@", 0) == 0)
            arg.insert(11, "=");
    return args;
}

}  // namespace

int RunEdit(int argc, char** argv) {
    CliArgs args;
    std::vector<std::string> glued = GlueNormalize(argc, argv);
    std::vector<char*> gluedArgv;
    // The pointers point into the strings held by `glued`, so `glued` must stay alive and
    // unchanged while gluedArgv is in use.
    for (auto& arg : glued)
        gluedArgv.push_back(arg.data());
    if (const auto done = args.ParseCommand(static_cast<int>(gluedArgv.size()), gluedArgv.data(),
                                            {"-o", "--delete", "--trim", "--insert-silence", "--paste", "--tag",
                                             "--fade-in", "--fade-out", "--gain", "--normalize"},
                                            {"--seamless", "--no-seamless", "--overwrite", "--quiet"}, kUsage))
        return *done;
    // A returned value is the exit code for a wrong file count or a missing output.
    if (const auto wrong = args.CheckOneFileAndOutput("edit", kUsage))
        return *wrong;
    const auto output = args.Value("-o");

    // Check every operation before any work is done.
    for (const auto& [name, value] : args.Options()) {
        // a, b and db are scratch values: only whether each value parses matters here. Checking
        // every option before the input is opened means a bad operation late in the list fails
        // before any file is read.
        int64_t a = 0, b = 0;
        if ((name == "--delete" || name == "--trim" || name == "--insert-silence" || name == "--fade-in" ||
             name == "--fade-out") &&
            !ParsePair(value, ':', a, b))
            return UsageError(TextFormat(Tr("%s needs two numbers separated by ':'"), name), kUsage);
        if (name == "--paste" && (value.rfind('@') == std::string::npos || value.rfind('@') == 0 ||
                                  !ParseInt(value.substr(value.rfind('@') + 1), a)))
            return UsageError(Tr("--paste needs FILE2@AT"), kUsage);
        // FIELD is the text before the first '=', so TEXT may contain '=' itself.
        if (name == "--tag" && (value.find('=') == std::string::npos ||
                                !FindTagField(value.substr(0, value.find('=')))))
            return UsageError(Tr("--tag needs FIELD=TEXT with a known field"), kUsage);
        int64_t db = 0;
        if (name == "--gain" && !ParseGain(value, db, a, b))
            return UsageError(Tr("--gain needs DB[@START:LENGTH]"), kUsage);
        if (name == "--normalize" && !ParseOptionalRange(value, a, b))
            return UsageError(Tr("--normalize takes @START:LENGTH or nothing"), kUsage);
    }

    const std::string& input = args.Positional()[0];
    // The output is checked only after every operation has parsed, and before the input is opened.
    if (const auto refused = CheckOutputFile(*output, args.Has("--overwrite")))
        return *refused;

    const bool draw = !args.Has("--quiet");
    ConsolePromptSink prompt(stderr);
    SourceRegistry registry(prompt);
    // No operation reads the waveform: normalize measures its own saved copy of the range.
    registry.SetPreDecoding(false);
    DocumentSet documents(registry);
    OutputWriter writer(registry, prompt);
    writer.SetSeamlessCuts(!args.Has("--no-seamless"));
    ClipboardFile clipboard;
    DocumentEditing editing(registry, writer, clipboard);
    const SilenceGenerator silence;
    FragmentGain levels(registry, writer, prompt);
    ConsoleProgressSink levelProgress(300, stderr, draw);  // save, process, open again

    ConsoleProgressSink openProgress(100, stderr, draw);
    // A null result means the input could not be opened, and the job fails with that file named.
    AudioDocument* document = OpenDocument(documents, registry, input, &openProgress);
    if (!document)
        return FailJob(TextFormat(Tr("Unable to open file \"%s\""), input));

    // Gains over the whole document and tags alone need no working copy: the gain is patched
    // into the frames as the output is written.
    std::vector<int> wholeGains;
    // onlyWholeGains stays true only if every option is a whole-document gain, --tag, -o,
    // --overwrite or --quiet. Any other option, or a gain over part of the document, sets it
    // false.
    bool onlyWholeGains = true;
    for (const auto& [name, value] : args.Options()) {
        int64_t db = 0, a = 0, b = 0;
        // A gain counts as whole when it starts at 0 and has no length or reaches at least the
        // duration. For example, "--gain 3@0:999999" on a 60000 ms document counts.
        if (name == "--gain" && ParseGain(value, db, a, b) && a == 0 && (b == 0 || b >= document->Duration()))
            wholeGains.push_back(static_cast<int>(db));
        else if (name != "--tag" && name != "-o" && name != "--overwrite" && name != "--quiet")
            onlyWholeGains = false;
    }
    // Because of the && order, PatchGainOnWrite is called only for an MP3 document with whole
    // gains alone. If it is not called, or it returns false, every gain goes through FragmentGain
    // in the loop below.
    const bool gainsOnWrite = onlyWholeGains && !wholeGains.empty() && document->Info().formatKind == FormatKind::Mp3 &&
                              PatchGainOnWrite(*document, wholeGains);

    for (const auto& [name, value] : args.Options()) {
        int64_t a = 0, b = 0;
        std::string message;
        // Gains already patched for writing are skipped here, so they are not applied twice.
        if (name == "--gain" && gainsOnWrite)
            continue;
        if (name == "--delete") {
            // The return value is not checked, because the validation loop already parsed this
            // same value.
            ParsePair(value, ':', a, b);
            DocumentEditing::Delete(*document, a, b);
        } else if (name == "--trim") {
            ParsePair(value, ':', a, b);
            DocumentEditing::Trim(*document, a, b);
        } else if (name == "--insert-silence") {
            ParsePair(value, ':', a, b);
            // Operations run in command-line order, each on the result of the ones before. A
            // non-empty message from any of them ends the job.
            message = editing.InsertSilence(*document, silence, a, b);
        } else if (name == "--paste") {
            const size_t at = value.rfind('@');
            const std::string file = value.substr(0, at);
            ParseInt(value.substr(at + 1), a);
            IFormatController* source = registry.OpenSource(file, nullptr);
            if (!source)
                return FailJob(TextFormat(Tr("Unable to open file \"%s\""), file));
            // The whole source is pasted: the fragment ends at the source's full duration.
            message = editing.InsertChecked(document, a, Fragment{source, 0, 0, source->GetInfo().duration});
        } else if (name == "--tag") {
            const size_t eq = value.find('=');
            AudioFileInfo& tags = document->Tags();
            // FindTagField gives a pointer to an AudioFileInfo member, and the text after the
            // first '=' is assigned through it. Setting genre also copies it into genreV1 so both
            // hold the same text.
            tags.*FindTagField(value.substr(0, eq))->field = value.substr(eq + 1);
            if (value.substr(0, eq) == "genre")
                tags.genreV1 = tags.genre;
        } else if (name == "--fade-in" || name == "--fade-out") {
            ParsePair(value, ':', a, b);
            // The bar is reset so that each fade or gain fills the same 300-unit bar from its
            // start.
            levelProgress.SetValue(0);
            message = name == "--fade-in" ? levels.FadeInFragment(document, a, b, &levelProgress)
                                          : levels.FadeOutFragment(document, a, b, &levelProgress);
        } else if (name == "--gain" || name == "--normalize") {
            int64_t db = 0;
            if (name == "--gain")
                ParseGain(value, db, a, b);
            else
                ParseOptionalRange(value, a, b);
            // Length 0 is the whole-document case from ParseGain or ParseOptionalRange; it is
            // widened to the current duration.
            if (b == 0)
                b = document->Duration();  // no range: the whole document
            levelProgress.SetValue(0);
            // One call serves both options: --gain passes its dB with the normalize flag false,
            // and --normalize passes 0 dB with the flag true.
            message = levels.NormalizeFragment(document, a, b, static_cast<int>(db), name == "--normalize",
                                               &levelProgress);
            if (!message.empty())
                message = TextFormat(Tr("Unable to normalize file. %s"), message);
        }
        if (!message.empty())
            return FailJob(message);
    }

    // Deletes and trims can leave nothing. An empty document is refused before any saving starts.
    if (document->Duration() == 0)
        return FailJob(Tr("Unable to save the file because the file is empty"));
    // The save bar has 100 units per fragment of the edited document.
    ConsoleProgressSink saveProgress(100 * static_cast<int64_t>(document->FragmentCount()), stderr, draw);
    // The document takes the output path, so Save writes there.
    document->SetPath(*output);
    // Written with its tags like any result of the tool; nothing reads the saved file afterwards,
    // so the document is not reopened from it.
    if (!writer.Save(*document, SaveOptions::ForPart(), &saveProgress))
        return kExitFailed;
    // On success the output path is the only line written to stdout.
    std::printf("%s\n", output->c_str());
    return kExitOk;
}
