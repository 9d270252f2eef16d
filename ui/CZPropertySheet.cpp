/*
 * Switches between two child pages under a row of two picture tabs. A tab click shows its page and
 * swaps both tab pictures between active and inactive, and each resize lays the pages out again.
 * Until a page is set, its pointer stays null and every step skips it.
 */
#include "ui/CZPropertySheet.h"

#include "skin/SkinImages.h"
#include "ui/FlickFreeButton.h"
#include "ui/SetButtonImages.h"

namespace {

// The tab shows one picture in every state.
void ShowTab(FlickFreeButton* tab, const SkinImage& picture) {
    SetButtonImages(tab, &picture, &picture, &picture, &picture);
    tab->Refresh();
}

} // namespace

// Tab 1 covers x 0 to 149 and tab 2 x 150 to 298, both kTabHeight tall.
CZPropertySheet::CZPropertySheet(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE),
      m_tab1(new FlickFreeButton(this, kTab1Id, wxPoint(0, 0), wxSize(150, kTabHeight))),
      m_tab2(new FlickFreeButton(this, kTab2Id, wxPoint(150, 0), wxSize(149, kTabHeight))) {
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowPage1(); }, kTab1Id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowPage2(); }, kTab2Id);
    // Skip lets default size handling go on after the pages are placed.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlacePages();
        event.Skip();
    });
    ShowTab(m_tab1, skin_tab_split_active);
    ShowTab(m_tab2, skin_tab_tags_inactive);
}

void CZPropertySheet::SetPage1(wxWindow* page) {
    m_page1 = page;
    PlacePages();
    ShowPage1();
}

void CZPropertySheet::SetPage2(wxWindow* page) {
    m_page2 = page;
    PlacePages();
    ShowPage1();
}

void CZPropertySheet::ShowPage1() {
    if (m_page2)
        m_page2->Hide();
    if (m_page1)
        m_page1->Show();
    ShowTab(m_tab1, skin_tab_split_active);
    ShowTab(m_tab2, skin_tab_tags_inactive);
}

void CZPropertySheet::ShowPage2() {
    if (m_page1)
        m_page1->Hide();
    if (m_page2)
        m_page2->Show();
    ShowTab(m_tab1, skin_tab_split_inactive);
    ShowTab(m_tab2, skin_tab_tags_active);
}

// Each page fills the client area below the tabs: a 300 by 400 client puts both pages at y 26, 300
// by 374.
void CZPropertySheet::PlacePages() {
    const wxSize size = GetClientSize();
    for (wxWindow* page : {m_page1, m_page2})
        if (page)
            page->SetSize(0, kTabHeight, size.x, size.y - kTabHeight);
}
