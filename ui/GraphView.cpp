/*
 * Draws a document's waveform from a list of per-pixel peak columns, with a time ruler, a blinking
 * cursor, a selection, cut lines or regions and a hover time label, and turns mouse input into
 * changes to them. Times and pixels are converted through the view start held by the GraphScroll
 * child and the milliseconds per pixel given to SetData. The columns of the cursor and of the
 * selection ends are cached as flags inside the peak entries: each setter clears its flag with
 * SetMark(-1), and the next read recomputes it from the stored time. A left press picks one
 * action, moves with the button held carry it on, and the release moves the cursor and sends
 * wxEVT_GRAPH_CURSOR_CHANGED. Four timers drive the cursor blink, the help text pulse and the
 * repeated scrolling while a selection is dragged past either edge.
 */
#include "ui/GraphView.h"

#include "app/AppSettings.h"
#include "skin/SkinImages.h"
#include "ui/FocusMark.h"
#include "ui/GraphScroll.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

// Sent by SendCursorChanged; its int holds the cursor time in milliseconds, truncated to 32 bits,
// or -1 with no cursor.
wxDEFINE_EVENT(wxEVT_GRAPH_CURSOR_CHANGED, wxCommandEvent);

namespace {

const wxColour kBackground(67, 75, 96);
const wxColour kDataArea(43, 49, 66);
const wxColour kWaveform(225, 129, 12);
const wxColour kWaveformSelected(128, 154, 231);
const wxColour kSelection(88, 107, 163);
const wxColour kOpenText(209, 213, 223);

constexpr int kRulerHeight = 20;
// The scroller is docked along the bottom this many pixels high, and the waveform, cut-line
// markers and hover label are kept above it.
constexpr int kScrollerHeight = 15;
const wxSize kCutTopSize(11, 10);
const wxSize kCutBottomSize(9, 17);
const wxSize kDeleteSize(13, 12);

// Each id routes one timer to its handler in the event table; the two scroll timers repeat the
// selection drag and are separate from the scroller's own arrow timers.
enum TimerId { ID_BLINK = 30, ID_SCROLL_LEFT = 239, ID_SCROLL_RIGHT = 240, ID_HELP_TEXT = 241 };

wxFont GuiFont(int points, bool bold = false) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(points);
    if (bold)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

// Truncation toward zero into an int, saturated so that far-away times stay far away.
int TruncColumn(double value) {
    // For example -0.7 becomes column 0 rather than -1, so a time less than a pixel before the
    // view start still counts as on screen.
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

}  // namespace

// OnMouse skips every event it gets, so the table search goes on and a left double click also
// reaches OnDoubleClick. OnUpdateMenu enables the three cut-line items by state and disables any
// other id in the 193 to 197 range.
wxBEGIN_EVENT_TABLE(GraphView, wxControl)
    EVT_PAINT(GraphView::OnPaint)
    EVT_ERASE_BACKGROUND(GraphView::OnEraseBackground)
    EVT_SIZE(GraphView::OnSize)
    EVT_MOUSE_EVENTS(GraphView::OnMouse)
    EVT_LEFT_DCLICK(GraphView::OnDoubleClick)
    EVT_TIMER(ID_BLINK, GraphView::OnBlink)
    EVT_TIMER(ID_SCROLL_LEFT, GraphView::OnScrollLeftTimer)
    EVT_TIMER(ID_SCROLL_RIGHT, GraphView::OnScrollRightTimer)
    EVT_TIMER(ID_HELP_TEXT, GraphView::OnHelpTextPulse)
    EVT_MENU(GraphView::ID_ADD_CUT_LINE, GraphView::OnAddCutLine)
    EVT_MENU(GraphView::ID_REMOVE_CUT_LINE, GraphView::OnRemoveCutLine)
    EVT_MENU(GraphView::ID_REMOVE_ALL_CUT_LINES, GraphView::OnRemoveAllCutLines)
    EVT_UPDATE_UI_RANGE(193, 197, GraphView::OnUpdateMenu)
wxEND_EVENT_TABLE()

GraphView::GraphView(wxWindow* parent, AppSettings* settings)
    : wxControl(parent, kId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_blinkTimer(this, ID_BLINK),
      m_scrollLeftTimer(this, ID_SCROLL_LEFT),
      m_scrollRightTimer(this, ID_SCROLL_RIGHT),
      m_helpTextTimer(this, ID_HELP_TEXT),
      m_settings(settings),
      m_openFont(GuiFont(14, true)),
      m_helpFont(GuiFont(10)),
      m_labelFont(GuiFont(8)) {
    // wxAutoBufferedPaintDC in OnPaint needs the paint background style, and OnEraseBackground
    // does nothing, so every pixel comes from Render.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The scroller gets pointers to this view's regions, cut lines and cursor time, so its
    // overview reads the current values rather than copies.
    m_scroller = new GraphScroll(this, &m_regions, &m_cutLines, &m_cursorMs);
    AttachAccessible(this);
    RepaintOnFocusChange(this);
    // The timer runs for the life of the window; OnBlink decides whether a tick actually toggles
    // the cursor.
    m_blinkTimer.Start(500);
    m_cutTopImage = LoadSkinBundle(skin_graph_cut_top);
    m_cutBottomImage = LoadSkinBundle(skin_graph_cut_bottom);
    m_regionDeleteImage = LoadSkinBundle(skin_graph_region_delete);

    // Only the three cut-line items have handlers here; the other commands, among them Zoom in and
    // Zoom out with the same ids 1 and 2 as the scroller's zoom buttons, are command events that
    // travel on to the parent windows.
    m_menu = std::make_unique<wxMenu>();
    m_menu->Append(ID_ADD_CUT_LINE, _("Add cut line"));
    m_menu->Append(ID_REMOVE_CUT_LINE, _("Remove cut line"));
    m_menu->Append(ID_REMOVE_ALL_CUT_LINES, _("Remove all cut lines"));
    m_menu->AppendSeparator();
    m_menu->Append(235, _("Cut\tCtrl+X"));
    m_menu->Append(222, _("Copy\tCtrl+C"));
    m_menu->Append(223, _("Paste\tCtrl+V"));
    m_menu->Append(37, _("Delete\tDel"));
    m_menu->Append(224, _("Trim/Crop\tCtrl+T"));
    m_menu->Append(242, _("Insert Silence..."));
    m_menu->AppendSeparator();
    m_menu->Append(1, _("Zoom in\t+"));
    m_menu->Append(2, _("Zoom out\t-"));
    m_menu->AppendSeparator();
    m_menu->Append(228, _("Fade In\tCtrl+\"+\""));
    m_menu->Append(227, _("Fade Out\tCtrl+\"-\""));
    m_menu->Append(226, _("Normalize\tCtrl+N"));
}

// Stops all four timers so none fires while the control is being destroyed.
GraphView::~GraphView() {
    m_blinkTimer.Stop();
    m_scrollLeftTimer.Stop();
    m_scrollRightTimer.Stop();
    m_helpTextTimer.Stop();
}

// ---- the window and the data ----

int GraphView::GetViewWidth() const { return GetClientSize().x; }
// View start, visible length and total length are stored only in the scroller; these forward to it
// so the two never disagree.
int64_t GraphView::GetViewStart() const { return m_scroller->GetViewStart(); }
void GraphView::SetViewStart(int64_t ms) { m_scroller->SetViewStart(ms); }
int64_t GraphView::GetVisibleLength() const { return m_scroller->GetVisibleLength(); }
void GraphView::SetVisibleLength(int64_t ms) { m_scroller->SetVisibleLength(ms); }
int64_t GraphView::GetTotalLength() const { return m_scroller->GetTotalLength(); }
void GraphView::SetTotalLength(int64_t ms) { m_scroller->SetTotalLength(ms); }

// A null list or a non-positive scale is ignored and the previous data stays. The columns are kept
// by pointer, so marks written later land in the caller's entries. Nothing is repainted here.
void GraphView::SetData(PeakColumns* columns, double msPerPixel, int64_t viewStartMs, int64_t viewEndMs) {
    if (!columns || msPerPixel <= 0)
        return;
    if (!m_scroller->IsShown())
        m_scroller->Show();
    m_columns = columns;
    m_msPerPixel = msPerPixel;
    m_viewStartMs = viewStartMs;
    m_viewEndMs = viewEndMs;
}

// Returns to the empty state: no data, no cursor (-1), no selection, a 1000 ms total and a hidden
// scroller. With IsEnabled false, Render draws the open-file prompt and OnMouse passes left
// presses to the parent.
void GraphView::Clear() {
    m_columns = nullptr;
    m_viewStartMs = m_viewEndMs = 0;
    m_cursorMs = -1;
    ResetSelection();
    m_scroller->SetViewStart(0);
    m_scroller->SetTotalLength(1000);
    m_scroller->Hide();
    Enable(false);
    Refresh();
    NotifyAccessibleChanged();
}

// Yields only if no yield is already running, then blocks the calling thread for the given time.
void GraphView::YieldAndWait(int milliseconds) {
    wxTheApp->Yield(true);
    wxMilliSleep(milliseconds);
}

// Column to time: view start plus x times the scale, truncated and clamped to the document.
// Example: view start 5000, 10 ms per pixel, x 100 gives 6000; x -50 gives 4500.
int64_t GraphView::TimeOfColumn(int x) const {
    const auto t = static_cast<int64_t>(GetViewStart() + x * m_msPerPixel);
    return std::clamp<int64_t>(t, 0, GetTotalLength());
}

// The inverse of TimeOfColumn without clamping, so results can be negative or beyond the width.
// Example: view start 5000, 10 ms per pixel, 6000 ms gives column 100.
int GraphView::ColumnOfTime(double ms) const {
    if (m_msPerPixel == 0)
        return -1;
    return TruncColumn((ms - GetViewStart()) / m_msPerPixel);
}

// ---- cursor, selection and their column marks ----

int GraphView::MarkedColumn(Mark mark, double ms) {
    // The first peak entry with the flag set wins. Without one the column is computed from the
    // time and cached only when strictly between 0 and the width, so off-screen ends are
    // recomputed on every call; the computed value is returned either way.
    if (m_msPerPixel <= 0)
        return -1;
    if (m_columns)
        for (size_t i = 0; i < m_columns->size(); ++i)
            if ((*m_columns)[i].*mark)
                return static_cast<int>(i);
    const int column = ColumnOfTime(ms);
    if (column > 0 && column < GetViewWidth())
        SetMark(mark, column);
    return column;
}

// Keeps at most one entry flagged per mark: all flags are cleared, then the column is set if it
// exists. Passing -1 just clears, forcing the next MarkedColumn call to recompute from the stored
// time.
void GraphView::SetMark(Mark mark, int column) {
    if (!m_columns)
        return;
    for (PeakEntry& entry : *m_columns)
        entry.*mark = 0;
    if (column >= 0 && static_cast<size_t>(column) < m_columns->size())
        (*m_columns)[column].*mark = 1;
}

// Mark is a pointer to one of PeakEntry's flag members, so one cache routine serves the cursor and
// both selection ends.
int GraphView::GetCursorColumn() { return MarkedColumn(&PeakEntry::cursorMark, m_cursorMs); }

int GraphView::SelectionStartColumn() { return MarkedColumn(&PeakEntry::selectionStartMark, m_selectionStartMs); }

// The end is start plus length, so with a negative length it lies left of the start.
int GraphView::SelectionEndColumn() {
    return MarkedColumn(&PeakEntry::selectionEndMark, m_selectionStartMs + m_selectionLengthMs);
}

// Compares columns, not times, so a selection narrower than one pixel counts as none.
bool GraphView::HasSelection() { return SelectionStartColumn() != SelectionEndColumn(); }

// Ignored while the cursor is disabled. The time is capped at the document length but not at 0,
// and the blink restarts in its visible phase so the moved cursor shows at once.
void GraphView::SetCursorPosition(double ms) {
    if (!m_cursorEnabled)
        return;
    m_cursorMs = std::min(ms, static_cast<double>(GetTotalLength()));
    m_blinkPhaseVisible = true;
    SetMark(&PeakEntry::cursorMark, -1);
    Refresh();
    NotifyAccessibleChanged();
}

// A start of -1 means no selection. There is no repaint here, so callers refresh.
void GraphView::ResetSelection() {
    m_selectionStartMs = -1;
    m_selectionLengthMs = 0;
    m_scroller->SetSelection(-1, 0);
    SetMark(&PeakEntry::selectionStartMark, -1);
    SetMark(&PeakEntry::selectionEndMark, -1);
}

void GraphView::SetSelection(double startMs, double lengthMs) {
    if (!m_selectionEnabled)
        return;
    if (startMs < 0) {
        ResetSelection();
        Refresh();
        return;
    }
    // Both ends inside the document.
    const auto total = static_cast<double>(GetTotalLength());
    startMs = std::min(startMs, total);
    // Keeps start plus length within 0..total. Example: total 10000, start 12000, length 3000:
    // start becomes 10000 and length is clamped to -10000..0, giving 0. A negative length is kept
    // and means the selection runs left from its start.
    lengthMs = std::clamp(lengthMs, -startMs, total - startMs);
    m_selectionStartMs = startMs;
    m_selectionLengthMs = lengthMs;
    m_scroller->SetSelection(static_cast<int64_t>(startMs), static_cast<int64_t>(lengthMs));
    SetMark(&PeakEntry::selectionStartMark, ColumnOfTime(startMs));
    SetMark(&PeakEntry::selectionEndMark, ColumnOfTime(startMs + lengthMs));
    Refresh();
    NotifyAccessibleChanged();
}

// Moves the selection's free end to column x while its start stays fixed; used by shift-click,
// drags and auto-scroll.
void GraphView::ExtendSelectionTo(int x) {
    if (!m_selectionEnabled || m_msPerPixel <= 0)
        return;
    if (m_selectionStartMs < 0) {
        // Nothing to extend yet: the selection starts at the cursor, or at the document's start.
        m_selectionStartMs = std::max(0.0, m_cursorMs);
        SetMark(&PeakEntry::selectionStartMark, ColumnOfTime(m_selectionStartMs));
    }
    // A negative column collapses the selection to its start.
    if (x < 0) {
        m_selectionLengthMs = 0;
    } else {
        auto end = static_cast<int64_t>(GetViewStart() + x * m_msPerPixel);
        const int64_t total = GetTotalLength();
        // An end past the document is cut back to the total and the column recomputed. Example:
        // view start 0, 10 ms per pixel, total 5000, x 600: end 6000 becomes 5000 and x becomes
        // 500.
        if (end > total) {
            end = total;
            x = TruncColumn((total - GetViewStart()) / m_msPerPixel);
        }
        m_selectionLengthMs = static_cast<double>(end) - m_selectionStartMs;
    }
    // In region mode the selection is copied into a region before the end mark is set; this can
    // also end the selection and begin an edge drag.
    RegionModeStep();
    SetMark(&PeakEntry::selectionEndMark, x);
    m_scroller->SetSelection(static_cast<int64_t>(m_selectionStartMs), static_cast<int64_t>(m_selectionLengthMs));
}

// The anchor is the press time; a and n are the selection's low end and absolute length. Edges are
// numbered 2i for region i's start and 2i+1 for its end, as in RegionEdgeAt and OnMouse.
void GraphView::RegionModeStep() {
    if (!m_regionMode || m_selectionLengthMs == 0)
        return;
    const auto anchor = static_cast<int64_t>(m_selectionStartMs);
    const auto a = static_cast<int32_t>(m_selectionLengthMs < 0 ? m_selectionStartMs + m_selectionLengthMs
                                                                 : m_selectionStartMs);
    const auto n = static_cast<int32_t>(std::fabs(m_selectionLengthMs));
    int edge = -1, inside = -1;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const Region& r = m_regions[i];
        if (edge < 0 && r.start == anchor)
            edge = static_cast<int>(2 * i);
        else if (edge < 0 && int64_t{r.start} + r.length == anchor)
            edge = static_cast<int>(2 * i + 1);
        if (inside < 0 && r.start < anchor && anchor < int64_t{r.start} + r.length)
            inside = static_cast<int>(i);
    }
    // The first step appends a region. Its start (dragging right) or end (dragging left) equals
    // the anchor, so later steps find it as an edge and rewrite it in place. Example: anchor 1000
    // dragged to 1500 appends {1000, 500}; at 1800 its start matches and it becomes {1000, 800}.
    if (edge < 0 && inside < 0) {
        m_regions.push_back({a, n});
    } else if (edge >= 0) {
        m_regions[edge / 2] = {a, n};
    } else {
        // A drag begun inside a region leaves it alone while the selection stays within; once it
        // crosses the region's start or end, that edge becomes the dragged edge. Example: region
        // {1000, 2000}, anchor 1500 dragged to 800: a is 800, below 1000, so the start edge is
        // dragged.
        const Region& g = m_regions[inside];
        if (a < g.start)
            m_draggedRegionEdge = 2 * inside;
        else if (int64_t{a} + n > int64_t{g.start} + g.length)
            m_draggedRegionEdge = 2 * inside + 1;
        else
            return;
        // From here OnMouse moves the edge instead of extending the selection.
        m_selecting = false;
        SetResizeCursor(true);
    }
}

// ---- cut lines, regions, switches ----

void GraphView::AddCutLine(int64_t ms) {
    // Lines are appended without sorting; nothing is added while cut lines are disabled.
    if (!m_cutLinesEnabled)
        return;
    m_cutLines.push_back(ms);
    Refresh();
}

void GraphView::RemoveAllCutLines() {
    m_cutLines.clear();
    Refresh();
}

// Ignored while cut lines are disabled; no repaint.
void GraphView::SetCutLines(const CutLineList& lines) {
    if (m_cutLinesEnabled)
        m_cutLines = lines;
}

void GraphView::SetRegions(const RegionList& regions) { m_regions = regions; }

void GraphView::ClearRegions() { m_regions.clear(); }

// Region mode and cut lines exclude each other: turning it on drops the cut lines, turning it off
// drops the regions, and the selection is cleared both ways.
void GraphView::SetRegionMode(bool on) {
    m_regionMode = on;
    m_scroller->SetRegionMode(on);
    ResetSelection();
    if (on)
        m_cutLines.clear();
    else
        m_regions.clear();
    Refresh();
}

void GraphView::EnableCursor(bool on) {
    m_cursorEnabled = on;
    m_scroller->SetCursorVisible(on);
}

// SetSelection returns early while selection is disabled, so calling it before the flag changes
// clears only a selection that was enabled.
void GraphView::EnableSelection(bool on) {
    SetSelection(-1, 0);
    m_selectionEnabled = on;
}

// Disabling discards the lines, so re-enabling starts with none.
void GraphView::EnableCutLines(bool on) {
    if (!on)
        m_cutLines.clear();
    m_cutLinesEnabled = on;
}

// The choice is saved when settings exist; while visible, a 100 ms timer pulses the text colour
// through OnHelpTextPulse.
void GraphView::SetHelpTextVisible(bool on) {
    if (m_settings)
        m_settings->SetShowHelpText(on);
    m_helpTextVisible = on;
    if (on)
        m_helpTextTimer.Start(100);
    else
        m_helpTextTimer.Stop();
}

// DrawWaveform scales each level's distance from 128 by the factor; with selectionOnly and a
// selection, only selected columns are scaled.
void GraphView::SetGainPreview(double factor, bool selectionOnly) {
    m_gainPreview = factor;
    m_gainPreviewSelectionOnly = selectionOnly;
    Refresh();
}

bool GraphView::IsScrolling() const {
    return m_scrollLeftTimer.IsRunning() || m_scrollRightTimer.IsRunning() || m_scroller->IsScrolling();
}

// ---- painting ----

void GraphView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void GraphView::OnEraseBackground(wxEraseEvent&) {}

// Skip lets the base size handling run as well.
void GraphView::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    m_scroller->SetSize(0, size.y - kScrollerHeight, size.x, kScrollerHeight);
    Refresh();
    event.Skip();
}

