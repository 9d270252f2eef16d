/*
 * Lays out, paints and drives a skinned slider from one thumb position between 0 and 1 plus a
 * range. ComputeSliderGeometry turns the client width, title flag and position into pixel places,
 * and painting and mouse handling both read them. Dragging, typing into the value box and
 * assistive technology each change the position, refresh and report through SendValueChanged,
 * while SetValue moves the thumb without an event. Subclasses supply only the background.
 */
#include "ui/CZSlider.h"

#include "skin/SkinImages.h"
#include "ui/SkinColours.h"
#include "ui/FilteredInputBox.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

wxDEFINE_EVENT(wxEVT_SLIDER_VALUE_CHANGED, wxCommandEvent);

namespace {

// The track runs from x 20 to 88 pixels short of the right edge, so its length is the width minus
// 108.
constexpr int kTrackStart = 20;
constexpr int kTrackEndMargin = 88; // the track ends this far from the right edge
constexpr int kValueBoxWidth = 38;
constexpr int kValueBoxHeight = 20;
constexpr int kCorner = 6;
enum Piece { kLeftEnd, kRightEnd, kMiddle, kThumb };

wxFont SmallFont() {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(8);
    return font;
}

// Repeats the picture across the rectangle (rows and columns), clipped to it.
void Tile(wxDC& dc, const wxBitmap& picture, const wxRect& area) {
    const wxSize size = picture.IsOk() ? picture.GetLogicalSize() : wxSize();
    // A missing picture or an empty area draws nothing, which also keeps the loops from stepping
    // by zero.
    if (size.x <= 0 || size.y <= 0 || area.IsEmpty())
        return;
    wxDCClipper clip(dc, area);
    // Tiles start at the area's top-left and step by the picture size; the clipper cuts the last
    // row and column where they overrun.
    for (int y = area.y; y < area.GetBottom() + 1; y += size.y)
        for (int x = area.x; x < area.GetRight() + 1; x += size.x)
            dc.DrawBitmap(picture, x, y, true);
}

} // namespace

bool SliderGeometry::InDragBand(wxPoint point) const {
    // For a track line at y 10, presses from y 5 to 15 count.
    return std::abs(point.y - trackY) <= 5 && point.x >= trackLeft && point.x <= trackRight;
}

double SliderGeometry::PositionAt(int x) const {
    // Example: a track from 20 to 212 and x 116 give 96 / 192 = 0.5. Presses beyond either end
    // clamp to 0 or 1, and a track of zero or negative length gives 0.
    const int length = trackRight - trackLeft;
    if (length <= 0)
        return 0;
    return std::clamp(static_cast<double>(x - trackLeft) / length, 0.0, 1.0);
}

std::array<wxBitmapBundle, 4> LoadSliderPieces(bool enabled) {
    if (enabled)
        return {LoadSkinBundle(skin_slider_track_left), LoadSkinBundle(skin_slider_track_right),
                LoadSkinBundle(skin_slider_track_middle), LoadSkinBundle(skin_slider_thumb)};
    return {LoadSkinBundle(skin_slider_track_left_disabled), LoadSkinBundle(skin_slider_track_right_disabled),
            LoadSkinBundle(skin_slider_track_middle_disabled), LoadSkinBundle(skin_slider_thumb_disabled)};
}

