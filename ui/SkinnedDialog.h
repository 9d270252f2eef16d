#pragma once
// The common look of the small question dialogs: borderless, filled with the panel colour inside a
// two-pixel frame, texts in a light grey drawn by the subclass, skinned 93 x 20 buttons.
#include "ui/SkinColours.h"

#include <wx/dialog.h>

class FlickFreeButton;
struct SkinImage;

class SkinnedDialog : public wxDialog {
public:
    // Draws the dialog's background, frame and texts (the paint handler's whole work).
    void Render(wxDC& dc);

protected:
    SkinnedDialog(wxWindow* parent, wxWindowID id, wxSize size);

    // The background and frame under the texts: the panel colour inside a two-pixel frame.
    virtual void RenderFrame(wxDC& dc);
    // The dialog's own texts, drawn over its background.
    virtual void RenderTexts(wxDC& dc) = 0;
    // Draws text at position in the default GUI font at pointSize, in colour (the dialogs' text
    // colour unless given). With maxWidth, a text wider than that is drawn smaller so that it ends
    // before it (the desktop's fonts may be wider than the layout assumes).
    static void DrawText(wxDC& dc, const wxString& text, wxPoint position, int pointSize,
                         bool bold = false, int maxWidth = 0,
                         const wxColour& colour = SkinColours::kDialogText);
    // A 93 x 20 button showing the caption images.
    FlickFreeButton* AddButton(wxWindowID id, wxPoint position, const SkinImage& normal,
                               const SkinImage& pressed);

private:
    void OnPaint(wxPaintEvent& event);
};
