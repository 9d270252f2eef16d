// Saving documents made of several fragments, against cp copying the same number of bytes in the
// same run: a 60-minute MP3 document of three fragments and a 10-minute 16-bit stereo WAV document
// of two fragments. What is timed is the writing of the file (frames or converted samples, the
// header, the tags, the rename over the target); opening the saved file again afterwards is the
// cost of opening any file and is left out.
#include "editing/AudioDocument.h"
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/OutputWriter.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace testsupport;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 5;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A long MP3 made of one encoded minute repeated (CBR frames without a reservoir join cleanly).
bool MakeLongMp3(const std::string& path, int minutes, const TempDir& dir) {
    Mp3Spec spec;
    spec.reservoir = false;
    const std::string minute = dir.File("minute.mp3");
    if (EncodeToneMp3(minute, {{60.0, 440, 0.5, 0.1}}, spec) <= 0)
        return false;
    const std::vector<uint8_t> bytes = ReadAll(minute);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < minutes; ++i)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

struct Figures {
    double save = 1e9;
    double cp = 1e9;
};

// Best of several runs of saving the document to `target` and of cp copying the result.
Figures Measure(AudioDocument& document, OutputWriter& writer, const std::string& target) {
    Figures best;
    document.SetPath(target);
    const std::string copy = target + ".cp";
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        if (!writer.Save(document, SaveOptions::ForPart(), nullptr))
            return {};
        best.save = std::min(best.save, SecondsSince(start));
        std::filesystem::remove(copy);
        start = Clock::now();
        if (RunCommand("cp '" + target + "' '" + copy + "'") != 0)
            return {};
        best.cp = std::min(best.cp, SecondsSince(start));
    }
    return best;
}

void Report(const char* what, const Figures& f, uint64_t bytes, double target) {
    const double ratio = f.save / f.cp;
    std::printf("%s: %.1f MB, save %.3f s, cp %.3f s, ratio %.2f (target <= %.1f) %s\n", what,
                bytes / 1e6, f.save, f.cp, ratio, target, ratio <= target ? "ok" : "SLOW");
}

}  // namespace

int main() {
    TempDir dir;
    ConsolePromptSink prompt(stderr);
    SourceRegistry registry(prompt);
    DocumentSet documents(registry);
    OutputWriter writer(registry, prompt);

    const std::string mp3 = dir.File("hour.mp3");
    if (!MakeLongMp3(mp3, 60, dir))
        return 1;
    AudioDocument* d = OpenDocument(documents, registry, mp3, nullptr);
    if (!d)
        return 1;
    d->RemoveRange(40 * 60000, 1000, false);
    d->RemoveRange(20 * 60000, 1000, false);
    const Figures mp3Figures = Measure(*d, writer, dir.File("hour-saved.mp3"));
    Report("MP3, 60 minutes, 3 fragments", mp3Figures, std::filesystem::file_size(dir.File("hour-saved.mp3")), 1.3);
    documents.Remove(d);

    const std::string wav = dir.File("ten.wav");
    WriteWav16(wav, 44100, 2, MakePcm({{600.0, 440, 0.5, 0.1}}, 44100, 2));
    d = OpenDocument(documents, registry, wav, nullptr);
    if (!d)
        return 1;
    d->RemoveRange(5 * 60000, 1000, false);
    const Figures wavFigures = Measure(*d, writer, dir.File("ten-saved.wav"));
    Report("WAV, 10 minutes 16-bit stereo, 2 fragments", wavFigures,
           std::filesystem::file_size(dir.File("ten-saved.wav")), 1.5);
    return 0;
}
