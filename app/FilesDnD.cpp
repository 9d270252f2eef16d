/*
 * Converts each dropped path to a UTF-8 string and hands the whole list to the frame's
 * OpenWithProgress.
 */
#include "app/FilesDnD.h"

#include "app/SplitAppFrame.h"

bool FilesDnD::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) {
    std::vector<std::string> list;
    for (const wxString& path : paths)
        list.emplace_back(path.utf8_str());
    m_frame->OpenWithProgress(list);
    return true;
}
