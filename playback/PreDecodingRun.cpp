/*
 * Splits the frame table into four quarters and runs the caller's pre-decoder and three new
 * workers on them at once. It then appends the workers' tables to the caller's in quarter order.
 * While they run, the calling thread keeps the progress indicator responsive and forwards the
 * caller's pre-decoder progress to it. Only after every thread has been joined does a failed start
 * empty the caller's table and report the failure.
 */
#include "playback/PreDecodingRun.h"

#include "formats/CMP3Info.h"
#include "formats/IProgressSink.h"
#include "formats/IPromptSink.h"
#include "playback/Mpg123Instance.h"
#include "playback/PreDecoderMP3.h"
#include "formats/MessageCatalogues.h"

#include <array>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kExtraWorkers = 3;
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

}  // namespace

bool RunFourWayPreDecoding(PreDecoderMP3& own, const CMP3Info& frames, const std::string& path,
                    int64_t size, IProgressSink* progress, IPromptSink& prompt) {
    std::array<std::unique_ptr<PreDecoderMP3>, kExtraWorkers> extra;
    for (auto& worker : extra) {
        // A missing decoder returns before any range is set or thread started, so the caller's
        // pre-decoder and its table are left as they were.
        std::shared_ptr<Mpg123Instance> decoder = Mpg123Instance::Create();
        if (!decoder)
            return false;
        worker = std::make_unique<PreDecoderMP3>(frames, std::move(decoder));
        worker->SetFramesPerEntry(1);
    }

    // Integer division puts the remainders into the later quarters, and the ranges meet without
    // gaps; for 10 frames the shares are 0..2, 2..5, 5..7 and 7..10.
    const auto count = static_cast<int64_t>(frames.FrameTableSize());
    own.SetProgress(progress);
    own.SetRange(0, count / 4);
    extra[0]->SetRange(count / 4, count / 2);
    extra[1]->SetRange(count / 2, count * 3 / 4);
    extra[2]->SetRange(count * 3 / 4, count);

    bool started = own.Start(path, size);
    // The && stops at the first failed Start, so no later worker is started; Join on those returns
    // kCannotStart.
    for (auto& worker : extra)
        started = started && worker->Start(path, size);

    auto allFinished = [&] {
        for (auto& worker : extra)
            if (!worker->IsFinished())
                return false;
        return own.IsFinished();
    };
    // Only the caller's pre-decoder was given the indicator, so only its progress is delivered;
    // without an indicator the waiting happens in the Join calls below.
    if (started && progress) {
        while (!allFinished()) {
            progress->Yield();
            own.DeliverProgress();
            std::this_thread::sleep_for(kWaitSlice);
        }
    }
    // Every pre-decoder is joined even when a start failed, because the ones started before it are
    // still running.
    own.Join();
    for (auto& worker : extra)
        worker->Join();
    own.SetProgress(nullptr);

    if (!started) {
        // A table of some quarters only would pass for the whole file at the next open.
        own.Clear();
        prompt.ShowError(Tr("Unable to create a predecode thread."));
        return false;
    }
    // Array order is quarter order, so after the caller's first quarter the table follows the
    // frames.
    for (auto& worker : extra)
        own.AppendEntries(worker->Entries());
    return true;
}
