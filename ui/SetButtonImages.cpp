/*
 * Loads skin images into bundles and assigns them to the label, focus, pressed, current and
 * disabled states of a wxBitmapButton.
 */
#include "ui/SetButtonImages.h"

#include "ui/SkinColours.h"

#include <wx/bmpbuttn.h>

void SetButtonImages(wxBitmapButton* button, const SkinImage* normal, const SkinImage* pressed,
                     const SkinImage* hover, const SkinImage* disabled)
{
    if (button == nullptr || normal == nullptr || pressed == nullptr)
        return;
    // Each image is loaded once, and these bundles are reused for the fallback states.
    const wxBitmapBundle normalImage = LoadSkinBundle(*normal);
    const wxBitmapBundle pressedImage = LoadSkinBundle(*pressed);
    button->SetBitmapLabel(normalImage);
    button->SetBitmapFocus(normalImage);
    button->SetBitmapPressed(pressedImage);
    button->SetBitmapCurrent(hover != nullptr ? LoadSkinBundle(*hover) : normalImage);
    button->SetBitmapDisabled(disabled != nullptr ? LoadSkinBundle(*disabled) : pressedImage);
    button->SetBackgroundColour(SkinColours::kPanel);
}
