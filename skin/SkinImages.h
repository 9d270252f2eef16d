// The skin: every picture of the program's look, embedded at 1x and at 2x (for 200 % desktop
// scaling) as PNG bytes rendered at build time from the SVG sources beside this file (images.txt
// lists them with their sizes). Controls refer to their pictures directly by these names.
#pragma once

#include <cstddef>
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

// One picture: the PNG bytes at its size in pixels (1x) and at twice that size (2x).
struct SkinImage {
    const unsigned char* data;
    std::size_t size;
    const unsigned char* data2x;
    std::size_t size2x;
};

// Reads PNG bytes into a bitmap of the screen's depth; damaged bytes give an invalid bitmap, which
// draws nothing.
wxBitmap LoadSkinBitmap(const unsigned char* bytes, std::size_t size);

// Both pictures of an image as one bundle whose size in logical pixels is the 1x size, so that a
// window scaled to 200 % draws the 2x picture. Invalid (empty) when the 1x picture is damaged; only
// the 1x picture when the 2x one is.
wxBitmapBundle LoadSkinBundle(const SkinImage& image);

// Main tool bar: 46 x 54 (Fade Out 54 x 54, Normalize 58 x 54), an icon above its caption, in the
// states handed to SetButtonImages: normal, pressed, hover, disabled. The Stop set is shown by the
// Play or the Record button while playing or recording. Separator and left spacer 4 x 54, right
// spacer 1 x 54.
extern const SkinImage skin_tool_open_normal;
extern const SkinImage skin_tool_open_pressed;
extern const SkinImage skin_tool_open_hover;
extern const SkinImage skin_tool_open_disabled;
extern const SkinImage skin_tool_save_normal;
extern const SkinImage skin_tool_save_pressed;
extern const SkinImage skin_tool_save_hover;
extern const SkinImage skin_tool_save_disabled;
extern const SkinImage skin_tool_copy_normal;
extern const SkinImage skin_tool_copy_pressed;
extern const SkinImage skin_tool_copy_hover;
extern const SkinImage skin_tool_copy_disabled;
extern const SkinImage skin_tool_paste_normal;
extern const SkinImage skin_tool_paste_pressed;
extern const SkinImage skin_tool_paste_hover;
extern const SkinImage skin_tool_paste_disabled;
extern const SkinImage skin_tool_delete_normal;
extern const SkinImage skin_tool_delete_pressed;
extern const SkinImage skin_tool_delete_hover;
extern const SkinImage skin_tool_delete_disabled;
extern const SkinImage skin_tool_crop_normal;
extern const SkinImage skin_tool_crop_pressed;
extern const SkinImage skin_tool_crop_hover;
extern const SkinImage skin_tool_crop_disabled;
extern const SkinImage skin_tool_silence_normal;
extern const SkinImage skin_tool_silence_pressed;
extern const SkinImage skin_tool_silence_hover;
extern const SkinImage skin_tool_silence_disabled;
extern const SkinImage skin_tool_fadein_normal;
extern const SkinImage skin_tool_fadein_pressed;
extern const SkinImage skin_tool_fadein_hover;
extern const SkinImage skin_tool_fadein_disabled;
extern const SkinImage skin_tool_fadeout_normal;
extern const SkinImage skin_tool_fadeout_pressed;
extern const SkinImage skin_tool_fadeout_hover;
extern const SkinImage skin_tool_fadeout_disabled;
extern const SkinImage skin_tool_normalize_normal;
extern const SkinImage skin_tool_normalize_pressed;
extern const SkinImage skin_tool_normalize_hover;
extern const SkinImage skin_tool_normalize_disabled;
extern const SkinImage skin_tool_split_normal;
extern const SkinImage skin_tool_split_pressed;
extern const SkinImage skin_tool_split_hover;
extern const SkinImage skin_tool_split_disabled;
extern const SkinImage skin_tool_join_normal;
extern const SkinImage skin_tool_join_pressed;
extern const SkinImage skin_tool_join_hover;
extern const SkinImage skin_tool_join_disabled;
extern const SkinImage skin_tool_play_normal;
extern const SkinImage skin_tool_play_pressed;
extern const SkinImage skin_tool_play_hover;
extern const SkinImage skin_tool_play_disabled;
extern const SkinImage skin_tool_stop_normal;
extern const SkinImage skin_tool_stop_pressed;
extern const SkinImage skin_tool_stop_hover;
extern const SkinImage skin_tool_stop_disabled;
extern const SkinImage skin_tool_record_normal;
extern const SkinImage skin_tool_record_pressed;
extern const SkinImage skin_tool_record_hover;
extern const SkinImage skin_tool_record_disabled;
extern const SkinImage skin_tool_separator;
extern const SkinImage skin_tool_spacer_left;
extern const SkinImage skin_tool_spacer_right;

