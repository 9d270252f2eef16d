#pragma once
// A document's view state: the zoom, the scroll window, cursor, selection, cut lines and silence
// regions kept while another document is shown, and the per-pixel peak columns the waveform view
// draws. Scrolling fetches only the columns that came into sight. GUI thread only.
#include "editing/IGraphView.h"

#include <array>
#include <cstdint>
#include <memory>

class AudioDocument;

class DocumentEditor {
public:
    // Zoom levels in ms per pixel, smallest first.
    static constexpr std::array<double, 13> kZoomLevels{1, 2, 5, 10, 20, 30, 100, 200, 400, 800, 1600, 3200, 6400};

    explicit DocumentEditor(AudioDocument& document) : m_document(document) {}
    // A view still showing this document's columns is cleared (unless it is gone already), so it
    // never draws freed columns.
    ~DocumentEditor();
    DocumentEditor(const DocumentEditor&) = delete;
    DocumentEditor& operator=(const DocumentEditor&) = delete;

    AudioDocument& Document() const { return m_document; }
    // The view while this document is shown; none otherwise.
    IGraphView* View() const { return m_view; }
    void SetView(IGraphView* view);

    // Copies view start, cut lines, cursor and selection and regions from the view into the saved
    // fields, or puts them back together with the zoom and the interaction switches, rebuilding
    // the columns.
    void SaveViewState();
    void RestoreViewState();

    // Gives the view the document's duration and the visible length, moving the window back
    // inside the document when it now reaches past the end.
    void UpdateViewLength();
    // Fetches the columns of the view's window (reusing the cached ones when allowed) and, with
    // push, hands them to the view.
    void RefreshPeaks(bool useCache, bool push);
    // Moves the window (kept inside the document) and rebuilds the columns.
    void SetViewStart(int64_t ms);
    // Centres the window on the cursor when forced or when the cursor is out of sight.
    void EnsureCursorVisible(bool force);
    // One zoom level in or out around the window's centre, or with the cursor at 80 % of the
    // width when following it.
    void ZoomIn(bool followCursor);
    void ZoomOut(bool followCursor);
    void SetZoom(double msPerPixel);
    // The zoom a newly opened document starts with in a view of width pixels: duration / width
    // when that lies between 10 and 400 ms per pixel, the default for a longer document, and for a
    // shorter one exactly its length over the width (1 ms per pixel at least), so neither the
    // ruler nor the cursor reaches past its end.
    void SetOpeningZoom(int width);
    double MsPerPixel() const { return m_msPerPixel; }
    // Moves the view's cursor to the play position; with autoScroll the window follows it, gliding
    // forward when the position enters the last fifth.
    void FollowPlayback(int64_t positionMs, bool autoScroll);

    // Cut lines placed on the view for the split methods.
    void CutEqualParts(int64_t parts);
    void CutEvery(int64_t stepMs);
    void CutBySize(int64_t megabytes);

    // The four interaction switches of the view (cursor, selection, cut lines, context menu), as
    // kept for this document and put back by RestoreViewState.
    void SetViewSwitches(bool on) { m_switches = on; }
    bool ViewSwitches() const { return m_switches; }

    const PeakColumns& Columns() const { return m_cache; }
    int64_t CachedStart() const { return m_cachedStart; }
    int64_t CachedEnd() const { return m_cachedEnd; }
    int64_t CachedColumns() const { return m_cachedColumns; }
    int64_t SavedViewStart() const { return m_savedViewStart; }
    const CutLineList& SavedCutLines() const { return m_savedCutLines; }
    int64_t SavedCursor() const { return m_savedCursor; }
    int64_t SavedSelectionStart() const { return m_savedSelectionStart; }
    int64_t SavedSelectionLength() const { return m_savedSelectionLength; }
    const RegionList& SavedRegions() const { return m_savedRegions; }

private:
    // Reshapes the cache for a scroll by less than a window; false when the span is not a plain
    // scroll of the cached one or the fetch failed.
    bool ScrollCache(int64_t& s, int64_t& e, int64_t n);
    void Glide();
    void SetZoomAround(double msPerPixel, bool followCursor);

    IGraphView* m_view = nullptr;
    std::weak_ptr<const void> m_viewLifetime;
    AudioDocument& m_document;
    PeakColumns m_cache;
    int64_t m_cachedStart = 0;
    int64_t m_cachedEnd = 0;
    int64_t m_cachedColumns = 0;
    double m_msPerPixel = 400.0;
    int64_t m_savedViewStart = -1;
    CutLineList m_savedCutLines;
    int64_t m_savedCursor = -1;
    int64_t m_savedSelectionStart = -1;
    int64_t m_savedSelectionLength = 0;
    bool m_switches = true;
    RegionList m_savedRegions;
    // Set while a gliding scroll yields to the event loop: a play-position tick arriving then
    // moves the cursor only, and a document closed meanwhile ends the glide.
    bool m_gliding = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
