// Radio buttons and image pseudo-buttons drawn off screen: where the picture lands, what a click
// hits, and which picture each state shows.
#include "skin/SkinImages.h"
#include "SkinPixels.h"
#include "ui/CZRadioButton.h"
#include "ui/PseudoButton.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using skin_test::Drawn;
using skin_test::SameArea;
using skin_test::SamePixels;

wxImage Picture(const SkinImage& image)
{
    return Drawn(LoadSkinBitmap(image.data, image.size));
}

wxImage Painted(const PseudoButton& button, const wxSize& size = wxSize(120, 30))
{
    return Paint(size, [&](wxDC& dc) { button.Paint(dc); }).ConvertToImage();
}

TEST(PseudoButton, PaintsAtTheLeftEdgeVerticallyCentredAndHitsItsRectangle)
{
    const struct {
        wxRect rect;
        wxPoint imageAt;
    } cases[] = {
        {wxRect(4, 2, 60, 21), wxPoint(4, 8)}, // (21 - 10) / 2 rounded up
        {wxRect(4, 2, 60, 20), wxPoint(4, 7)},
        {wxRect(7, 3, 0, 0), wxPoint(7, 3)},  // no size: at the position
        {wxRect(7, 3, 30, 6), wxPoint(7, 1)}, // taller image: (6 - 10) / 2 = -2
    };
    for (const auto& c : cases) {
        PseudoButton button(nullptr, c.rect);
        button.SetImage(LoadSkinBundle(skin_filelist_mark));
        SCOPED_TRACE(c.imageAt.y);
        EXPECT_TRUE(SameArea(Painted(button), wxRect(c.imageAt, wxSize(11, 10)),
                             Picture(skin_filelist_mark)));
    }

    PseudoButton sized(nullptr, wxRect(10, 10, 40, 20));
    sized.SetImage(LoadSkinBundle(skin_filelist_mark));
    EXPECT_TRUE(sized.HitTest(wxPoint(49, 29)));
    EXPECT_FALSE(sized.HitTest(wxPoint(50, 20)));
    EXPECT_FALSE(sized.HitTest(wxPoint(9, 20)));
    // Without a size the image's 11 x 10 stands for the rectangle.
    PseudoButton unsized(nullptr, wxRect(10, 10, 0, 0));
    unsized.SetImage(LoadSkinBundle(skin_filelist_mark));
    EXPECT_TRUE(unsized.HitTest(wxPoint(20, 19)));
    EXPECT_FALSE(unsized.HitTest(wxPoint(21, 19)));
    EXPECT_FALSE(unsized.HitTest(wxPoint(20, 20)));
}

TEST(PseudoButton, DamagedImageDrawsNothing)
{
    const std::vector<unsigned char> half(skin_filelist_mark.data,
                                          skin_filelist_mark.data + skin_filelist_mark.size / 2);
    PseudoButton button(nullptr, wxRect(4, 2, 60, 20));
    button.SetImage(LoadSkinBundle(SkinImage{half.data(), half.size(), half.data(), half.size()}));
    const wxImage painted = Painted(button);
    EXPECT_TRUE(SamePixels(painted, Paint(painted.GetSize(), [](wxDC&) {}).ConvertToImage()));
}

TEST(CZRadioButton, ShowsThePictureOfItsState)
{
    const wxRect mark(2, 5, 10, 10); // where the 10 x 10 mark lands in a 2, 0, 100 x 20 rectangle
    const struct {
        const char* what;
        bool selected;
        bool enabled;
        const SkinImage& expected;
    } cases[] = {
        {"new", false, true, skin_radio_unselected},
        {"selected", true, true, skin_radio_selected},
        {"disabled", false, false, skin_radio_disabled},
        {"selected and disabled", true, false, skin_radio_disabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CZRadioButton radio(nullptr, wxRect(2, 0, 100, 20));
        radio.SetSelected(c.selected);
        radio.Enable(c.enabled);
        EXPECT_EQ(radio.IsSelected(), c.selected);
        EXPECT_TRUE(SameArea(Painted(radio), mark, Picture(c.expected)));
    }

    // Selecting while disabled keeps the disabled picture; enabling shows the selection.
    CZRadioButton radio(nullptr, wxRect(2, 0, 100, 20));
    radio.Enable(false);
    radio.SetSelected(true);
    EXPECT_TRUE(SameArea(Painted(radio), mark, Picture(skin_radio_disabled)));
    radio.Enable(true);
    EXPECT_TRUE(SameArea(Painted(radio), mark, Picture(skin_radio_selected)));

    // The three pictures differ, so the checks above tell them apart.
    EXPECT_FALSE(SamePixels(Picture(skin_radio_selected), Picture(skin_radio_unselected)));
    EXPECT_FALSE(SamePixels(Picture(skin_radio_selected), Picture(skin_radio_disabled)));
    EXPECT_FALSE(SamePixels(Picture(skin_radio_unselected), Picture(skin_radio_disabled)));
}

TEST(CZRadioButton, DrawsItsLabelRightOfTheMarkInItsTextColour)
{
    CZRadioButton radio(nullptr, wxRect(2, 0, 100, 20));
    radio.SetLabel("Split into parts");
    radio.SetTextColour(wxColour(0, 255, 0));
    const wxImage painted = Painted(radio);
    // Text only right of the mark plus 5 pixels (x >= 17), vertically within the rectangle.
    int textPixels = 0;
    for (int y = 0; y < painted.GetHeight(); ++y)
        for (int x = 0; x < painted.GetWidth(); ++x) {
            const bool text = painted.GetGreen(x, y) > 128 && painted.GetRed(x, y) < 64;
            if (!text)
                continue;
            ++textPixels;
            EXPECT_GE(x, 17);
            EXPECT_LT(y, 20);
        }
    EXPECT_GT(textPixels, 20);
}

} // namespace
