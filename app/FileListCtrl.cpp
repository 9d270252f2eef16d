/*
 * Report-style list of documents, each row holding its document id as item data. The rows are
 * drawn in an inner window that RowWindow finds, so the paint and mouse handlers are bound there.
 * Painting lets the list draw first, then overlays the close pictures; a left click on a picture
 * raises wxEVT_FILE_CLOSE_REQUEST. After a begin-drag, mouse motion moves the dragged row toward
 * the row under the pointer, one swap at a time. Column widths are refitted to the row window's
 * width after a resize and after a column drag.
 */
#include "app/FileListCtrl.h"

#include "app/FileTexts.h"
#include "formats/AudioFileInfo.h"
#include "skin/SkinImages.h"

#include <wx/dcclient.h>
#include <wx/scrolwin.h>
#include <wx/translation.h>

wxDEFINE_EVENT(wxEVT_FILE_CLOSE_REQUEST, wxCommandEvent);

namespace {

constexpr int kCloseId = 114;
constexpr int kCloseAllId = 115;
constexpr int kCloseImageMargin = 5;
// SwapRows exchanges columns 1 to 3; column 0 holds the row number and stays in place.
constexpr int kTextColumns = 3;  // name, size, duration

}  // namespace

FileListCtrl::FileListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, "listCtrl"),
      m_closeImage(LoadSkinBundle(skin_filelist_mark)) {
    m_menu.Append(kCloseId, _("Close"));
    m_menu.Append(kCloseAllId, _("Close all"));
    Bind(wxEVT_SIZE, &FileListCtrl::OnSize, this);
    Bind(wxEVT_LIST_COL_END_DRAG, &FileListCtrl::OnColumnDragged, this);
    Bind(wxEVT_LIST_BEGIN_DRAG, &FileListCtrl::OnBeginDrag, this);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &FileListCtrl::OnRightClick, this);
    wxWindow* rows = RowWindow();
    rows->Bind(wxEVT_PAINT, &FileListCtrl::OnRowsPaint, this);
    rows->Bind(wxEVT_LEFT_DOWN, &FileListCtrl::OnRowsLeftDown, this);
    rows->Bind(wxEVT_MOTION, &FileListCtrl::OnRowsMouse, this);
    rows->Bind(wxEVT_LEFT_UP, &FileListCtrl::OnRowsMouse, this);
}

// Falls back to the control itself when no child is a wxScrolledCanvas; callers compare the result
// with this to decide whether a position offset is needed.
wxWindow* FileListCtrl::RowWindow() const {
    // The toolkit's list draws its rows in a child window of its own, beside the column headings.
    for (wxWindow* child : GetChildren()) {
        if (child->GetClassInfo()->IsKindOf(wxCLASSINFO(wxScrolledCanvas)))
            return child;
    }
    return const_cast<FileListCtrl*>(this);
}

void FileListCtrl::SetupColumns() {
    InsertColumn(0, _("Num."), wxLIST_FORMAT_LEFT);
    InsertColumn(1, _("File name"), wxLIST_FORMAT_LEFT);
    InsertColumn(2, _("Size"), wxLIST_FORMAT_RIGHT);
    InsertColumn(3, _("Duration"), wxLIST_FORMAT_RIGHT);
    // Size events can come before the columns exist, so FitColumns does nothing until this flag is
    // set.
    m_columnsReady = true;
    FitColumns();
}

bool FileListCtrl::AddItem(const AudioFileInfo& info, int32_t documentId, long position) {
    // With three rows, position -1 or 5 becomes 3 and the row is numbered 4; later rows keep their
    // old numbers until Renumber is called.
    if (position < 0 || position > GetItemCount())
        position = GetItemCount();
    const long row = InsertItem(position, wxString::Format("%d", static_cast<int>(position + 1)));
    if (row < 0)
        return false;
    // The int32 document id is stored as item data, and FindRow, GetIds and the close request cast
    // it back.
    SetItemData(row, documentId);
    UpdateItem(info, row);
    SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    return true;
}

void FileListCtrl::UpdateItem(const AudioFileInfo& info, long row) {
    SetItem(row, 1, wxString::FromUTF8(info.name));
    SetItem(row, 2, FormatSizeMb(info.size));
    SetItem(row, 3, FormatClockDuration(info.duration));
}

void FileListCtrl::Renumber() {
    for (long row = 0; row < GetItemCount(); ++row)
        SetItem(row, 0, wxString::Format("%d", static_cast<int>(row + 1)));
    Refresh();
}

long FileListCtrl::FindRow(int32_t documentId) const {
    for (long row = 0; row < GetItemCount(); ++row) {
        // Linear search; the first row with the id wins.
        if (static_cast<int32_t>(GetItemData(row)) == documentId)
            return row;
    }
    return -1;
}

void FileListCtrl::SelectById(int32_t documentId) {
    const long row = FindRow(documentId);
    if (row >= 0) {
        SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        EnsureVisible(row);
    }
    // The list gets the focus even when no row shows the document.
    SetFocus();
}

std::vector<int32_t> FileListCtrl::GetIds() const {
    std::vector<int32_t> ids;
    for (long row = 0; row < GetItemCount(); ++row)
        ids.push_back(static_cast<int32_t>(GetItemData(row)));
    return ids;
}