// Paints back to front: background and data area, open-file prompt, help text, selection and
// regions, then the ruler, whose band covers their top 20 pixels, the waveform, cursor, cut lines,
// hover label and focus mark. With no columns only the background, prompt and focus mark appear.
void GraphView::Render(wxDC& dc) {
    // Lines and levels land on whole pixels, as the geometry says.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    dc.SetPen(wxPen(kBackground));
    dc.SetBrush(wxBrush(kBackground));
    dc.DrawRectangle(0, 0, w, h);
    if (m_columns) {
        dc.SetPen(wxPen(kDataArea));
        dc.SetBrush(wxBrush(kDataArea));
        dc.DrawRectangle(0, 0, static_cast<int>(m_columns->size()) - 1, h);
    }
    // The prompt is centred using a fixed text size of 225 by 14 pixels, not a measured one.
    if (!IsEnabled() && !m_columns) {
        dc.SetFont(m_openFont);
        dc.SetTextForeground(kOpenText);
        dc.DrawText(_("Click here to open a file"), (w - 225) / 2, (h - 14) / 2);
    }
    if (!m_columns || m_columns->empty()) {
        if (HasFocus())
            DrawFocusMark(dc, wxRect(size));
        return;
    }
    if (m_helpTextVisible && m_cutLinesEnabled) {
        dc.SetFont(m_helpFont);
        dc.SetTextForeground(m_helpTextColour);
        dc.DrawText(_("Double-click the timeline to set a cut line."), 5, h - 32);
    }
    if (m_selectionEnabled) {
        DrawSelection(dc, w, h);
        DrawRegions(dc, w, h);
    }
    DrawRuler(dc, w);
    DrawWaveform(dc, h);
    if (m_cursorEnabled)
        DrawCursor(dc, w, h);
    if (m_cutLinesEnabled)
        DrawCutLines(dc, w, h);
    if (m_hoverTimeEnabled)
        DrawHoverLabel(dc, w, h);
    if (HasFocus())
        DrawFocusMark(dc, wxRect(size));
}