SliderGeometry ComputeSliderGeometry(wxSize client, bool titled, double position,
                                     int thumbWidth, int trackRightEndWidth,
                                     const std::array<int, 3>& labelOffsets) {
    const int w = client.x;
    const int length = w - 108;
    SliderGeometry g;
    g.top = titled ? CZSlider::kTitleHeight : 0;
    g.trackY = 10 + g.top;
    g.trackLeft = kTrackStart;
    g.trackRight = w - kTrackEndMargin;
    // The thumb is centred on its track point: width 300 gives length 192, and position 0.5 with a
    // 10-pixel thumb puts its left edge at 96 + 20 - 5 = 111.
    g.thumb = wxPoint(static_cast<int>(length * position + kTrackStart) - thumbWidth / 2, 7 + g.top);
    g.trackLeftEndX = kTrackStart - thumbWidth / 2;
    // The end pieces reach half a thumb beyond the track on both sides; the right one is set back
    // by its own width so that its right edge lands there.
    g.trackRightEndX = w + thumbWidth / 2 - trackRightEndWidth - kTrackEndMargin;
    for (int k = 0; k <= 10; ++k)
        g.ticks[k] = static_cast<int>(kTrackStart + k * length / 10.0);
    g.tickTop = 18 + g.top;
    g.tickBottom = 23 + g.top;
    for (int i = 0; i < 3; ++i)
        g.labels[i] = wxRect(g.ticks[i * 5] - labelOffsets[i], 25 + g.top,
                             labelOffsets[i] * 2 + 5, 10);
    // The 38-pixel value box ends 30 pixels from the right edge, which leaves the unit its place
    // at 25.
    g.valueBox = wxPoint(w - 68, 10 + g.top);
    g.unit = wxRect(w - 25, 13 + g.top, 15, 10);
    g.title = wxRect(5, 0, w, 16);
    return g;
}

CZSlider::CZSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE),
      m_corners{LoadSkinBundle(skin_slider_corner_tl), LoadSkinBundle(skin_slider_corner_tr),
                LoadSkinBundle(skin_slider_corner_bl), LoadSkinBundle(skin_slider_corner_br)},
      m_edges{LoadSkinBundle(skin_slider_edge_top), LoadSkinBundle(skin_slider_edge_bottom),
              LoadSkinBundle(skin_slider_edge_left), LoadSkinBundle(skin_slider_edge_right)},
      m_pieces(LoadSliderPieces(true)),
      m_disabledPieces(LoadSliderPieces(false)) {
    // The paint background style lets wxAutoBufferedPaintDC draw the whole control in OnPaint, and
    // the empty erase handler stops the background from being cleared first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_valueBox = new SpecInputBox(this, kValueBoxId, "", wxDefaultPosition,
                                  wxSize(kValueBoxWidth, kValueBoxHeight));
    m_valueBox->SetMode(SpecInputBox::kNumber);
    PlaceValueBox();
    // Called here, before anything can ask for the accessible object, as AttachAccessible
    // requires.
    AttachAccessible(this);
    Bind(wxEVT_PAINT, &CZSlider::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    for (const wxEventTypeTag<wxMouseEvent>& type :
         std::initializer_list<wxEventTypeTag<wxMouseEvent>>
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
          wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
          wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        Bind(type, &CZSlider::OnMouse, this);
    Bind(wxEVT_TEXT, &CZSlider::OnValueText, this, kValueBoxId);
    // The value box follows the width: it lies at a fixed distance from the right edge.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceValueBox();
        Refresh();
        event.Skip();
    });
}

void CZSlider::SetRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    // The thumb position is kept, so the value it stands for follows the new range until SetValue
    // is called.
    m_valueBox->SetRange(minimum, maximum);
}

void CZSlider::SetValue(double value) {
    // An empty range (also before SetRange) keeps the thumb at the left end.
    const double span = m_maximum - m_minimum;
    // Example: a range of 0 to 100 and a value of 37.6 give position 0.376, and the box shows
    // floor(37.6 + 0.5) = 38. Values outside the range pin the thumb to an end.
    m_position = span != 0 ? std::clamp((value - m_minimum) / span, 0.0, 1.0) : 0.0;
    m_valueBox->SetValue(wxString::Format(
        "%d", static_cast<int>(std::floor(m_minimum + span * m_position + 0.5))));
    Refresh();
    NotifyAccessibleChanged();
}

std::optional<AccessibleSource::Range> CZSlider::AccessibleValue() const {
    return Range{std::floor(m_minimum + (m_maximum - m_minimum) * m_position + 0.5), m_minimum, m_maximum};
}

