#include "formats/SeamlessPlan.h"

#include "formats/Mp3Controller.h"

#include <algorithm>

namespace {

int NeededBytes(Mp3Controller& source, int64_t frame) {
    const auto reservoir = source.Reservoir(frame);
    return reservoir ? reservoir->mainDataBegin : 0;
}

}  // namespace

SeamlessPlan PlanSeamless(const std::vector<VbrSpan>& spans) {
    SeamlessPlan plan;
    for (size_t i = 0; i < spans.size(); ++i) {
        const VbrSpan& span = spans[i];
        Mp3Controller& source = *span.source;
        const int64_t first = span.firstFrame;
        const bool continues = i > 0 && spans[i - 1].source == span.source &&
                               spans[i - 1].firstFrame + spans[i - 1].frames == first;
        if (span.frames > 0 && first > 0 && !continues) {
            if (i == 0) {
                // The predecessor goes in whole, behind a carrier of the data it and the first
                // frame take from the frames before it.
                const int64_t predecessor = first - 1;
                const auto own = source.Reservoir(predecessor);
                const int needed = std::max(NeededBytes(source, predecessor),
                                            NeededBytes(source, first) - (own ? own->mainDataSize : 0));
                if (needed > 0)
                    plan.runs.push_back({&source, predecessor, predecessor + 1, needed, -1});
                plan.runs.push_back({&source, predecessor, first, 0, -1});
                plan.leadFrames = needed > 0 ? 2 : 1;
            } else if (const int needed = NeededBytes(source, first); needed > 0) {
                plan.runs.push_back({&source, first, first + 1, needed, -1});
            }
        }
        plan.runs.push_back({&source, first, first + span.frames, 0, static_cast<int>(i)});
    }
    if (!spans.empty()) {
        const VbrSpan& last = spans.back();
        const int64_t end = last.firstFrame + last.frames;
        if (last.frames > 0 && end < static_cast<int64_t>(last.source->FrameCount())) {
            plan.runs.push_back({last.source, end, end + 1, 0, -1});
            plan.tailFrames = 1;
        }
    }
    return plan;
}