// Main frame: small separators, 6 x 19.
extern const SkinImage skin_frame_separator_a;
extern const SkinImage skin_frame_separator_b;

// Caption bar buttons, normal and pressed: 28 x 18, close 47 x 18.
extern const SkinImage skin_caption_minimize_normal;
extern const SkinImage skin_caption_minimize_pressed;
extern const SkinImage skin_caption_maximize_normal;
extern const SkinImage skin_caption_maximize_pressed;
extern const SkinImage skin_caption_restore_normal;
extern const SkinImage skin_caption_restore_pressed;
extern const SkinImage skin_caption_close_normal;
extern const SkinImage skin_caption_close_pressed;

// Property sheet tabs, active (lighter) and inactive (darker): "Split settings" 150 x 26,
// "ID3 Tags" 149 x 26.
extern const SkinImage skin_tab_split_active;
extern const SkinImage skin_tab_split_inactive;
extern const SkinImage skin_tab_tags_active;
extern const SkinImage skin_tab_tags_inactive;

// Dialog buttons with their captions, normal and pressed: 93 x 20.
extern const SkinImage skin_button_ok_normal;
extern const SkinImage skin_button_ok_pressed;
extern const SkinImage skin_button_cancel_normal;
extern const SkinImage skin_button_cancel_pressed;
extern const SkinImage skin_button_yes_normal;
extern const SkinImage skin_button_yes_pressed;
extern const SkinImage skin_button_no_normal;
extern const SkinImage skin_button_no_pressed;

// About box: its "Close" button (93 x 20) and its picture (70 x 81).
extern const SkinImage skin_about_close_normal;
extern const SkinImage skin_about_close_pressed;
extern const SkinImage skin_about_picture;

// Split panel buttons with their captions, normal, disabled and pressed: the action button's
// "Split the file" and "Remove silence" for its simple-mode and its expert-mode position and
// "Default settings" at 135 x 20; "Expert mode" and "Simple mode" at 97 x 20.
extern const SkinImage skin_split_split_simple_normal;
extern const SkinImage skin_split_split_simple_disabled;
extern const SkinImage skin_split_split_simple_pressed;
extern const SkinImage skin_split_split_expert_normal;
extern const SkinImage skin_split_split_expert_disabled;
extern const SkinImage skin_split_split_expert_pressed;
extern const SkinImage skin_split_remove_simple_normal;
extern const SkinImage skin_split_remove_simple_disabled;
extern const SkinImage skin_split_remove_simple_pressed;
extern const SkinImage skin_split_remove_expert_normal;
extern const SkinImage skin_split_remove_expert_disabled;
extern const SkinImage skin_split_remove_expert_pressed;
extern const SkinImage skin_split_default_normal;
extern const SkinImage skin_split_default_disabled;
extern const SkinImage skin_split_default_pressed;
extern const SkinImage skin_split_expert_normal;
extern const SkinImage skin_split_expert_disabled;
extern const SkinImage skin_split_expert_pressed;
extern const SkinImage skin_split_simple_normal;
extern const SkinImage skin_split_simple_disabled;
extern const SkinImage skin_split_simple_pressed;

// Corners of a framed panel, 6 x 6: top left, top right, bottom left, bottom right.
extern const SkinImage skin_panel_corner_tl;
extern const SkinImage skin_panel_corner_tr;
extern const SkinImage skin_panel_corner_bl;
extern const SkinImage skin_panel_corner_br;