// Skipped in region mode, where DrawRegions shows the regions, and when both ends are off one
// side. min and abs draw a leftward selection like a rightward one.
void GraphView::DrawSelection(wxDC& dc, int width, int height) {
    if (m_regionMode || m_selectionLengthMs == 0)
        return;
    const int s = SelectionStartColumn(), e = SelectionEndColumn();
    if ((s < 0 && e < 0) || s == e || (s > width && e > width))
        return;
    dc.SetPen(wxPen(kSelection));
    dc.SetBrush(wxBrush(kSelection));
    dc.DrawRectangle(std::min(s, e), 0, std::abs(e - s), height);
}

// A region lying strictly inside another (starts after and ends before it) is hidden: neither
// drawn nor its delete button clickable. Regions that share an edge stay visible.
bool GraphView::RegionHidden(size_t index) const {
    const Region& r = m_regions[index];
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const Region& o = m_regions[i];
        if (i != index && o.start < r.start && int64_t{r.start} + r.length < int64_t{o.start} + o.length)
            return true;
    }
    return false;
}

// The delete button sits 23 pixels down, inside the region's right end. Example: a region from
// column 100 to 105 is narrower than the 13-pixel button, so it is centred at 100 + 2 - 6 = 96.
wxRect GraphView::RegionButtonRect(size_t index) const {
    const Region& r = m_regions[index];
    const int x0 = ColumnOfTime(r.start), x1 = ColumnOfTime(int64_t{r.start} + r.length);
    const int bw = kDeleteSize.x;
    // An empty rect means no button: a reversed region, an end left of the view, or a button that
    // would start past the right edge.
    if (!(x1 >= x0 && x1 >= 0 && GetViewWidth() >= x1 - bw))
        return {};
    if (x1 - x0 < bw)
        return {x0 + (x1 - x0) / 2 - bw / 2, 23, bw, kDeleteSize.y};
    return {x1 - bw, 23, bw, kDeleteSize.y};
}

