/*
 * Draws six labelled file-info texts inside a double-lined group frame with a caption, over the
 * main window's gradient. The setters only store the texts or the colour and call Refresh; all
 * drawing happens in Render. The paint handler calls Render with a buffered DC, and Render can
 * also be given any other DC.
 */
#include "app/FileInfoBox.h"

#include "skin/SkinImages.h"
#include "ui/MainGradient.h"
#include "ui/SkinColours.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/translation.h>

namespace {

// The untranslated label and the rectangle that both places and clips its value text.
struct Label {
    const char* text;
    wxRect rect;
};

// Indexed by the same i as m_texts, so the order must follow the Text enum: left column at x 15
// and 125 wide, right column at x 145 and 135 wide, rows 20 pixels apart; wxTRANSLATE only marks
// the strings, and Render translates them.
const Label kLabels[FileInfoBox::kTextCount] = {
    {wxTRANSLATE("Format: "), {15, 20, 125, 20}},   {wxTRANSLATE("Size: "), {15, 40, 125, 20}},
    {wxTRANSLATE("Duration: "), {15, 60, 125, 20}}, {wxTRANSLATE("Bitrate: "), {145, 20, 135, 20}},
    {wxTRANSLATE("Sample rate: "), {145, 40, 135, 20}}, {wxTRANSLATE("Channels count: "), {145, 60, 135, 20}},
};

// The group frame starts this far below the top; its top edge leaves a gap for the caption.
constexpr int kFrameTop = 6;
// The top line is left undrawn from x 10 to x 60, where the caption starting at x 15 sits.
constexpr int kCaptionGapLeft = 10;
constexpr int kCaptionGapRight = 60;
constexpr int kCaptionX = 15;
// Size of the corner pictures; the straight lines stop this far from each corner so the pictures
// cover the turns.
constexpr int kCorner = 6;

}  // namespace

FileInfoBox::FileInfoBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : m_corners{LoadSkinBundle(skin_panel_corner_tl), LoadSkinBundle(skin_panel_corner_tr),
                LoadSkinBundle(skin_panel_corner_bl), LoadSkinBundle(skin_panel_corner_br)} {
    // The paint background style is set before Create, which wxWidgets needs for buffered
    // painting; the empty erase handler keeps the background from being cleared before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, 0, "panel");
    Bind(wxEVT_PAINT, &FileInfoBox::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void FileInfoBox::SetText(Text which, const wxString& text) {
    m_texts[which] = text;
    Refresh();
}

void FileInfoBox::SetTexts(const std::array<wxString, kTextCount>& texts) {
    m_texts = texts;
    Refresh();
}

void FileInfoBox::Clear() { SetTexts({}); }

void FileInfoBox::SetTextColour(const wxColour& colour) {
    m_textColour = colour;
    Refresh();
}

void FileInfoBox::Render(wxDC& dc) {
    const wxSize size = GetClientSize();
    PaintMainGradientBehind(*this, dc);

    // Two lines round the box, the outer black and the inner lighter, with corner pictures
    // covering where they turn.
    const int left = 0, top = kFrameTop, right = size.x - 1, bottom = size.y - 1;
    const wxColour lines[2] = {*wxBLACK, wxColour(SkinColours::kPageFrameInner)};
    for (int i = 0; i < 2; ++i) {
        dc.SetPen(wxPen(lines[i]));
        // The inner line is inset by one pixel on every side; for the default 299 by 85 box, the
        // outer line runs along x 0 to 298 and y 6 to 84, the inner along x 1 to 297 and y 7 to
        // 83.
        const int l = left + i, t = top + i, r = right - i, b = bottom - i;
        dc.DrawLine(l + kCorner, t, kCaptionGapLeft, t);
        dc.DrawLine(kCaptionGapRight, t, r - kCorner + 1, t);
        dc.DrawLine(l + kCorner, b, r - kCorner + 1, b);
        dc.DrawLine(l, t + kCorner, l, b - kCorner + 1);
        dc.DrawLine(r, t + kCorner, r, b - kCorner + 1);
    }
    // Each picture's far edge lands on the outer line: with kCorner 6 and right 298, the right
    // corners start at x 293; a picture that failed to load is skipped.
    const wxPoint corners[4] = {{left, top},
                                {right - kCorner + 1, top},
                                {left, bottom - kCorner + 1},
                                {right - kCorner + 1, bottom - kCorner + 1}};
    for (size_t i = 0; i < m_corners.size(); ++i) {
        if (m_corners[i].IsOk())
            dc.DrawBitmap(m_corners[i].GetBitmapFor(this), corners[i], true);
    }

    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(8);
    dc.SetFont(font);
    dc.SetTextForeground(m_textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int captionHeight = dc.GetCharHeight();
    // The caption is centred on the frame's top line, so its y is 6 minus half the character
    // height.
    dc.DrawText(_("File Info"), kCaptionX, top - captionHeight / 2);
    for (int i = 0; i < kTextCount; ++i) {
        // Clipping keeps a long value from running into the next column or row.
        dc.SetClippingRegion(kLabels[i].rect);
        dc.DrawText(wxGetTranslation(kLabels[i].text) + m_texts[i], kLabels[i].rect.GetPosition());
        dc.DestroyClippingRegion();
    }
}

void FileInfoBox::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}
