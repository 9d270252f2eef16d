// Shots of the skin: every picture of each button family in each of its states, as a window draws
// them (so that the 2x pictures show at scale 2), real image buttons on the backgrounds they sit
// on, and radio buttons in each state.
#include "Screenshots.h"
#include "skin/SkinImages.h"
#include "ui/CZRadioButton.h"
#include "ui/FlickFreeButton.h"
#include "ui/MainGradient.h"
#include "ui/SetButtonImages.h"
#include "ui/SkinColours.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

using Row = std::vector<const SkinImage*>;
// Pixels around and between pictures, across a row and between rows; Sheet's sizing and its paint
// handler both use it, so the two stay in step.
constexpr int kGap = 6;

// A panel showing rows of pictures side by side, kGap pixels apart, on the panel colour.
wxWindow* Sheet(wxFrame* host, const std::vector<Row>& rows)
{
    // The panel is sized in one pass, and painting repeats the same arithmetic: a row is kGap plus
    // each picture's width plus kGap wide, and its tallest picture plus kGap high. One row of two
    // 40x20 pictures gives a panel 6+46+46 = 98 wide and 6+20+6 = 32 tall. An empty row still adds
    // kGap, and no rows give a 6x6 panel.
    std::vector<std::vector<wxBitmapBundle>> bundles;
    wxSize size(kGap, kGap);
    for (const Row& row : rows) {
        // Bundles are loaded once here and copied into the paint handler, so painting never
        // reloads them and they outlive this call.
        bundles.emplace_back();
        wxSize rowSize(kGap, 0);
        for (const SkinImage* image : row) {
            bundles.back().push_back(LoadSkinBundle(*image));
            // Layout goes by each bundle's default size, not by the bitmap painted, and the paint
            // handler advances by the same default size.
            const wxSize picture = bundles.back().back().GetDefaultSize();
            rowSize.x += picture.x + kGap;
            rowSize.y = std::max(rowSize.y, picture.y);
        }
        size.x = std::max(size.x, rowSize.x);
        size.y += rowSize.y + kGap;
    }
    auto* panel = new wxPanel(host, wxID_ANY, wxDefaultPosition, size);
    // The paint background style is what wxAutoBufferedPaintDC needs; the handler clears to the
    // panel colour itself.
    panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    panel->Bind(wxEVT_PAINT, [panel, bundles](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(panel);
        dc.SetBackground(wxBrush(SkinColours::kPanel));
        dc.Clear();
        int y = kGap;
        for (const auto& row : bundles) {
            int x = kGap;
            int height = 0;
            for (const wxBitmapBundle& bundle : row) {
                // GetBitmapFor picks the bundle's bitmap for the panel's display scale; true draws
                // through the bitmap's mask.
                dc.DrawBitmap(bundle.GetBitmapFor(panel), x, y, true);
                x += bundle.GetDefaultSize().x + kGap;
                height = std::max(height, bundle.GetDefaultSize().y);
            }
            // Each row moves down by its tallest picture plus kGap, matching the height added for
            // it when sizing.
            y += height + kGap;
        }
    });
    return panel;
}

// The tool sets in tool bar order (Stop after Play), each as normal, pressed, hover, disabled.
#define CADENZO_TOOL_SET(name)                                                                     \
    Row                                                                                            \
    {                                                                                              \
        &skin_tool_##name##_normal, &skin_tool_##name##_pressed, &skin_tool_##name##_hover,        \
            &skin_tool_##name##_disabled                                                           \
    }
// Each row holds one tool's pictures in the macro's order: normal, pressed, hover, disabled.
// kToolStates and kToolBar index into it by position (index 12 is play, 14 record), so reordering
// the sets or the macro changes both shots.
const std::vector<Row> kToolSets = {
    CADENZO_TOOL_SET(open),    CADENZO_TOOL_SET(save),    CADENZO_TOOL_SET(copy),
    CADENZO_TOOL_SET(paste),   CADENZO_TOOL_SET(delete),  CADENZO_TOOL_SET(crop),
    CADENZO_TOOL_SET(split),   CADENZO_TOOL_SET(join),    CADENZO_TOOL_SET(fadein),
    CADENZO_TOOL_SET(fadeout), CADENZO_TOOL_SET(silence), CADENZO_TOOL_SET(normalize),
    CADENZO_TOOL_SET(play),    CADENZO_TOOL_SET(stop),    CADENZO_TOOL_SET(record)};
