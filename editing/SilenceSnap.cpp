#include "editing/SilenceSnap.h"

#include "editing/AudioDocument.h"
#include "editing/SourceOverviews.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A run of quiet on the document's timeline (ms) and the quiet it holds.
struct Stretch {
    double start = 0;
    double end = 0;
    double quiet = 0;

    double Middle() const { return (start + end) / 2; }
};

// Collects the stretches of one window, keeping the quietest.
class StretchFinder {
public:
    explicit StretchFinder(int64_t line) : m_line(line) {}

    // An entry's share [start, end) of the window, and how far inside the threshold it lies (0:
    // not quiet).
    void Add(double start, double end, int depth) {
        if (depth <= 0) {
            Close();
            return;
        }
        if (!m_current)
            m_current = Stretch{start, start, 0};
        m_current->end = end;
        m_current->quiet += depth * (end - start);
    }

    void Close() {
        if (m_current && (!m_best || m_current->quiet > m_best->quiet ||
                          (m_current->quiet == m_best->quiet && Distance(*m_current) < Distance(*m_best))))
            m_best = m_current;
        m_current.reset();
    }

    int64_t Result() {
        Close();
        return m_best ? std::llround(m_best->Middle()) : m_line;
    }

private:
    double Distance(const Stretch& stretch) const { return std::abs(stretch.Middle() - static_cast<double>(m_line)); }

    int64_t m_line;
    std::optional<Stretch> m_current;
    std::optional<Stretch> m_best;
};

}  // namespace

CutLineList SnapToSilence(const AudioDocument& document, const CutLineList& lines, const SilenceParams& params,
                          int64_t windowMs) {
    const SilenceDetector levels(params);
    // How far an entry's peaks lie inside the threshold, from 1 at its edge; 0 for sound.
    auto depth = [&levels](const PeakEntry& entry) {
        return std::max(0, std::min(entry.low - levels.LowLevel(), levels.HighLevel() - entry.high) + 1);
    };
    const std::vector<Fragment> fragments = document.Fragments();
    const int64_t duration = document.Duration();
    SourceOverviews overviews;
    CutLineList snapped;
    for (const int64_t line : lines) {
        StretchFinder finder(line);
        const int64_t from = std::max<int64_t>(0, line - std::max<int64_t>(0, windowMs));
        const int64_t to = std::min(duration, line + std::max<int64_t>(0, windowMs));
        int64_t at = 0;
        for (const Fragment& f : fragments) {
            const int64_t fragmentStart = at;
            at += f.length;
            const int64_t a = std::max(fragmentStart, from), b = std::min(at, to);
            if (a >= b)
                continue;
            const SourceOverviews::Overview& overview = overviews.Of(f.source);
            const double step = overview.stepMs;
            if (step <= 0) {
                finder.Close();
                continue;
            }
            // The entries covering this share of the fragment, in source time.
            const auto sourceFrom = static_cast<double>(f.start + (a - fragmentStart));
            const auto sourceTo = static_cast<double>(f.start + (b - fragmentStart));
            const auto toDocument = static_cast<double>(fragmentStart - f.start);
            for (auto i = static_cast<int64_t>(sourceFrom / step); static_cast<double>(i) * step < sourceTo; ++i) {
                const double start = std::max(sourceFrom, static_cast<double>(i) * step);
                const double end = std::min(sourceTo, static_cast<double>(i + 1) * step);
                // Entries the table does not have yet (a recording still growing) are not quiet.
                const int quiet = i < static_cast<int64_t>(overview.table.size())
                                      ? depth(overview.table[static_cast<size_t>(i)])
                                      : 0;
                finder.Add(start + toDocument, end + toDocument, quiet);
            }
        }
        snapped.push_back(finder.Result());
    }
    std::sort(snapped.begin(), snapped.end());
    snapped.erase(std::unique(snapped.begin(), snapped.end()), snapped.end());
    return snapped;
}
