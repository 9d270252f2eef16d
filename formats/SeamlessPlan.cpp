/*
 * PlanSeamless turns each fragment span into one FrameRun, in output order. A run that starts
 * behind a break in the source's frame sequence is marked for repacking. PlanRepacked is tried on
 * at most the run's first kPlannedFrames frames, which tells whether a repacked frame grows and
 * whether a carrier is needed. With a declared gap, the first run may be widened in front by the
 * predecessor (and a carrier) and the last run by one frame at its end, and leadFrames and
 * tailFrames count those additions.
 */
#include "formats/SeamlessPlan.h"

#include "formats/Mp3Controller.h"
#include "formats/ReservoirRepacker.h"

#include <algorithm>

namespace {

// Frames a plan looks at in each run: a repacked run returns to the source's frames long before.
constexpr int64_t kPlannedFrames = 2048;

// Bytes of main data the frame takes from the frames before it; 0 when the source has no reservoir
// entry for it.
int NeededBytes(Mp3Controller& source, int64_t frame) {
    const auto reservoir = source.Reservoir(frame);
    return reservoir ? reservoir->mainDataBegin : 0;
}

}  // namespace

SeamlessPlan PlanSeamless(const std::vector<VbrSpan>& spans, bool declareGap) {
    SeamlessPlan plan;
    for (size_t i = 0; i < spans.size(); ++i) {
        const VbrSpan& span = spans[i];
        const int64_t first = span.firstFrame;
        // A span that picks up exactly where the previous span of the same source ended has no
        // break in front of it.
        const bool continues = i > 0 && spans[i - 1].source == span.source &&
                               spans[i - 1].firstFrame + spans[i - 1].frames == first;
        FrameRun run{span.source, first, first + span.frames, false, 0, static_cast<int>(i)};
        // Empty spans and spans starting at source frame 0 need nothing from before and stay as
        // they are.
        if (span.frames > 0 && first > 0 && !continues) {
            run.repack = true;
            if (i == 0 && declareGap) {
                // The predecessor is written first and declared as delay, so the run starts one
                // frame earlier.
                run.first = first - 1;
                plan.leadFrames = 1;
            }
            const RepackedRun planned = PlanRepacked(*span.source, run.first, std::min(run.end, run.first + kPlannedFrames),
                                                     span.source->GetInfo().vbrHeader);
            plan.grows = plan.grows || planned.grew;
            if (i == 0 && declareGap && planned.carrierAt >= 0) {
                // The predecessor goes in whole, behind a carrier of the data it and the first
                // frame take from the frames before it.
                const int64_t predecessor = first - 1;
                const auto own = span.source->Reservoir(predecessor);
                run.repack = false;
                // Example: if the predecessor needs 100 bytes and the first frame needs 300 while
                // the predecessor holds 250 of its own, the carrier takes max(100, 50) = 100.
                run.carrierBytes = std::max(NeededBytes(*span.source, predecessor),
                                            NeededBytes(*span.source, first) - (own ? own->mainDataSize : 0));
                run.first = predecessor;
                plan.leadFrames = run.carrierBytes > 0 ? 2 : 1;
            }
        }
        plan.runs.push_back(run);
    }
    if (declareGap && !plan.runs.empty()) {
        FrameRun& last = plan.runs.back();
        // A padding frame is appended only when the source has a frame after the run's end.
        if (last.end > last.first && last.end < static_cast<int64_t>(last.source->FrameCount())) {
            ++last.end;
            plan.tailFrames = 1;
        }
    }
    return plan;
}