#undef CADENZO_TOOL_SET

// The four states of every tool set, one state per row: normal, hover, pressed, disabled.
const ShotRegistration kToolStates("skin_tool_states", [](wxFrame* host) {
    // Turns per-tool rows into per-state rows. Set indices 0, 2, 1, 3 are normal, hover, pressed,
    // disabled, which swaps the macro's pressed and hover. Each of the four rows ends with 15
    // pictures, one per tool in tool bar order.
    std::vector<Row> rows(4);
    for (const Row& set : kToolSets) {
        rows[0].push_back(set[0]);
        rows[1].push_back(set[2]);
        rows[2].push_back(set[1]);
        rows[3].push_back(set[3]);
    }
    return Sheet(host, rows);
});

// Two rows, normal above pressed, in the order minimize, maximize, restore, close.
const ShotRegistration kCaptionStates("skin_caption_states", [](wxFrame* host) {
    return Sheet(host, {
                           {&skin_caption_minimize_normal, &skin_caption_maximize_normal,
                            &skin_caption_restore_normal, &skin_caption_close_normal},
                           {&skin_caption_minimize_pressed, &skin_caption_maximize_pressed,
                            &skin_caption_restore_pressed, &skin_caption_close_pressed},
                       });
});

// Dialog buttons, normal above pressed; the about box's close button ends both rows.
const ShotRegistration kDialogButtonStates("skin_dialog_button_states", [](wxFrame* host) {
    return Sheet(host,
                 {
                     {&skin_button_ok_normal, &skin_button_cancel_normal, &skin_button_yes_normal,
                      &skin_button_no_normal, &skin_about_close_normal},
                     {&skin_button_ok_pressed, &skin_button_cancel_pressed,
                      &skin_button_yes_pressed, &skin_button_no_pressed, &skin_about_close_pressed},
                 });
});

// Each column is one split button, shown normal, pressed and disabled from top to bottom.
const ShotRegistration kSplitButtonStates("skin_split_button_states", [](wxFrame* host) {
    return Sheet(
        host,
        {
            {&skin_split_split_simple_normal, &skin_split_split_expert_normal,
             &skin_split_remove_simple_normal, &skin_split_remove_expert_normal,
             &skin_split_default_normal, &skin_split_expert_normal, &skin_split_simple_normal},
            {&skin_split_split_simple_pressed, &skin_split_split_expert_pressed,
             &skin_split_remove_simple_pressed, &skin_split_remove_expert_pressed,
             &skin_split_default_pressed, &skin_split_expert_pressed, &skin_split_simple_pressed},
            {&skin_split_split_simple_disabled, &skin_split_split_expert_disabled,
             &skin_split_remove_simple_disabled, &skin_split_remove_expert_disabled,
             &skin_split_default_disabled, &skin_split_expert_disabled,
             &skin_split_simple_disabled},
        });
});

// The states are crossed: the first row shows split active with tags inactive, the second the
// reverse.
const ShotRegistration kTabStates("skin_tab_states", [](wxFrame* host) {
    return Sheet(host, {{&skin_tab_split_active, &skin_tab_tags_inactive},
                        {&skin_tab_split_inactive, &skin_tab_tags_active}});
});

