#pragma once
// The waveform view in the middle of the main window: draws the columns its document's editor
// hands over, with the time ruler, cursor, selection, cut lines and silence regions, and lets the
// mouse place the cursor, select, set and drag cut lines and edit regions. Positions are ms of
// the document timeline; the visible window itself is kept by the overview scroller below it.
// Assistive technology reads the cursor position, the selection and the length as its text.
#include "editing/IGraphView.h"
#include "ui/AccessibleSource.h"

#include <wx/bmpbndl.h>
#include <wx/control.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/translation.h>

#include <cstdint>
#include <memory>

class AppSettings;
class GraphScroll;

// Sent through the view's own handler (reaching the main frame) after a left or right button
// release placed the cursor; the integer is the cursor position in ms.
wxDECLARE_EVENT(wxEVT_GRAPH_CURSOR_CHANGED, wxCommandEvent);

class GraphView : public wxControl, public IGraphView, public AccessibleSource {
public:
    static constexpr wxWindowID kId = 3;
    enum MenuId {
        ID_ADD_CUT_LINE = 194,
        ID_REMOVE_CUT_LINE = 195,
        ID_REMOVE_ALL_CUT_LINES = 196,
    };

    // The help line's visibility is stored in settings when given.
    GraphView(wxWindow* parent, AppSettings* settings);
    ~GraphView() override;

    // The drawing: everything the state shows, into any device context of the client size.
    void Render(wxDC& dc);
    // "hh:mm:ss.d" with hours, "mm:ss.d" without.
    static wxString FormatTimeLabel(int64_t ms);

    // IGraphView
    int GetViewWidth() const override;
    int64_t GetViewStart() const override;
    void SetViewStart(int64_t ms) override;
    int64_t GetVisibleLength() const override;
    void SetVisibleLength(int64_t ms) override;
    int64_t GetTotalLength() const override;
    void SetTotalLength(int64_t ms) override;
    void SetData(PeakColumns* columns, double msPerPixel, int64_t viewStartMs, int64_t viewEndMs) override;
    double GetMsPerPixel() const override { return m_msPerPixel; }
    void EnableView() override { Enable(true); }
    void Repaint() override { Refresh(); }
    void Clear() override;
    double GetCursorPosition() const override { return m_cursorMs; }
    void SetCursorPosition(double ms) override;
    GraphSelection GetSelection() const override { return {m_selectionStartMs, m_selectionLengthMs}; }
    void SetSelection(double startMs, double lengthMs) override;
    CutLineList GetCutLines() const override { return m_cutLines; }
    void SetCutLines(const CutLineList& lines) override;
    RegionList GetRegions() const override { return m_regions; }
    void SetRegions(const RegionList& regions) override;
    void EnableCursor(bool on) override;
    void EnableSelection(bool on) override;
    void EnableCutLines(bool on) override;
    void EnableContextMenu(bool on) override { m_contextMenuEnabled = on; }
    void YieldAndWait(int milliseconds) override;

    // The cursor's column (found by its mark while the columns scroll), -1 without a zoom.
    int GetCursorColumn();
    // True when the selection covers at least one column.
    bool HasSelection();
    // Moves the selection's end to column x (a negative x empties it).
    void ExtendSelectionTo(int x);
    void AddCutLine(int64_t ms);
    void RemoveAllCutLines();
    // Region mode shows and edits silence regions instead of the selection and cut lines.
    void SetRegionMode(bool on);
    bool IsRegionMode() const { return m_regionMode; }
    void ClearRegions();
    void EnableHoverTime(bool on) { m_hoverTimeEnabled = on; }
    void SetCursorBlink(bool on) { m_blinkEnabled = on; }
    void SetHelpTextVisible(bool on);
    // Draws the levels scaled by factor (around the zero line), only inside the selection when
    // selectionOnly.
    void SetGainPreview(double factor, bool selectionOnly);
    // True while the user scrolls: auto-scroll, arrow repeat or thumb drag.
    bool IsScrolling() const;
    GraphScroll* Scroller() const { return m_scroller; }

    // AccessibleSource
    Role AccessibleRole() const override { return Role::Canvas; }
    wxString AccessibleName() const override { return _("Waveform"); }
    wxString AccessibleText() const override;

