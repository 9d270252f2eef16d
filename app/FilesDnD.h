#pragma once
// Makes the main window accept files dropped on it from a file manager; they are opened as Open
// would open them.
#include <wx/dnd.h>

class SplitAppFrame;

class FilesDnD : public wxFileDropTarget {
public:
    explicit FilesDnD(SplitAppFrame* frame) : m_frame(frame) {}
    // Always accepts the drop.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

private:
    SplitAppFrame* m_frame;
};