// The small pieces: slider, radio marks, knob, progress cells, waveform and scroller marks, tray.
const ShotRegistration kSmallPieces("skin_small_pieces", [](wxFrame* host) {
    // One row per group named above; the panel takes the width of its widest row, the slider row
    // of 16 pictures.
    return Sheet(
        host,
        {
            {&skin_slider_corner_tl, &skin_slider_corner_tr, &skin_slider_corner_bl,
             &skin_slider_corner_br, &skin_slider_edge_top, &skin_slider_edge_bottom,
             &skin_slider_edge_left, &skin_slider_edge_right, &skin_slider_track_left,
             &skin_slider_track_middle, &skin_slider_track_right, &skin_slider_thumb,
             &skin_slider_track_left_disabled, &skin_slider_track_middle_disabled,
             &skin_slider_track_right_disabled, &skin_slider_thumb_disabled},
            {&skin_panel_corner_tl, &skin_panel_corner_tr, &skin_panel_corner_bl,
             &skin_panel_corner_br, &skin_radio_selected, &skin_radio_unselected,
             &skin_radio_disabled, &skin_filelist_mark, &skin_frame_separator_a,
             &skin_frame_separator_b},
            {&skin_volume_plate, &skin_volume_knob_0, &skin_volume_knob_1, &skin_volume_knob_2,
             &skin_volume_knob_3, &skin_volume_knob_4, &skin_volume_knob_5, &skin_volume_knob_6},
            {&skin_progress_cell_empty, &skin_progress_cell_green, &skin_progress_cell_yellow,
             &skin_progress_cell_red, &skin_graph_cut_top, &skin_graph_cut_bottom,
             &skin_graph_region_delete, &skin_scroll_back, &skin_scroll_thumb,
             &skin_scroll_mark_inside, &skin_scroll_mark_outside},
            {&skin_scroll_left_normal, &skin_scroll_left_pressed, &skin_scroll_right_normal,
             &skin_scroll_right_pressed, &skin_scroll_zoomin_normal, &skin_scroll_zoomin_pressed,
             &skin_scroll_zoomout_normal, &skin_scroll_zoomout_pressed},
            {&skin_tray_idle, &skin_tray_recording, &skin_tray_menu_start, &skin_tray_menu_stop,
             &skin_tray_menu_show, &skin_tray_menu_exit, &skin_tray_menu_preferences,
             &skin_about_picture},
        });
});

// Real tool buttons as the main window lays them out: the bar's left cap, the buttons (Copy,
// Paste and Delete disabled, as without a selection), the tile and the right cap, on the gradient.
const ShotRegistration kToolBar("skin_tool_bar", [](wxFrame* host) {
    // The panel is 2*6 + 8 + 7*46 + 40 = 382 wide and 54 + 12 = 66 tall. kButtons must equal the
    // count of tools in the list below, or the tile and right cap stop fitting.
    constexpr int kTop = 6, kLeft = 6, kTile = 40, kButtons = 7;
    auto* panel = new wxPanel(host, wxID_ANY, wxDefaultPosition,
                              wxSize(2 * kLeft + 8 + kButtons * 46 + kTile, 54 + 2 * kTop));
    panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Buttons start 4 pixels right of the left cap and sit 46 pixels apart, each 46x54 at kTop.
    int x = kLeft + 4;
    // Indices into kToolSets: open, save, copy, paste, delete, play and record; stop (13) is left
    // out.
    for (int tool : {0, 1, 2, 3, 4, 12, 14}) {
        const Row& set = kToolSets[tool];
        auto* button = new FlickFreeButton(panel, wxID_ANY, wxPoint(x, kTop), wxSize(46, 54));
        // The set's four pictures are passed in their stored order: normal, pressed, hover,
        // disabled.
        SetButtonImages(button, set[0], set[1], set[2], set[3]);
        // Disables indices 2 to 4: copy, paste and delete.
        button->Enable(tool < 2 || tool > 4);
        x += 46;
    }
    // x now holds the end of the last button, 10 + 7*46 = 332; captured by value, it places the
    // tile and the right cap.
    panel->Bind(wxEVT_PAINT, [panel, x](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(panel);
        // The gradient spans the panel's full client width, behind the caps and under the buttons.
        PaintMainGradient(dc, 594, 24, panel->GetClientSize().x);
        const wxBitmap left = LoadSkinBundle(skin_tool_spacer_left).GetBitmapFor(panel);
        const wxBitmap tile = LoadSkinBundle(skin_tool_spacer_right).GetBitmapFor(panel);
        const wxBitmap right = LoadSkinBundle(skin_tool_separator).GetBitmapFor(panel);
        dc.DrawBitmap(left, kLeft, kTop, true);
        // The tile picture is drawn at every pixel column from 332 to 371, filling a 40-pixel band
        // without scaling; the right cap follows at 372.
        for (int column = x; column < x + kTile; ++column)
            dc.DrawBitmap(tile, column, kTop, true);
        dc.DrawBitmap(right, x + kTile, kTop, true);
    });
    return panel;
});

