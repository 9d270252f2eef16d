// The embedded skin: every picture decodes at its size (and at twice it for 200 % scaling), and
// damaged bytes give an invalid bitmap rather than a crash.
#include "skin/SkinImages.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One row of the catalogue. It holds the picture's embedded byte buffers, the 1x width and height
// its decoded bitmap must have, and a name that SCOPED_TRACE prints, so a failure names the
// picture rather than a position in the table.
struct Expected {
    // Points at a SkinImage from SkinImages. As this test reads it, data/size hold the 1x encoding
    // and data2x/size2x the 2x encoding.
    const SkinImage* image;
    int width;
    int height;
    // Used only for tracing; nothing compares it with the SkinImage it sits next to, so a wrong
    // name only mislabels failures.
    const char* name;
};

// The sizes every picture must have, in pixels at 1x.
const Expected kCatalogue[] = {
    {&skin_tool_open_normal, 46, 54, "tool_open_normal"},
    {&skin_tool_open_pressed, 46, 54, "tool_open_pressed"},
    {&skin_tool_open_hover, 46, 54, "tool_open_hover"},
    {&skin_tool_open_disabled, 46, 54, "tool_open_disabled"},
    {&skin_tool_save_normal, 46, 54, "tool_save_normal"},
    {&skin_tool_save_pressed, 46, 54, "tool_save_pressed"},
    {&skin_tool_save_hover, 46, 54, "tool_save_hover"},
    {&skin_tool_save_disabled, 46, 54, "tool_save_disabled"},
    {&skin_tool_copy_normal, 46, 54, "tool_copy_normal"},
    {&skin_tool_copy_pressed, 46, 54, "tool_copy_pressed"},
    {&skin_tool_copy_hover, 46, 54, "tool_copy_hover"},
    {&skin_tool_copy_disabled, 46, 54, "tool_copy_disabled"},
    {&skin_tool_paste_normal, 46, 54, "tool_paste_normal"},
    {&skin_tool_paste_pressed, 46, 54, "tool_paste_pressed"},
    {&skin_tool_paste_hover, 46, 54, "tool_paste_hover"},
    {&skin_tool_paste_disabled, 46, 54, "tool_paste_disabled"},
    {&skin_tool_delete_normal, 46, 54, "tool_delete_normal"},
    {&skin_tool_delete_pressed, 46, 54, "tool_delete_pressed"},
    {&skin_tool_delete_hover, 46, 54, "tool_delete_hover"},
    {&skin_tool_delete_disabled, 46, 54, "tool_delete_disabled"},
    {&skin_tool_crop_normal, 46, 54, "tool_crop_normal"},
    {&skin_tool_crop_pressed, 46, 54, "tool_crop_pressed"},
    {&skin_tool_crop_hover, 46, 54, "tool_crop_hover"},
    {&skin_tool_crop_disabled, 46, 54, "tool_crop_disabled"},
    {&skin_tool_silence_normal, 46, 54, "tool_silence_normal"},
    {&skin_tool_silence_pressed, 46, 54, "tool_silence_pressed"},
    {&skin_tool_silence_hover, 46, 54, "tool_silence_hover"},
    {&skin_tool_silence_disabled, 46, 54, "tool_silence_disabled"},
    {&skin_tool_fadein_normal, 46, 54, "tool_fadein_normal"},
    {&skin_tool_fadein_pressed, 46, 54, "tool_fadein_pressed"},
    {&skin_tool_fadein_hover, 46, 54, "tool_fadein_hover"},
    {&skin_tool_fadein_disabled, 46, 54, "tool_fadein_disabled"},
    {&skin_tool_fadeout_normal, 54, 54, "tool_fadeout_normal"},
    {&skin_tool_fadeout_pressed, 54, 54, "tool_fadeout_pressed"},
    {&skin_tool_fadeout_hover, 54, 54, "tool_fadeout_hover"},
    {&skin_tool_fadeout_disabled, 54, 54, "tool_fadeout_disabled"},
    {&skin_tool_normalize_normal, 58, 54, "tool_normalize_normal"},
    {&skin_tool_normalize_pressed, 58, 54, "tool_normalize_pressed"},
    {&skin_tool_normalize_hover, 58, 54, "tool_normalize_hover"},
    {&skin_tool_normalize_disabled, 58, 54, "tool_normalize_disabled"},
    {&skin_tool_split_normal, 46, 54, "tool_split_normal"},
    {&skin_tool_split_pressed, 46, 54, "tool_split_pressed"},
    {&skin_tool_split_hover, 46, 54, "tool_split_hover"},
    {&skin_tool_split_disabled, 46, 54, "tool_split_disabled"},
    {&skin_tool_join_normal, 46, 54, "tool_join_normal"},
    {&skin_tool_join_pressed, 46, 54, "tool_join_pressed"},
    {&skin_tool_join_hover, 46, 54, "tool_join_hover"},
    {&skin_tool_join_disabled, 46, 54, "tool_join_disabled"},
    {&skin_tool_play_normal, 46, 54, "tool_play_normal"},
    {&skin_tool_play_pressed, 46, 54, "tool_play_pressed"},
    {&skin_tool_play_hover, 46, 54, "tool_play_hover"},
    {&skin_tool_play_disabled, 46, 54, "tool_play_disabled"},
    {&skin_tool_stop_normal, 46, 54, "tool_stop_normal"},
    {&skin_tool_stop_pressed, 46, 54, "tool_stop_pressed"},
    {&skin_tool_stop_hover, 46, 54, "tool_stop_hover"},
    {&skin_tool_stop_disabled, 46, 54, "tool_stop_disabled"},
    {&skin_tool_record_normal, 46, 54, "tool_record_normal"},
    {&skin_tool_record_pressed, 46, 54, "tool_record_pressed"},
    {&skin_tool_record_hover, 46, 54, "tool_record_hover"},
    {&skin_tool_record_disabled, 46, 54, "tool_record_disabled"},
    {&skin_tool_separator, 4, 54, "tool_separator"},
    {&skin_tool_spacer_left, 4, 54, "tool_spacer_left"},
    {&skin_tool_spacer_right, 1, 54, "tool_spacer_right"},
    {&skin_frame_separator_a, 6, 19, "frame_separator_a"},
    {&skin_frame_separator_b, 6, 19, "frame_separator_b"},
    {&skin_caption_minimize_normal, 28, 18, "caption_minimize_normal"},
    {&skin_caption_minimize_pressed, 28, 18, "caption_minimize_pressed"},
    {&skin_caption_maximize_normal, 28, 18, "caption_maximize_normal"},
    {&skin_caption_maximize_pressed, 28, 18, "caption_maximize_pressed"},
    {&skin_caption_restore_normal, 28, 18, "caption_restore_normal"},
    {&skin_caption_restore_pressed, 28, 18, "caption_restore_pressed"},
    {&skin_caption_close_normal, 47, 18, "caption_close_normal"},
    {&skin_caption_close_pressed, 47, 18, "caption_close_pressed"},
    {&skin_tab_split_active, 150, 26, "tab_split_active"},
    {&skin_tab_split_inactive, 150, 26, "tab_split_inactive"},
    {&skin_tab_tags_active, 149, 26, "tab_tags_active"},
    {&skin_tab_tags_inactive, 149, 26, "tab_tags_inactive"},
    {&skin_button_ok_normal, 93, 20, "button_ok_normal"},
    {&skin_button_ok_pressed, 93, 20, "button_ok_pressed"},
    {&skin_button_cancel_normal, 93, 20, "button_cancel_normal"},
    {&skin_button_cancel_pressed, 93, 20, "button_cancel_pressed"},
    {&skin_button_yes_normal, 93, 20, "button_yes_normal"},
    {&skin_button_yes_pressed, 93, 20, "button_yes_pressed"},
    {&skin_button_no_normal, 93, 20, "button_no_normal"},
    {&skin_button_no_pressed, 93, 20, "button_no_pressed"},
    {&skin_about_close_normal, 93, 20, "about_close_normal"},
    {&skin_about_close_pressed, 93, 20, "about_close_pressed"},
    {&skin_about_picture, 70, 81, "about_picture"},
    {&skin_split_split_simple_normal, 135, 20, "split_split_simple_normal"},
    {&skin_split_split_simple_disabled, 135, 20, "split_split_simple_disabled"},
    {&skin_split_split_simple_pressed, 135, 20, "split_split_simple_pressed"},
    {&skin_split_split_expert_normal, 135, 20, "split_split_expert_normal"},
    {&skin_split_split_expert_disabled, 135, 20, "split_split_expert_disabled"},
    {&skin_split_split_expert_pressed, 135, 20, "split_split_expert_pressed"},
    {&skin_split_remove_simple_normal, 135, 20, "split_remove_simple_normal"},
    {&skin_split_remove_simple_disabled, 135, 20, "split_remove_simple_disabled"},
    {&skin_split_remove_simple_pressed, 135, 20, "split_remove_simple_pressed"},
    {&skin_split_remove_expert_normal, 135, 20, "split_remove_expert_normal"},
    {&skin_split_remove_expert_disabled, 135, 20, "split_remove_expert_disabled"},
    {&skin_split_remove_expert_pressed, 135, 20, "split_remove_expert_pressed"},
    {&skin_split_default_normal, 135, 20, "split_default_normal"},
    {&skin_split_default_disabled, 135, 20, "split_default_disabled"},
    {&skin_split_default_pressed, 135, 20, "split_default_pressed"},
    {&skin_split_expert_normal, 97, 20, "split_expert_normal"},
    {&skin_split_expert_disabled, 97, 20, "split_expert_disabled"},
    {&skin_split_expert_pressed, 97, 20, "split_expert_pressed"},
    {&skin_split_simple_normal, 97, 20, "split_simple_normal"},
    {&skin_split_simple_disabled, 97, 20, "split_simple_disabled"},
    {&skin_split_simple_pressed, 97, 20, "split_simple_pressed"},
    {&skin_panel_corner_tl, 6, 6, "panel_corner_tl"},
    {&skin_panel_corner_tr, 6, 6, "panel_corner_tr"},
    {&skin_panel_corner_bl, 6, 6, "panel_corner_bl"},
    {&skin_panel_corner_br, 6, 6, "panel_corner_br"},
    {&skin_slider_corner_tl, 6, 6, "slider_corner_tl"},
    {&skin_slider_corner_tr, 6, 6, "slider_corner_tr"},
    {&skin_slider_corner_bl, 6, 6, "slider_corner_bl"},
    {&skin_slider_corner_br, 6, 6, "slider_corner_br"},
    {&skin_slider_edge_top, 1, 1, "slider_edge_top"},
    {&skin_slider_edge_bottom, 2, 1, "slider_edge_bottom"},
    {&skin_slider_edge_left, 2, 1, "slider_edge_left"},
    {&skin_slider_edge_right, 1, 3, "slider_edge_right"},
    {&skin_slider_track_left, 2, 5, "slider_track_left"},
    {&skin_slider_track_left_disabled, 2, 5, "slider_track_left_disabled"},
    {&skin_slider_track_right, 2, 5, "slider_track_right"},
    {&skin_slider_track_right_disabled, 2, 5, "slider_track_right_disabled"},
    {&skin_slider_track_middle, 1, 5, "slider_track_middle"},
    {&skin_slider_track_middle_disabled, 1, 5, "slider_track_middle_disabled"},
    {&skin_slider_thumb, 11, 11, "slider_thumb"},
    {&skin_slider_thumb_disabled, 11, 11, "slider_thumb_disabled"},
    {&skin_radio_selected, 10, 10, "radio_selected"},
    {&skin_radio_unselected, 10, 10, "radio_unselected"},
    {&skin_radio_disabled, 10, 10, "radio_disabled"},
    {&skin_volume_knob_0, 31, 33, "volume_knob_0"},
    {&skin_volume_knob_1, 31, 33, "volume_knob_1"},
    {&skin_volume_knob_2, 31, 33, "volume_knob_2"},
    {&skin_volume_knob_3, 31, 33, "volume_knob_3"},
    {&skin_volume_knob_4, 31, 33, "volume_knob_4"},
    {&skin_volume_knob_5, 31, 33, "volume_knob_5"},
    {&skin_volume_knob_6, 31, 33, "volume_knob_6"},
    {&skin_volume_plate, 58, 55, "volume_plate"},
    {&skin_tray_idle, 16, 16, "tray_idle"},
    {&skin_tray_recording, 16, 16, "tray_recording"},
    {&skin_tray_menu_start, 14, 14, "tray_menu_start"},
    {&skin_tray_menu_stop, 14, 14, "tray_menu_stop"},
    {&skin_tray_menu_show, 14, 14, "tray_menu_show"},
    {&skin_tray_menu_exit, 14, 14, "tray_menu_exit"},
    {&skin_tray_menu_preferences, 14, 14, "tray_menu_preferences"},
    {&skin_progress_cell_empty, 8, 18, "progress_cell_empty"},
    {&skin_progress_cell_green, 8, 18, "progress_cell_green"},
    {&skin_progress_cell_red, 8, 18, "progress_cell_red"},
    {&skin_progress_cell_yellow, 8, 18, "progress_cell_yellow"},
    {&skin_graph_cut_top, 11, 10, "graph_cut_top"},
    {&skin_graph_cut_bottom, 9, 17, "graph_cut_bottom"},
    {&skin_graph_region_delete, 13, 12, "graph_region_delete"},
    {&skin_scroll_back, 1, 15, "scroll_back"},
    {&skin_scroll_thumb, 1, 15, "scroll_thumb"},
    {&skin_scroll_mark_inside, 1, 14, "scroll_mark_inside"},
    {&skin_scroll_mark_outside, 1, 14, "scroll_mark_outside"},
    {&skin_scroll_left_normal, 15, 15, "scroll_left_normal"},
    {&skin_scroll_left_pressed, 15, 15, "scroll_left_pressed"},
    {&skin_scroll_right_normal, 15, 15, "scroll_right_normal"},
    {&skin_scroll_right_pressed, 15, 15, "scroll_right_pressed"},
    {&skin_scroll_zoomin_normal, 20, 15, "scroll_zoomin_normal"},
    {&skin_scroll_zoomin_pressed, 20, 15, "scroll_zoomin_pressed"},
    {&skin_scroll_zoomout_normal, 20, 15, "scroll_zoomout_normal"},
    {&skin_scroll_zoomout_pressed, 20, 15, "scroll_zoomout_pressed"},
    {&skin_filelist_mark, 11, 10, "filelist_mark"},
};

