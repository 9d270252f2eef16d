// The two-page sheet: pages placed below the tabs, switched by real clicks on the tabs.
#include "UiTestSupport.h"
#include "ui/CZPropertySheet.h"
#include "ui/FlickFreeButton.h"

#include <gtest/gtest.h>
#include <wx/panel.h>

namespace {

TEST(CZPropertySheet, TabsSwitchThePagesBelowThem) {
    ShownFrame frame(wxSize(400, 450));
    auto* sheet = new CZPropertySheet(frame.get(), 251, wxPoint(0, 0), wxSize(299, 394));
    auto* split = new wxPanel(sheet);
    auto* tags = new wxPanel(sheet);
    sheet->SetPage1(split);
    sheet->SetPage2(tags);
    PumpEvents(50);
    // Both pages fill the sheet below the 26-pixel tab row: 394 - 26 = 368.
    EXPECT_EQ(split->GetRect(), wxRect(0, 26, 299, 368));
    EXPECT_EQ(tags->GetRect(), wxRect(0, 26, 299, 368));
    EXPECT_TRUE(split->IsShown());
    // Only the first page starts out shown.
    EXPECT_FALSE(tags->IsShown());

    auto* tab1 = dynamic_cast<FlickFreeButton*>(sheet->FindWindow(CZPropertySheet::kTab1Id));
    auto* tab2 = dynamic_cast<FlickFreeButton*>(sheet->FindWindow(CZPropertySheet::kTab2Id));
    ASSERT_NE(tab1, nullptr);
    ASSERT_NE(tab2, nullptr);
    EXPECT_EQ(tab1->GetRect(), wxRect(0, 0, 150, 26));
    // The 299-pixel width is split between the tabs: the first gets 150 and the second the
    // remaining 149.
    EXPECT_EQ(tab2->GetRect(), wxRect(150, 0, 149, 26));

    ClickOn(tab2);
    EXPECT_FALSE(split->IsShown());
    EXPECT_TRUE(tags->IsShown());
    ClickOn(tab1);
    EXPECT_TRUE(split->IsShown());
    EXPECT_FALSE(tags->IsShown());

    sheet->SetSize(250, 300);
    // Resizing the sheet lays the pages out again: 300 - 26 = 274.
    EXPECT_EQ(tags->GetRect(), wxRect(0, 26, 250, 274));
}

} // namespace