// Right-aligned kCloseImageMargin pixels inside the row and centred vertically; only the row
// window's vertical position is subtracted, e.g. a row at y 40 and 20 high with a 12-pixel picture
// and the row window at y 24 gives a top of 20.
wxRect FileListCtrl::CloseImageRect(long row) const {
    wxRect rowRect;
    if (!GetItemRect(row, rowRect))
        return {};
    const wxSize image = m_closeImage.IsOk() ? m_closeImage.GetDefaultSize() : wxSize(0, 0);
    // The row rectangle is in the list's client coordinates; the rows are drawn in a child window
    // below the column headings.
    const wxPoint offset = RowWindow() == this ? wxPoint() : RowWindow()->GetPosition();
    const int right = rowRect.GetRight() - kCloseImageMargin;
    return wxRect(right - image.x + 1, rowRect.y - offset.y + (rowRect.height - image.y) / 2, image.x, image.y);
}

// The width is split 10, 60 and 15 percent, with the remainder going to the duration column so
// rounding leaves no gap: a width of 500 gives 50, 300, 75 and 75.
void FileListCtrl::FitColumns() {
    if (!m_columnsReady)
        return;
    const int width = RowWindow()->GetClientSize().x;
    const int number = static_cast<int>(width * 0.1);
    const int name = static_cast<int>(width * 0.6);
    const int size = static_cast<int>(width * 0.15);
    SetColumnWidth(0, number);
    SetColumnWidth(1, name);
    SetColumnWidth(2, size);
    SetColumnWidth(3, width - number - name - size);
}

void FileListCtrl::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The row window takes its new size in the list's own size handling, so the widths follow
    // after it.
    CallAfter([this] { FitColumns(); });
}

void FileListCtrl::OnColumnDragged(wxListEvent& event) {
    event.Skip();
    // Once the drag has settled, the last column takes whatever width the first three leave, never
    // less than zero.
    CallAfter([this] {
        const int width = RowWindow()->GetClientSize().x;
        int others = 0;
        for (int column = 0; column < 3; ++column)
            others += GetColumnWidth(column);
        SetColumnWidth(3, std::max(0, width - others));
        Refresh();
    });
}

void FileListCtrl::DrawCloseImages(wxDC& dc) {
    if (!m_closeImage.IsOk())
        return;
    const wxBitmap image = m_closeImage.GetBitmapFor(RowWindow());
    for (long row = 0; row < GetItemCount(); ++row) {
        const wxRect rect = CloseImageRect(row);
        if (!rect.IsEmpty())
            dc.DrawBitmap(image, rect.GetPosition(), true);
    }
}

void FileListCtrl::OnRowsPaint(wxPaintEvent& event) {
    // The list paints its rows first (the event handed on again reaches its own handler), then
    // the close pictures go on top.
    if (m_inRowsPaint) {
        event.Skip();
        return;
    }
    // The flag has to be cleared when ProcessEvent returns; left set, every later paint would skip
    // the close pictures.
    m_inRowsPaint = true;
    RowWindow()->GetEventHandler()->ProcessEvent(event);
    m_inRowsPaint = false;
    wxPaintDC dc(RowWindow());
    DrawCloseImages(dc);
}

void FileListCtrl::OnRowsLeftDown(wxMouseEvent& event) {
    for (long row = 0; row < GetItemCount(); ++row) {
        // Only the first row whose picture contains the point is used, and the click is not
        // skipped, so the row is not selected; clicks elsewhere go on to OnRowsMouse, which skips
        // them to the list.
        if (CloseImageRect(row).Contains(event.GetPosition())) {
            wxCommandEvent request(wxEVT_FILE_CLOSE_REQUEST, GetId());
            request.SetEventObject(this);
            request.SetInt(static_cast<int>(GetItemData(row)));
            ProcessWindowEvent(request);
            return;
        }
    }
    OnRowsMouse(event);
}

// The list reports which row is being dragged; the drag ends at the first motion or button release
// without the left button down.
void FileListCtrl::OnBeginDrag(wxListEvent& event) {
    m_dragging = true;
    m_dragIndex = event.GetIndex();
}

void FileListCtrl::OnRowsMouse(wxMouseEvent& event) {
    event.Skip();
    if (!m_dragging)
        return;
    if (!event.LeftIsDown()) {
        m_dragging = false;
        return;
    }
    // Mouse positions are in row-window coordinates, so the window's position is added to compare
    // them with GetItemRect, which uses the control's coordinates.
    const wxPoint offset = RowWindow() == this ? wxPoint() : RowWindow()->GetPosition();
    long target = -1;
    for (long row = 0; row < GetItemCount() && target < 0; ++row) {
        wxRect rect;
        if (GetItemRect(row, rect) && rect.Contains(event.GetPosition() + offset))
            target = row;
    }
    if (target < 0 || target == m_dragIndex)
        return;
    // Moving one neighbour at a time shifts every row in between by one: dragging row 1 onto row 4
    // swaps 1 and 2, then 2 and 3, then 3 and 4, with the selection following the moved row; the
    // walk stops at the first failed swap.
    while (m_dragIndex != target) {
        const long next = m_dragIndex + (target > m_dragIndex ? 1 : -1);
        if (!SwapRows(m_dragIndex, next))
            break;
        m_dragIndex = next;
        SetItemState(m_dragIndex, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
}

// Returns false without changing anything when either index is outside the list.
bool FileListCtrl::SwapRows(long a, long b) {
    if (a < 0 || b < 0 || a >= GetItemCount() || b >= GetItemCount())
        return false;
    for (int column = 1; column <= kTextColumns; ++column) {
        const wxString text = GetItemText(a, column);
        if (!SetItem(a, column, GetItemText(b, column)) || !SetItem(b, column, text))
            return false;
    }
    const wxUIntPtr data = GetItemData(a);
    return SetItemPtrData(a, GetItemData(b)) && SetItemPtrData(b, data);
}

void FileListCtrl::OnRightClick(wxListEvent& event) {
    // The menu opens at the current pointer position converted to client coordinates.
    PopupMenu(&m_menu, ScreenToClient(wxGetMousePosition()));
    (void)event;
}
