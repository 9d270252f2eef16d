#pragma once
// Copies of the whole-source peak tables (the overview) of a document's sources, each taken once
// however many fragments use it: a recording's table grows on another thread meanwhile.
#include "formats/IFormatController.h"

#include <map>

class SourceOverviews {
public:
    struct Overview {
        PeakTable table;
        double stepMs = 0;  // the milliseconds one entry covers
    };

    const Overview& Of(IFormatController* source) {
        auto [entry, added] = m_overviews.try_emplace(source);
        if (added && source)
            entry->second = {source->GetOverviewPeaks(), source->GetOverviewStep()};
        return entry->second;
    }

private:
    std::map<IFormatController*, Overview> m_overviews;
};