void GraphView::DrawRegions(wxDC& dc, int width, int height) {
    dc.SetPen(wxPen(kSelection));
    dc.SetBrush(wxBrush(kSelection));
    const wxBitmap button = m_regionDeleteImage.GetBitmapFor(this);
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const Region& r = m_regions[i];
        if (RegionHidden(i) || r.length <= 0)
            continue;
        const int x0 = ColumnOfTime(r.start), x1 = ColumnOfTime(int64_t{r.start} + r.length);
        if ((x0 >= 0 || x1 >= 0) && x0 != x1 && (x0 <= width || x1 <= width))
            dc.DrawRectangle(x0, 0, x1 - x0, height);
        const wxRect rect = RegionButtonRect(i);
        if (!rect.IsEmpty())
            dc.DrawBitmap(button, rect.GetPosition(), true);
    }
}

wxString GraphView::FormatTimeLabel(int64_t ms) {
    const int64_t hours = ms / 3600000;
    const int64_t minutes = (ms - hours * 3600000) / 60000;
    const int64_t rest = ms - hours * 3600000 - minutes * 60000;
    const int seconds = static_cast<int>(rest / 1000);
    const int tenths = static_cast<int>(rest % 1000 / 100);
    if (hours != 0)
        return wxString::Format("%02d:%02d:%02d.%01d", static_cast<int>(hours), static_cast<int>(minutes), seconds,
                                tenths);
    return wxString::Format("%02d:%02d.%01d", static_cast<int>(minutes), seconds, tenths);
}

