/*
 * Draws a tool-bar volume control: a state icon, a caption and a horizontal track with a thumb for
 * a value from 0 to 1. Pressing in the track band captures the mouse, and the value follows the
 * pointer until release. In playback mode, a click on the icon mutes or restores the value. Each
 * change the user makes notifies accessibility and sends wxEVT_VOLUME_CHANGED synchronously;
 * SetValue only notifies accessibility.
 */
#include "ui/VolumeCtrl.h"

#include "skin/SkinImages.h"
#include "ui/CZSlider.h"
#include "ui/SkinColours.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/translation.h>

#include <algorithm>
#include <cmath>

wxDEFINE_EVENT(wxEVT_VOLUME_CHANGED, wxCommandEvent);

namespace {

constexpr int kTrackMargin = 10;  // the track runs from this column to this far from the right edge
constexpr int kTrackY = 35;
constexpr int kThumbY = 32;
constexpr int kCaptionX = 35;
// Indexes into the loaded slider pieces, both the enabled and the disabled sets.
enum Piece { kLeftEnd, kRightEnd, kMiddle, kThumb };

// Indexed by mode.
const char* const kCaptions[2] = {wxTRANSLATE("Change Volume"), wxTRANSLATE("Recording Level")};

}  // namespace

VolumeCtrl::VolumeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos)
    : wxControl(parent, id, pos, wxSize(kWidth, kHeight), wxBORDER_NONE),
      m_caption(wxGetTranslation(kCaptions[kPlayback])),
      m_icons{LoadSkinBundle(skin_volume_knob_0), LoadSkinBundle(skin_volume_knob_1),
              LoadSkinBundle(skin_volume_knob_2), LoadSkinBundle(skin_volume_knob_3),
              LoadSkinBundle(skin_volume_knob_4), LoadSkinBundle(skin_volume_knob_5),
              LoadSkinBundle(skin_volume_knob_6)},
      m_background(LoadSkinBundle(skin_tool_spacer_right)),
      m_pieces(LoadSliderPieces(true)),
      m_disabledPieces(LoadSliderPieces(false)) {
    // Every paint goes through a buffered DC; with the erase handler below doing nothing, the
    // background never flashes.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetLabel(m_caption);
    Bind(wxEVT_PAINT, &VolumeCtrl::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &VolumeCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &VolumeCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &VolumeCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &VolumeCtrl::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
    AttachAccessible(this);
}

void VolumeCtrl::SetMode(int mode) {
    // Any mode other than kRecording becomes kPlayback. Switching mode also re-enables the
    // control.
    m_mode = mode == kRecording ? kRecording : kPlayback;
    m_caption = wxGetTranslation(kCaptions[m_mode]);
    SetLabel(m_caption);
    Enable(true);
    Refresh();
}

void VolumeCtrl::SetValue(double value) {
    // Out-of-range values are clamped, so 1.4 becomes 1. No volume event is sent, so setting the
    // value from code does not echo back to the owner.
    m_value = std::clamp(value, 0.0, 1.0);
    Refresh();
    NotifyAccessibleChanged();
}

bool VolumeCtrl::SetAccessibleValue(double percent) {
    if (!IsEnabled())
        return false;
    // Percent maps to the 0..1 value, so 50 becomes 0.5; a disabled control rejects the change.
    SetValue(percent / 100);
    SendChanged();
    return true;
}

bool VolumeCtrl::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    // The repaint is unconditional: the icon, text colour and track pieces all depend on the
    // enabled state.
    Refresh();
    return changed;
}

int VolumeCtrl::IconLook() const {
    // Recording mode shows a fixed icon, 5 or 6 by enabled state. Playback picks one of five icons
    // by value, for example 0.3 gives icon 2.
    if (m_mode == kRecording)
        return IsEnabled() ? 5 : 6;
    if (m_value <= 0)
        return 0;
    if (m_value < 0.25)
        return 1;
    if (m_value < 0.5)
        return 2;
    if (m_value < 0.75)
        return 3;
    return 4;
}

wxRect VolumeCtrl::IconRect() { return wxRect(2, 0, 31, kTrackBandTop); }

int VolumeCtrl::ThumbCentre() const {
    // The value maps linearly onto the range between the margins. For example, at width 120 the
    // span is 100, and 0.5 puts the centre at 10 + 50 = 60.
    return kTrackMargin + static_cast<int>(std::lround(m_value * (GetClientSize().x - 2 * kTrackMargin)));
}