// Each picture is checked three ways: its 1x buffer alone, its 2x buffer alone, and both through
// LoadSkinBundle. The 2x sizes are derived by doubling, e.g. volume_plate at 58 by 55 must decode
// at 116 by 110.
TEST(SkinImages, EveryImageDecodesAtItsSizeAndTwiceIt)
{
    // Only the rows of kCatalogue are visited, so a picture missing from the table is never
    // decoded here.
    for (const Expected& e : kCatalogue) {
        // Every failure reported in this iteration carries the picture's name, including failures
        // from the bundle checks further down.
        SCOPED_TRACE(e.name);
        const wxBitmap normal = LoadSkinBitmap(e.image->data, e.image->size);
        // ASSERT rather than EXPECT: a failed decode has no meaningful size. It also returns from
        // the whole test, so the rows after the first undecodable picture go unchecked until that
        // one decodes.
        ASSERT_TRUE(normal.IsOk());
        EXPECT_EQ(normal.GetSize(), wxSize(e.width, e.height));
        // The 2x buffer is decoded on its own, so a 2x picture of the wrong size fails here even
        // if the bundle's result would hide it.
        const wxBitmap doubled = LoadSkinBitmap(e.image->data2x, e.image->size2x);
        ASSERT_TRUE(doubled.IsOk());
        EXPECT_EQ(doubled.GetSize(), wxSize(2 * e.width, 2 * e.height));

        // The bundle is built from both buffers of the same SkinImage.
        const wxBitmapBundle bundle = LoadSkinBundle(*e.image);
        ASSERT_TRUE(bundle.IsOk());
        // The default size must be the 1x size. A bundle that took the 2x picture as its base
        // would report double and fail here.
        EXPECT_EQ(bundle.GetDefaultSize(), wxSize(e.width, e.height));
        // The bundle is asked for exactly twice the 1x size, e.g. 20 by 20 for radio_selected.
        // Only the size of the returned bitmap is compared.
        EXPECT_EQ(bundle.GetBitmap(wxSize(2 * e.width, 2 * e.height)).GetSize(),
                  wxSize(2 * e.width, 2 * e.height));
    }
}