void GraphView::DrawTimeLabel(wxDC& dc, int64_t ms, int x, int y) {
    dc.DrawText(FormatTimeLabel(ms), x, y);
}

void GraphView::DrawRuler(wxDC& dc, int width) {
    if (m_viewEndMs <= m_viewStartMs)
        return;
    dc.SetPen(wxPen(kDataArea));
    dc.SetBrush(wxBrush(kDataArea));
    dc.DrawRectangle(0, 0, width, kRulerHeight);
    dc.SetPen(*wxWHITE_PEN);
    dc.SetFont(m_labelFont);
    dc.SetTextForeground(*wxWHITE);
    // About 60 pixels are allowed per label; this is how many fit.
    const int slots = width / 60;
    if (slots == 0) {
        // Too narrow for a single label: the band and its baseline only.
        dc.DrawLine(0, kRulerHeight, width, kRulerHeight);
        return;
    }
    const auto span = static_cast<int64_t>(width * m_msPerPixel);
    const int64_t minimum = span / slots;
    double step = 1;
    bool byTwoAndHalf = false;
    // The step runs through 1, 2.5, 5, 10, 25, 50, 100, 250 ms and so on, multiplying by 2.5 every
    // third time, and stops at the first that lets the slots cover the span. Example: 480 pixels
    // at 2.5 ms per pixel span 1200 ms in 8 slots; 8 x 100 is short, so the step is 250.
    for (int i = 0; static_cast<double>(slots) * step < static_cast<double>(span); ++i) {
        byTwoAndHalf = i % 3 == 0;
        step *= byTwoAndHalf ? 2.5 : 2.0;
    }
    const double back = byTwoAndHalf ? 2.5 : 2.0;
    // Steps back one size when the truncated per-slot minimum is below the previous step, which
    // happens only for the fractional 2.5 step or when the loop did not run.
    if (static_cast<double>(minimum) < step / back)
        step /= back;

    const double stepPx = step / m_msPerPixel;
    // first is the first multiple of the step strictly after the view start, x0 its column.
    // Example: view start 1100, step 250, 2.5 ms per pixel: first is 1250, x0 is 60, minor spacing
    // 20.
    const double first = (std::trunc(m_viewStartMs / step) + 1) * step;
    const int x0 = TruncColumn((first - m_viewStartMs) / m_msPerPixel);
    const int minorPx = TruncColumn(stepPx / 5);
    // Since first is strictly after the start, a start exactly on a multiple would lose its tick;
    // this draws it one step back. Example: view start 1000 gives x0 100, so 1000 is labelled at
    // column 0.
    if (x0 - stepPx >= 0) {
        const int x = TruncColumn(x0 - stepPx);
        dc.DrawLine(x, kRulerHeight, x, 10);
        if (first - step >= 0)
            DrawTimeLabel(dc, static_cast<int64_t>(first - step), TruncColumn(x0 - stepPx + 2), 0);
    }
    // A minor spacing under one pixel stops here; the loops below divide by it.
    if (minorPx == 0)
        return;
    // Up to four minor ticks left of the first major tick; with x0 60 and spacing 20 they fall at
    // 40, 20, 0 and -20.
    for (int m = x0 - minorPx; (x0 - m) / minorPx < 5; m -= minorPx)
        dc.DrawLine(m, kRulerHeight, m, 15);
    double value = first;
    for (int x = x0; x < width;) {
        dc.DrawLine(x, kRulerHeight, x, 10);
        DrawTimeLabel(dc, static_cast<int64_t>(value), x + 2, 0);
        for (int m = x + minorPx; (m - x) / minorPx < 5 && m < width; m += minorPx)
            dc.DrawLine(m, kRulerHeight, m, 15);
        x = TruncColumn(x + stepPx);
        value = std::trunc(value + step);
    }
    dc.DrawLine(0, kRulerHeight, width, kRulerHeight);
}

// Normal mode marks columns inside the selection; region mode marks columns whose time lies within
// any region, ends included.
bool GraphView::ColumnIsMarked(int column, int selectionLow, int selectionHigh) const {
    if (!m_regionMode)
        return selectionLow != selectionHigh && column >= selectionLow && column <= selectionHigh;
    const auto t = static_cast<int32_t>(static_cast<int64_t>(GetViewStart() + column * m_msPerPixel));
    return std::any_of(m_regions.begin(), m_regions.end(), [t](const Region& r) {
        return t >= r.start && int64_t{t} <= int64_t{r.start} + r.length;
    });
}