// Real caption buttons on the caption band, as the caption bar places them.
const ShotRegistration kCaptionBar("skin_caption_bar", [](wxFrame* host) {
    auto* panel = new wxPanel(host, wxID_ANY, wxDefaultPosition, wxSize(160, 24));
    panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    panel->Bind(wxEVT_PAINT, [panel](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(panel);
        PaintCaptionGradient(dc, 594, panel->GetClientSize().x);
    });
    // Positions count back from the client width, so the buttons hang from the right edge. With a
    // width of 160, minimize spans 51 to 79, maximize 79 to 107 and close 107 to 154, leaving 6
    // pixels. Restore is not placed.
    const int width = panel->GetClientSize().x;
    auto* minimize = new FlickFreeButton(panel, wxID_ANY, wxPoint(width - 109, 0), wxSize(28, 18));
    // Only the normal and pressed pictures are passed, the two states the caption pictures come
    // in.
    SetButtonImages(minimize, &skin_caption_minimize_normal, &skin_caption_minimize_pressed);
    auto* maximize = new FlickFreeButton(panel, wxID_ANY, wxPoint(width - 81, 0), wxSize(28, 18));
    SetButtonImages(maximize, &skin_caption_maximize_normal, &skin_caption_maximize_pressed);
    auto* close = new FlickFreeButton(panel, wxID_ANY, wxPoint(width - 53, 0), wxSize(47, 18));
    SetButtonImages(close, &skin_caption_close_normal, &skin_caption_close_pressed);
    return panel;
});

// Radio buttons with their labels: not selected, selected, disabled, selected while disabled.
const ShotRegistration kRadio("skin_radio_buttons", [](wxFrame* host) {
    auto* panel = new wxPanel(host, wxID_ANY, wxDefaultPosition, wxSize(160, 96));
    panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    const struct {
        const char* label;
        bool selected;
        bool enabled;
    } states[] = {{"Not selected", false, true},
                  {"Selected", true, true},
                  {"Disabled", false, false},
                  {"Selected, disabled", true, false}};
    // Each CZRadioButton is built on the panel with a rectangle and drawn by the panel's handler
    // through Paint. The shared pointer keeps the radios alive as long as the handler lives, and
    // keeps the lambda copyable, which holding the move-only unique_ptrs directly would prevent.
    auto radios = std::make_shared<std::vector<std::unique_ptr<CZRadioButton>>>();
    int y = 4;
    for (const auto& state : states) {
        // Rows sit 22 pixels apart from y=4 (4, 26, 48, 70), each 20 high, so the last ends at 90
        // inside the 96-pixel panel.
        auto radio = std::make_unique<CZRadioButton>(panel, wxRect(8, y, 150, 20));
        radio->SetLabel(state.label);
        radio->SetSelected(state.selected);
        radio->Enable(state.enabled);
        radios->push_back(std::move(radio));
        y += 22;
    }
    panel->Bind(wxEVT_PAINT, [panel, radios](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(panel);
        dc.SetBackground(wxBrush(SkinColours::kPanel));
        dc.Clear();
        // The radios draw into the buffered DC after the background is cleared, all four in one
        // pass.
        for (const auto& radio : *radios)
            radio->Paint(dc);
    });
    return panel;
});

} // namespace
