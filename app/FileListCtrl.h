#pragma once
// The list of open documents under the waveform: number, name, size and duration, one row per
// document with the document's id as the row's data. A row is selected to show its document,
// closed by the small close picture at its right end or from the context menu, and dragged to
// another place (the order Join takes the documents in).
#include <wx/bmpbndl.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <cstdint>
#include <vector>

struct AudioFileInfo;

// Sent through the list's own handler (reaching the main window) with the list's id; the integer
// is the id of the document whose close picture was clicked.
wxDECLARE_EVENT(wxEVT_FILE_CLOSE_REQUEST, wxCommandEvent);

class FileListCtrl : public wxListCtrl {
public:
    static constexpr wxWindowID kId = 4;

    FileListCtrl(wxWindow* parent, wxWindowID id = kId, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize,
                 long style = wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxBORDER_NONE);

    void SetupColumns();
    // Inserts a row numbered position + 1 (at the end when position is outside the list) and
    // selects it.
    bool AddItem(const AudioFileInfo& info, int32_t documentId, long position = -1);
    void UpdateItem(const AudioFileInfo& info, long row);
    void Renumber();
    // Selects the document's row and gives the list the focus.
    void SelectById(int32_t documentId);
    // The row showing the document, -1 when none does.
    long FindRow(int32_t documentId) const;
    std::vector<int32_t> GetIds() const;

    // Where a row's close picture lies, in the coordinates of the window that draws the rows.
    wxRect CloseImageRect(long row) const;
    // The window the rows are drawn in and the mouse talks to.
    wxWindow* RowWindow() const;

private:
    void FitColumns();
    void DrawCloseImages(wxDC& dc);
    void OnRowsPaint(wxPaintEvent& event);
    void OnRowsLeftDown(wxMouseEvent& event);
    void OnRowsMouse(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnColumnDragged(wxListEvent& event);
    void OnBeginDrag(wxListEvent& event);
    void OnRightClick(wxListEvent& event);
    // Exchanges two neighbouring rows' texts and data; the numbers stay.
    bool SwapRows(long a, long b);

    bool m_dragging = false;
    long m_dragIndex = -1;
    wxMenu m_menu;
    wxBitmapBundle m_closeImage;
    bool m_columnsReady = false;
    bool m_inRowsPaint = false;
};
