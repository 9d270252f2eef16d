// Skin images on image buttons: which picture each state of the button gets.
#include "skin/SkinImages.h"
#include "SkinPixels.h"
#include "ui/FlickFreeButton.h"
#include "ui/SetButtonImages.h"

#include <gtest/gtest.h>

namespace {

using skin_test::Drawn;
using skin_test::SamePixels;

// A state with no bitmap fails IsOk. Otherwise the drawn pixels must match the skin image decoded
// from its own data.
bool Shows(const wxBitmap& shown, const SkinImage& image)
{
    return shown.IsOk() && SamePixels(Drawn(shown), Drawn(LoadSkinBitmap(image.data, image.size)));
}

class SetButtonImagesTest : public ::testing::Test {
protected:
    ShownFrame frame_{wxSize(200, 100)};
    // The button is a child of the frame, which owns and destroys it.
    FlickFreeButton* button_ =
        new FlickFreeButton(frame_.get(), wxID_ANY, wxPoint(10, 10), wxSize(46, 54));
};

TEST_F(SetButtonImagesTest, EachStateGetsItsPicture)
{
    const SkinImage& normal = skin_tool_open_normal;
    const SkinImage& pressed = skin_tool_open_pressed;
    const SkinImage& hover = skin_tool_open_hover;
    const SkinImage& disabled = skin_tool_open_disabled;
    // The expected columns encode the fallbacks: a null hover shows normal, and a null disabled
    // shows pressed.
    const struct {
        const char* what;
        const SkinImage* hover;
        const SkinImage* disabled;
        const SkinImage& expectedHover;
        const SkinImage& expectedDisabled;
    } cases[] = {
        {"four images", &hover, &disabled, hover, disabled},
        {"two images: hover is normal, disabled is pressed", nullptr, nullptr, normal, pressed},
        {"no hover", nullptr, &disabled, normal, disabled},
        {"no disabled", &hover, nullptr, hover, pressed},
    };
    // Every case reuses the same button, so each call must overwrite every state rather than keep
    // pictures from the previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetButtonImages(button_, &normal, &pressed, c.hover, c.disabled);
        EXPECT_TRUE(Shows(button_->GetBitmapLabel(), normal));
        EXPECT_TRUE(Shows(button_->GetBitmapFocus(), normal));
        EXPECT_TRUE(Shows(button_->GetBitmapPressed(), pressed));
        EXPECT_TRUE(Shows(button_->GetBitmapCurrent(), c.expectedHover));
        EXPECT_TRUE(Shows(button_->GetBitmapDisabled(), c.expectedDisabled));
        EXPECT_EQ(button_->GetBackgroundColour(), wxColour(74, 82, 105));
    }
    // The pictures of different states really differ, so the checks above tell them apart.
    EXPECT_FALSE(Shows(LoadSkinBitmap(normal.data, normal.size), pressed));
    EXPECT_FALSE(Shows(LoadSkinBitmap(normal.data, normal.size), hover));
    EXPECT_FALSE(Shows(LoadSkinBitmap(pressed.data, pressed.size), disabled));
}

// Only the first call has both a button and normal and pressed images. The later calls, each
// missing one of them, must leave the play pictures in place, hover included.
TEST_F(SetButtonImagesTest, MissingButtonOrImageChangesNothing)
{
    SetButtonImages(button_, &skin_tool_play_normal, &skin_tool_play_pressed);
    SetButtonImages(button_, nullptr, &skin_tool_stop_pressed);
    SetButtonImages(button_, &skin_tool_stop_normal, nullptr, &skin_tool_stop_hover);
    SetButtonImages(nullptr, &skin_tool_stop_normal, &skin_tool_stop_pressed);
    EXPECT_TRUE(Shows(button_->GetBitmapLabel(), skin_tool_play_normal));
    EXPECT_TRUE(Shows(button_->GetBitmapCurrent(), skin_tool_play_normal));
    // Disabled still shows play pressed, the fallback from the first call.
    EXPECT_TRUE(Shows(button_->GetBitmapDisabled(), skin_tool_play_pressed));
}

} // namespace
