// The list of open documents: rows and their numbers, the close picture, dragging rows and the
// column widths.
#include "app/FileInfoBox.h"
#include "app/FileListCtrl.h"
#include "formats/AudioFileInfo.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/uiaction.h>

namespace {

// Fields not set here keep their defaults.
AudioFileInfo Info(const std::string& name, uint64_t size, uint32_t duration) {
    AudioFileInfo info;
    info.name = name;
    info.size = size;
    info.duration = duration;
    return info;
}

class FileListCtrlTest : public ::testing::Test {
protected:
    // The list is built in the initializer list, after frame because frame is declared first. The
    // three rows carry ids 7, 8 and 9.
    FileListCtrlTest() : list(new FileListCtrl(frame.get(), FileListCtrl::kId, wxPoint(0, 0), wxSize(500, 200))) {
        list->SetupColumns();
        list->AddItem(Info("a.mp3", 5242880, 3725000), 7);
        list->AddItem(Info("b.wav", 1048576, 59999), 8);
        list->AddItem(Info("c.mp3", 0, 0), 9);
        // Records the id carried by each close request, not the row index.
        list->Bind(wxEVT_FILE_CLOSE_REQUEST, [this](wxCommandEvent& event) { closed.push_back(event.GetInt()); });
        PumpEvents(200);
    }

    // Returns the vertical middle of a row at the given client x, in screen coordinates for the
    // simulator.
    wxPoint ScreenPointOfRow(long row, int x) const {
        wxRect rect;
        list->GetItemRect(row, rect);
        return list->ClientToScreen(wxPoint(x, rect.y + rect.height / 2));
    }

    ShownFrame frame{wxSize(500, 200)};
    FileListCtrl* list;
    std::vector<int> closed;
};

TEST_F(FileListCtrlTest, RowsShowNumberNameSizeAndDuration) {
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    EXPECT_EQ(list->GetItemText(0, 1), "a.mp3");
    // 5242880 bytes is 5 * 1048576, shown as "5.0 MB". 3725000 ms is 3725 s, shown as 01:02:05.
    // 59999 ms shows as 00:00:59, so part seconds are dropped, not rounded.
    EXPECT_EQ(list->GetItemText(0, 2), "5.0 MB");
    EXPECT_EQ(list->GetItemText(0, 3), "01:02:05");
    EXPECT_EQ(list->GetItemText(1, 3), "00:00:59");
    EXPECT_EQ(list->GetIds(), (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2) << "the row added last is selected";

    list->DeleteItem(1);
    // After b.wav is deleted and the list is renumbered, c.mp3 is in the second row and numbered
    // 2.
    list->Renumber();
    EXPECT_EQ(list->GetItemText(1, 0), "2");
    EXPECT_EQ(list->GetItemText(1, 1), "c.mp3");
    list->SelectById(7);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
}

TEST_F(FileListCtrlTest, ClickOnTheClosePictureAsksToCloseThatRowOnly) {
    // The rectangle is in the row window's coordinates, which is why the row window converts it to
    // screen points below.
    const wxRect image = list->CloseImageRect(0);
    ASSERT_FALSE(image.IsEmpty());
    // The picture is drawn over the row: the screen differs there from the row's empty end.
    list->Refresh();
    PumpEvents(200);
    wxScreenDC screen;
    const wxPoint origin = list->RowWindow()->ClientToScreen(image.GetPosition());
    // The copy starts 20 pixels left of the picture, so column 2 shows the row beside the picture.
    // Each picture pixel is compared with column 2 of the same line, on red and green only.
    wxBitmap shot(image.width + 20, image.height);
    {
        wxMemoryDC dc(shot);
        dc.Blit(0, 0, image.width + 20, image.height, &screen, origin.x - 20, origin.y);
    }
    const wxImage pixels = shot.ConvertToImage();
    int differing = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 20; x < image.width + 20; ++x)
            differing += pixels.GetRed(x, y) != pixels.GetRed(2, y) || pixels.GetGreen(x, y) != pixels.GetGreen(2, y);
    EXPECT_GT(differing, 5) << "no close picture on the row";
    wxUIActionSimulator sim;
    // Clicking the picture's centre asks to close row 0, whose id is 7, and leaves the selection
    // on the last row.
    sim.MouseMove(list->RowWindow()->ClientToScreen(image.GetPosition() + wxPoint(image.width / 2, image.height / 2)));
    PumpEvents(50);
    sim.MouseClick();
    PumpEvents(100);
    EXPECT_EQ(closed, std::vector<int>{7});
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2) << "the selection stays";