// Two points per column, low then high at the same x, make one polyline zig-zag through all
// columns, drawn in runs of plain and selected colour.
void GraphView::DrawWaveform(wxDC& dc, int height) {
    // Levels map to y = level * scale + 40. Example: height 330 gives scale 1, so 0 lands at y 40
    // and 255 at y 295, 35 pixels above the bottom.
    const double scale = (height - 75) / 255.0;
    const int s = SelectionStartColumn(), e = SelectionEndColumn();
    const int low = std::min(s, e), high = std::max(s, e);
    // With selection-only gain and a selection, columns outside it keep their raw level.
    const bool limitGain = m_gainPreviewSelectionOnly && m_selectionLengthMs != 0;
    const size_t count = m_columns->size();
    std::vector<wxPoint> points;
    std::vector<bool> marked;
    points.reserve(2 * count);
    marked.reserve(count);
    for (size_t j = 0; j < count; ++j) {
        const int column = static_cast<int>(j);
        const bool outside = column < low || column > high;
        for (uint8_t level : {(*m_columns)[j].low, (*m_columns)[j].high}) {
            double v = level;
            // Example: level 200 at gain 1.5 becomes 128 + 72 * 1.5 = 236; results are clamped to
            // the byte range.
            if (!(limitGain && outside))
                v = std::clamp((v - 128) * m_gainPreview + 128, 0.0, 255.0);
            points.emplace_back(column, static_cast<int>(v * scale + 40));
        }
        marked.push_back(ColumnIsMarked(column, low, high));
    }
    // The zig-zag line is drawn in runs of one colour. A segment whose column changes colour is
    // still drawn with the old pen; the next one, with the new pen, is the start of the new run.
    bool selectedPen = false;
    size_t runStart = 0;
    size_t j = 1;
    // Example: columns 0 and 1 plain, column 2 selected, six points. Points 1 to 3 match; point 4
    // differs, so points 0 to 4 are drawn plain, the run restarts at 4, and j jumps to 6, past
    // column 2's high point, which shares its colour.
    while (j < points.size()) {
        const bool selected = marked[j / 2];
        if (selected == selectedPen) {
            ++j;
            continue;
        }
        dc.SetPen(wxPen(selectedPen ? kWaveformSelected : kWaveform));
        dc.DrawLines(static_cast<int>(j - runStart + 1), &points[runStart]);
        selectedPen = selected;
        runStart = j;
        j += 2;
    }
    // The last run, if it has a segment, uses its own colour; in the example points 4 and 5 are
    // drawn selected.
    if (runStart + 1 < points.size()) {
        dc.SetPen(wxPen(selectedPen ? kWaveformSelected : kWaveform));
        dc.DrawLines(static_cast<int>(points.size() - runStart), &points[runStart]);
    }
}

// The line runs from 20 pixels above the bottom up to the ruler; it hides in the blink's off phase
// and, with blinking on, while the left button is held.
void GraphView::DrawCursor(wxDC& dc, int width, int height) {
    if (m_cursorMs < 0 || !m_blinkPhaseVisible || (m_blinkEnabled && wxGetMouseState().LeftIsDown()))
        return;
    const int c = GetCursorColumn();
    if (c < 0 || c > width)
        return;
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(c, height - 20, c, kRulerHeight);
}

// Each on-screen line gets its top marker just below the ruler and its bottom marker just above
// the scroller, both centred on its column.
void GraphView::DrawCutLines(wxDC& dc, int width, int height) {
    dc.SetPen(*wxWHITE_PEN);
    const wxBitmap top = m_cutTopImage.GetBitmapFor(this);
    const wxBitmap bottom = m_cutBottomImage.GetBitmapFor(this);
    for (int64_t p : m_cutLines) {
        const int c = ColumnOfTime(static_cast<double>(p));
        if (c < 0 || c > width)
            continue;
        dc.DrawLine(c, height - 25, c, kRulerHeight);
        dc.DrawBitmap(top, c - kCutTopSize.x / 2, 23, true);
        dc.DrawBitmap(bottom, c - kCutBottomSize.x / 2, height - kCutBottomSize.y - 15, true);
    }
}

// Shows only between the ruler labels and the scroller; outside that band or past the right edge
// the hover time is reset to -1 until the next mouse event.
void GraphView::DrawHoverLabel(wxDC& dc, int width, int height) {
    if (m_hoverMs < 0 || m_hoverX < 0 || m_hoverY < 32 || m_hoverY >= height - 15 || m_hoverX >= width) {
        m_hoverMs = -1;
        return;
    }
    const int labelWidth = m_hoverMs >= 3600000 ? 53 : 38;
    // Labels are 53 pixels wide with hours, 38 without. Example: width 500, pointer 460, label 38:
    // 506 passes 500, so x is 460 - 38 - 6 = 416.
    const int x = m_hoverX + labelWidth + 8 < width ? m_hoverX + 8 : m_hoverX - labelWidth - 6;
    dc.SetFont(m_labelFont);
    dc.SetTextForeground(*wxWHITE);
    DrawTimeLabel(dc, m_hoverMs, x, m_hoverY - 12);
}

// ---- timers ----

void GraphView::OnBlink(wxTimerEvent&) {
    // With blinking off the phase is forced visible on each tick; the scroller's cursor follows
    // the same phase.
    if (!m_cursorEnabled)
        return;
    m_blinkPhaseVisible = !m_blinkEnabled || !m_blinkPhaseVisible;
    m_scroller->SetCursorVisible(m_blinkPhaseVisible);
    Refresh();
}

// Each tick shifts all three channels by 15: the text brightens until red reaches 241 or more,
// dims until red drops below 95, then brightens again. The timer stops itself once the text is
// hidden.
void GraphView::OnHelpTextPulse(wxTimerEvent&) {
    if (!m_helpTextVisible) {
        m_helpTextTimer.Stop();
        return;
    }
    const int red = m_helpTextColour.Red();
    const int change = (m_helpTextBrightening && red < 241) || red < 95 ? 15 : -15;
    m_helpTextBrightening = change > 0;
    m_helpTextColour.Set(static_cast<unsigned char>(red + change),
                         static_cast<unsigned char>(m_helpTextColour.Green() + change),
                         static_cast<unsigned char>(m_helpTextColour.Blue() + change));
    Refresh();
}

void GraphView::OnScrollLeftTimer(wxTimerEvent&) { AutoScrollTick(m_scrollLeftTimer, false); }

void GraphView::OnScrollRightTimer(wxTimerEvent&) { AutoScrollTick(m_scrollRightTimer, true); }

// The single-shot timer is re-armed at 50 ms only while the left button is still down, so a
// release ends the repetition at the next tick. Each step scrolls and stretches the selection to
// the pointer, clamped to the view.
void GraphView::AutoScrollTick(wxTimer& timer, bool right) {
    timer.Stop();
    m_autoScrolling = wxGetMouseState().LeftIsDown();
    if (!m_autoScrolling)
        return;
    right ? m_scroller->StepRight() : m_scroller->StepLeft();
    const int x = ScreenToClient(wxGetMousePosition()).x;
    ExtendSelectionTo(std::clamp(x, 0, GetViewWidth()));
    timer.StartOnce(50);
}

