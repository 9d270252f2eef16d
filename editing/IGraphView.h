#pragma once
// What a document's view state needs from the waveform view that shows it. The window implements
// it, tests implement a plain stand-in; the engine never sees the toolkit.
#include "editing/CutLines.h"
#include "editing/Region.h"
#include "formats/PeakEntry.h"

#include <cstdint>
#include <deque>
#include <memory>

// The columns the view draws, one per pixel from its left edge. The owner fetches them; the view
// writes only their marks, which travel with the columns when the owner scrolls the list.
using PeakColumns = std::deque<PeakEntry>;

// A selection as the view keeps it: the anchor and a signed length (negative when dragged
// leftwards); start -1 means none.
struct GraphSelection {
    double start = -1;
    double length = 0;
};

class IGraphView {
public:
    virtual ~IGraphView() = default;

    // Width of the drawing area in pixel columns.
    virtual int GetViewWidth() const = 0;
    // The visible window and the total length, in ms.
    virtual int64_t GetViewStart() const = 0;
    virtual void SetViewStart(int64_t ms) = 0;
    virtual int64_t GetVisibleLength() const = 0;
    virtual void SetVisibleLength(int64_t ms) = 0;
    virtual int64_t GetTotalLength() const = 0;
    virtual void SetTotalLength(int64_t ms) = 0;

    // Hands over the columns for [viewStartMs, viewEndMs); the list stays the owner's.
    virtual void SetData(PeakColumns* columns, double msPerPixel, int64_t viewStartMs, int64_t viewEndMs) = 0;
    virtual double GetMsPerPixel() const = 0;
    virtual void EnableView() = 0;
    virtual void Repaint() = 0;
    // Drops the columns and everything shown (the view goes empty and disabled).
    virtual void Clear() = 0;

    virtual double GetCursorPosition() const = 0;
    virtual void SetCursorPosition(double ms) = 0;
    virtual GraphSelection GetSelection() const = 0;
    virtual void SetSelection(double startMs, double lengthMs) = 0;
    virtual CutLineList GetCutLines() const = 0;
    virtual void SetCutLines(const CutLineList& lines) = 0;
    virtual RegionList GetRegions() const = 0;
    virtual void SetRegions(const RegionList& regions) = 0;

    // The interaction switches that a recording turns off.
    virtual void EnableCursor(bool on) = 0;
    virtual void EnableSelection(bool on) = 0;
    virtual void EnableCutLines(bool on) = 0;
    virtual void EnableContextMenu(bool on) = 0;

    // Lets the user interface handle what is pending, then waits; used between the steps of a
    // gliding scroll.
    virtual void YieldAndWait(int milliseconds) = 0;

    // Expires when the view is destroyed, so that an owner outliving it (a document closed after
    // the window) never calls it.
    std::weak_ptr<const void> Lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};