    // Time of column x and column of a time (-1 without a zoom).
    int64_t TimeOfColumn(int x) const;
    int ColumnOfTime(double ms) const;

protected:
    // The toolkit's widget stays sensitive while the view is disabled (empty): a press there is
    // handed on to the parent, which asks for files to open. Everything else is ignored then.
    void DoEnable(bool enable) override;

private:
    using Mark = uint8_t PeakEntry::*;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnBlink(wxTimerEvent& event);
    void OnScrollLeftTimer(wxTimerEvent& event);
    void OnScrollRightTimer(wxTimerEvent& event);
    void OnHelpTextPulse(wxTimerEvent& event);
    void OnAddCutLine(wxCommandEvent& event);
    void OnRemoveCutLine(wxCommandEvent& event);
    void OnRemoveAllCutLines(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);

    void DrawSelection(wxDC& dc, int width, int height);
    void DrawRegions(wxDC& dc, int width, int height);
    void DrawRuler(wxDC& dc, int width);
    void DrawWaveform(wxDC& dc, int height);
    void DrawCursor(wxDC& dc, int width, int height);
    void DrawCutLines(wxDC& dc, int width, int height);
    void DrawHoverLabel(wxDC& dc, int width, int height);
    void DrawTimeLabel(wxDC& dc, int64_t ms, int x, int y);

    // Column marks: the marked column, else the column of ms (marked when inside the view).
    int MarkedColumn(Mark mark, double ms);
    void SetMark(Mark mark, int column);
    // No selection, and no column marked as its ends.
    void ResetSelection();
    int SelectionStartColumn();
    int SelectionEndColumn();
    bool ColumnIsMarked(int column, int selectionLow, int selectionHigh) const;
    // Whether a region lies strictly inside another one (it is neither drawn nor hit).
    bool RegionHidden(size_t index) const;
    wxRect RegionButtonRect(size_t index) const;
    // Hit tests; -1 when nothing is under the point.
    int CutLineStripAt(const wxPoint& point) const;
    int CutLineMarkerAt(const wxPoint& point) const;
    int RegionButtonAt(const wxPoint& point) const;
    int RegionEdgeAt(const wxPoint& point) const;
    void RegionModeStep();
    void AutoScroll(int x);
    void AutoScrollTick(wxTimer& timer, bool right);
    void SendCursorChanged();
    void SetResizeCursor(bool on);

    GraphScroll* m_scroller = nullptr;
    PeakColumns* m_columns = nullptr;
    int64_t m_viewStartMs = 0;
    int64_t m_viewEndMs = 0;
    double m_msPerPixel = 100.0;
    wxTimer m_blinkTimer;
    bool m_blinkPhaseVisible = true;
    bool m_blinkEnabled = true;
    double m_cursorMs = -1;
    int64_t m_hoverMs = -1;
    int32_t m_hoverX = -1;
    int32_t m_hoverY = -1;
    double m_selectionStartMs = -1;
    double m_selectionLengthMs = 0;
    wxLongLong m_pressTime = 0;
    bool m_selecting = false;
    bool m_draggingCutLine = false;
    int32_t m_draggedRegionEdge = -1;
    CutLineList m_cutLines;
    bool m_cursorShapeChanged = false;
    wxBitmapBundle m_cutTopImage;
    wxBitmapBundle m_cutBottomImage;
    wxBitmapBundle m_regionDeleteImage;
    size_t m_draggedCutLine = 0;
    bool m_helpTextVisible = true;
    std::unique_ptr<wxMenu> m_menu;
    wxPoint m_lastMenuPoint;
    bool m_cursorEnabled = true;
    bool m_selectionEnabled = true;
    bool m_cutLinesEnabled = true;
    bool m_contextMenuEnabled = true;
    bool m_hoverTimeEnabled = true;
    wxTimer m_scrollLeftTimer;
    wxTimer m_scrollRightTimer;
    bool m_autoScrolling = false;
    wxTimer m_helpTextTimer;
    wxColour m_helpTextColour{255, 255, 255};
    bool m_helpTextBrightening = false;
    RegionList m_regions;
    bool m_regionMode = false;
    double m_gainPreview = 1.0;
    bool m_gainPreviewSelectionOnly = false;
    AppSettings* m_settings;
    wxFont m_openFont;
    wxFont m_helpFont;
    wxFont m_labelFont;

    wxDECLARE_EVENT_TABLE();
};