bool CZSlider::SetAccessibleValue(double value) {
    // A disabled slider refuses the change. Otherwise the change acts as a user edit and sends its
    // event.
    if (!IsEnabled())
        return false;
    SetValue(value);
    SendValueChanged();
    return true;
}

int CZSlider::GetValue() {
    m_position = std::clamp(m_position, 0.0, 1.0);
    const int rounded =
        static_cast<int>(std::floor(m_minimum + (m_maximum - m_minimum) * m_position + 0.5));
    long typed = 0;
    // Example: a range of -50 to 0 with "-80" in the box gives -50. Text that doesn't parse, or
    // that lies within the range, yields the thumb's rounded value.
    if (m_valueBox->GetValue().ToLong(&typed) && (typed < m_minimum || typed > m_maximum))
        return static_cast<int>(std::clamp<double>(typed, m_minimum, m_maximum));
    return rounded;
}

void CZSlider::SetTitle(const wxString& title) {
    m_title = title;
    Refresh();
}

void CZSlider::SetUnit(const wxString& unit) {
    m_unit = unit;
    Refresh();
}

void CZSlider::SetLabelOffsets(int minimum, int middle, int maximum) {
    m_labelOffsets = {minimum, middle, maximum};
    Refresh();
}

void CZSlider::SetTitled(bool titled) {
    m_titled = titled;
    // The title shifts everything down by 16 pixels, the value box included, so the box is placed
    // again.
    PlaceValueBox();
    Refresh();
}

bool CZSlider::Enable(bool enable) {
    // The refresh repaints with the disabled pieces and text colour. The result tells whether the
    // state changed.
    const bool changed = wxControl::Enable(enable);
    Refresh();
    return changed;
}

SliderGeometry CZSlider::Geometry() const {
    return ComputeSliderGeometry(GetClientSize(), m_titled, m_position,
                                 m_pieces[kThumb].GetDefaultSize().x,
                                 m_pieces[kRightEnd].GetDefaultSize().x, m_labelOffsets);
}

std::array<wxString, 3> CZSlider::LabelTexts() const {
    // The int casts truncate: a range of 0 to 75 labels its middle 37.
    return {wxString::Format("%d", static_cast<int>(m_minimum)),
            wxString::Format("%d", static_cast<int>(m_minimum + (m_maximum - m_minimum) / 2)),
            wxString::Format("%d", static_cast<int>(m_maximum))};
}

void CZSlider::PlaceValueBox() { m_valueBox->Move(Geometry().valueBox); }

