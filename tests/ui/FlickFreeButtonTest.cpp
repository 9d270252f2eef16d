// Image buttons on the test display: what the display shows in each state, and their clicks.
#include "SkinPixels.h"
#include "skin/SkinImages.h"
#include "ui/FlickFreeButton.h"
#include "ui/SetButtonImages.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <memory>
#include <wx/uiaction.h>

namespace {

using skin_test::Drawn;
using skin_test::SamePixels;

// What the display shows of the window, read back from the display itself.
wxImage OnScreen(wxWindow* window)
{
    const wxRect area = window->GetScreenRect();
    std::unique_ptr<GdkPixbuf, void (*)(void*)> shot(
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width,
                                   area.height),
        g_object_unref);
    if (!shot)
        return {};
    wxImage image(gdk_pixbuf_get_width(shot.get()), gdk_pixbuf_get_height(shot.get()));
    const int channels = gdk_pixbuf_get_n_channels(shot.get());
    for (int y = 0; y < image.GetHeight(); ++y) {
        const guchar* row =
            gdk_pixbuf_get_pixels(shot.get()) + y * gdk_pixbuf_get_rowstride(shot.get());
        for (int x = 0; x < image.GetWidth(); ++x)
            image.SetRGB(x, y, row[x * channels], row[x * channels + 1], row[x * channels + 2]);
    }
    return image;
}

class FlickFreeButtonTest : public ::testing::Test {
protected:
    FlickFreeButtonTest()
    {
        SetButtonImages(button_, &skin_tool_copy_normal, &skin_tool_copy_pressed,
                        &skin_tool_copy_hover, &skin_tool_copy_disabled);
    }

    ShownFrame frame_{wxSize(200, 100)};
    FlickFreeButton* button_ =
        new FlickFreeButton(frame_.get(), wxID_ANY, wxPoint(10, 10), wxSize(46, 54));
};

// The tool pictures are opaque, so the display must show exactly their pixels: no theme frame,
// and a disabled button neither dimmed nor greyed a second time.
TEST_F(FlickFreeButtonTest, DisplayShowsExactlyThePictureOfItsState)
{
    const struct {
        const char* what;
        bool enabled;
        const SkinImage& expected;
    } cases[] = {{"enabled", true, skin_tool_copy_normal},
                 {"disabled", false, skin_tool_copy_disabled},
                 {"enabled again", true, skin_tool_copy_normal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        button_->Enable(c.enabled);
        PumpEvents();
        EXPECT_EQ(button_->GetSize(), wxSize(46, 54));
        EXPECT_TRUE(
            SamePixels(OnScreen(button_), Drawn(LoadSkinBitmap(c.expected.data, c.expected.size))));
    }
}

TEST_F(FlickFreeButtonTest, HasNoLabelAndSendsClicks)
{
    EXPECT_TRUE(button_->GetLabel().empty());
    int clicks = 0;
    button_->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    PumpEvents();
    wxUIActionSimulator mouse;
    mouse.MouseMove(button_->ClientToScreen(wxPoint(23, 27)));
    PumpEvents(50);
    mouse.MouseClick();
    PumpEvents();
    EXPECT_EQ(clicks, 1);
}

} // namespace
