/*
 * Keeps the waveform view in step with one document: the window size from the duration and zoom,
 * the peak columns for the visible span, and the view state saved while the view shows another
 * document. RefreshPeaks is the central path. It fits the window into the document, reuses the
 * cache when the span is unchanged, lets ScrollCache add only the newly visible columns, and
 * otherwise fetches every column before handing them to the view. Zooming, scrolling, playback
 * following and gliding all end by setting the view start and refreshing. The view is held as a
 * raw pointer, and its liveness is tracked through the view's weak lifetime token.
 */
#include "editing/DocumentEditor.h"

#include "editing/AudioDocument.h"

#include <algorithm>
#include <cmath>
#include <vector>

DocumentEditor::~DocumentEditor() {
    // The expired token tells that the view itself has been destroyed, and then Clear is not
    // called.
    if (m_view && !m_viewLifetime.expired())
        m_view->Clear();
}

void DocumentEditor::SetView(IGraphView* view) {
    m_view = view;
    // A null view also resets the token, so the destructor and Glide find no view to use.
    m_viewLifetime = view ? view->Lifetime() : std::weak_ptr<const void>();
}

void DocumentEditor::SaveViewState() {
    if (!m_view)
        return;
    m_savedViewStart = m_view->GetViewStart();
    m_savedCutLines = m_view->GetCutLines();
    // The view holds the cursor and the selection as doubles; they are kept here as whole
    // milliseconds.
    m_savedCursor = static_cast<int64_t>(m_view->GetCursorPosition());
    const GraphSelection selection = m_view->GetSelection();
    m_savedSelectionStart = static_cast<int64_t>(selection.start);
    m_savedSelectionLength = static_cast<int64_t>(selection.length);
    m_savedRegions = m_view->GetRegions();
}

void DocumentEditor::RestoreViewState() {
    if (!m_view)
        return;
    // The switches and the lengths are set first, so the start below is applied to a window
    // already sized for this document; a never-saved start of -1 becomes 0.
    m_view->EnableCursor(m_switches);
    m_view->EnableSelection(m_switches);
    m_view->EnableCutLines(m_switches);
    m_view->EnableContextMenu(m_switches);
    UpdateViewLength();
    m_view->SetViewStart(std::max<int64_t>(0, m_savedViewStart));
    m_view->SetCutLines(m_savedCutLines);
    m_view->SetRegions(m_savedRegions);
    // The columns are rebuilt before the cursor and the selection go back; a saved cursor of -1 is
    // restored as -1.
    RefreshPeaks(true, true);
    m_view->SetCursorPosition(static_cast<double>(m_savedCursor));
    m_view->SetSelection(static_cast<double>(m_savedSelectionStart), static_cast<double>(m_savedSelectionLength));
}

void DocumentEditor::UpdateViewLength() {
    if (!m_view)
        return;
    const int64_t total = m_document.Duration();
    // The visible length is the width times the zoom: 800 px at 400 ms per pixel shows 320000 ms.
    const auto visible = static_cast<int64_t>(m_view->GetViewWidth() * m_msPerPixel);
    m_view->SetTotalLength(total);
    m_view->SetVisibleLength(visible);
    // A window running past the end is pulled back to finish at the end, or to start at 0 when the
    // document is shorter than the window.
    if (m_view->GetViewStart() + visible > total)
        m_view->SetViewStart(std::max<int64_t>(0, total - visible));
}

bool DocumentEditor::ScrollCache(int64_t& s, int64_t& e, int64_t n) {
    const double p = m_msPerPixel;
    const auto size = static_cast<int64_t>(m_cache.size());
    std::vector<PeakEntry> fetched;
    // A forward scroll: the new start lies inside the cache and the new end lies past it. j
    // columns are fetched after the cached end, at least enough to fill n. Surplus columns are
    // then dropped from the front, and s is moved to the first column kept. At 400 ms per pixel,
    // with 800 columns over 0..320000 and a scroll to 40000..360000, j is 100, 100 columns are
    // dropped and s becomes 40000.
    if (m_cachedStart <= s && s < m_cachedEnd && m_cachedEnd < e) {
        const int64_t j = std::max(static_cast<int64_t>(std::floor((e - m_cachedEnd) / p + 0.5)), n - size);
        if (j > 0 && !m_document.GetPeaks(m_cachedEnd, m_cachedEnd + static_cast<int64_t>(j * p), fetched, j, p))
            return false;
        const int64_t dropped = std::clamp<int64_t>(size + j - n, 0, size);
        m_cache.erase(m_cache.begin(), m_cache.begin() + dropped);
        s = m_cachedStart + static_cast<int64_t>(dropped * p);
        m_cache.insert(m_cache.end(), fetched.begin(), fetched.end());
        return true;
    }
    // A backward scroll, the mirror case: the columns before the cached start are fetched, columns
    // are dropped from the back, and e is moved to the last column kept.
    if (s < m_cachedStart && m_cachedStart < e && e < m_cachedEnd) {
        const auto j = static_cast<int64_t>(std::floor((m_cachedStart - s) / p + 0.5));
        if (j > 0 && !m_document.GetPeaks(m_cachedStart - static_cast<int64_t>(j * p), m_cachedStart, fetched, j, p))
            return false;
        const int64_t dropped = std::clamp<int64_t>(size + j - n, 0, size);
        m_cache.erase(m_cache.end() - dropped, m_cache.end());
        e = m_cachedEnd - static_cast<int64_t>(dropped * p);
        m_cache.insert(m_cache.begin(), fetched.begin(), fetched.end());
        return true;
    }
    return false;
}