void VolumeCtrl::Render(wxDC& dc) {
    const wxSize size = GetClientSize();
    const auto picture = [this](const wxBitmapBundle& bundle) { return bundle.GetBitmapFor(this); };

    // The tool bar's own background continues behind the control.
    const wxBitmap tile = picture(m_background);
    // At least 1, so a bundle with no size cannot stall the tiling loop.
    const int tileWidth = std::max(1, m_background.GetDefaultSize().x);
    for (int x = 0; tile.IsOk() && x < size.x; x += tileWidth)
        dc.DrawBitmap(tile, x, 0, true);

    const wxBitmap icon = picture(m_icons[IconLook()]);
    if (icon.IsOk())
        dc.DrawBitmap(icon, IconRect().GetPosition(), true);

    const bool enabled = IsEnabled();
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(8);
    dc.SetFont(font);
    dc.SetTextForeground(enabled ? wxColour(SkinColours::kText) : wxColour(SkinColours::kDisabledText));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The caption goes on two lines, and smaller where the desktop's font is too wide for them.
    const wxRect captionArea(kCaptionX, 0, size.x - kCaptionX, kTrackBandTop);
    wxString caption = m_caption;
    if (dc.GetTextExtent(caption).x > captionArea.width)
        caption.Replace(" ", "\n", false);
    // Each pass sets the font half a point smaller, down to 6 points at the least, while the
    // widest line still overruns the area.
    for (double points = 8; points > 6 && dc.GetMultiLineTextExtent(caption).x > captionArea.width; points -= 0.5) {
        font.SetFractionalPointSize(points - 0.5);
        dc.SetFont(font);
    }
    dc.DrawLabel(caption, captionArea, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);

    // The track reaches half a thumb beyond both ends of the value range.
    const auto& pieces = enabled ? m_pieces : m_disabledPieces;
    const int half = pieces[kThumb].GetDefaultSize().x / 2;
    const int leftEnd = kTrackMargin - half;
    // With a 10-pixel thumb (half = 5) at width 120, the left end starts at 5 and the right end
    // image ends at 115.
    const int rightEnd = size.x - kTrackMargin + half - pieces[kRightEnd].GetDefaultSize().x;
    const wxBitmap middle = picture(pieces[kMiddle]);
    const int middleWidth = std::max(1, pieces[kMiddle].GetDefaultSize().x);
    // Middle tiles are drawn first and stop before the right end, so the end images drawn next
    // cover where the tiles meet them.
    for (int x = leftEnd + pieces[kLeftEnd].GetDefaultSize().x; middle.IsOk() && x < rightEnd; x += middleWidth)
        dc.DrawBitmap(middle, x, kTrackY, true);
    for (auto [piece, x] : {std::pair{kLeftEnd, leftEnd}, std::pair{kRightEnd, rightEnd}})
        if (const wxBitmap end = picture(pieces[piece]); end.IsOk())
            dc.DrawBitmap(end, x, kTrackY, true);
    if (const wxBitmap thumb = picture(pieces[kThumb]); thumb.IsOk())
        dc.DrawBitmap(thumb, ThumbCentre() - half, kThumbY, true);
}

void VolumeCtrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void VolumeCtrl::OnLeftDown(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    // A press anywhere in the band's rows starts a drag; the x position alone sets the value.
    if (point.y >= kTrackBandTop && point.y <= kTrackBandBottom) {
        m_dragging = true;
        // Capture keeps motion and release arriving while the pointer is outside the control.
        if (!HasCapture())
            CaptureMouse();
        FollowPointer(point.x);
        return;
    }
    if (m_mode == kPlayback && IconRect().Contains(point)) {
        // Silent: the value from before the last mute comes back; else the control goes silent.
        if (m_value <= 0) {
            // Restoring brings back the value saved at the last mute.
            m_value = m_valueBeforeMute;
        } else {
            m_valueBeforeMute = m_value;
            m_value = 0;
        }
        Refresh();
        SendChanged();
    }
}

void VolumeCtrl::OnMotion(wxMouseEvent& event) {
    // Motion changes the value only while a drag is on and the button is still down.
    if (m_dragging && event.LeftIsDown())
        FollowPointer(event.GetPosition().x);
}

void VolumeCtrl::OnLeftUp(wxMouseEvent& event) {
    // The release position is applied once more before the drag ends.
    if (m_dragging)
        FollowPointer(event.GetPosition().x);
    EndDrag();
}

void VolumeCtrl::EndDrag() {
    m_dragging = false;
    // The capture is released only if held, so a release after capture loss does no harm.
    if (HasCapture())
        ReleaseMouse();
}

void VolumeCtrl::FollowPointer(int x) {
    const int span = GetClientSize().x - 2 * kTrackMargin;
    // For example, at width 120 the span is 100, so x = 35 gives 25 / 100 = 0.25. Points past the
    // margins clamp to 0 or 1, and a control with no span gives 0.
    const double value = span > 0 ? std::clamp(static_cast<double>(x - kTrackMargin) / span, 0.0, 1.0) : 0.0;
    // An unchanged value sends no event, so small moves within one value stay quiet.
    if (value == m_value)
        return;
    m_value = value;
    Refresh();
    SendChanged();
}

void VolumeCtrl::SendChanged() {
    NotifyAccessibleChanged();
    wxCommandEvent event(wxEVT_VOLUME_CHANGED, GetId());
    event.SetEventObject(this);
    // Handlers run before SendChanged returns, and the event moves on to the parent when
    // unhandled.
    GetEventHandler()->ProcessEvent(event);
}
