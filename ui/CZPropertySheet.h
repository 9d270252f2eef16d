#pragma once
// The two-page sheet at the side of the main window: two image tabs ("Split settings", "ID3 Tags")
// across the top and the page of the active tab below them.
#include <wx/window.h>

class FlickFreeButton;

class CZPropertySheet : public wxWindow {
public:
    static constexpr wxWindowID kTab1Id = 245;
    static constexpr wxWindowID kTab2Id = 246;
    static constexpr int kTabHeight = 26;

    CZPropertySheet(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Each page is a child of the sheet; it is placed below the tabs and page 1 is shown.
    void SetPage1(wxWindow* page);
    void SetPage2(wxWindow* page);
    void ShowPage1();
    void ShowPage2();
    wxWindow* GetPage1() const { return m_page1; }
    wxWindow* GetPage2() const { return m_page2; }

private:
    void PlacePages();

    wxWindow* m_page1 = nullptr;
    wxWindow* m_page2 = nullptr;
    FlickFreeButton* m_tab1;
    FlickFreeButton* m_tab2;
};
