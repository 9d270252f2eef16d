// Skin images on image buttons: which picture each state of the button gets.
#include "skin/SkinImages.h"
#include "tests/ui/SkinPixels.h"
#include "ui/FlickFreeButton.h"
#include "ui/SetButtonImages.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace {

using skin_test::OnBackground;
using skin_test::SamePixels;

const wxColour kBack(255, 0, 255);

bool Shows(const wxBitmap& shown, const SkinImage& image)
{
    return shown.IsOk() &&
           SamePixels(OnBackground(shown, kBack), OnBackground(LoadSkinBitmap(image.data, image.size), kBack));
}

class SetButtonImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "buttons");
        button_ = new FlickFreeButton(frame_, wxID_ANY, wxPoint(0, 0), wxSize(46, 54));
    }
    void TearDown() override { frame_->Destroy(); }

    wxFrame* frame_ = nullptr;
    FlickFreeButton* button_ = nullptr;
};

TEST_F(SetButtonImagesTest, EachStateGetsItsPicture)
{
    const SkinImage& normal = skin_tool_open_normal;
    const SkinImage& pressed = skin_tool_open_pressed;
    const SkinImage& hover = skin_tool_open_hover;
    const SkinImage& disabled = skin_tool_open_disabled;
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

TEST_F(SetButtonImagesTest, MissingButtonOrImageChangesNothing)
{
    SetButtonImages(button_, &skin_tool_play_normal, &skin_tool_play_pressed);
    SetButtonImages(button_, nullptr, &skin_tool_stop_pressed);
    SetButtonImages(button_, &skin_tool_stop_normal, nullptr, &skin_tool_stop_hover);
    SetButtonImages(nullptr, &skin_tool_stop_normal, &skin_tool_stop_pressed);
    EXPECT_TRUE(Shows(button_->GetBitmapLabel(), skin_tool_play_normal));
    EXPECT_TRUE(Shows(button_->GetBitmapCurrent(), skin_tool_play_normal));
    EXPECT_TRUE(Shows(button_->GetBitmapDisabled(), skin_tool_play_pressed));
}

TEST_F(SetButtonImagesTest, ButtonHasNoLabelAndSendsClicks)
{
    SetButtonImages(button_, &skin_tool_play_normal, &skin_tool_play_pressed);
    EXPECT_TRUE(button_->GetLabel().empty());
    int clicks = 0;
    button_->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    frame_->SetClientSize(200, 100);
    frame_->Show();
    frame_->Raise();
    for (int i = 0; i < 20; ++i)
        wxYield();

    wxUIActionSimulator mouse;
    mouse.MouseMove(button_->ClientToScreen(wxPoint(23, 27)));
    wxYield();
    mouse.MouseClick();
    for (int i = 0; i < 20 && clicks == 0; ++i) {
        wxMilliSleep(10);
        wxYield();
    }
    EXPECT_EQ(clicks, 1);
}

} // namespace