void DocumentEditor::RefreshPeaks(bool useCache, bool push) {
    if (!m_view)
        return;
    const int64_t duration = m_document.Duration();
    // When the window reaches past the end it is shifted back if the document is long enough.
    // Otherwise the columns shrink in proportion: 800 px at 400 ms per pixel over a 100000 ms
    // document gives 250 columns over 0..100000.
    int64_t n = std::max(0, m_view->GetViewWidth());
    int64_t s = m_view->GetViewStart();
    int64_t e = s + static_cast<int64_t>(n * m_msPerPixel);
    if (e > duration) {
        if (e - duration <= s) {
            s -= e - duration;
            e = duration;
        } else {
            n = n * duration / (e - s);
            s = 0;
            e = duration;
        }
    }
    // After a zoom change every cached column has the wrong width, so the cache is neither reused
    // nor scrolled.
    const bool sameZoom = m_view->GetMsPerPixel() == m_msPerPixel;
    const bool cached = useCache && sameZoom && s == m_cachedStart && e == m_cachedEnd && n == m_cachedColumns;
    if (!cached) {
        const FormatKind kind = m_document.Info().formatKind;
        bool fetched = true;
        // Only MP3 and WAV documents get columns; any other kind, an empty span or a zero width
        // clears the cache, and that empty span still counts as fetched.
        if ((kind != FormatKind::Mp3 && kind != FormatKind::Wav) || s == e || n == 0) {
            m_cache.clear();
        } else if (!(useCache && sameZoom && ScrollCache(s, e, n))) {
            std::vector<PeakEntry> columns;
            fetched = m_document.GetPeaks(s, e, columns, n, m_msPerPixel);
            m_cache.assign(columns.begin(), columns.end());
        }
        // A failed fetch is not remembered as the cached span, so the next refresh tries again.
        m_cachedStart = fetched ? s : 0;
        m_cachedEnd = fetched ? e : 0;
        m_cachedColumns = fetched ? n : 0;
    }
    // Without push, only the cache and its span are updated and the view is left as it was.
    if (!push)
        return;
    // The start goes back to the view because the fitting above may have moved it.
    m_view->SetViewStart(s);
    m_view->SetData(&m_cache, m_msPerPixel, s, e);
    // The view is enabled only once it has columns, but it is repainted either way.
    if (!m_cache.empty())
        m_view->EnableView();
    m_view->Repaint();
}

void DocumentEditor::SetViewStart(int64_t ms) {
    if (!m_view)
        return;
    // The start is clamped to 0..total - visible; when the document is shorter than the window the
    // upper bound is negative and the start becomes 0. The clamped value also becomes the saved
    // start.
    ms = std::max<int64_t>(0, std::min(ms, m_view->GetTotalLength() - m_view->GetVisibleLength()));
    m_view->SetViewStart(ms);
    m_savedViewStart = ms;
    RefreshPeaks(true, true);
}

void DocumentEditor::EnsureCursorVisible(bool force) {
    if (!m_view)
        return;
    const double cursor = m_view->GetCursorPosition();
    const int64_t start = m_view->GetViewStart();
    const int64_t visible = m_view->GetVisibleLength();
    // Without a cursor there is nothing to bring into sight.
    if (cursor < 0 || (!force && cursor >= start && cursor <= start + visible))
        return;
    // Cursor 50000 with visible 20000 gives start 40000, clamped like SetViewStart; the refresh
    // bypasses the cache.
    const auto centred = static_cast<int64_t>(cursor - visible / 2);
    m_view->SetViewStart(std::max<int64_t>(0, std::min(centred, m_view->GetTotalLength() - visible)));
    RefreshPeaks(false, true);
}

void DocumentEditor::ZoomIn(bool followCursor) {
    // Nothing happens at the finest level. lower_bound finds the first level not below the zoom,
    // and the one before it is the next finer: both 150 and 200 go to 100.
    if (m_msPerPixel <= kZoomLevels.front())
        return;
    const auto next = std::lower_bound(kZoomLevels.begin(), kZoomLevels.end(), m_msPerPixel);
    SetZoomAround(next == kZoomLevels.begin() ? kZoomLevels.front() : *(next - 1), followCursor);
}

void DocumentEditor::ZoomOut(bool followCursor) {
    // upper_bound finds the first level above the zoom, so 400 goes to 800 and 150 to 200; at 6400
    // the zoom stays at 6400.
    const auto next = std::upper_bound(kZoomLevels.begin(), kZoomLevels.end(), m_msPerPixel);
    SetZoomAround(next == kZoomLevels.end() ? kZoomLevels.back() : *next, followCursor);
}