// The outer 5% of the width arms a scroll after 500 ms, the outer 1% or beyond after 50 ms.
// Example: width 1000, x 30 gives 500 ms; x 5 or -20 gives 50 ms. Once repeating, ticks re-arm
// themselves; the middle stops both timers.
void GraphView::AutoScroll(int x) {
    const int width = GetViewWidth();
    if (!m_scroller || width <= 0)
        return;
    const double r = static_cast<double>(x) / width;
    if (r < 0.05) {
        if (!m_autoScrolling)
            m_scrollLeftTimer.StartOnce(r < 0.01 ? 50 : 500);
    } else if (r > 0.95) {
        if (!m_autoScrolling)
            m_scrollRightTimer.StartOnce(r > 0.99 ? 50 : 500);
    } else {
        m_scrollLeftTimer.Stop();
        m_scrollRightTimer.Stop();
        m_autoScrolling = false;
    }
}

// ---- mouse ----

int GraphView::CutLineStripAt(const wxPoint& point) const {
    // A 3-pixel strip centred on the line, from 30 pixels down to 17 above the bottom; returns the
    // first matching index or -1.
    const int h = GetClientSize().y;
    for (size_t i = 0; i < m_cutLines.size(); ++i) {
        const int c = ColumnOfTime(static_cast<int32_t>(m_cutLines[i]));
        if (c < 0 || c > GetViewWidth())
            continue;
        const wxRect strip(c - 1, kCutTopSize.y + kRulerHeight, 3, h - kCutBottomSize.y - kCutTopSize.y - kRulerHeight);
        if (strip.Contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

// The top marker, which OnMouse deletes on press. OnMouse tests the strip first, so where they
// overlap at rows 30 to 32 a press drags instead.
int GraphView::CutLineMarkerAt(const wxPoint& point) const {
    for (size_t i = 0; i < m_cutLines.size(); ++i) {
        const int c = ColumnOfTime(static_cast<double>(m_cutLines[i]));
        if (c < 0 || c > GetViewWidth())
            continue;
        if (wxRect(c - kCutTopSize.x / 2, 23, kCutTopSize.x, kCutTopSize.y).Contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

// Only visible regions' buttons are hit, first listed wins.
int GraphView::RegionButtonAt(const wxPoint& point) const {
    for (size_t i = 0; i < m_regions.size(); ++i)
        if (!RegionHidden(i) && RegionButtonRect(i).Contains(point))
            return static_cast<int>(i);
    return -1;
}

// Returns 2i + k, k being 0 for start and 1 for end, when the point lies in a 3-pixel strip below
// the ruler on an on-screen edge; otherwise -1.
int GraphView::RegionEdgeAt(const wxPoint& point) const {
    const int h = GetClientSize().y;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const int64_t edges[2] = {m_regions[i].start, int64_t{m_regions[i].start} + m_regions[i].length};
        for (int k = 0; k < 2; ++k) {
            const int c = ColumnOfTime(static_cast<double>(edges[k]));
            if (edges[k] < 0 || c < 0 || c >= GetViewWidth())
                continue;
            if (wxRect(c - 1, kRulerHeight, 3, h - kRulerHeight).Contains(point))
                return static_cast<int>(2 * i + k);
        }
    }
    return -1;
}

// Restores the arrow only when this view set the resize cursor, so calls with false on every mouse
// move leave other cursors alone.
void GraphView::SetResizeCursor(bool on) {
    if (on) {
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
        m_cursorShapeChanged = true;
    } else if (m_cursorShapeChanged) {
        SetCursor(wxCursor(wxCURSOR_ARROW));
        m_cursorShapeChanged = false;
    }
}

// Lists the cursor, a selection only when its stored length is positive, and the document length,
// all in FormatTimeLabel form.
wxString GraphView::AccessibleText() const {
    if (!IsEnabled())
        return _("No file open");
    const auto time = [](double ms) { return FormatTimeLabel(static_cast<int64_t>(ms)); };
    wxString text = m_cursorMs >= 0 ? wxString::Format(_("Cursor at %s"), time(m_cursorMs)) : _("No cursor");
    if (m_selectionStartMs >= 0 && m_selectionLengthMs > 0)
        text += wxString::Format(_(", selection from %s to %s"), time(m_selectionStartMs),
                                 time(m_selectionStartMs + m_selectionLengthMs));
    return text + wxString::Format(_(", length %s"), time(static_cast<double>(GetTotalLength())));
}

// The event goes through this window's handlers and, being a command event, on to its parents.
void GraphView::SendCursorChanged() {
    NotifyAccessibleChanged();
    wxCommandEvent event(wxEVT_GRAPH_CURSOR_CHANGED, GetId());
    event.SetEventObject(this);
    event.SetInt(static_cast<int32_t>(m_cursorMs));
    ProcessWindowEvent(event);
}

// The base always gets true, so the window itself stays enabled while IsEnabled reports what
// Enable was given; OnMouse relies on receiving events while IsEnabled is false.
void GraphView::DoEnable(bool) {
    wxControl::DoEnable(true);
}

// While IsEnabled is false only left presses matter: they are re-sent to the parent in its
// coordinates, so a click on the empty view acts on the parent.
void GraphView::OnMouse(wxMouseEvent& event) {
    if (!IsEnabled()) {
        if (event.LeftDown()) {
            wxMouseEvent press(event);
            press.SetPosition(GetPosition() + event.GetPosition());
            press.SetEventObject(GetParent());
            press.SetId(GetParent()->GetId());
            GetParent()->GetEventHandler()->ProcessEvent(press);
        }
        return;
    }
    event.Skip();
    const wxPoint point = event.GetPosition();
    const int x = point.x;
    const int width = GetViewWidth();
    // A press takes the first match: shift-extend, cut-line strip (drag), top marker (delete),
    // region delete button, region edge (drag), else a new selection anchored at the press column.
    if (event.LeftDown()) {
        int hit = -1;
        if (wxGetKeyState(WXK_SHIFT)) {
            ExtendSelectionTo(x);
        } else if ((hit = CutLineStripAt(point)) >= 0) {
            m_draggingCutLine = true;
            m_draggedCutLine = static_cast<size_t>(hit);
        } else if ((hit = CutLineMarkerAt(point)) >= 0) {
            m_cutLines.erase(m_cutLines.begin() + hit);
            Refresh();
        } else if ((hit = RegionButtonAt(point)) >= 0) {
            m_regions.erase(m_regions.begin() + hit);
            Refresh();
        } else if ((hit = RegionEdgeAt(point)) >= 0) {
            m_draggedRegionEdge = hit;
        } else {
            m_selecting = true;
            m_pressTime = wxGetUTCTimeMillis();
            if (m_selectionEnabled) {
                m_selectionStartMs = x < 0 ? -1 : static_cast<double>(TimeOfColumn(x));
                SetMark(&PeakEntry::selectionStartMark, x);
            }
        }
    }
    // Leaving with the button held counts here too. Under 300 ms and within 7 columns is a click,
    // which shrinks the selection to its start; elapsed below 0 covers a clock set back. The
    // cursor then moves to the pointer column.
    if (event.LeftUp() || (event.Leaving() && event.LeftIsDown())) {
        if (m_selecting) {
            const wxLongLong elapsed = wxGetUTCTimeMillis() - m_pressTime;
            const int start = SelectionStartColumn();
            if (std::abs(SelectionEndColumn() - start) <= 7 && (elapsed < 300 || elapsed < 0))
                ExtendSelectionTo(start);
        }
        SetCursorPosition(static_cast<double>(TimeOfColumn(x)));
        SendCursorChanged();
    }
    // The saved point is what the menu handlers and OnUpdateMenu hit-test against.
    if (event.RightUp() && m_contextMenuEnabled) {
        SetCursorPosition(static_cast<double>(TimeOfColumn(x)));
        SendCursorChanged();
        m_lastMenuPoint = point;
        PopupMenu(m_menu.get(), point);
    }
    // A selection drag clamps the column to the view and may start auto-scroll; a cut-line drag
    // takes its time from the raw column and drags the cursor along.
    if (event.LeftIsDown() && !event.LeftUp()) {
        if (m_selecting) {
            ExtendSelectionTo(std::clamp(x, 0, width));
            AutoScroll(x);
        } else if (m_draggingCutLine && m_draggedCutLine < m_cutLines.size()) {
            m_cutLines[m_draggedCutLine] = static_cast<int64_t>(GetViewStart() + x * m_msPerPixel);
            SetCursorPosition(static_cast<double>(m_cutLines[m_draggedCutLine]));
        } else if (m_draggedRegionEdge >= 0 && static_cast<size_t>(m_draggedRegionEdge / 2) < m_regions.size()) {
            Region& region = m_regions[m_draggedRegionEdge / 2];
            const auto t = static_cast<int32_t>(static_cast<int64_t>(GetViewStart() + x * m_msPerPixel));
            // An end edge sets the length; a start edge moves while the end stays fixed. Example:
            // region {1000, 2000} ending at 3000, start dragged to 800: length 2200, start 800.
            // Edges may cross, leaving a negative length until the drag ends.
            if (m_draggedRegionEdge % 2 == 1) {
                region.length = t - region.start;
            } else {
                region.length += region.start - t;
                region.start = t;
            }
        }
    } else {
        // A drag may have added a region anywhere or moved an edge across another region or past
        // its own end: the list is put back in order when it ends.
        if (m_regionMode && (m_selecting || m_draggedRegionEdge >= 0)) {
            m_regions = NormalizeRegions(m_regions, GetTotalLength());
            Refresh();
        }
        // With no button held every drag ends; the resize cursor shows over a cut-line strip or a
        // region edge not under a delete button.
        m_selecting = false;
        m_draggingCutLine = false;
        m_draggedRegionEdge = -1;
        const bool resize = CutLineStripAt(point) >= 0 || (RegionEdgeAt(point) >= 0 && RegionButtonAt(point) < 0);
        SetResizeCursor(resize);
    }
    // Every mouse event updates the hover point and repaints; DrawHoverLabel decides whether it
    // shows.
    if (m_hoverTimeEnabled) {
        m_hoverX = point.x;
        m_hoverY = point.y;
        m_hoverMs = static_cast<int64_t>(GetViewStart() + x * m_msPerPixel);
        Refresh();
    }
}

// Ignored in region mode or with cut lines disabled. Hiding the help text here also saves that
// choice in the settings.
void GraphView::OnDoubleClick(wxMouseEvent& event) {
    if (!m_cutLinesEnabled || m_regionMode)
        return;
    m_cutLines.push_back(static_cast<int64_t>(GetViewStart() + event.GetX() * m_msPerPixel));
    SetHelpTextVisible(false);
    Refresh();
}

// ---- context menu ----

void GraphView::OnAddCutLine(wxCommandEvent&) {
    // Menu commands act at the right-click point saved in OnMouse, not where the pointer is when
    // the item is chosen.
    AddCutLine(static_cast<int64_t>(GetViewStart() + m_lastMenuPoint.x * m_msPerPixel));
}

// Removes only a line whose drag strip contains the right-click point.
void GraphView::OnRemoveCutLine(wxCommandEvent&) {
    const int line = CutLineStripAt(m_lastMenuPoint);
    if (line >= 0) {
        m_cutLines.erase(m_cutLines.begin() + line);
        Refresh();
    }
}

void GraphView::OnRemoveAllCutLines(wxCommandEvent&) { RemoveAllCutLines(); }

// Add is offered outside region mode, Remove only over a cut line's strip, Remove all only when
// lines exist.
void GraphView::OnUpdateMenu(wxUpdateUIEvent& event) {
    switch (event.GetId()) {
    case ID_ADD_CUT_LINE:
        event.Enable(!m_regionMode);
        break;
    case ID_REMOVE_CUT_LINE:
        event.Enable(CutLineStripAt(m_lastMenuPoint) >= 0);
        break;
    case ID_REMOVE_ALL_CUT_LINES:
        event.Enable(!m_cutLines.empty());
        break;
    default:
        event.Enable(false);
    }
}