void CZSlider::Render(wxDC& dc) {
    const wxSize size = GetClientSize();
    const SliderGeometry g = Geometry();
    const bool enabled = IsEnabled();
    // Painting order: background, track, thumb, then the scale, the frame with its corners on top,
    // and last the unit and title.
    const auto& pieces = enabled ? m_pieces : m_disabledPieces;
    const auto picture = [this](const wxBitmapBundle& bundle) { return bundle.GetBitmapFor(this); };

    PaintBackground(dc);

    const wxBitmap leftEnd = picture(pieces[kLeftEnd]);
    const wxBitmap rightEnd = picture(pieces[kRightEnd]);
    const wxBitmap middle = picture(pieces[kMiddle]);
    const int trackHeight = middle.IsOk() ? middle.GetLogicalHeight() : 0;
    // The tiled middle runs from the left end piece's right edge to the right piece's left edge.
    const int middleFrom = g.trackLeftEndX + (leftEnd.IsOk() ? leftEnd.GetLogicalWidth() : 0);
    Tile(dc, middle, wxRect(middleFrom, g.trackY, g.trackRightEndX - middleFrom, trackHeight));
    if (leftEnd.IsOk())
        dc.DrawBitmap(leftEnd, g.trackLeftEndX, g.trackY, true);
    if (rightEnd.IsOk())
        dc.DrawBitmap(rightEnd, g.trackRightEndX, g.trackY, true);

    const wxBitmap thumb = picture(pieces[kThumb]);
    if (thumb.IsOk())
        dc.DrawBitmap(thumb, g.thumb, true);

    const wxColour textColour = enabled ? wxColour(SkinColours::kText)
                                        : wxColour(SkinColours::kDisabledText);
    dc.SetPen(wxPen(textColour));
    dc.SetFont(SmallFont());
    dc.SetTextForeground(textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int x : g.ticks)
        dc.DrawLine(x, g.tickTop, x, g.tickBottom);
    const std::array<wxString, 3> labels = LabelTexts();
    for (int i = 0; i < 3; ++i)
        dc.DrawLabel(labels[i], g.labels[i], wxALIGN_LEFT | wxALIGN_TOP);

    const int bottom = size.y - kCorner;
    const int right = size.x - kCorner;
    const wxSize edge[4] = {m_edges[0].GetDefaultSize(), m_edges[1].GetDefaultSize(),
                            m_edges[2].GetDefaultSize(), m_edges[3].GetDefaultSize()};
    // Edges fill the space between the 6-pixel corners. A 300-wide control tiles its top and
    // bottom edges over 288 columns from x 6; a 60-high titled one tiles its sides over 60 - 12 -
    // 16 = 32 rows.
    const int columns = right - kCorner;
    const int rows = bottom - (g.top + kCorner);
    Tile(dc, picture(m_edges[0]), wxRect(kCorner, g.top, columns, edge[0].y));
    Tile(dc, picture(m_edges[1]), wxRect(kCorner, size.y - edge[1].y, columns, edge[1].y));
    Tile(dc, picture(m_edges[2]), wxRect(0, g.top + kCorner, edge[2].x, rows));
    Tile(dc, picture(m_edges[3]), wxRect(size.x - edge[3].x, g.top + kCorner, edge[3].x, rows));
    // The corners are drawn last so they cover the ends of the edge tiles; the top pair starts at
    // g.top, below any title.
    const wxPoint corners[4] = {{0, g.top}, {right, g.top}, {0, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        const wxBitmap corner = picture(m_corners[i]);
        if (corner.IsOk())
            dc.DrawBitmap(corner, corners[i], true);
    }

    dc.DrawLabel(m_unit, g.unit, wxALIGN_LEFT | wxALIGN_TOP);
    if (m_titled)
        dc.DrawLabel(m_title, g.title, wxALIGN_LEFT | wxALIGN_TOP);
}

void CZSlider::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void CZSlider::OnMouse(wxMouseEvent& event) {
    const SliderGeometry g = Geometry();
    const wxPoint point = event.GetPosition();
    // A left press starts a drag only inside the drag band. During a drag, each event with the
    // left button still down moves the thumb, and any other event ends the drag.
    if (event.LeftDown()) {
        m_dragging = g.InDragBand(point);
        if (!m_dragging)
            return;
    } else if (!(m_dragging && event.LeftIsDown())) {
        m_dragging = false;
        return;
    }
    m_position = g.PositionAt(point.x);
    m_valueBox->SetValue(wxString::Format(
        "%d", static_cast<int>(m_minimum + (m_maximum - m_minimum) * m_position)));
    Refresh();
    // m_position is updated before the event goes out, so handlers that call GetValue see the new
    // value.
    SendValueChanged();
}

void CZSlider::OnValueText(wxCommandEvent&) {
    const wxString text = m_valueBox->GetValue();
    long typed = 0;
    if (!text.ToLong(&typed))
        typed = 0;
    // Empty text and a lone minus sign are skipped, so a number still being typed isn't replaced.
    // Text that doesn't parse counts as 0, and a value equal to the current one changes nothing.
    if (typed != GetValue() && !text.empty() && text != "-") {
        SetValue(typed);
        SendValueChanged();
    }
}

void CZSlider::SendValueChanged() {
    // Used by every user-driven change (drag, typing, assistive technology) and never by SetValue;
    // ProcessEvent runs the handlers before it returns.
    NotifyAccessibleChanged();
    wxCommandEvent event(wxEVT_SLIDER_VALUE_CHANGED, GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}