void DocumentEditor::SetZoomAround(double msPerPixel, bool followCursor) {
    if (!m_view) {
        m_msPerPixel = msPerPixel;
        return;
    }
    const int width = m_view->GetViewWidth();
    // The centre is taken at the old zoom, before m_msPerPixel changes: width 800 at 400 with
    // start 0 gives 160000, and at 200 ms per pixel the new start is 80000.
    const double centre = m_view->GetViewStart() + width * m_msPerPixel / 2;
    m_msPerPixel = msPerPixel;
    const double window = width * m_msPerPixel;
    const auto total = static_cast<double>(m_view->GetTotalLength());
    double start = std::max(0.0, centre - window / 2);
    if (start + window > total)
        start = std::max(0.0, total - window);
    UpdateViewLength();
    if (followCursor)
        SetViewStart(static_cast<int64_t>(m_view->GetCursorPosition() - m_view->GetVisibleLength() * 0.8));
    else
        SetViewStart(static_cast<int64_t>(start));
}

void DocumentEditor::SetZoom(double msPerPixel) {
    m_msPerPixel = msPerPixel;
    UpdateViewLength();
    RefreshPeaks(true, true);
}

void DocumentEditor::SetOpeningZoom(int width) {
    if (width <= 0)
        return;
    const int64_t duration = m_document.Duration();
    // The zoom is integer milliseconds per pixel: 600000 ms over 1000 px gives 600, which is out
    // of range and leaves the zoom unchanged. 5500 ms gives 5, which is at most 10, so the exact
    // 5.5 is used.
    const int64_t zoom = duration / width;
    if (zoom > 10 && zoom < 400)
        SetZoom(static_cast<double>(zoom));
    else if (zoom <= 10 && duration > 0)
        SetZoom(std::max(kZoomLevels.front(), static_cast<double>(duration) / width));
}

void DocumentEditor::FollowPlayback(int64_t positionMs, bool autoScroll) {
    if (positionMs < 0 || !m_view)
        return;
    m_view->SetCursorPosition(static_cast<double>(positionMs));
    const int64_t visible = m_view->GetVisibleLength();
    // During a glide, or while the visible length is zero or less, only the cursor moves.
    if (!autoScroll || m_gliding || visible <= 0)
        return;
    const int64_t start = m_view->GetViewStart();
    // A position outside the window makes it jump so the position sits at 20 % of the width.
    if (positionMs < start || positionMs > start + visible) {
        SetViewStart(static_cast<int64_t>(positionMs - visible * 0.2));
        return;
    }
    // The window stays until the position is in the last fifth: start 0, visible 10000 and
    // position 8500 leave 0.15, which scrolls.
    if (static_cast<double>(start + visible - positionMs) / visible > 0.2)
        return;
    // Above 10 ms per pixel the window glides; at finer zooms it jumps so the position lands at 80
    // %.
    if (m_msPerPixel > 10)
        Glide();
    else
        SetViewStart(static_cast<int64_t>(positionMs - visible * 0.8));
}

// Scrolls forward in steps of 7 % of the window towards 70 % of a window ahead, yielding 50 ms
// between steps; visible 10000 gives steps of 700 up to near start + 7000.
void DocumentEditor::Glide() {
    IGraphView* const view = m_view;
    const auto start = static_cast<double>(view->GetViewStart());
    const auto visible = static_cast<double>(view->GetVisibleLength());
    const double target = start + visible * 0.7;
    const double step = visible * 0.07;
    // The weak copy expires when this editor is destroyed during a wait, so the loop can stop
    // without touching any member.
    const std::weak_ptr<bool> alive = m_alive;
    m_gliding = true;
    for (double current = start + step; current < target; current += step) {
        // The glide stops before the window would pass the document's end.
        if (current + visible > static_cast<double>(view->GetTotalLength()))
            break;
        SetViewStart(static_cast<int64_t>(current));
        view->YieldAndWait(50);
        // The events handled meanwhile may have closed the document or the window, or shown
        // another document.
        if (alive.expired())
            return;
        // A switched or destroyed view ends the loop normally, so m_gliding is still reset.
        if (m_view != view || m_viewLifetime.expired())
            break;
    }
    m_gliding = false;
}

void DocumentEditor::CutEqualParts(int64_t parts) {
    // Each replaces the view's cut lines with a freshly computed list; without a view nothing is
    // kept.
    if (m_view)
        m_view->SetCutLines(::CutEqualParts(m_document.Duration(), parts));
}

void DocumentEditor::CutEvery(int64_t stepMs) {
    if (m_view)
        m_view->SetCutLines(::CutEvery(m_document.Duration(), stepMs));
}

void DocumentEditor::CutBySize(int64_t megabytes) {
    // The document info's size is the byte count for the bytes-per-millisecond estimate.
    if (m_view)
        m_view->SetCutLines(::CutBySize(m_document.Duration(), m_document.Info().size, megabytes));
}
