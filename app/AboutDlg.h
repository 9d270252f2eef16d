#pragma once
// The About box: the product's name and version beside its picture, and a Close button.
#include "ui/SkinnedDialog.h"

#include <wx/bmpbndl.h>

class AboutDlg : public SkinnedDialog {
public:
    static constexpr wxWindowID kCloseId = 104;

    explicit AboutDlg(wxWindow* parent);

    // The Close button keeps its place; the toolkit would stretch a lone child over the dialog.
    bool Layout() override { return true; }

protected:
    void RenderTexts(wxDC& dc) override;

private:
    wxBitmapBundle m_picture;
};