// CZSlider: corners 6 x 6; edges repeated between them: top 1 x 1, bottom 2 x 1, left 2 x 1,
// right 1 x 3; track ends 2 x 5 and track middle 1 x 5 (repeated); thumb 11 x 11. The track and
// thumb pieces also come in a disabled picture.
extern const SkinImage skin_slider_corner_tl;
extern const SkinImage skin_slider_corner_tr;
extern const SkinImage skin_slider_corner_bl;
extern const SkinImage skin_slider_corner_br;
extern const SkinImage skin_slider_edge_top;
extern const SkinImage skin_slider_edge_bottom;
extern const SkinImage skin_slider_edge_left;
extern const SkinImage skin_slider_edge_right;
extern const SkinImage skin_slider_track_left;
extern const SkinImage skin_slider_track_left_disabled;
extern const SkinImage skin_slider_track_right;
extern const SkinImage skin_slider_track_right_disabled;
extern const SkinImage skin_slider_track_middle;
extern const SkinImage skin_slider_track_middle_disabled;
extern const SkinImage skin_slider_thumb;
extern const SkinImage skin_slider_thumb_disabled;

// CZRadioButton marks, 10 x 10.
extern const SkinImage skin_radio_selected;
extern const SkinImage skin_radio_unselected;
extern const SkinImage skin_radio_disabled;

// Volume and recording level control: its icon in 7 looks (31 x 33): 0 muted, 1 to 4 the playback
// volume from low to high, 5 the recording level, 6 the recording level that cannot be set; and its
// back plate (58 x 55).
extern const SkinImage skin_volume_knob_0;
extern const SkinImage skin_volume_knob_1;
extern const SkinImage skin_volume_knob_2;
extern const SkinImage skin_volume_knob_3;
extern const SkinImage skin_volume_knob_4;
extern const SkinImage skin_volume_knob_5;
extern const SkinImage skin_volume_knob_6;
extern const SkinImage skin_volume_plate;

// Notification-area icon, 16 x 16 (idle and recording), and its menu's item images, 14 x 14.
extern const SkinImage skin_tray_idle;
extern const SkinImage skin_tray_recording;
extern const SkinImage skin_tray_menu_start;
extern const SkinImage skin_tray_menu_stop;
extern const SkinImage skin_tray_menu_show;
extern const SkinImage skin_tray_menu_exit;
extern const SkinImage skin_tray_menu_preferences;

// Progress bar cells, 8 x 18.
extern const SkinImage skin_progress_cell_empty;
extern const SkinImage skin_progress_cell_green;
extern const SkinImage skin_progress_cell_red;
extern const SkinImage skin_progress_cell_yellow;

// Waveform view: cut-line top marker (a small red cross, 11 x 10), cut-line bottom marker
// (scissors, 9 x 17), region delete button (a small blue cross, 13 x 12).
extern const SkinImage skin_graph_cut_top;
extern const SkinImage skin_graph_cut_bottom;
extern const SkinImage skin_graph_region_delete;

// Overview scroller: background and thumb slices (1 x 15), marks inside and outside the thumb
// (1 x 14); arrows 15 x 15 and zoom buttons 20 x 15, normal and pressed.
extern const SkinImage skin_scroll_back;
extern const SkinImage skin_scroll_thumb;
extern const SkinImage skin_scroll_mark_inside;
extern const SkinImage skin_scroll_mark_outside;
extern const SkinImage skin_scroll_left_normal;
extern const SkinImage skin_scroll_left_pressed;
extern const SkinImage skin_scroll_right_normal;
extern const SkinImage skin_scroll_right_pressed;
extern const SkinImage skin_scroll_zoomin_normal;
extern const SkinImage skin_scroll_zoomin_pressed;
extern const SkinImage skin_scroll_zoomout_normal;
extern const SkinImage skin_scroll_zoomout_pressed;

// File list: the mark of the current file, 11 x 10.
extern const SkinImage skin_filelist_mark;