    // A click on the name selects the row instead.
    sim.MouseMove(ScreenPointOfRow(1, 60));
    PumpEvents(50);
    sim.MouseClick();
    PumpEvents(100);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
}

// The press is on row 0's name. Each row then gets two motions, the second 2 pixels lower, and the
// release is over row 2. The ids move to 8, 9, 7, while the number column still counts 1 to 3 by
// position.
TEST_F(FileListCtrlTest, DraggingTheFirstRowBelowTheThirdKeepsTheNumbers) {
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPointOfRow(0, 60));
    PumpEvents(50);
    sim.MouseDown();
    PumpEvents(50);
    for (long row : {0L, 1L, 2L}) {
        const wxPoint point = ScreenPointOfRow(row, 80);
        sim.MouseMove(point);
        PumpEvents(50);
        sim.MouseMove(point + wxPoint(0, 2));
        PumpEvents(50);
    }
    sim.MouseUp();
    PumpEvents(100);
    EXPECT_EQ(list->GetIds(), (std::vector<int32_t>{8, 9, 7}));
    EXPECT_EQ(list->GetItemText(2, 1), "a.mp3");
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    EXPECT_EQ(list->GetItemText(2, 0), "3");
}

// Both frame and list are resized, since the list was created at a fixed size. Columns 0 to 2 take
// truncated 10, 60 and 15 percent of the row window's width, and column 3 takes the rest. For a
// width of 480 that is 48, 288, 72 and 72, summing exactly.
TEST_F(FileListCtrlTest, ColumnsKeepTheirSharesOfTheWidth) {
    for (int width : {500, 800}) {
        frame->SetClientSize(width, 200);
        list->SetSize(width, 200);
        PumpEvents(100);
        const int w = list->RowWindow()->GetClientSize().x;
        EXPECT_EQ(list->GetColumnWidth(0), static_cast<int>(w * 0.1));
        EXPECT_EQ(list->GetColumnWidth(1), static_cast<int>(w * 0.6));
        EXPECT_EQ(list->GetColumnWidth(2), static_cast<int>(w * 0.15));
        EXPECT_EQ(list->GetColumnWidth(0) + list->GetColumnWidth(1) + list->GetColumnWidth(2) +
                      list->GetColumnWidth(3),
                  w);
    }
}

// The six texts fill the fields in order, so Channels holds the last one. Column 0 and (150, 6)
// must be black; column 1 must be the frame's second colour.
TEST(FileInfoBox, DrawsTheGroupFrameOnTheGradient) {
    ShownFrame frame(wxSize(299, 85));
    auto* box = new FileInfoBox(frame.get(), FileInfoBox::kId, wxPoint(0, 0));
    box->SetTexts({"WAVE", "1.0 MB", "5s", "1411 kbps", "44100 Hz", "Stereo"});
    EXPECT_EQ(box->GetText(FileInfoBox::Channels), "Stereo");
    const wxBitmap picture = Paint(box->GetSize(), [box](wxDC& dc) { box->Render(dc); });
    EXPECT_TRUE(ColourNear(PixelAt(picture, 0, 40), *wxBLACK));
    EXPECT_TRUE(ColourNear(PixelAt(picture, 1, 40), wxColour(107, 116, 141)));
    EXPECT_TRUE(ColourNear(PixelAt(picture, 150, 6), *wxBLACK));
    box->Clear();
    EXPECT_EQ(box->GetText(FileInfoBox::Format), "");
}

}  // namespace