// Four damaged copies of one good picture, and a null buffer, must each decode to an invalid
// bitmap. The test then checks how LoadSkinBundle treats a damaged 2x buffer next to a good or
// damaged 1x one.
TEST(SkinImages, DamagedBytesGiveAnInvalidBitmap)
{
    // The embedded bytes are copied once, so the damage below never touches the shared skin data.
    // Each variant is a further copy of this vector.
    const std::vector<unsigned char> good(skin_radio_selected.data,
                                          skin_radio_selected.data + skin_radio_selected.size);
    // XOR with 0xff flips all eight bits, so the byte at offset 20 always ends up different from
    // the original, whatever that value was.
    std::vector<unsigned char> badHeader = good;
    badHeader[20] ^= 0xff; // inside the header chunk, whose checksum no longer matches
    // Only the second byte changes; the rest of the picture stays intact, so the decoder must
    // reject the data on its leading bytes alone.
    std::vector<unsigned char> noSignature = good;
    noSignature[1] = 'X';
    // Keeps the first size / 2 bytes by integer division, e.g. 41 of 83, so the picture ends
    // part-way through.
    const std::vector<unsigned char> truncated(good.begin(), good.begin() + good.size() / 2);
    // 64 equal bytes with no structure at all, not derived from any picture.
    const std::vector<unsigned char> garbage(64, 0x5a);
    // The cases hold references, not copies. They stay valid because the vectors above outlive the
    // loop.
    const struct {
        const char* what;
        const std::vector<unsigned char>& bytes;
    } cases[] = {{"header", badHeader},
                 {"signature", noSignature},
                 {"truncated", truncated},
                 {"garbage", garbage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only validity is checked. The loader must return an invalid bitmap and the test must get
        // this far, so a crash on damaged input fails the run.
        EXPECT_FALSE(LoadSkinBitmap(c.bytes.data(), c.bytes.size()).IsOk());
    }
    // A null pointer with a zero size must also give an invalid bitmap.
    EXPECT_FALSE(LoadSkinBitmap(nullptr, 0).IsOk());

    // Both buffers are damaged, so the bundle itself must report that it is not usable.
    const SkinImage damaged{truncated.data(), truncated.size(), truncated.data(), truncated.size()};
    EXPECT_FALSE(LoadSkinBundle(damaged).IsOk());
    // A damaged 2x picture leaves the 1x one in use.
    const SkinImage halfDamaged{good.data(), good.size(), truncated.data(), truncated.size()};
    // The 1x buffer is intact and only the 2x buffer is truncated.
    const wxBitmapBundle bundle = LoadSkinBundle(halfDamaged);
    ASSERT_TRUE(bundle.IsOk());
    // 10 by 10 is radio_selected's 1x size in the catalogue, so the bundle's default size comes
    // from the good 1x picture.
    EXPECT_EQ(bundle.GetDefaultSize(), wxSize(10, 10));
}

} // namespace
